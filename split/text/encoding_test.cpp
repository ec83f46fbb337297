/*
 * Pins down how bytes become characters, how text becomes bytes again, and how a novel's encoding
 * is picked from its first bytes. Most tests walk a table of cases, each with a label that is
 * printed when the case fails, so a new rule usually means a new row. The first tests drive
 * Encoding directly through the constants below. The last two go through ChosenEncoding and
 * DetectEncoding, handing them table sources that count their calls, so that both the answer and
 * the number of tables asked for are checked.
 */
#include "split/text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/test_fakes.h"
#include "split/text/encoding_detection.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using fakes::Gb18030FromUtf16;
using fakes::Repeat;
using fakes::Utf16Bytes;
using fakes::Utf8Bytes;

// The encodings that the tests share as inputs and as expected results. They are const and hold
// nothing that a test changes, so the order of the tests does not matter.
const Encoding kGb = fakes::Gb18030();
const Encoding kBig5 = fakes::Big5();
// False means without a mark, so Mark() is empty here; cases whose input starts with EF BB BF
// expect Encoding::Utf8(true) instead.
const Encoding kUtf8 = Encoding::Utf8(false);
// Called without an argument, Utf16Le() and Utf16Be() give the marked form, as the Mark() checks
// below expect. Cases without a mark name Utf16Le(false) or Utf16Be(false).
const Encoding kLe = Encoding::Utf16Le();
const Encoding kBe = Encoding::Utf16Be();

/// The characters of `text` as (length, code point) pairs.
std::vector<std::pair<std::size_t, char32_t>> Chars(const Encoding& encoding,
                                                    const std::string& text) {
  // Lengths are kept beside the code points because many invalid bytes share kNoCodePoint; only
  // the length tells one refused two-byte pair from two refused single bytes.
  std::vector<std::pair<std::size_t, char32_t>> chars;
  // The step is whatever length CharAt reports, so the loop ends only if that is at least 1 even
  // for invalid input. For GB18030, 81 7F gives (1, none) and then (1, 7F): the refused lead byte
  // takes one byte and the next character starts right behind it.
  for (std::size_t pos = 0; pos < text.size();) {
    const TextChar ch = encoding.CharAt(text, pos);
    chars.emplace_back(ch.length, ch.code);
    pos += ch.length;
  }
  return chars;
}

// A shorter name that keeps the rows of expected characters readable; it marks bytes that form no
// character as well as well-formed characters without a code point.
constexpr char32_t kNone = kNoCodePoint;

// Covers the edges of each encoding's byte ranges. The four-byte GB18030 rows follow
// Gb18030Table's numbering: 84 31 A4 39 is index 39419, the last one held in the table, while E3
// 32 9A 35 is index 1237575, which less 189000 is FFFFF, and plus 10000 (hex) is 10FFFF, the last
// code point of Unicode.
TEST(Encoding, CutsCharactersAndTellsTheCodePointsTheRulesNeed) {
  struct Case {
    const char* what;
    Encoding encoding;
    // Adjacent literals are split where a hex escape would otherwise swallow a following letter:
    // "\x39" directly followed by an a in the same literal would read as one longer escape.
    std::string text;
    // The lengths of a row add up to the size of its text, since Chars walks the text to its end;
    // a row that lists only the interesting characters would fail.
    std::vector<std::pair<std::size_t, char32_t>> chars;
  } cases[] = {
      {"GB ASCII", kGb, "aU", {{1, U'a'}, {1, U'U'}}},
      {"GB pair rule, lowest and highest", kGb, "\x81\x40\xFE\xFE", {{2, 0x4E02}, {2, 0xE4C5}}},
      {"GB 0x7F and below 0x40 are no trail bytes",
       kGb,
       "\x81\x7F\x81\x3F",
       {{1, kNone}, {1, 0x7F}, {1, kNone}, {1, 0x3F}}},
      {"GB 0x80 and 0xFF lead nothing",
       kGb,
       "\x80\x80\xFF\x80",
       {{1, kNone}, {1, kNone}, {1, kNone}, {1, kNone}}},
      {"GB a lead byte at the end stands alone", kGb, "\x81", {{1, kNone}}},
      {"GB 0x55 as a trail byte is no U", kGb, "\x81\x55U", {{2, 0x4E41}, {1, U'U'}}},
      {"GB four-byte characters of the BMP: first, ©, a rare Han, last",
       kGb,
       "\x81\x30\x81\x30\x81\x30\x84\x38\x82\x35\x8F\x33\x84\x31\xA4\x39"
       "a",
       {{4, 0x80}, {4, U'©'}, {4, 0x9FA6}, {4, 0xFFFF}, {1, U'a'}}},
      {"GB four-byte characters between the BMP and the planes above",
       kGb,
       "\x84\x31\xA5\x30\x8F\x39\xFE\x39",
       {{4, kNone}, {4, kNone}}},
      {"GB four-byte characters above the BMP",
       kGb,
       "\x90\x30\x81\x30\x95\x32\x82\x36\xE3\x32\x9A\x35",
       {{4, 0x10000}, {4, 0x20000}, {4, 0x10FFFF}}},
      {"GB four-byte beyond Unicode", kGb, "\xFE\x39\xFE\x39", {{4, kNone}}},
      {"GB four-byte cut short is single bytes",
       kGb,
       "\x81\x30\x81",
       {{1, kNone}, {1, U'0'}, {1, kNone}}},
      {"GB four-byte with a bad third byte",
       kGb,
       "\x81\x30\x30\x30",
       {{1, kNone}, {1, U'0'}, {1, U'0'}, {1, U'0'}}},
      {"GB full-width forms, yuan sign and macron among them",
       kGb,
       "\xA3\xD5\xA3\xF5\xA3\xB0\xA3\xA1\xA3\xA4\xA3\xFE",
       {{2, 0xFF35}, {2, 0xFF55}, {2, 0xFF10}, {2, 0xFF01}, {2, 0xFFE5}, {2, 0xFFE3}}},
      {"GB Han, blank, kana, Greek, pinyin",
       kGb,
       "\xA1\xA1\xB5\xDA\xD5\xC2\xA9\x96\xB0\xA1\xFE\x40\xA4\xA2\xA6\xC1\xA8\xBF",
       {{2, 0x3000},
        {2, U'第'},
        {2, U'章'},
        {2, U'〇'},
        {2, U'啊'},
        {2, 0xFA0C},
        {2, U'あ'},
        {2, U'α'},
        {2, 0x01F9}}},
      {"GB symbols and user-defined areas",
       kGb,
       "\xA1\xA2\xA1\xBE\xAA\xA1\xF8\xA1",
       {{2, U'、'}, {2, U'【'}, {2, 0xE000}, {2, 0xE234}}},
      {"Big5 ASCII, 第一, and U as a trail byte is no U",
       kBig5,
       "aU\xB2\xC4\xA4\x40\xA4\x55U",
       {{1, U'a'}, {1, U'U'}, {2, U'第'}, {2, U'一'}, {2, U'下'}, {1, U'U'}}},
      {"Big5 blank, full-width U and u, comma",
       kBig5,
       "\xA1\x40\xA2\xE3\xA2\xFD\xA1\x41",
       {{2, 0x3000}, {2, 0xFF35}, {2, 0xFF55}, {2, 0xFF0C}}},
      {"Big5 the Hong Kong supplement's rows", kBig5, "\x87\x40", {{2, 0x43F0}}},
      {"Big5 7F to A0 are no trail bytes",
       kBig5,
       "\xA4\x7F\xA4\x80\xA4\xA0",
       {{1, kNone}, {1, 0x7F}, {1, kNone}, {1, kNone}, {1, kNone}, {1, kNone}}},
      {"Big5 80 and FF lead nothing, nor does a lead at the end",
       kBig5,
       "\x80\x40\xFF\x40\xA4",
       {{1, kNone}, {1, U'@'}, {1, kNone}, {1, U'@'}, {1, kNone}}},
      {"Big5 a pair the converter splits in two has no code point",
       kBig5,
       "\x88\x62",
       {{2, kNone}}},
      {"UTF-8 one to four bytes",
       kUtf8,
       Utf8Bytes(u8"aé章😀"),
       {{1, U'a'}, {2, U'é'}, {3, U'章'}, {4, U'😀'}}},
      {"UTF-8 overlong forms are single bytes",
       kUtf8,
       "\xC0\x80\xE0\x80\x80",
       {{1, kNone}, {1, kNone}, {1, kNone}, {1, kNone}, {1, kNone}}},
      {"UTF-8 surrogates are single bytes",
       kUtf8,
       "\xED\xA0\x80",
       {{1, kNone}, {1, kNone}, {1, kNone}}},
      {"UTF-8 above U+10FFFF",
       kUtf8,
       "\xF4\x90\x80\x80",
       {{1, kNone}, {1, kNone}, {1, kNone}, {1, kNone}}},
      {"UTF-8 highest and lowest",
       kUtf8,
       "\xF4\x8F\xBF\xBF\xF0\x90\x80\x80",
       {{4, 0x10FFFF}, {4, 0x10000}}},
      {"UTF-8 cut short", kUtf8, "\xE7\xAB", {{1, kNone}, {1, kNone}}},
      {"UTF-8 F5 to FF", kUtf8, "\xF5\xFF", {{1, kNone}, {1, kNone}}},
      {"UTF-16LE units", kLe, Utf16Bytes(u"aＵ", false), {{2, U'a'}, {2, 0xFF35}}},
      {"UTF-16BE units", kBe, Utf16Bytes(u"aＵ", true), {{2, U'a'}, {2, 0xFF35}}},
      {"UTF-16 surrogate pair", kLe, Utf16Bytes(u"😀a", false), {{4, U'😀'}, {2, U'a'}}},
      {"UTF-16 lone surrogates are units",
       kLe,
       Utf16Bytes(u"\xD83D"
                  u"a\xDE00",
                  false),
       {{2, 0xD83D}, {2, U'a'}, {2, 0xDE00}}},
      {"UTF-16 odd last byte", kBe, Utf16Bytes(u"a", true) + "x", {{2, U'a'}, {1, kNone}}},
  };
  // The whole list is compared at once: one wrong length shifts each later position, so the first
  // differing pair in the output is the one to look at.
  for (const auto& c : cases) {
    EXPECT_EQ(Chars(c.encoding, c.text), c.chars) << c.what;
  }
}

// Encode and Mark are checked apart because Encode never adds the mark: kLe has the mark FF FE,
// yet its encoded text is expected to be the bare code units.
TEST(Encoding, WritesTheProgramsOwnTextInEachEncodingAndKnowsItsMark) {
  // Mixes ASCII, Han, a full-width stop and a CR LF, so that one string shows one-byte and
  // multi-byte output side by side and that line ends pass through unchanged.
  const std::u8string_view text = u8"a 提供。\r\n";
  EXPECT_EQ(kGb.Encode(text), "a \xCC\xE1\xB9\xA9\xA1\xA3\r\n");
  EXPECT_EQ(kUtf8.Encode(text), Utf8Bytes(text));
  EXPECT_EQ(kLe.Encode(text), Utf16Bytes(u"a 提供。\r\n", false));
  // The second argument of Utf16Bytes selects big-endian order.
  EXPECT_EQ(kBe.Encode(text), Utf16Bytes(u"a 提供。\r\n", true));

  EXPECT_EQ(kGb.Encode(u8"ＵＡ！"), "\xA3\xD5\xA3\xC1\xA3\xA1");
  // A character above the Basic Multilingual Plane takes the computed path of GB18030: U+1F600 is
  // index 189000 + F600 (hex) = 251976, which is written as 94 39 FC 36. In UTF-16 the same
  // character needs a surrogate pair.
  EXPECT_EQ(kGb.Encode(u8"😀"), fakes::Gb18030FromUtf16(u"😀"));
  EXPECT_EQ(kLe.Encode(u8"😀"), Utf16Bytes(u"😀", false));
  EXPECT_EQ(kBe.Encode(u8"😀"), Utf16Bytes(u"😀", true));

  EXPECT_EQ(kBig5.Encode(u8"a 提供。Ｕ\r\n"), "a \xB4\xA3\xA8\xD1\xA1\x43\xA2\xE3\r\n");
  // The traditional form 說 has Big5 bytes; the simplified 说 has none and is a case of the refusal
  // test below.
  EXPECT_EQ(kBig5.Encode(u8"小說"), fakes::Big5FromUtf16(u"小說"));

  EXPECT_EQ(kGb.Mark(), "");
  EXPECT_EQ(kBig5.Mark(), "");
  EXPECT_EQ(kUtf8.Mark(), "");
  EXPECT_EQ(Encoding::Utf8(true).Mark(), "\xEF\xBB\xBF");
  EXPECT_EQ(kLe.Mark(), "\xFF\xFE");
  EXPECT_EQ(kBe.Mark(), "\xFE\xFF");
  EXPECT_EQ(Encoding::Utf16Le(false).Mark(), "");
}

// A character without bytes must stop the writing with an exception that names it, because a
// substitute would silently change the text. Input that is not valid UTF-8 is refused in the same
// way, even when the target is UTF-8 itself.
TEST(Encoding, RefusesToWriteACharacterItCannotHoldInsteadOfWritingAQuestionMark) {
  struct Case {
    const char* what;
    Encoding encoding;
    std::u8string text;
    // The offending piece as it stood in the input: the UTF-8 bytes of a valid character, or the
    // raw byte where the sequence is broken or cut, in which case the code is kNoCodePoint.
    std::string character;
    char32_t code;
  } cases[] = {
      // Private-use characters that the system's GB18030 table has no bytes
      // for: standard characters took their places.
      {"GB18030 without bytes for it", kGb, u8"ab\uE78Dc", "\uE78D", U'\uE78D'},
      {"GB18030 the first of several", kGb, u8"提供\uE796\uE78D", "\uE796", U'\uE796'},
      {"bytes that are not UTF-8", kUtf8, std::u8string(u8"a") + char8_t(0xFF), "\xFF",
       kNoCodePoint},
      {"Big5 has no simplified 说", kBig5, u8"小说", "说", U'说'},
      {"a cut sequence", kLe, std::u8string(u8"a") + char8_t(0xE7), "\xE7", kNoCodePoint},
  };
  // With several refused characters the first in the text is reported, not the lowest code point:
  // the row with U+E796 before U+E78D expects U+E796.
  for (const auto& c : cases) {
    try {
      c.encoding.Encode(c.text);
      // Reached only when Encode returns normally. Without this line a missing exception would let
      // the case pass unnoticed.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const UnencodableCharacter& error) {
      EXPECT_EQ(error.character, c.character) << c.what;
      EXPECT_EQ(error.code, c.code) << c.what;
      // The error carries the name of the target encoding, so a message can be built from the
      // exception alone.
      EXPECT_EQ(error.encoding, c.encoding.Name()) << c.what;
    }
  }
}

// Separates two questions: FromMark asks which encoding a mark stands for, while OfKind takes the
// encoding as given and only asks whether that encoding's own mark is there.
TEST(Encoding, AMarkNamesItsEncodingAndANamedEncodingKeepsOnlyItsOwnMark) {
  EXPECT_EQ(Encoding::FromMark("\xEF\xBB\xBFx"), Encoding::Utf8(true));
  EXPECT_EQ(Encoding::FromMark("\xFF\xFEx"), kLe);
  EXPECT_EQ(Encoding::FromMark("\xFE\xFFx"), kBe);
  // Two of the three bytes are no mark, and neither is a mark that does not stand at the very
  // start.
  EXPECT_EQ(Encoding::FromMark("\xEF\xBB"), std::nullopt);
  EXPECT_EQ(Encoding::FromMark("x\xFF\xFE"), std::nullopt);

  using Kind = Encoding::Kind;
  EXPECT_EQ(Encoding::OfKind(Kind::kUtf8, "\xEF\xBB\xBFx"), Encoding::Utf8(true));
  // A foreign mark changes nothing about the named kind; the result is simply unmarked, and the
  // bytes of that mark count as text. The UTF-16BE case below keeps its byte order in spite of FF
  // FE for the same reason.
  EXPECT_EQ(Encoding::OfKind(Kind::kUtf8, "\xFF\xFEx"), kUtf8);
  EXPECT_EQ(Encoding::OfKind(Kind::kUtf16Le, "\xFF\xFEx"), kLe);
  EXPECT_EQ(Encoding::OfKind(Kind::kUtf16Le, "x\0"), Encoding::Utf16Le(false));
  EXPECT_EQ(Encoding::OfKind(Kind::kUtf16Be, "\xFF\xFEx"), Encoding::Utf16Be(false));
  // GB18030 and Big5 have no marked form here, so a UTF-8 mark in front leaves them as they are.
  EXPECT_EQ(Encoding::OfKind(Kind::kGb18030, "\xEF\xBB\xBFx"), kGb);
  EXPECT_EQ(Encoding::OfKind(Kind::kBig5, "\xEF\xBB\xBFx"), kBig5);
  EXPECT_EQ(kBig5.Name(), "Big5");
}

TEST(ChosenEncoding, ANamedEncodingIsTakenAndUtf16WithoutAnOrderFollowsTheNovel) {
  using Kind = Encoding::Kind;
  // With anyByteOrder set, the kind says only that it is UTF-16: this same choice must yield
  // big-endian for the rows with a big-endian mark or text.
  const EncodingChoice anyUtf16{Kind::kUtf16Le, /*anyByteOrder=*/true};
  // In little-endian order the last four bytes 0D 00 0A 00 are two line ends; read big-endian they
  // are U+0D00 and U+0A00, so the count is 2 to 0. The row with only 2C 7B has no line end in
  // either order, and the tie goes to little-endian.
  const std::string chinese = Utf16Bytes(u"第一章\r\n", false);
  struct Case {
    const char* what;
    EncodingChoice choice;
    std::string head;
    Encoding encoding;
  } cases[] = {
      {"GB18030 whatever the bytes", {Kind::kGb18030}, Utf8Bytes(u8"章"), kGb},
      {"Big5 whatever the bytes", {Kind::kBig5}, Utf8Bytes(u8"章"), kBig5},
      {"UTF-8 keeps its mark", {Kind::kUtf8}, "\xEF\xBB\xBFx", Encoding::Utf8(true)},
      {"UTF-16LE reads a big-endian mark as text",
       {Kind::kUtf16Le},
       "\xFE\xFFx\0",
       Encoding::Utf16Le(false)},
      {"UTF-16 by its little-endian mark", anyUtf16, "\xFF\xFE\0x", kLe},
      {"UTF-16 by its big-endian mark", anyUtf16, "\xFE\xFFx\0", kBe},
      {"UTF-16 without a mark, little-endian text", anyUtf16, chinese, Encoding::Utf16Le(false)},
      {"UTF-16 without a mark, big-endian text", anyUtf16, Utf16Bytes(u"第一章\r\n", true),
       Encoding::Utf16Be(false)},
      {"UTF-16 that shows no order is little-endian", anyUtf16, "\x2C\x7B",
       Encoding::Utf16Le(false)},
      {"UTF-16 with a UTF-8 mark", anyUtf16, "\xEF\xBB\xBF\0", Encoding::Utf16Le(false)},
  };
  for (const auto& c : cases) {
    // Counts the calls to both sources together and starts at 0 for each case. The lambdas hold it
    // by reference, so it must be declared before the tables and outlive them.
    int asked = 0;
    const SystemTables tables{[&asked] {
                                ++asked;
                                return fakes::SystemGb18030Table();
                              },
                              [&asked] {
                                ++asked;
                                return fakes::SystemBig5Table();
                              }};
    const Encoding chosen = ChosenEncoding(c.head, c.choice, tables);
    EXPECT_EQ(chosen, c.encoding) << c.what;
    // The conditional takes the whole || expression as its condition: exactly one table for
    // GB18030 or Big5, and none for UTF-8 or UTF-16.
    EXPECT_EQ(asked, chosen.kind() == Kind::kGb18030 || chosen.kind() == Kind::kBig5 ? 1 : 0)
        << c.what;
  }
}

// The rows follow the order of the decision: mark, UTF-16 by its text, UTF-8, then Big5 against
// GB18030. A row meant for a late step must not satisfy an earlier one, or it no longer tests what
// its label says.
TEST(DetectEncoding, AMarkDecidesThenUtf16ByItsLineEndsThenUtf8ThenBig5OrGb18030) {
  // One byte short of the detection limit, so that rows can cut it and put a chosen byte at the
  // edge. With 章 (3 bytes), substr(3) (1048572 bytes) and C0, the head is exactly 1048576 bytes
  // long and its last byte is the invalid one.
  const std::string ascii(kDetectionBytes - 1, 'a');
  struct Case {
    const char* what;
    // For UTF-8 the limit is strict: invalid bytes times 100 must be below the number of
    // multi-byte characters. One stray byte passes with 101 characters and fails with 100; 30 pass
    // with 3001 and fail with 3000. The row with stray bytes among a novel's text has 3 in each of
    // 5 parts, 15 in all, against 2500 characters, and 1500 is below 2500.
    std::string head;
    Encoding encoding;
  } cases[] = {
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "abc",
       Encoding::Utf8(true)},
      {"UTF-8 mark before GBK bytes", "\xEF\xBB\xBF\xD5\xC2", Encoding::Utf8(true)},
      {"UTF-16LE mark",
       "\xFF\xFE"
       "a\0",
       kLe},
      {"UTF-16BE mark", "\xFE\xFF\0a", kBe},
      {"empty", "", kGb},
      {"ASCII only: no multi-byte sequence", "plain text\r\n", kGb},
      {"valid UTF-8 Chinese", Utf8Bytes(u8"第一章 风起\r\n"), kUtf8},
      {"GBK Chinese", "\xB5\xDA\xD2\xBB\xD5\xC2\r\n", kGb},
      {"invalid byte at the start", std::string("\xFF") + Utf8Bytes(u8"章"), kGb},
      {"invalid byte in the middle", Utf8Bytes(u8"章") + "\x80" + Utf8Bytes(u8"章"), kGb},
      // Fewer than one invalid byte per hundred multi-byte characters is a
      // stray byte in a UTF-8 novel: a mangled download, a cut mark.
      {"one stray byte before 101 characters", std::string("\xFF") + Repeat(Utf8Bytes(u8"章"), 101),
       kUtf8},
      {"one stray byte per 100 characters is too many",
       std::string("\xFF") + Repeat(Utf8Bytes(u8"章"), 100), kGb},
      // Invalid bytes first: only the end of the text can make up for them.
      {"30 stray bytes before 3001 two-byte characters",
       Repeat("\xFF", 30) + Repeat("\xC3\xA9", 3001), kUtf8},
      {"30 stray bytes before 3000 two-byte characters are too many",
       Repeat("\xFF", 30) + Repeat("\xC3\xA9", 3000), kGb},
      {"stray bytes among a novel's text",
       Repeat(std::string("\xBF") + Repeat(Utf8Bytes(u8"他出门了。\r\n"), 100) + "\xC0\xAF", 5),
       kUtf8},
      {"half a mark", std::string("\xEF\xBB") + Repeat(Utf8Bytes(u8"第一章"), 100), kUtf8},
      // A GBK poem in which 24 byte runs happen to be valid UTF-8: its other
      // 74 bytes are not.
      {"GBK that holds valid UTF-8 sequences",
       Gb18030FromUtf16(u"锦瑟无端五十弦，一弦一柱思华年。庄生晓梦迷蝴蝶，望帝春心托杜鹃。"
                        u"沧海月明珠有泪，蓝田日暖玉生烟。此情可待成追忆，只是当时已惘然。"),
       kGb},
      {"invalid byte just before the edge", Utf8Bytes(u8"章") + ascii.substr(3) + "\xC0", kGb},
      {"sequence cut by the edge counts as valid", Utf8Bytes(u8"章") + ascii.substr(2) + "\xE7",
       kUtf8},
      {"sequence cut at the end of the file", Utf8Bytes(u8"章章").substr(0, 5), kUtf8},
      {"cut sequence that is already wrong", Utf8Bytes(u8"章") + "\xE0\x80", kGb},
      {"only a cut sequence is no multi-byte one", "abc\xE7\xAB", kGb},
      {"overlong form", Utf8Bytes(u8"章") + "\xC1\xBF", kGb},
      {"surrogate", Utf8Bytes(u8"章") + "\xED\xA0\x80", kGb},
      {"above U+10FFFF", Utf8Bytes(u8"章") + "\xF4\x90\x80\x80", kGb},
      // 中文 in GBK is D6 D0 CE C4: not UTF-8 from its first byte pair on;
      // C3 A9 reads as "é" in UTF-8, but the GBK text after it does not.
      {"GBK that starts like UTF-8", "\xC3\xA9\xD6\xD0\xCE\xC4", kGb},
      // UTF-16 without a mark: the zero bytes of ASCII and line ends lie in
      // the high byte of their units.
      {"UTF-16LE Chinese without a mark",
       Repeat(Utf16Bytes(u"第一章 风起\r\n　　他笑了。\r\n", false), 3), Encoding::Utf16Le(false)},
      {"UTF-16BE Chinese without a mark",
       Repeat(Utf16Bytes(u"第一章 风起\r\n　　他笑了。\r\n", true), 3), Encoding::Utf16Be(false)},
      {"UTF-16LE English without a mark", Utf16Bytes(u"Chapter One\r\nIt rained.\r\n", false),
       Encoding::Utf16Le(false)},
      {"UTF-16BE English without a mark", Utf16Bytes(u"Chapter One\r\nIt rained.\r\n", true),
       Encoding::Utf16Be(false)},
      {"UTF-16 cut in the middle of a surrogate pair",
       Utf16Bytes(u"一\r\n", false) + Utf16Bytes(u"😀", false).substr(0, 2),
       Encoding::Utf16Le(false)},
      // Text in 8-bit encodings holds no zero byte; one that slipped in
      // does not make GBK into UTF-16, whose reading of it is a jumble of
      // private-use characters and lone surrogates.
      {"GBK with a zero byte",
       Repeat(Gb18030FromUtf16(u"第一章 风起，他笑了。\r\n"), 5) + std::string(1, '\0'), kGb},
      {"ASCII with zero bytes in both places", std::string("a\0\0b", 4), kGb},
      {"UTF-16 with too many control characters",
       Repeat(Utf16Bytes(u"第一\x01\x02\r\n", false), 10), kGb},
      // Big5 and GBK: the reading in which the text is made of common
      // characters.
      {"Big5 novel",
       fakes::Big5FromUtf16(u"第一回　濟公出世\r\n　　話說這一天，他們來到了城裡。\r\n"), kBig5},
      {"GBK novel of traditional characters",
       Gb18030FromUtf16(u"第一回　濟公出世\r\n　　話說這一天，他們來到了城裡。\r\n"), kGb},
      {"GBK novel", Gb18030FromUtf16(u"第一章　风起\r\n　　话说这一天，他们来到了城里。\r\n"), kGb},
      {"Big5 heading alone", fakes::Big5FromUtf16(u"第一回"), kBig5},
      {"GBK heading alone", Gb18030FromUtf16(u"第一章"), kGb},
      {"Big5 behind a page of ASCII",
       Repeat("Produced by a site.\r\n", 500) + fakes::Big5FromUtf16(u"他說：「我們走吧。」\r\n"),
       kBig5},
      {"neither reads as Chinese", "\xA1\x7E\xFE\x41", kGb},
  };
  for (const auto& c : cases) {
    // Only a GB18030 or Big5 novel needs a table; each is asked for once
    // at most.
    int gbAsked = 0;
    // Counted apart from the GB18030 table, since the two have different limits below.
    int big5Asked = 0;
    const SystemTables tables{[&gbAsked] {
                                ++gbAsked;
                                return fakes::SystemGb18030Table();
                              },
                              [&big5Asked] {
                                ++big5Asked;
                                return fakes::SystemBig5Table();
                              }};
    // Each case gets fresh counters and sources, so a table fetched for one case cannot hide a
    // missing or repeated request in the next.
    const Encoding detected = DetectEncoding(c.head, tables);
    EXPECT_EQ(detected, c.encoding) << c.what;
    // Taken from the expected encoding rather than the detected one, so a wrong detection does not
    // also relax the limits on the tables.
    const bool eightBit =
        c.encoding.kind() == Encoding::Kind::kGb18030 || c.encoding.kind() == Encoding::Kind::kBig5;
    // The GB18030 table is needed for a Big5 result too, because Big5 wins only by comparison with
    // the GB18030 reading.
    EXPECT_EQ(gbAsked, eightBit ? 1 : 0) << c.what;
    // An upper bound only: a GB18030 result may be reached with or without the Big5 table, and the
    // test leaves that open. For UTF-8 and UTF-16 the bound of 0 still means that the table is not
    // asked for.
    EXPECT_LE(big5Asked, eightBit ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
