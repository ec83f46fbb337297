/*
 * Turns a scan's figures into at most one warning: the checks run in a fixed order and the first
 * match returns, so moving one changes what a result with several doubts reports.
 */
#include "split/cut/cut_warning.h"

namespace tolvane {

CutWarning WarningAbout(const ScanResult& result) {
  if (result.chapters == 0) {
    return result.IsLong() ? CutWarning::kNoChapter : CutWarning::kNone;
  }
  if (result.chapters == 1) {
    if (result.IsLong()) return CutWarning::kOneChapter;
    return result.doubts.headingLines >= 2 ? CutWarning::kOneChapterShort : CutWarning::kNone;
  }
  // Compared with the rest of the text, 450001 bytes of 900000 leave 449999 and warn, while an
  // even 450000 do not.
  if (result.IsLong() && result.cut.kind == Cut::Kind::kBreakLines &&
      result.largestChapterBytes > result.textBytes - result.largestChapterBytes) {
    return CutWarning::kUneven;
  }
  if (result.IsLong() && result.chapters >= 5 &&
      result.largestChapterBytes > kLargeChapterTimes * result.medianChapterBytes) {
    return CutWarning::kLargeChapter;
  }
  if (result.headingsLeftAsText >= 10 && 4 * result.headingsLeftAsText >= result.chapters) {
    return CutWarning::kHeadingsLeft;
  }
  if (result.doubts.rival) return CutWarning::kRival;
  if (result.cut.kind == Cut::Kind::kLayoutTitles) return CutWarning::kLayoutTitles;
  return CutWarning::kNone;
}

}  // namespace tolvane
