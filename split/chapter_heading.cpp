#include "split/chapter_heading.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace tolvane {

namespace {

bool InRange(char32_t code, char32_t low, char32_t high) { return code >= low && code <= high; }

/// True for a Chinese character, a letter or a digit: what may not follow a
/// heading's unit or section word.
bool IsWordChar(char32_t code) {
  if (code == kOtherWordChar) return true;
  if (code < 0x80) {
    return InRange(code, U'0', U'9') || InRange(code, U'A', U'Z') || InRange(code, U'a', U'z');
  }
  // Letters of the scripts a novel may quote, the Han ideographs (〇 among
  // them), kana, Hangul, and the full-width letters and digits.
  return (InRange(code, 0xC0, 0x24F) && code != 0xD7 && code != 0xF7) ||
         InRange(code, 0x370, 0x3FF) || InRange(code, 0x400, 0x52F) ||
         InRange(code, 0x1E00, 0x1FFF) || code == 0x3007 || InRange(code, 0x3041, 0x3096) ||
         InRange(code, 0x30A1, 0x30FA) || InRange(code, 0x3105, 0x312F) ||
         InRange(code, 0x3400, 0x4DBF) || InRange(code, 0x4E00, 0x9FFF) ||
         InRange(code, 0xAC00, 0xD7A3) || InRange(code, 0xF900, 0xFAFF) ||
         InRange(code, 0xFF10, 0xFF19) || InRange(code, 0xFF21, 0xFF3A) ||
         InRange(code, 0xFF41, 0xFF5A) || InRange(code, 0x20000, 0x3FFFF);
}

bool IsHeadingBlank(char32_t code) { return code == U' ' || code == U'\u3000' || code == U'\t'; }

bool IsNumeral(char32_t code) {
  constexpr std::u32string_view kNumerals =
      U"〇零一二三四五六七八九十百千万两壹贰叁肆伍陆柒捌玖拾佰仟";
  return (code >= U'0' && code <= U'9') || (code >= U'０' && code <= U'９') ||
         kNumerals.find(code) != std::u32string_view::npos;
}

constexpr std::u32string_view kUnits = U"章回节卷部集篇";
constexpr std::array<std::u32string_view, 9> kSectionWords = {
    U"序章", U"序言", U"楔子", U"引子", U"前言", U"尾声", U"后记", U"终章", U"番外"};

/// True when `rest` is empty or starts with a character that is not a
/// Chinese character, letter or digit.
bool EndsTheWord(std::u32string_view rest) { return rest.empty() || !IsWordChar(rest.front()); }

std::size_t SkipBlanks(std::u32string_view text, std::size_t pos) {
  while (pos < text.size() && IsHeadingBlank(text[pos])) ++pos;
  return pos;
}

/// "第", blanks, 1 to 10 numerals, blanks, a unit, and what may follow it.
bool IsNumberedHeading(std::u32string_view text) {
  std::size_t pos = SkipBlanks(text, 1);
  const std::size_t digits = pos;
  while (pos < text.size() && IsNumeral(text[pos])) ++pos;
  if (pos == digits || pos - digits > 10) {
    return false;
  }
  pos = SkipBlanks(text, pos);
  if (pos == text.size() || kUnits.find(text[pos]) == std::u32string_view::npos) {
    return false;
  }
  return text[pos] == U'章' || EndsTheWord(text.substr(pos + 1));
}

/// A section word, numerals, an optional 篇, and what may follow.
bool IsSectionHeading(std::u32string_view text) {
  const bool known =
      std::any_of(kSectionWords.begin(), kSectionWords.end(),
                  [text](std::u32string_view word) { return text.starts_with(word); });
  if (!known) {
    return false;
  }
  std::size_t pos = 2;
  while (pos < text.size() && IsNumeral(text[pos])) ++pos;
  if (pos < text.size() && text[pos] == U'篇') ++pos;
  return EndsTheWord(text.substr(pos));
}

bool CanStartHeading(char32_t code) {
  constexpr std::u32string_view kFirstOfSectionWords = U"序楔引前尾后终番";
  return code == U'第' || kFirstOfSectionWords.find(code) != std::u32string_view::npos;
}

}  // namespace

bool IsChapterHeading(std::string_view line, const Encoding& encoding) {
  std::size_t pos = 0;
  TextChar ch{0, 0};
  while (pos < line.size() && IsHeadingBlank((ch = encoding.CharAt(line, pos)).code)) {
    pos += ch.length;
  }
  // Settles almost every line of a novel at its first character.
  if (pos == line.size() || !CanStartHeading(ch.code)) {
    return false;
  }
  std::u32string text;
  std::size_t wordChars = 0;  // characters up to the last that is no blank
  while (pos < line.size()) {
    ch = encoding.CharAt(line, pos);
    pos += ch.length;
    text += ch.code;
    if (!IsHeadingBlank(ch.code)) {
      wordChars = text.size();
    }
    if (wordChars > kLongestHeading) {
      return false;
    }
  }
  text.resize(wordChars);
  return text.front() == U'第' ? IsNumberedHeading(text) : IsSectionHeading(text);
}

}  // namespace tolvane
