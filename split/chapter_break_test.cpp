#include "split/chapter_break.h"

#include <gtest/gtest.h>

#include <string>

#include "split/gbk_chars.h"
#include "split/test_fakes.h"

namespace tolvane {
namespace {

const std::string kHan = "\xD5\xC2";             // 章
const std::string kFullU = "\xA3\xD5";           // Ｕ
const std::string kFullSmallU = "\xA3\xF5";      // ｕ
const std::string kIdeoSpace = "\xA1\xA1";       // U+3000
const std::string kUWithDiaeresis = "\xA8\xB9";  // ü, no marker

TEST(CountChars, CountsGbkPairsAsOneAndEveryOtherByteAsOne) {
  struct Case {
    std::string text;
    std::size_t chars;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {kHan + kHan, 2},
      {"a" + kHan + "b", 3},
      {"\x81\x40", 1},      // lowest lead, lowest trail
      {"\xFE\xFE", 1},      // highest lead, highest trail
      {"\x81\x7F", 2},      // 0x7F is no trail byte
      {"\x81\x3F", 2},      // neither is anything below 0x40
      {"\x80\x80", 2},      // 0x80 is no lead byte
      {"\xFF\x80", 2},      // neither is 0xFF
      {"\x81", 1},          // a lead byte at the very end stands alone
      {"\x81\x55\x55", 2},  // 0x55 as trail, then a plain "U"
      {kHan.substr(0, 1) + "\n", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountChars(c.text), c.chars) << ::testing::PrintToString(c.text);
  }
}

TEST(IsBlankLine, OnlySpacesTabsAndIdeographicSpacesAreBlank) {
  EXPECT_TRUE(IsBlankLine(""));
  EXPECT_TRUE(IsBlankLine(" \t " + kIdeoSpace + kIdeoSpace));
  EXPECT_FALSE(IsBlankLine("  x"));
  EXPECT_FALSE(IsBlankLine(kIdeoSpace + kHan));
  EXPECT_FALSE(IsBlankLine("\xA1"));  // half of an ideographic space
  EXPECT_FALSE(
      IsBlankLine("\x81\xA1\xA1"
                  "A"));  // A1 here is a trail byte, then A1 41
}

TEST(IsChapterBreak, NeedsExactly21CharactersAndAWholeMarker) {
  struct Case {
    const char* what;
    std::string line;
    bool isBreak;
  } cases[] = {
      {"21 ASCII with U", fakes::Repeat("=", 10) + "U" + fakes::Repeat("=", 10), true},
      {"21 ASCII with u", fakes::Repeat("-", 20) + "u", true},
      {"21 Han with full-width U", fakes::Repeat(kHan, 20) + kFullU, true},
      {"only marker full-width u", kFullSmallU + fakes::Repeat(kHan, 20), true},
      {"markers mixed with spaces",
       fakes::Repeat(kIdeoSpace, 10) + "U" + fakes::Repeat(kIdeoSpace, 10), true},
      {"all 21 are markers", fakes::Repeat("U", 21), true},
      {"20 with U", fakes::Repeat("=", 19) + "U", false},
      {"22 with U", fakes::Repeat("=", 21) + "U", false},
      {"20 Han with full-width U", fakes::Repeat(kHan, 19) + kFullU, false},
      {"22 Han with full-width U", fakes::Repeat(kHan, 21) + kFullU, false},
      {"21 without marker", fakes::Repeat("=", 21), false},
      {"21 Han without marker", fakes::Repeat(kHan, 21), false},
      {"u with diaeresis is no marker", kUWithDiaeresis + fakes::Repeat(kHan, 20), false},
      {"21 bytes: 10 Han and a U", fakes::Repeat(kHan, 10) + "U", false},
      {"0x55 as second byte of a pair", fakes::Repeat("\x81\x55", 21), false},
      {"0x75 as second byte of a pair", fakes::Repeat("\x81\x75", 21), false},
      {"A3 D5 split across pairs", fakes::Repeat("=", 19) + "\x81\xA3\xD5", false},
      {"invalid bytes still count, with U", fakes::Repeat("\xFF", 20) + "U", true},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsChapterBreak(c.line), c.isBreak) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
