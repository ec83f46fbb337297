#include "split/cut/heading_number.h"

#include <array>
#include <string>

namespace tolvane {

namespace {

/// The value of a digit, ASCII or full-width; -1 for anything else.
int DigitValue(char32_t code) {
  if (code >= U'0' && code <= U'9') return static_cast<int>(code - U'0');
  if (code >= U'０' && code <= U'９') return static_cast<int>(code - U'０');
  return -1;
}

/// The value of a Chinese digit numeral; -1 for anything else.
int ChineseDigitValue(char32_t code) {
  constexpr std::u32string_view kPlain = U"〇一二三四五六七八九";
  constexpr std::u32string_view kFinancial = U"零壹贰叁肆伍陆柒捌玖";
  if (const auto at = kPlain.find(code); at != std::u32string_view::npos) {
    return static_cast<int>(at);
  }
  if (const auto at = kFinancial.find(code); at != std::u32string_view::npos) {
    return static_cast<int>(at);
  }
  if (code == U'两' || code == U'兩') return 2;
  if (code == U'貳') return 2;  // the financial forms' traditional ones
  if (code == U'參') return 3;
  if (code == U'陸') return 6;
  if (code == U'○') return 0;  // edited editions print 一○ for ten
  return -1;
}

/// The value of a numeral for twenty, thirty or forty in one character
/// (廿一 is 21, as older and some web editions number); 0 for anything else.
std::int64_t ChineseTens(char32_t code) {
  switch (code) {
    case U'廿':
      return 20;
    case U'卅':
      return 30;
    case U'卌':
      return 40;
    default:
      return 0;
  }
}

/// The power of ten a Chinese multiplier numeral stands for; 0 for anything
/// else.
std::int64_t ChineseMultiplier(char32_t code) {
  switch (code) {
    case U'十':
    case U'拾':
      return 10;
    case U'百':
    case U'佰':
      return 100;
    case U'千':
    case U'仟':
      return 1000;
    case U'万':
    case U'萬':
      return 10000;
    default:
      return 0;
  }
}

char32_t Lower(char32_t code) { return code >= U'A' && code <= U'Z' ? code + 32 : code; }

bool IsAsciiLetter(char32_t code) {
  return (code >= U'a' && code <= U'z') || (code >= U'A' && code <= U'Z');
}

/// The length of the run of ASCII letters at the start of `text`.
std::size_t LetterRun(std::u32string_view text) {
  std::size_t length = 0;
  while (length < text.size() && IsAsciiLetter(text[length])) ++length;
  return length;
}

/// The value of `word` (ASCII letters, any case) among `words`, whose
/// first entry has the value `first`; 0 when it is none of them.
template <std::size_t N>
int WordValue(std::u32string_view word, const std::array<std::u32string_view, N>& words, int first,
              int step) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::u32string_view candidate = words[i];
    if (candidate.size() != word.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) same = Lower(word[k]) == candidate[k];
    if (same) return first + static_cast<int>(i) * step;
  }
  return 0;
}

constexpr std::array<std::u32string_view, 19> kOnes = {
    U"one",     U"two",     U"three",     U"four",     U"five",    U"six",      U"seven",
    U"eight",   U"nine",    U"ten",       U"eleven",   U"twelve",  U"thirteen", U"fourteen",
    U"fifteen", U"sixteen", U"seventeen", U"eighteen", U"nineteen"};
constexpr std::array<std::u32string_view, 8> kTens = {U"twenty", U"thirty",  U"forty",  U"fifty",
                                                      U"sixty",  U"seventy", U"eighty", U"ninety"};

}  // namespace

std::optional<HeadingNumber> ReadDigits(std::u32string_view text) {
  std::int64_t value = 0;
  std::size_t length = 0;
  while (length < text.size() && DigitValue(text[length]) >= 0 && length <= kMostNumerals) {
    value = value * 10 + DigitValue(text[length]);
    ++length;
  }
  if (length == 0 || length > kMostNumerals) return std::nullopt;
  return HeadingNumber{value, length};
}

std::optional<HeadingNumber> ReadChineseNumber(std::u32string_view text) {
  std::size_t length = 0;
  bool multiplied = false;
  while (length < text.size() &&
         (ChineseDigitValue(text[length]) >= 0 || ChineseMultiplier(text[length]) > 0 ||
          ChineseTens(text[length]) > 0)) {
    multiplied = multiplied || ChineseDigitValue(text[length]) < 0;
    ++length;
  }
  if (length == 0 || length > kMostNumerals) return std::nullopt;
  std::int64_t value = 0;
  if (!multiplied) {
    // Read digit by digit: "一〇五" is 105.
    for (std::size_t i = 0; i < length; ++i) value = value * 10 + ChineseDigitValue(text[i]);
    return HeadingNumber{value, length};
  }
  // "二万零一十": each multiplier takes the digit before it (one when there
  // is none, as in "十二"); 万 takes all that came before it.
  std::int64_t section = 0;
  std::int64_t digit = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const std::int64_t multiplier = ChineseMultiplier(text[i]);
    if (const std::int64_t tens = ChineseTens(text[i]); tens > 0) {
      section += tens;  // a digit before it stands for nothing
      digit = 0;
    } else if (multiplier == 0) {
      digit = ChineseDigitValue(text[i]);
    } else if (multiplier == 10000) {
      const std::int64_t before = section + digit;
      value += (before == 0 ? 1 : before) * 10000;
      section = 0;
      digit = 0;
    } else {
      section += (digit == 0 ? 1 : digit) * multiplier;
      digit = 0;
    }
  }
  return HeadingNumber{value + section + digit, length};
}

std::optional<HeadingNumber> ReadNumber(std::u32string_view text) {
  if (auto digits = ReadDigits(text)) return digits;
  return ReadChineseNumber(text);
}

std::optional<HeadingNumber> ReadEnglishNumber(std::u32string_view text) {
  const std::size_t first = LetterRun(text);
  const std::u32string_view word = text.substr(0, first);
  if (const int ones = WordValue(word, kOnes, 1, 1); ones > 0) {
    return HeadingNumber{ones, first};
  }
  const int tens = WordValue(word, kTens, 20, 10);
  if (tens == 0) return std::nullopt;
  // "twenty-one", "twenty one": a digit word may follow.
  if (first + 1 < text.size() && (text[first] == U'-' || text[first] == U' ')) {
    const std::u32string_view rest = text.substr(first + 1);
    const std::size_t second = LetterRun(rest);
    if (const int ones = WordValue(rest.substr(0, second), kOnes, 1, 1); ones > 0 && ones < 10) {
      return HeadingNumber{tens + ones, first + 1 + second};
    }
  }
  return HeadingNumber{tens, first};
}

std::optional<HeadingNumber> ReadRomanNumber(std::u32string_view text) {
  const std::size_t length = LetterRun(text);
  if (length == 0 || length > 15) return std::nullopt;
  std::string upper;
  for (std::size_t i = 0; i < length; ++i) {
    upper += static_cast<char>(Lower(text[i]) - 32);
  }
  const auto valueOf = [](char letter) -> int {
    switch (letter) {
      case 'I':
        return 1;
      case 'V':
        return 5;
      case 'X':
        return 10;
      case 'L':
        return 50;
      case 'C':
        return 100;
      case 'D':
        return 500;
      case 'M':
        return 1000;
      default:
        return 0;
    }
  };
  int value = 0;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const int here = valueOf(upper[i]);
    if (here == 0) return std::nullopt;
    const int next = i + 1 < upper.size() ? valueOf(upper[i + 1]) : 0;
    value += here < next ? -here : here;
  }
  if (value < 1 || value > 3999) return std::nullopt;
  // Only the usual spelling counts: write the value out and compare.
  constexpr std::array<std::pair<int, const char*>, 13> kParts = {{{1000, "M"},
                                                                   {900, "CM"},
                                                                   {500, "D"},
                                                                   {400, "CD"},
                                                                   {100, "C"},
                                                                   {90, "XC"},
                                                                   {50, "L"},
                                                                   {40, "XL"},
                                                                   {10, "X"},
                                                                   {9, "IX"},
                                                                   {5, "V"},
                                                                   {4, "IV"},
                                                                   {1, "I"}}};
  std::string usual;
  for (int rest = value; const auto& [part, letters] : kParts) {
    for (; rest >= part; rest -= part) usual += letters;
  }
  if (usual != upper) return std::nullopt;
  return HeadingNumber{value, length};
}

}  // namespace tolvane
