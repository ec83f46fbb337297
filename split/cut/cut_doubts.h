#pragma once

#include <cstdint>
#include <optional>

#include "split/cut/chapter_heading.h"
#include "split/cut/chapter_rule.h"

namespace tolvane {

/// What the reading that chose a cut saw that may make it doubtful, for
/// the warning (see WarningAbout): nothing for a rule of the user's.
struct CutDoubts {
  /// Lines shaped as headings (numbered, or named sections), of every
  /// family: a novel cut into one chapter that holds several was meant to
  /// be cut, however short it is.
  std::int64_t headingLines = 0;
  /// Another way of cutting the novel nearly as strong as the one chosen:
  /// four fifths as many, at least three (see CutCensus::DoubtsOf). A cut
  /// at headings (kHeadings, its family) or at titles without numbers
  /// (kLayoutTitles, their layout).
  std::optional<Cut> rival;
  /// The numbered family, other than the one cut at, whose lines left as
  /// text a listing shows as the strongest candidates: the rival's, or,
  /// cut at break lines or at titles without numbers, the strongest
  /// family's.
  std::optional<HeadingFamily> candidates;
};

}  // namespace tolvane
