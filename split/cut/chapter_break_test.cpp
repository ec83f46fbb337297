/*
 * Checks that chapter-break lines and blank text are judged by whole characters, never by bytes.
 * The break tests run tables that pair a right count with a missing marker and a real marker with
 * a wrong count, so neither condition can pass alone. GB18030 and Big5 lines are spelled as raw
 * bytes, which allows broken sequences, while the Unicode table is written once in UTF-16 and
 * converted for each encoding. The last test applies the same whole-character rule to blanks.
 */
#include "split/cut/chapter_break.h"

#include <gtest/gtest.h>

#include <string>

#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using fakes::Repeat;

const Encoding kGb = fakes::Gb18030();
const std::string kHan = "\xD5\xC2";               // 章
const std::string kFullU = "\xA3\xD5";             // Ｕ
const std::string kFullSmallU = "\xA3\xF5";        // ｕ
const std::string kIdeoSpace = "\xA1\xA1";         // U+3000
const std::string kUWithDiaeresis = "\xA8\xB9";    // ü, no marker
// Reaches the upper length limit: 21 of these take 84 bytes, the most a break line may have.
const std::string kFourByte = "\x82\x35\x8F\x33";  // a four-byte character

// The lengths fall on both sides of the cheap size test. 20 ASCII characters (20 bytes) and 21
// four-byte characters plus U (85 bytes) fail it outright; 22 ASCII characters pass it and are
// refused by the count. In the split A3 D5 case, 19 "=", the pair 81 A3 and a lone D5 make exactly
// 21 characters, so only the marker check can refuse the line.
TEST(IsChapterBreak, Gb18030NeedsExactly21CharactersAndAWholeMarker) {
  struct Case {
    const char* what;
    std::string line;
    bool isBreak;
  } cases[] = {
      {"21 ASCII with U", Repeat("=", 10) + "U" + Repeat("=", 10), true},
      {"21 ASCII with u", Repeat("-", 20) + "u", true},
      {"21 Han with full-width U", Repeat(kHan, 20) + kFullU, true},
      {"only marker full-width u", kFullSmallU + Repeat(kHan, 20), true},
      {"markers mixed with spaces", Repeat(kIdeoSpace, 10) + "U" + Repeat(kIdeoSpace, 10), true},
      {"all 21 are markers", Repeat("U", 21), true},
      {"21 four-byte characters with U", Repeat(kFourByte, 20) + "U", true},
      {"20 four-byte characters and a full-width U", Repeat(kFourByte, 20) + kFullU, true},
      {"21 four-byte characters, 84 bytes, no marker", Repeat(kFourByte, 21), false},
      {"20 with U", Repeat("=", 19) + "U", false},
      {"22 with U", Repeat("=", 21) + "U", false},
      {"20 Han with full-width U", Repeat(kHan, 19) + kFullU, false},
      {"22 Han with full-width U", Repeat(kHan, 21) + kFullU, false},
      {"22 four-byte characters with U", Repeat(kFourByte, 21) + "U", false},
      {"21 without marker", Repeat("=", 21), false},
      {"21 Han without marker", Repeat(kHan, 21), false},
      {"u with diaeresis is no marker", kUWithDiaeresis + Repeat(kHan, 20), false},
      {"21 bytes: 10 Han and a U", Repeat(kHan, 10) + "U", false},
      {"0x55 as second byte of a pair", Repeat("\x81\x55", 21), false},
      {"0x75 as second byte of a pair", Repeat("\x81\x75", 21), false},
      {"A3 D5 split across pairs", Repeat("=", 19) + "\x81\xA3\xD5", false},
      {"invalid bytes still count, with U", Repeat("\xFF", 20) + "U", true},
      {"empty", "", false},
  };
  // EXPECT_EQ lets the loop go on after a failure, so one run reports every wrong case by its
  // label.
  for (const auto& c : cases) {
    EXPECT_EQ(IsChapterBreak(c.line, kGb), c.isBreak) << c.what;
  }
}

TEST(IsChapterBreak, Big5CountsItsPairsAndKnowsItsMarkersByTheirBytes) {
  const Encoding big5 = fakes::Big5();
  const std::string han = "\xB3\xB9";         // 章
  const std::string fullU = "\xA2\xE3";       // Ｕ
  const std::string fullSmallU = "\xA2\xFD";  // ｕ
  const std::string blank = "\xA1\x40";       // U+3000
  // Repeated 21 times it has the right count, so a search for the bare byte 0x55 would wrongly
  // accept the line.
  const std::string xia = "\xA4\x55";         // 下, whose trail byte is U
  struct Case {
    const char* what;
    std::string line;
    bool isBreak;
  } cases[] = {
      {"21 Han with full-width U", Repeat(han, 20) + fullU, true},
      {"blanks and a full-width u", Repeat(blank, 20) + fullSmallU, true},
      {"20 Han and a U", Repeat(han, 20) + "U", true},
      {"20 Han with full-width U", Repeat(han, 19) + fullU, false},
      {"22 Han with full-width U", Repeat(han, 21) + fullU, false},
      {"a trail byte 55 is no U", Repeat(xia, 21), false},
      {"A2 E3 across two pairs", Repeat("=", 19) + "\xA4\xA2\xE3", false},
      {"bytes that begin no character count one each", Repeat("\x80", 20) + "U", true},
      {"a lead before U takes it as its trail", Repeat("\x81", 20) + "U", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsChapterBreak(c.line, big5), c.isBreak) << c.what;
  }
}

// Characters are counted, not UTF-16 units: 19 Han, one surrogate pair and U are 22 units but 21
// characters. In the U+FF35 case, the little-endian bytes FF 35 FF 35 of two U+35FF hold 35 FF,
// the marker's bytes, but only across a character boundary.
TEST(IsChapterBreak, UnicodeEncodingsCountTheSameCharacters) {
  struct Case {
    const char* what;
    std::u16string line;
    bool isBreak;
  } cases[] = {
      {"the usual break line", u"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．", true},
      {"21 ASCII with U", Repeat(u"=", 20) + u"U", true},
      {"21 Han with full-width small u", Repeat(u"章", 20) + u"ｕ", true},
      {"a surrogate pair is one character", Repeat(u"章", 19) + u"😀U", true},
      {"20 with U", Repeat(u"=", 19) + u"U", false},
      {"22 with U", Repeat(u"=", 21) + u"U", false},
      {"21 Han without marker", Repeat(u"章", 21), false},
      {"u with diaeresis is no marker", Repeat(u"章", 20) + u"ü", false},
      {"20 pairs and a U are 21", Repeat(u"😀", 20) + u"U", true},
      {"U+5555 holds the byte 0x55 twice", Repeat(u"\u5555", 21), false},
      {"U+FF35 bytes inside other characters", Repeat(u"\uFF3F", 10) + Repeat(u"\u35FF", 11),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsChapterBreak(fakes::Utf8FromUtf16(c.line), Encoding::Utf8(false)), c.isBreak)
        << "UTF-8: " << c.what;
    // The flag sets the byte order and has to agree with the encoding beside it: false with
    // Utf16Le, true with Utf16Be.
    EXPECT_EQ(IsChapterBreak(fakes::Utf16Bytes(c.line, false), Encoding::Utf16Le()), c.isBreak)
        << "UTF-16LE: " << c.what;
    EXPECT_EQ(IsChapterBreak(fakes::Utf16Bytes(c.line, true), Encoding::Utf16Be()), c.isBreak)
        << "UTF-16BE: " << c.what;
  }
  // 20 units and the odd byte that can end a UTF-16 input are 21 characters.
  EXPECT_TRUE(
      IsChapterBreak(fakes::Utf16Bytes(Repeat(u"=", 19) + u"U", false) + "=", Encoding::Utf16Le()));
  // 21 UTF-16 units whose bytes would be 42 one-byte characters elsewhere.
  EXPECT_FALSE(
      IsChapterBreak(fakes::Utf16Bytes(Repeat(u"U", 10), false) + "U", Encoding::Utf16Le()));
}

TEST(IsBlank, OnlySpacesTabsAndIdeographicSpacesAreBlank) {
  EXPECT_TRUE(IsBlank("", kGb));
  EXPECT_TRUE(IsBlank(" \t " + kIdeoSpace + kIdeoSpace, kGb));
  EXPECT_FALSE(IsBlank("  x", kGb));
  // A leading blank is not enough; the walk must reach the end of the text.
  EXPECT_FALSE(IsBlank(kIdeoSpace + kHan, kGb));
  EXPECT_FALSE(IsBlank("\xA1", kGb));  // half of an ideographic space
  // The literal is in two parts because a hex escape takes in every hex digit after it: "\xA1A"
  // would be read as one escape.
  EXPECT_FALSE(
      IsBlank("\x81\xA1\xA1"
              "A",
              kGb));  // A1 here is a trail byte, then A1 41
  EXPECT_TRUE(IsBlank(fakes::Utf8FromUtf16(u" \t　"), Encoding::Utf8(false)));
  // A no-break space is not in the blank set, although it looks like a space.
  EXPECT_FALSE(IsBlank(fakes::Utf8FromUtf16(u"　\u00A0"), Encoding::Utf8(false)));
  EXPECT_TRUE(IsBlank(fakes::Utf16Bytes(u" \t　", true), Encoding::Utf16Be()));
  EXPECT_FALSE(IsBlank(fakes::Utf16Bytes(u"\u2000", false), Encoding::Utf16Le()));   // 00 20
  // The leftover byte has the value of a space, but without its second byte it is a character of
  // its own and no blank.
  EXPECT_FALSE(IsBlank(fakes::Utf16Bytes(u" ", false) + " ", Encoding::Utf16Le()));  // odd byte
}

}  // namespace
}  // namespace tolvane
