#pragma once

// Plain macros, so that the Windows resources can use them too. CMake reads
// them from here for the project, the packages and the manifest: keep each
// on one line, "#define NAME value".
#define TOLVANE_PRODUCT_NAME "Tolvane"
// The command as it is typed, which begins every message on a terminal.
#define TOLVANE_COMMAND_NAME "tolvane"
#define TOLVANE_VERSION_TEXT "2.00"
#define TOLVANE_VERSION_NUMBERS 2, 0, 0, 0
// As the licence (LICENSE) words it.
#define TOLVANE_COPYRIGHT "Copyright (c) 2026 The Tolvane developers"
#define TOLVANE_DESCRIPTION "Splits a novel into numbered chapter files"
