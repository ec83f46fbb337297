#include "split/text/gb18030_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {
namespace {

TEST(Gb18030Table, ACharacterTheConverterRefusesOrSplitsHasNoCodePoint) {
  // A converter of the tests' own: each two-byte character becomes its
  // bytes read as a number, each four-byte one 0xF0000 plus its last two
  // bytes; it refuses B0 A1 and makes B0 A2 into two code points. 81 30 81 31
  // gives the code point of B0 A3 as well.
  int calls = 0;
  const Gb18030Decoder decode = [&calls](std::string_view bytes) -> std::optional<std::u32string> {
    ++calls;
    const std::size_t width = bytes[1] >= 0x30 && bytes[1] <= 0x39 ? 4 : 2;
    std::u32string codes;
    for (std::size_t pos = 0; pos < bytes.size(); pos += width) {
      const std::string_view ch = bytes.substr(pos, width);
      const auto byte = [ch](std::size_t i) { return char32_t{static_cast<unsigned char>(ch[i])}; };
      if (ch == "\xB0\xA1") return std::nullopt;
      if (ch == "\xB0\xA2") codes += U"ab";
      if (width == 2 && ch != "\xB0\xA2") codes += byte(0) << 8 | byte(1);
      if (width == 4) codes += ch == "\x81\x30\x81\x31" ? 0xB0A3 : 0xF0000 | byte(2) << 8 | byte(3);
    }
    return codes;
  };
  const std::shared_ptr<const Gb18030Table> table = Gb18030Table::Make(decode);
  EXPECT_EQ(table->PairCode(0x81, 0x40), 0x8140u);
  EXPECT_EQ(table->PairCode(0x81, 0x7E), 0x817Eu);
  EXPECT_EQ(table->PairCode(0x81, 0x80), 0x8180u);
  EXPECT_EQ(table->PairCode(0xB0, 0xA0), 0xB0A0u);
  EXPECT_EQ(table->PairCode(0xB0, 0xA1), kNoCodePoint);
  EXPECT_EQ(table->PairCode(0xB0, 0xA2), kNoCodePoint);
  EXPECT_EQ(table->PairCode(0xB0, 0xA3), 0xB0A3u);
  EXPECT_EQ(table->PairCode(0xFE, 0xFE), 0xFEFEu);
  EXPECT_EQ(table->FourByteCode(0x81, 0x30, 0x81, 0x30), 0xF8130u);
  EXPECT_EQ(table->FourByteCode(0x84, 0x31, 0xA4, 0x39), 0xFA439u);
  EXPECT_EQ(table->FourByteCode(0x84, 0x31, 0xA5, 0x30), kNoCodePoint);
  EXPECT_EQ(table->FourByteCode(0x90, 0x30, 0x81, 0x30), 0x10000u);  // computed
  EXPECT_EQ(table->FourByteCode(0xE3, 0x32, 0x9A, 0x35), 0x10FFFFu);
  EXPECT_EQ(table->FourByteCode(0xE3, 0x32, 0x9A, 0x36), kNoCodePoint);
  EXPECT_EQ(table->BytesOf(0x8180), "\x81\x80");
  EXPECT_EQ(table->BytesOf(0xB0A3), "\xB0\xA3");  // the two-byte one first
  EXPECT_EQ(table->BytesOf(0xF8132), "\x81\x30\x81\x32");
  EXPECT_EQ(table->BytesOf(0x10000), "\x90\x30\x81\x30");
  EXPECT_EQ(table->BytesOf(U'a'), "a");
  EXPECT_EQ(table->BytesOf(0xB0A1), "");
  // Two refused characters cost a few dozen extra calls, not one per
  // character.
  EXPECT_LT(calls, 200);
}

}  // namespace
}  // namespace tolvane
