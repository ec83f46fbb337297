#pragma once

// Plain macros, so that the Windows version resource can use them too.
#define TOLVANE_PRODUCT_NAME "Tolvane"
#define TOLVANE_VERSION_TEXT "2.00"
#define TOLVANE_VERSION_NUMBERS 2, 0, 0, 0
