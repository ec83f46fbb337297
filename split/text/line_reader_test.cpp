#include "split/text/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using Lines = std::vector<std::string>;

struct Reading {
  Lines lines;             // each line, its pieces joined
  std::size_t pieces = 0;  // how many pieces they came in
  bool piecesWellFormed = true;
};

Reading Read(const std::string& input, const Encoding& encoding, std::size_t chunk,
             std::size_t blockSize, std::size_t longestWholeLine = 1 << 20) {
  fakes::StringSource source(input, chunk);
  InputBuffer buffer(source, blockSize);
  LineReader reader(buffer, encoding, longestWholeLine);
  Reading reading;
  LinePiece piece;
  bool midLine = false;
  while (reader.NextLine(piece)) {
    reading.piecesWellFormed = reading.piecesWellFormed && piece.startsLine == !midLine;
    if (piece.startsLine) reading.lines.emplace_back();
    reading.lines.back().append(piece.bytes);
    midLine = !piece.endsLine;
    ++reading.pieces;
  }
  reading.piecesWellFormed = reading.piecesWellFormed && !midLine;
  return reading;
}

TEST(LineReader, EndsLinesAtCrLfLfAndCrWhereverBlocksBreak) {
  struct Case {
    const char* what;
    std::string input;
    Lines lines;
  } cases[] = {
      {"empty input", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines", "\r\n\n\r", {"", "", ""}},
      {"CR then CR LF is two lines", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"only a CR", "\r", {""}},
      {"long line", std::string(100, 'x') + "\r\ny", {std::string(100, 'x'), "y"}},
      {"NUL and high bytes pass", std::string("a\0b\xFF\r\n", 6), {std::string("a\0b\xFF", 4)}},
  };
  // Every chunk size, with a tiny block, puts a read boundary between the
  // CR and LF of some CR LF at least once.
  for (const auto& c : cases) {
    for (const Encoding& encoding : {fakes::Gb18030(), Encoding::Utf8(false)}) {
      for (std::size_t chunk : {1, 2, 3, 7, 1 << 20}) {
        for (std::size_t block : {1, 4, 16, 1 << 20}) {
          EXPECT_EQ(Read(c.input, encoding, chunk, block).lines, c.lines)
              << c.what << ", chunk " << chunk << ", block " << block;
        }
      }
    }
  }
}

TEST(LineReader, CutsUtf16AtCodeUnitsInTwoByteSteps) {
  struct Case {
    const char* what;
    std::u16string input;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"CR LF", u"a\r\nb\r\n", {u"a", u"b"}},
      {"LF and CR", u"a\nb\rc", {u"a", u"b", u"c"}},
      {"CR then CR LF", u"a\r\r\nb", {u"a", u"", u"b"}},
      {"empty lines", u"\r\n\n\r", {u"", u"", u""}},
      // Each of these holds the byte 0x0A or 0x0D inside a unit: no line end.
      {"line-end bytes inside units",
       u"\u0A0D\u0D0A\u0A00\u000D\u2028x",
       {u"\u0A0D\u0D0A\u0A00", u"\u2028x"}},
      {"surrogate pair", u"😀\r\n", {u"😀"}},
  };
  for (const auto& c : cases) {
    for (const bool bigEndian : {false, true}) {
      const Encoding encoding = bigEndian ? Encoding::Utf16Be() : Encoding::Utf16Le();
      Lines expected;
      for (const auto& line : c.lines) expected.push_back(fakes::Utf16Bytes(line, bigEndian));
      const std::string input =
          std::string(encoding.Mark()) + fakes::Utf16Bytes(c.input, bigEndian);
      for (std::size_t chunk : {1, 2, 3, 5, 1 << 20}) {
        for (std::size_t block : {1, 3, 4, 7, 1 << 20}) {
          EXPECT_EQ(Read(input, encoding, chunk, block).lines, expected)
              << c.what << (bigEndian ? ", BE" : ", LE") << ", chunk " << chunk << ", block "
              << block;
        }
      }
    }
  }
}

TEST(LineReader, Utf16OddLastByteStaysInTheLastLine) {
  const std::string input = "\xFF\xFE" + fakes::Utf16Bytes(u"a\r\nb", false) + "\x0A";
  for (std::size_t chunk : {1, 2, 3, 1 << 20}) {
    EXPECT_EQ(Read(input, Encoding::Utf16Le(), chunk, 3).lines,
              (Lines{fakes::Utf16Bytes(u"a", false), fakes::Utf16Bytes(u"b", false) + "\x0A"}))
        << "chunk " << chunk;
  }
}

TEST(LineReader, TheMarkIsNoPartOfTheFirstLine) {
  EXPECT_EQ(Read("\xEF\xBB\xBF"
                 "a\r\n\xEF\xBB\xBF",
                 Encoding::Utf8(true), 1, 1)
                .lines,
            (Lines{"a", "\xEF\xBB\xBF"}));
  EXPECT_EQ(Read("\xEF\xBB\xBF", Encoding::Utf8(true), 1, 1).lines, Lines{});
}

TEST(LineReader, HandsOverlongLinesOnInPiecesCutAtCharacters) {
  const std::string han = "\xD5\xC2";  // two bytes
  const std::string four = "\x81\x30\x81\x30";
  const std::string line = fakes::Repeat(han + "a" + four, 40);  // 280 bytes
  const std::string input = line + "\r\nshort\r\n" + line;
  for (std::size_t chunk : {1, 5, 1 << 20}) {
    const Reading reading = Read(input, fakes::Gb18030(), chunk, 16, /*longest=*/32);
    EXPECT_EQ(reading.lines, (Lines{line, "short", line})) << "chunk " << chunk;
    EXPECT_TRUE(reading.piecesWellFormed) << "chunk " << chunk;
    EXPECT_GT(reading.pieces, 10u) << "chunk " << chunk;
  }
  // However it is read, even whole in one block, an overlong line never
  // comes as one piece: what it is taken for must not depend on the blocks.
  for (std::size_t block : {16, 1 << 20}) {
    const Reading reading = Read(line + "\r\n", fakes::Gb18030(), 1 << 20, block, 32);
    EXPECT_EQ(reading.lines, Lines{line}) << "block " << block;
    EXPECT_GT(reading.pieces, 1u) << "block " << block;
  }
  // Every piece ends on a character boundary: re-read each piece alone and
  // count its characters against the whole line's.
  fakes::StringSource source(line, 7);
  InputBuffer buffer(source, 16);
  LineReader reader(buffer, fakes::Gb18030(), 32);
  LinePiece piece;
  std::size_t chars = 0;
  while (reader.NextLine(piece)) {
    for (std::size_t pos = 0; pos < piece.bytes.size(); ++chars) {
      pos += fakes::Gb18030().CharAt(piece.bytes, pos).length;
    }
  }
  EXPECT_EQ(chars, 120u);
}

// A UTF-16 line of exactly the longest whole length comes whole, even when
// a read ends within the unit of its line end.
TEST(LineReader, Utf16LineOfTheLongestWholeLengthComesWholeHoweverTheReadsFall) {
  for (const bool bigEndian : {false, true}) {
    const Encoding encoding = bigEndian ? Encoding::Utf16Be() : Encoding::Utf16Le();
    const std::string line = fakes::Utf16Bytes(fakes::Repeat(u"长", 20), bigEndian);  // 40 bytes
    const std::string input = line + fakes::Utf16Bytes(u"\nb", bigEndian);
    for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
      const Reading reading = Read(input, encoding, chunk, 8, /*longest=*/40);
      EXPECT_EQ(reading.lines, (Lines{line, fakes::Utf16Bytes(u"b", bigEndian)}))
          << bigEndian << ", chunk " << chunk;
      EXPECT_EQ(reading.pieces, 2u) << bigEndian << ", chunk " << chunk;
    }
  }
}

TEST(LineReader, PassesReadFailuresOn) {
  fakes::StringSource source("a\r\nb\r\n", 1, 3);
  InputBuffer buffer(source, 1);
  LineReader reader(buffer, fakes::Gb18030());
  LinePiece piece;
  EXPECT_THROW(while (reader.NextLine(piece)){}, RunError);
}

}  // namespace
}  // namespace tolvane
