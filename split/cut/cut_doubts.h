#pragma once

#include <cstdint>
#include <optional>

#include "split/cut/chapter_heading.h"

namespace tolvane {

/// What the reading that chose a cut saw that may make it doubtful, for
/// the warning (see WarningAbout): nothing for a rule of the user's.
struct CutDoubts {
  /// Lines shaped as headings (numbered, or named sections), of every
  /// family: a novel cut into one chapter that holds several was meant to
  /// be cut, however short it is.
  std::int64_t headingLines = 0;
  /// Cut at headings: another family whose headings that stand apart are
  /// nearly as many (four fifths, at least three) as the chosen one's.
  std::optional<HeadingFamily> rival;
};

}  // namespace tolvane
