// The system's Big5 converter behind the platform seam, and the table a run
// makes from it, checked against the C library's own converter.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "split/text/big5_table.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

/// The code point iconv gives the Big5 character `bytes`.
char32_t IconvCode(const std::string& bytes) { return fakes::IconvCode(bytes, "BIG5-HKSCS"); }

TEST(Big5Table, TheSystemsTableAgreesWithIconvBothWays) {
  const std::shared_ptr<const Big5Table> table = fakes::SystemBig5Table();
  // Every character reads as iconv reads it, and is written back as the
  // first character of its code point, which iconv reads the same.
  std::size_t known = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (!Big5Table::IsTrail(trail)) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t code = table->PairCode(lead, trail);
      ASSERT_EQ(code, IconvCode(bytes)) << ::testing::PrintToString(bytes);
      if (code == kNoCodePoint) continue;
      ++known;
      ASSERT_EQ(IconvCode(table->BytesOf(code)), code) << ::testing::PrintToString(bytes);
    }
  }
  // Big5 has 13,000 and more characters, the Hong Kong supplement 5,000.
  EXPECT_GT(known, 13000u);
  // A code point without a character in Big5 has no bytes, as in iconv.
  for (const char32_t code : {U'说', U'😀', char32_t{0xD800}, char32_t{0x110000}, kNoCodePoint}) {
    EXPECT_EQ(table->BytesOf(code), "") << std::hex << "U+" << unsigned{code};
  }
  EXPECT_EQ(fakes::Iconv(fakes::Utf32Bytes(U'说'), "UTF-32LE", "BIG5-HKSCS"), "(unconvertible)");
  EXPECT_EQ(table->BytesOf(U'a'), "a");
}

TEST(DecodeBig5, GivesTheCodePointsOrNothing) {
  EXPECT_EQ(platform::DecodeBig5(""), U"");
  EXPECT_EQ(platform::DecodeBig5("a\xB2\xC4\xA4\x40\xA4\x55\x87\x40"), U"a第一下䏰");
  EXPECT_EQ(platform::DecodeBig5("\xB2\xC4\xA4"), std::nullopt);      // cut off
  EXPECT_EQ(platform::DecodeBig5("\xB2\xC4\xA4\x80"), std::nullopt);  // no trail
}

}  // namespace
}  // namespace tolvane
