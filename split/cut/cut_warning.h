#pragma once

#include "split/scan_result.h"

namespace tolvane {

/// What makes a result look wrong, so that the user is told rather than
/// left to find one giant chapter file.
enum class CutWarning {
  kNone,
  kNoChapter,   ///< a long novel gave no chapter at all
  kOneChapter,  ///< a long novel gave a single chapter
  kUneven,      ///< cut at break lines, one chapter holds most of the novel
};

/// Judges a scan's result. Only a long novel (see kLongNovelCharacters) is
/// judged: a short story may well be one chapter. A cut at break lines is
/// uneven when one chapter holds more than half of the novel's text,
/// measured in bytes, which within one novel (one encoding throughout)
/// weigh its chapters alike: a break line that the novel's author spelled
/// differently half-way through leaves the rest as one chapter. Headings
/// are not judged so: a novel's prologue or a long last volume can be
/// large.
CutWarning WarningAbout(const ScanResult& result);

}  // namespace tolvane
