#pragma once

#include "split/text/big5_table.h"
#include "split/text/gb18030_table.h"

namespace tolvane {

/// The tables of the system's converters, for the encodings whose
/// characters only the system knows. Each is asked for only when a novel
/// may need it (a novel in UTF-8 or UTF-16 needs none), and at most once.
struct SystemTables {
  Gb18030TableSource gb18030;
  Big5TableSource big5;
};

}  // namespace tolvane
