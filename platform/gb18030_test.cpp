// The system's GB18030 converter behind the platform seam, and the table a
// run makes from it, checked against the C library's own converter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "split/text/gb18030_table.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

/// The code point iconv gives the GB18030 character `bytes`.
char32_t IconvCode(const std::string& bytes) { return fakes::IconvCode(bytes, "GB18030"); }

std::string FourBytes(unsigned b1, unsigned b2, unsigned b3, unsigned b4) {
  return {static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
          static_cast<char>(b4)};
}

TEST(Gb18030Table, TheSystemsTableAgreesWithIconvBothWays) {
  const std::shared_ptr<const Gb18030Table> table = fakes::SystemGb18030Table();
  // Every 7th two-byte character, and of the four-byte ones every 7th
  // below U+10000 and a few beyond: each must read as iconv reads it ...
  std::vector<std::pair<std::string, char32_t>> sample;
  std::size_t n = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F || n++ % 7 != 0) continue;
      sample.emplace_back(std::string{static_cast<char>(lead), static_cast<char>(trail)},
                          table->PairCode(lead, trail));
    }
  }
  for (unsigned b1 : {0x81u, 0x82u, 0x83u, 0x84u, 0x90u, 0xE3u, 0xFEu}) {
    for (unsigned b2 = 0x30; b2 <= 0x39; ++b2) {
      for (unsigned b3 = 0x81; b3 <= 0xFE; b3 += 3) {
        for (unsigned b4 = 0x30 + b3 % 7; b4 <= 0x39; b4 += 7) {
          sample.emplace_back(FourBytes(b1, b2, b3, b4), table->FourByteCode(b1, b2, b3, b4));
        }
      }
    }
  }
  std::size_t known = 0;
  for (const auto& [bytes, code] : sample) {
    EXPECT_EQ(code, IconvCode(bytes)) << ::testing::PrintToString(bytes);
    known += code != kNoCodePoint;
  }
  EXPECT_GT(known, sample.size() / 2);
  // ... and every code point must be written as iconv writes it.
  for (char32_t code = 0; code <= 0x10FFFF; code += code < 0x10000 ? 5 : 4099) {
    const std::string expected = fakes::Iconv(fakes::Utf32Bytes(code), "UTF-32LE", "GB18030");
    EXPECT_EQ(table->BytesOf(code), expected == "(unconvertible)" ? "" : expected)
        << std::hex << "U+" << unsigned{code};
  }
  for (const char32_t code : {char32_t{0xD800}, char32_t{0x110000}, kNoCodePoint}) {
    EXPECT_EQ(table->BytesOf(code), "") << std::hex << "U+" << unsigned{code};
  }
}

TEST(DecodeGb18030, GivesTheCodePointsOrNothing) {
  EXPECT_EQ(platform::DecodeGb18030(""), U"");
  EXPECT_EQ(platform::DecodeGb18030("a\xB5\xDA\x81\x30\x84\x38\x95\x32\x82\x36"), U"a第©𠀀");
  EXPECT_EQ(platform::DecodeGb18030("\xB5\xDA\x81"), std::nullopt);          // cut off
  EXPECT_EQ(platform::DecodeGb18030("\xB5\xDA\xFF\xB5\xDA"), std::nullopt);  // invalid
  EXPECT_EQ(platform::DecodeGb18030("\x84\x31\xA5\x30"), std::nullopt);      // stands for none
}

}  // namespace
}  // namespace tolvane
