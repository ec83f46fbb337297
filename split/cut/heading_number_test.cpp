/*
 * Drives the number readers through one table, in which each row names the reader to call, the
 * text to give it and the value and length it should return. The texts often run on past the
 * number, since a reader must stop at its end and report how much it took. A new case needs only a
 * new row.
 */
#include "split/cut/heading_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tolvane {
namespace {

using Reader = std::optional<HeadingNumber> (*)(std::u32string_view);

struct Case {
  const char* what;
  Reader read;
  std::u32string text;
  std::optional<std::int64_t> value;  // nothing: no number
  // Counts the characters of the number alone, any hyphen or space inside it included: 10 for
  // "twenty-one", but 6 for "thirty days". Rows without a value leave it at 0, and it is not
  // compared.
  std::size_t length = 0;
};

// Each reader on the numbers headings write, what follows them, and the
// runs that are no chapter number.
TEST(HeadingNumberTest, ReadsTheNumbersHeadingsWrite) {
  // Some rows pin a step of the arithmetic. In "二十万零一" the 二十 gives 20, 万 turns it into 200000 and
  // the last 一 adds 1. "VX" sums to -5 + 10 = 5, whose usual spelling is "V", so it is refused.
  const Case cases[] = {
      {"digits", ReadDigits, U"12章", 12, 2},
      {"full-width and mixed digits", ReadDigits, U"０0１ 标题", 1, 3},
      {"ten digits", ReadDigits, U"0123456789章", 123456789, 10},
      {"eleven digits are none", ReadDigits, U"01234567890章", std::nullopt},
      {"no digit", ReadDigits, U"第一章", std::nullopt},
      {"ten and more", ReadChineseNumber, U"十二章", 12, 2},
      {"tens", ReadChineseNumber, U"二十四", 24, 3},
      {"zero inside", ReadChineseNumber, U"一百零五回", 105, 4},
      {"thousand and ten", ReadChineseNumber, U"一千零一十章", 1010, 5},
      {"两", ReadChineseNumber, U"两千", 2000, 2},
      {"万 takes what came before", ReadChineseNumber, U"二十万零一章", 200001, 5},
      {"万 alone", ReadChineseNumber, U"万", 10000, 1},
      {"digit by digit", ReadChineseNumber, U"一〇五章", 105, 3},
      {"the circle for 〇", ReadChineseNumber, U"一○", 10, 2},
      {"financial forms", ReadChineseNumber, U"壹佰贰拾章", 120, 4},
      {"traditional forms", ReadChineseNumber, U"兩萬", 20000, 2},
      {"traditional financial forms", ReadChineseNumber, U"貳佰參拾陸", 236, 5},
      {"廿 for twenty, and ones after it", ReadChineseNumber, U"廿一回", 21, 2},
      {"卅 alone", ReadChineseNumber, U"卅章", 30, 1},
      {"卌 after hundreds", ReadChineseNumber, U"一百卌五", 145, 4},
      {"eleven numerals are none", ReadChineseNumber, U"一二三四五六七八九一二", std::nullopt},
      {"no numeral", ReadChineseNumber, U"章", std::nullopt},
      {"digits first", ReadNumber, U"3十", 3, 1},
      {"else Chinese", ReadNumber, U"三十", 30, 2},
      {"a word", ReadEnglishNumber, U"Twelve: 归来", 12, 6},
      {"tens and ones with a hyphen", ReadEnglishNumber, U"twenty-one", 21, 10},
      {"tens and ones with a space, shouted", ReadEnglishNumber, U"TWENTY ONE", 21, 10},
      {"tens, then no ones word", ReadEnglishNumber, U"thirty days", 30, 6},
      {"tens and ten is no number past the tens", ReadEnglishNumber, U"forty-ten", 40, 5},
      {"a longer word is none", ReadEnglishNumber, U"ones", std::nullopt},
      {"Roman", ReadRomanNumber, U"XII 归来", 12, 3},
      {"Roman, small", ReadRomanNumber, U"iv", 4, 2},
      {"Roman, large", ReadRomanNumber, U"MCMXCIX", 1999, 7},
      {"not the usual form", ReadRomanNumber, U"IIII", std::nullopt},
      {"backwards", ReadRomanNumber, U"VX", std::nullopt},
      {"a word that starts like one", ReadRomanNumber, U"Mile", std::nullopt},
      {"past 3999", ReadRomanNumber, U"MMMM", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<HeadingNumber> number = c.read(c.text);
    // ASSERT ends the test here on a mismatch, because the lines below dereference both optionals;
    // once they agree, testing `number` alone covers the two.
    ASSERT_EQ(number.has_value(), c.value.has_value()) << c.what;
    if (!number) continue;
    EXPECT_EQ(number->value, *c.value) << c.what;
    EXPECT_EQ(number->length, c.length) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
