#include "split/cut/cut_warning.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

constexpr std::uint64_t kLong = kLongNovelCharacters + 1;

TEST(WarningAbout, FlagsALongNovelWithNoneOrOneChapterOrOneThatHoldsMostOfIt) {
  struct Case {
    const char* what;
    Cut::Kind cut;
    std::int64_t chapters;
    std::uint64_t textBytes;
    std::uint64_t largestChapterBytes;
    std::uint64_t characters;
    CutWarning warning;
  } cases[] = {
      {"many even chapters", Cut::Kind::kBreakLines, 300, 900000, 4000, kLong, CutWarning::kNone},
      {"one chapter", Cut::Kind::kBreakLines, 1, 900000, 900000, kLong, CutWarning::kOneChapter},
      {"no break, no heading", Cut::Kind::kWhole, 1, 900000, 900000, kLong,
       CutWarning::kOneChapter},
      {"no chapter", Cut::Kind::kBreakLines, 0, 0, 0, kLong, CutWarning::kNoChapter},
      {"one chapter past half", Cut::Kind::kBreakLines, 3, 900000, 450001, kLong,
       CutWarning::kUneven},
      {"one chapter at exactly half", Cut::Kind::kBreakLines, 3, 900000, 450000, kLong,
       CutWarning::kNone},
      {"headings are not judged uneven", Cut::Kind::kHeadings, 3, 900000, 800000, kLong,
       CutWarning::kNone},
      {"a short story of one chapter", Cut::Kind::kWhole, 1, 300000, 300000, kLongNovelCharacters,
       CutWarning::kNone},
      {"a short story without chapters", Cut::Kind::kBreakLines, 0, 0, 0, 0, CutWarning::kNone},
      {"a short story, uneven", Cut::Kind::kBreakLines, 2, 300000, 290000, kLongNovelCharacters,
       CutWarning::kNone},
  };
  for (const Case& c : cases) {
    ScanResult result;
    result.cut.kind = c.cut;
    result.chapters = c.chapters;
    result.textBytes = c.textBytes;
    result.largestChapterBytes = c.largestChapterBytes;
    result.characters = c.characters;
    EXPECT_EQ(WarningAbout(result), c.warning) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
