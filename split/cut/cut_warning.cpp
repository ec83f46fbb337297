#include "split/cut/cut_warning.h"

namespace tolvane {

CutWarning WarningAbout(const ScanResult& result) {
  if (!result.IsLong()) {
    return CutWarning::kNone;
  }
  if (result.chapters == 0) {
    return CutWarning::kNoChapter;
  }
  if (result.chapters == 1) {
    return CutWarning::kOneChapter;
  }
  if (result.cut.kind == Cut::Kind::kBreakLines &&
      result.largestChapterBytes > result.textBytes - result.largestChapterBytes) {
    return CutWarning::kUneven;
  }
  return CutWarning::kNone;
}

}  // namespace tolvane
