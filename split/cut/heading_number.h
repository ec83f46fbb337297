#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane {

/// A chapter number read from the start of a heading's text: its value and
/// how many characters it took.
struct HeadingNumber {
  std::int64_t value;
  std::size_t length;
};

/// Headings spell their numbers with at most this many numerals ("第一千二百
/// 三十四章" has six, "第0001章" four); a longer run is no chapter number.
inline constexpr std::size_t kMostNumerals = 10;

/// 1 to 10 digits, ASCII (0-9) or full-width (０-９), mixed or not: "12",
/// "００１". Nothing when `text` does not start with a digit or starts with
/// more than 10.
std::optional<HeadingNumber> ReadDigits(std::u32string_view text);

/// 1 to 10 Chinese numerals, as headings write them: "十二", "一百零五",
/// "两千", "二十四", digit by digit "一〇五", or in the financial forms
/// "壹佰贰拾". The numerals are 〇零一二三四五六七八九两 and 十百千万, and
/// 壹贰叁肆伍陆柒捌玖 and 拾佰仟 (兩 萬 貳 參 陸 too, and the circle ○ that
/// edited editions print for 〇: "一○" is 10), and 廿 卅 卌 for twenty,
/// thirty and forty ("廿一" is 21).
std::optional<HeadingNumber> ReadChineseNumber(std::u32string_view text);

/// Digits, else Chinese numerals.
std::optional<HeadingNumber> ReadNumber(std::u32string_view text);

/// An English number word from one to ninety-nine, in any letter case:
/// "one", "Twelve", "twenty-one", "TWENTY ONE". A word must end where a
/// letter does not follow ("ones" is none).
std::optional<HeadingNumber> ReadEnglishNumber(std::u32string_view text);

/// A Roman numeral from 1 to 3999 in its usual form, in any letter case:
/// "XII", "iv", "MCMXCIX" ("IIII" and "VX" are none). It must end where a
/// letter does not follow.
std::optional<HeadingNumber> ReadRomanNumber(std::u32string_view text);

}  // namespace tolvane
