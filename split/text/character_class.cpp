#include "split/text/character_class.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace tolvane {

namespace {

struct CategoryRun {
  char32_t first;  ///< the run lasts until the next run's first code point
  GeneralCategory category;
};

/// Every code point from U+0000 to U+10FFFF, in runs of one category,
/// generated at build time from UnicodeData.txt.
constexpr CategoryRun kRuns[] = {
#include "character_classes.inc"
};

constexpr bool IsAscending() {
  for (std::size_t i = 1; i < std::size(kRuns); ++i) {
    if (kRuns[i - 1].first >= kRuns[i].first) return false;
  }
  return kRuns[0].first == 0;
}
static_assert(IsAscending());

}  // namespace

GeneralCategory GeneralCategoryOf(char32_t code) {
  if (code > 0x10FFFF) {
    return GeneralCategory::kOther;
  }
  const auto* after =
      std::upper_bound(std::begin(kRuns), std::end(kRuns), code,
                       [](char32_t wanted, const CategoryRun& run) { return wanted < run.first; });
  return std::prev(after)->category;
}

bool IsLetterOrDigit(char32_t code) {
  const GeneralCategory category = GeneralCategoryOf(code);
  return category == GeneralCategory::kLetter || category == GeneralCategory::kNumber;
}

}  // namespace tolvane
