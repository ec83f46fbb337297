#include "split/cut/chapter_heading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>

#include "split/cut/chapter_break.h"
#include "split/cut/heading_number.h"
#include "split/text/char_steps.h"
#include "split/text/character_class.h"

namespace tolvane {

namespace {

using Text = std::u32string_view;

bool InRange(char32_t code, char32_t low, char32_t high) { return code >= low && code <= high; }

/// True for a Chinese character, a letter or a digit: what may not follow a
/// heading's unit or section word.
bool IsWordChar(char32_t code) { return IsLetterOrDigit(code); }

/// A set of characters of the Basic Multilingual Plane that tells whether it
/// holds one in a single lookup: the tests below run on every line of a
/// novel.
class CharSet {
 public:
  constexpr CharSet(std::initializer_list<Text> lists) {
    for (const Text list : lists) {
      for (const char32_t code : list) bits_[code >> 6] |= std::uint64_t{1} << (code & 63);
    }
  }
  constexpr bool Has(char32_t code) const {
    return code < 0x10000 && (bits_[code >> 6] >> (code & 63) & 1) != 0;
  }

 private:
  std::array<std::uint64_t, 0x10000 / 64> bits_{};
};

/// Brackets and rules that sites put around a heading: 【第一章】,
/// ===第3章 大唐男儿===.
constexpr Text kDecoration = U"【】〖〗[]［］〔〕《》<>＜＞=＝*＊#＃~～-－—";
constexpr Text kNumerals =
    U"〇○零一二三四五六七八九两兩十百千万萬壹贰叁肆伍陆柒捌玖拾佰仟貳參陸廿卅卌";

constexpr CharSet kDecorationSet{kDecoration};

bool IsBlankOrDecoration(char32_t code) { return IsBlankChar(code) || kDecorationSet.Has(code); }

bool IsDigit(char32_t code) { return InRange(code, U'0', U'9') || InRange(code, U'０', U'９'); }

bool IsChineseNumeral(char32_t code) { return kNumerals.find(code) != Text::npos; }

constexpr std::array<Text, 23> kSectionWords = {
    U"序章", U"序言",     U"序幕",     U"楔子",     U"引子",     U"前言",     U"尾声",    U"尾聲",
    U"后记", U"後記",     U"终章",     U"終章",     U"最终章",   U"最終章",   U"大结局",  U"大結局",
    U"番外", U"上架感言", U"完本感言", U"完结感言", U"完結感言", U"新书感言", U"新書感言"};

constexpr Text kStartWords = U"第卷正VvCcNn☆（(序楔引前尾后後终終最大番上完新";
constexpr Text kDigits = U"0123456789０１２３４５６７８９";

/// True for a character a heading can start with, once its blanks and
/// decoration are dropped.
bool CanStartHeading(char32_t code) {
  static constexpr CharSet kStarts{kStartWords, kNumerals};
  return kStarts.Has(code) || IsDigit(code);
}

/// True for the first character after a line's blanks when the line may be
/// a heading: one it can start with, or decoration. Most lines of a novel
/// are settled by this one lookup.
bool MayLeadHeading(char32_t code) {
  static constexpr CharSet kLeads{kStartWords, kNumerals, kDigits, kDecoration, U" \t\u3000"};
  return kLeads.Has(code);
}

/// True when `rest` is empty or starts with a character that is no Chinese
/// character, letter or digit.
bool EndsTheWord(Text rest) { return rest.empty() || !IsWordChar(rest.front()); }

std::size_t SkipBlanks(Text text, std::size_t pos) {
  while (pos < text.size() && IsBlankChar(text[pos])) ++pos;
  return pos;
}

bool StartsWithIgnoringCase(Text text, Text word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char32_t code = text[i];
    if (InRange(code, U'A', U'Z')) code += 32;
    if (code != word[i]) return false;
  }
  return true;
}

HeadingLine Numbered(HeadingFamily family, std::int64_t number,
                     HeadingLevel level = HeadingLevel::kChapter) {
  return {HeadingLine::Kind::kNumbered, family, level, number, 0};
}

/// "第", blanks, numerals, blanks, a unit and what may follow it, at `pos`
/// of `text`; its level and number, and where it ends.
struct DiHeading {
  HeadingLevel level;
  std::int64_t number;
  std::size_t end;
  char32_t unit;
};
std::optional<DiHeading> ReadDi(Text text, std::size_t pos) {
  if (pos >= text.size() || text[pos] != U'第') return std::nullopt;
  pos = SkipBlanks(text, pos + 1);
  const auto number = ReadNumber(text.substr(pos));
  if (!number) return std::nullopt;
  pos = SkipBlanks(text, pos + number->length);
  if (pos == text.size()) return std::nullopt;
  const char32_t unit = text[pos++];
  HeadingLevel level;
  if (Text(U"卷部集篇").find(unit) != Text::npos) {
    level = HeadingLevel::kVolume;
  } else if (Text(U"章回话話幕则則段").find(unit) != Text::npos) {
    level = HeadingLevel::kChapter;
  } else if (unit == U'节' || unit == U'節') {
    level = HeadingLevel::kSection;
  } else {
    return std::nullopt;
  }
  if (unit != U'章' && !EndsTheWord(text.substr(pos))) return std::nullopt;
  return DiHeading{level, number->value, pos, unit};
}

/// Makes the volume heading `line`, which ends at `from` of `text`, the
/// chapter heading on its line after it, if there is one: "第一卷 风起 第一章
/// 初见", "卷一 第1章".
void TakeChapterAfterVolume(Text text, std::size_t from, HeadingLine& line) {
  for (std::size_t at = text.find(U'第', from); at != Text::npos; at = text.find(U'第', at + 1)) {
    const auto inner = ReadDi(text, at);
    if (inner && inner->level != HeadingLevel::kVolume) {
      line.volume = line.number;
      line.level = inner->level;
      line.number = inner->number;
      line.episode = false;
      return;
    }
  }
}

std::optional<HeadingLine> ReadDiUnit(Text text) {
  std::size_t pos = 0;
  if (text.starts_with(U"正文")) {
    pos = 2;
  } else if (StartsWithIgnoringCase(text, U"vip")) {
    pos = text.substr(3).starts_with(U"章节") ? 5 : 3;
  }
  const auto heading = ReadDi(text, SkipBlanks(text, pos));
  if (!heading) return std::nullopt;
  HeadingLine line = Numbered(HeadingFamily::kDiUnit, heading->number, heading->level);
  line.episode = heading->unit == U'集';
  if (heading->level == HeadingLevel::kVolume) TakeChapterAfterVolume(text, heading->end, line);
  return line;
}

/// A volume without 第: "卷一", "卷之一", "卷第一", "卷十一　标题", and its
/// chapter on its line after it ("卷一 第1章 标题").
std::optional<HeadingLine> ReadJuan(Text text) {
  std::size_t pos = 1;
  if (pos < text.size() && (text[pos] == U'之' || text[pos] == U'第')) ++pos;
  const auto number = ReadNumber(text.substr(pos));
  if (!number || number->value < 1) return std::nullopt;
  if (!EndsTheWord(text.substr(pos + number->length))) return std::nullopt;
  HeadingLine line = Numbered(HeadingFamily::kDiUnit, number->value, HeadingLevel::kVolume);
  TakeChapterAfterVolume(text, pos + number->length, line);
  return line;
}

/// "No.12", "NO. 3 标题".
std::optional<HeadingLine> ReadNo(Text text) {
  if (!StartsWithIgnoringCase(text, U"no") || text.size() < 3) return std::nullopt;
  if (text[2] != U'.' && text[2] != U'．') return std::nullopt;
  const Text rest = text.substr(SkipBlanks(text, 3));
  const auto number = ReadDigits(rest);
  if (!number || !EndsTheWord(rest.substr(number->length))) return std::nullopt;
  return Numbered(HeadingFamily::kEnglish, number->value);
}

/// The Chinese-numeral and digit forms without 第: "12章 标题", "001 标题",
/// "1. 标题", "1、标题", "一、标题", "七　雪夜".
std::optional<HeadingLine> ReadNumberFirst(Text text) {
  const auto number = ReadNumber(text);
  if (!number) return std::nullopt;
  const bool digits = IsDigit(text.front());
  const Text rest = text.substr(number->length);
  if (digits && !rest.empty() && Text(U".．、|｜").find(rest.front()) != Text::npos) {
    // "12.第12章 标题": the number said twice, the second time as a heading.
    std::size_t pos = 1;
    while (pos < rest.size() && IsBlankOrDecoration(rest[pos])) ++pos;
    const auto inner = ReadDi(rest, pos);
    if (inner && inner->level != HeadingLevel::kVolume && inner->number == number->value) {
      return Numbered(HeadingFamily::kDiUnit, inner->number, inner->level);
    }
  }
  if (rest.starts_with(U'章')) {
    const Text after = rest.substr(1);
    if (after.empty() || IsBlankChar(after.front()) || after.front() == U'：' ||
        after.front() == U':') {
      return Numbered(HeadingFamily::kNumberUnit, number->value);
    }
    return std::nullopt;
  }
  if (!digits) {
    if (rest.starts_with(U'、')) return Numbered(HeadingFamily::kChineseComma, number->value);
    if ((rest.empty() || IsBlankChar(rest.front())) && number->value >= 1) {
      return Numbered(HeadingFamily::kChineseBlank, number->value);
    }
    return std::nullopt;
  }
  if (rest.empty() || IsBlankChar(rest.front()) || rest.front() == U'|' || rest.front() == U'｜') {
    return Numbered(HeadingFamily::kBareNumber, number->value);
  }
  if (Text(U".．、").find(rest.front()) != Text::npos && (rest.size() == 1 || !IsDigit(rest[1]))) {
    return Numbered(HeadingFamily::kNumberMark, number->value);
  }
  return std::nullopt;
}

std::optional<HeadingLine> ReadParenthesized(Text text) {
  std::size_t pos = SkipBlanks(text, 1);
  const auto number = ReadNumber(text.substr(pos));
  if (!number) return std::nullopt;
  pos = SkipBlanks(text, pos + number->length);
  if (pos < text.size() && (text[pos] == U'）' || text[pos] == U')')) {
    return Numbered(HeadingFamily::kParenthesized, number->value);
  }
  return std::nullopt;
}

std::optional<HeadingLine> ReadEnglish(Text text) {
  if (!StartsWithIgnoringCase(text, U"chapter")) return std::nullopt;
  const std::size_t pos = SkipBlanks(text, 7);
  if (pos == 7 && pos < text.size() && !IsDigit(text[pos])) return std::nullopt;  // "Chapters"
  const Text rest = text.substr(pos);
  std::optional<HeadingNumber> number = ReadDigits(rest);
  if (!number) number = ReadEnglishNumber(rest);
  if (!number) number = ReadRomanNumber(rest);
  if (!number || !EndsTheWord(rest.substr(number->length))) return std::nullopt;
  return Numbered(HeadingFamily::kEnglish, number->value);
}

std::optional<HeadingLine> ReadSection(Text text) {
  const auto word = std::find_if(kSectionWords.begin(), kSectionWords.end(),
                                 [text](Text candidate) { return text.starts_with(candidate); });
  if (word == kSectionWords.end()) return std::nullopt;
  std::size_t pos = word->size();
  if (const auto number = ReadNumber(text.substr(pos))) pos += number->length;
  if (pos < text.size() && text[pos] == U'篇') ++pos;
  if (!EndsTheWord(text.substr(pos))) return std::nullopt;
  return HeadingLine{HeadingLine::Kind::kSection};
}

/// Marks that end or divide a sentence: words with one of them before a
/// heading are prose, not a prefix.
constexpr CharSet kSentenceMarks{U"，。！？；：、“”‘’「」『』…,!?;:"};

/// Marks that end a sentence, or a clause (；): a line with one is a
/// sentence more likely than a heading.
constexpr CharSet kSentenceEnds{U"。！？；!?;"};

/// True when `text` holds a leader with a page number beside it, as a
/// table of contents prints its entries ("后记 322……", "第一章 风起……12"):
/// two or more "…", or three or more "." "．" "·", a digit right before or
/// after them (blanks between allowed).
bool HasPageLeader(Text text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t mark = text[pos];
    const bool ellipsis = mark == U'…';
    if (!ellipsis && mark != U'.' && mark != U'．' && mark != U'·') {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && text[end] == mark) ++end;
    if (end - pos >= (ellipsis ? 2u : 3u)) {
      std::size_t before = pos;
      while (before > 0 && IsBlankChar(text[before - 1])) --before;
      const std::size_t after = SkipBlanks(text, end);
      if ((before > 0 && IsDigit(text[before - 1])) ||
          (after < text.size() && IsDigit(text[after]))) {
        return true;
      }
    }
    pos = end;
  }
  return false;
}

/// True when the heading `line`, read from `text`, holds no mark that ends
/// a sentence or clause (kSentenceEnds), or is a chapter heading of 第 with
/// a blank or a colon after its unit and such marks only at its very end,
/// as titles end ("第十章 谁？", "第3章：不要！"): the prose that starts
/// like a heading runs on from the unit ("第三章讲的是什么？").
bool IsPlain(Text text, const HeadingLine& line) {
  const auto isEnd = [](char32_t code) { return kSentenceEnds.Has(code); };
  if (std::none_of(text.begin(), text.end(), isEnd)) return true;
  if (line.family != HeadingFamily::kDiUnit || line.level != HeadingLevel::kChapter) return false;
  std::size_t end = text.size();
  while (end > 0 && Text(U"！？!?").find(text[end - 1]) != Text::npos) --end;
  if (std::any_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), isEnd)) {
    return false;
  }
  for (std::size_t at = text.find(U'第'); at != Text::npos; at = text.find(U'第', at + 1)) {
    const auto heading = ReadDi(text, at);
    if (!heading || heading->level != HeadingLevel::kChapter) continue;
    const std::size_t after = heading->end;
    return after < end && (IsBlankChar(text[after]) || text[after] == U'：' || text[after] == U':');
  }
  return false;
}

/// A 第 heading with words before it: "七侠五义 第一回 标题". Its 第 is at
/// most kLongestPrefix characters in, after a blank.
std::optional<HeadingLine> ReadPrefixed(Text text) {
  for (std::size_t pos = 1; pos < text.size() && pos <= kLongestPrefix; ++pos) {
    if (kSentenceMarks.Has(text[pos - 1])) return std::nullopt;
    if (text[pos] != U'第' || !IsBlankChar(text[pos - 1])) continue;
    if (auto heading = ReadDiUnit(text.substr(pos))) {
      // FNV-1a over the prefix's characters, blanks left out.
      std::uint64_t hash = 0xcbf29ce484222325u;
      for (std::size_t at = 0; at < pos; ++at) {
        if (!IsBlankChar(text[at])) hash = (hash ^ text[at]) * 0x100000001b3u;
      }
      heading->prefix = hash == 0 ? 1 : hash;
      return heading;
    }
  }
  return std::nullopt;
}

/// The heading's shape of `text`, already without blanks and decoration at
/// its ends.
HeadingLine ReadShape(Text text) {
  std::optional<HeadingLine> line;
  const char32_t first = text.front();
  if (first == U'第' || first == U'正' || first == U'V' || first == U'v') {
    line = ReadDiUnit(text);
  } else if (first == U'卷') {
    line = ReadJuan(text);
  } else if (first == U'C' || first == U'c') {
    line = ReadEnglish(text);
  } else if (first == U'N' || first == U'n') {
    line = ReadNo(text);
  } else if (first == U'☆') {
    if (text.starts_with(U"☆、")) line = Numbered(HeadingFamily::kStar, 0);
  } else if (first == U'（' || first == U'(') {
    line = ReadParenthesized(text);
  } else if (IsDigit(first) || IsChineseNumeral(first)) {
    line = ReadNumberFirst(text);
  } else {
    line = ReadSection(text);
  }
  if (!line) line = ReadPrefixed(text);
  if (line && HasPageLeader(text)) return {};  // an entry of a table of contents
  if (line) line->plain = IsPlain(text, *line);
  return line.value_or(HeadingLine{});
}

/// A chapter heading at the start of a line longer than any heading
/// ("第五回　标题诗曰：……"): `text` is the line's first characters.
HeadingLine ReadGlued(Text text) {
  const auto heading = ReadDi(text, 0);
  if (!heading || heading->level != HeadingLevel::kChapter) return {};
  HeadingLine line = Numbered(HeadingFamily::kDiUnit, heading->number);
  line.glued = true;
  return line;
}

/// True when a blank and "第" may follow within the first kLongestPrefix
/// characters after `pos` (the line's first character that is no blank or
/// decoration): the line may be a heading with words before it. Looks for the bytes alone, which
/// settles most lines of prose at once; reading the heading tells the rest.
template <typename Steps>
bool MayHavePrefix(std::string_view line, std::size_t pos) {
  // 第, then each blank that may stand right before it (space, tab, U+3000).
  std::string_view di;
  std::array<std::string_view, 3> blanks;
  if constexpr (std::is_same_v<Steps, char_steps::Gb18030>) {
    di = "\xB5\xDA";
    blanks = {" ", "\t", "\xA1\xA1"};
  } else if constexpr (std::is_same_v<Steps, char_steps::Utf8>) {
    di = "\xE7\xAC\xAC";
    blanks = {" ", "\t", "\xE3\x80\x80"};
  } else if constexpr (std::is_same_v<Steps, char_steps::Big5>) {
    di = "\xB2\xC4";
    blanks = {" ", "\t", "\xA1\x40"};
  } else if constexpr (std::is_same_v<Steps, char_steps::Utf16<false>>) {
    di = "\x2C\x7B";
    blanks = {std::string_view(" \0", 2), std::string_view("\t\0", 2),
              std::string_view("\x00\x30", 2)};
  } else {
    static_assert(std::is_same_v<Steps, char_steps::Utf16<true>>, "an encoding without 第 here");
    di = "\x7B\x2C";
    blanks = {std::string_view("\0 ", 2), std::string_view("\0\t", 2),
              std::string_view("\x30\x00", 2)};
  }
  // 第 starts at most kLongestPrefix characters in, of at most 4 bytes each.
  constexpr std::size_t kWindow = (kLongestPrefix + 1) * 4;
  const std::string_view window = line.substr(pos, kWindow);
  // By 第's last byte, rarer in prose than its first.
  for (std::size_t last = window.find(di.back(), di.size() - 1); last != std::string_view::npos;
       last = window.find(di.back(), last + 1)) {
    const std::string_view before = window.substr(0, last + 1 - di.size());
    if (!window.substr(0, last + 1).ends_with(di)) continue;
    for (const std::string_view blank : blanks) {
      if (before.ends_with(blank)) return true;
    }
  }
  return false;
}

/// The rest of ReadHeadingIn, for a line whose first character after its
/// blanks, `ch` at `pos`, may lead a heading: out of line, so that the
/// test every line takes stays small.
template <typename Steps>
[[gnu::noinline]] HeadingLine ReadHeadingFrom(std::string_view line, std::size_t pos, TextChar ch,
                                              const Encoding& encoding) {
  // Decoration, and blanks among it.
  while (IsBlankOrDecoration(ch.code)) {
    pos += ch.length;
    if (pos == line.size()) {
      return {};
    }
    ch = Steps::CharAt(encoding, line, pos);
  }
  if (!CanStartHeading(ch.code) && !MayHavePrefix<Steps>(line, pos)) {
    return {};
  }
  // The heading from its first character to its last that is no blank or
  // decoration: at most kLongestHeading of them, however many blanks and
  // decoration follow. Most lines that start like a heading are prose, far
  // longer: the characters past the longest heading are looked at first,
  // with only the lengths of those before them counted.
  std::size_t limit = pos;  // where the character after the longest heading starts
  for (std::size_t count = 0; limit < line.size() && count < kLongestHeading; ++count) {
    limit += Steps::Length(line, limit);
  }
  const bool startsWithDi = ch.code == U'第';
  bool longer = false;  // text past the longest heading: a heading glued to its first sentence?
  for (std::size_t after = limit; after < line.size();) {
    if (const std::size_t blank = Steps::BlankLength(line, after)) {
      after += blank;
      continue;
    }
    ch = Steps::CharAt(encoding, line, after);
    if (!IsBlankOrDecoration(ch.code)) {
      if (!startsWithDi) return {};
      longer = true;
      break;
    }
    after += ch.length;
  }
  std::array<char32_t, kLongestHeading> text;
  std::size_t count = 0;   // characters read
  std::size_t length = 0;  // characters up to the last that is no blank or decoration
  while (pos < limit) {
    ch = Steps::CharAt(encoding, line, pos);
    pos += ch.length;
    text[count++] = ch.code;
    if (!IsBlankOrDecoration(ch.code)) length = count;
  }
  if (longer) return ReadGlued(Text(text.data(), count));
  return ReadShape(Text(text.data(), length));
}

/// ReadHeading in the steps of one encoding: most lines of a novel start
/// with blanks and then a character no heading starts with, and are
/// settled by it; the blanks are stepped over undecoded, and every
/// character the common way inline.
template <typename Steps>
HeadingLine ReadHeadingIn(std::string_view line, const Encoding& encoding) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t blank = Steps::BlankLength(line, pos);
    if (blank == 0) break;
    pos += blank;
  }
  if (pos == line.size()) {
    return {};
  }
  const TextChar ch = Steps::CharAt(encoding, line, pos);
  if (!MayLeadHeading(ch.code) && !MayHavePrefix<Steps>(line, pos)) {
    return {};
  }
  return ReadHeadingFrom<Steps>(line, pos, ch, encoding);
}

}  // namespace

HeadingLine ReadHeading(std::string_view line, const Encoding& encoding) {
  return char_steps::WithSteps(
      encoding, [&]<typename Steps>(Steps) { return ReadHeadingIn<Steps>(line, encoding); });
}

}  // namespace tolvane
