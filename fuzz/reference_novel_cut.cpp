// The model's statement of where a novel's chapters begin and end: what a
// heading is, which family of headings is the book's, and whether it is cut
// at its headings or its break lines. Written as plainly as it can be, over
// the whole novel in memory.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/reference_novel.h"
#include "fuzz/reference_novel_layout.h"

namespace tolvane::reference {

namespace {

using Codes = std::vector<std::uint32_t>;

// ---- characters ------------------------------------------------------------

bool Among(std::uint32_t code, std::u32string_view set) {
  return set.find(static_cast<char32_t>(code)) != std::u32string_view::npos;
}

bool IsBlankCode(std::uint32_t code) { return code == ' ' || code == '\t' || code == 0x3000; }

bool IsDecorationCode(std::uint32_t code) {
  return Among(code, U"【】〖〗[]［］〔〕《》<>＜＞=＝*＊#＃~～-－—");
}

bool IsDigitCode(std::uint32_t code) {
  return (code >= '0' && code <= '9') || (code >= 0xFF10 && code <= 0xFF19);
}

int DigitOf(std::uint32_t code) {
  return static_cast<int>(code >= 0xFF10 ? code - 0xFF10 : code - '0');
}

/// Is the character a letter or digit (a Chinese character among them)?
/// Told only where the model is sure; elsewhere the answer is unknown.
enum class Word { kYes, kNo, kUnknown };

Word WordClass(std::uint32_t code) {
  if (code == kInvalid) return Word::kNo;
  if (code == kUnknown) return Word::kUnknown;
  if (code == kChinese) return Word::kYes;
  if (code < 0x80) {
    const bool alnum = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                       (code >= 'a' && code <= 'z');
    return alnum ? Word::kYes : Word::kNo;
  }
  if ((code >= 0x4E00 && code <= 0x9FEF) || (code >= 0x3400 && code <= 0x4DB5) ||
      (code >= 0x3041 && code <= 0x3096) || (code >= 0x30A1 && code <= 0x30FA) ||
      (code >= 0xFF10 && code <= 0xFF19) || (code >= 0xFF21 && code <= 0xFF3A) ||
      (code >= 0xFF41 && code <= 0xFF5A) || code == 0x3007) {
    return Word::kYes;
  }
  if ((code >= 0x3000 && code <= 0x3004) || (code >= 0x3008 && code <= 0x301F) ||
      (code >= 0xFF01 && code <= 0xFF0F) || (code >= 0xFF1A && code <= 0xFF20) ||
      (code >= 0xFF3B && code <= 0xFF40) || (code >= 0xFF5B && code <= 0xFF5E) ||
      (code >= 0x2000 && code <= 0x206F) || (code >= 0x2600 && code <= 0x26FF) ||
      (code >= 0x1F300 && code <= 0x1FAFF) || code == 0xFFE3 || code == 0xFFE5 ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return Word::kNo;
  }
  return Word::kUnknown;
}

// ---- reading a line as a heading --------------------------------------------

enum class Shape { kNone, kNumbered, kSection, kUnsure };

/// What a line is as a heading. Families and levels are numbered as the
/// scanner's HeadingFamily and HeadingLevel are, in the same order.
struct Heading {
  Shape shape = Shape::kNone;
  int family = 0;  // 0 第…章, 1 N章, 2 bare, 3 N. N、, 4 一、, 5 （一）, 6 ☆、, 7 Chapter, 8 七　题
  int level = 1;  // 0 volume, 1 chapter, 2 section
  std::int64_t number = 0;
  std::int64_t volume = 0;
  std::u32string prefix;  // the words before 第, blanks left out
  bool plain = true;      // no 。！？；!?; in it
  bool glued = false;     // a chapter heading at the start of a longer line
  bool episode = false;   // 第N集
};

/// A cursor over a heading's characters.
struct Reader {
  const Codes& text;
  std::size_t at = 0;
  bool unsure = false;  // a letter-or-digit question could not be answered

  bool AtEnd() const { return at >= text.size(); }
  std::uint32_t Peek(std::size_t ahead = 0) const {
    return at + ahead < text.size() ? text[at + ahead] : 0;
  }
  bool Take(std::uint32_t code) {
    if (AtEnd() || text[at] != code) return false;
    ++at;
    return true;
  }
  bool TakeWord(std::u32string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (text[at + i] != word[i]) return false;
    }
    at += word.size();
    return true;
  }
  bool TakeWordAnyCase(std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      std::uint32_t code = text[at + i];
      if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
      if (code != static_cast<unsigned char>(word[i])) return false;
    }
    at += word.size();
    return true;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlankCode(text[at])) ++at;
  }
  /// True when the line ends here or goes on with no letter or digit.
  bool WordEnds() {
    if (AtEnd()) return true;
    const Word word = WordClass(text[at]);
    if (word == Word::kUnknown) unsure = true;
    return word == Word::kNo;
  }
};

/// 1 to 10 digits; -1 when there are none or more.
std::int64_t TakeDigits(Reader& r) {
  std::size_t count = 0;
  while (IsDigitCode(r.Peek(count))) ++count;
  if (count == 0 || count > 10) return -1;
  std::int64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value * 10 + DigitOf(r.Peek(i));
  r.at += count;
  return value;
}

int ChineseDigit(std::uint32_t code) {
  const std::u32string_view plain = U"〇一二三四五六七八九";
  const std::u32string_view money = U"零壹贰叁肆伍陆柒捌玖";
  for (std::size_t i = 0; i < 10; ++i) {
    if (code == plain[i] || code == money[i]) return static_cast<int>(i);
  }
  if (code == U'两' || code == U'兩' || code == U'貳') return 2;
  if (code == U'參') return 3;
  if (code == U'陸') return 6;
  if (code == U'○') return 0;
  return -1;
}

/// 廿 卅 卌: twenty, thirty, forty in one numeral.
int ChineseTwenties(std::uint32_t code) {
  if (code == U'廿') return 20;
  if (code == U'卅') return 30;
  if (code == U'卌') return 40;
  return 0;
}

int ChineseScale(std::uint32_t code) {
  if (code == U'十' || code == U'拾') return 10;
  if (code == U'百' || code == U'佰') return 100;
  if (code == U'千' || code == U'仟') return 1000;
  if (code == U'万' || code == U'萬') return 10000;
  return 0;
}

/// 1 to 10 Chinese numerals; -1 when there are none or more.
std::int64_t TakeChinese(Reader& r) {
  std::size_t count = 0;
  bool scaled = false;
  while (ChineseDigit(r.Peek(count)) >= 0 || ChineseScale(r.Peek(count)) > 0 ||
         ChineseTwenties(r.Peek(count)) > 0) {
    scaled = scaled || ChineseDigit(r.Peek(count)) < 0;
    ++count;
  }
  if (count == 0 || count > 10) return -1;
  std::int64_t total = 0;
  std::int64_t below = 0;  // what the numerals since the last 万 make
  std::int64_t digit = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t code = r.Peek(i);
    if (!scaled) {
      total = total * 10 + ChineseDigit(code);
    } else if (ChineseTwenties(code) > 0) {
      below += ChineseTwenties(code);
      digit = 0;
    } else if (ChineseScale(code) == 0) {
      digit = ChineseDigit(code);
    } else if (ChineseScale(code) == 10000) {
      total += (below + digit == 0 ? 1 : below + digit) * 10000;
      below = 0;
      digit = 0;
    } else {
      below += (digit == 0 ? 1 : digit) * ChineseScale(code);
      digit = 0;
    }
  }
  r.at += count;
  return total + below + digit;
}

/// Digits when the text starts with one, else Chinese numerals.
std::int64_t TakeNumber(Reader& r) {
  return IsDigitCode(r.Peek()) ? TakeDigits(r) : TakeChinese(r);
}

std::int64_t TakeEnglish(Reader& r) {
  static const char* const kWords[] = {
      "one",     "two",     "three",     "four",     "five",     "six",      "seven",
      "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen",
      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty",   "thirty",
      "forty",   "fifty",   "sixty",     "seventy",  "eighty",   "ninety"};
  const auto isLetter = [](std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  const auto wordAt = [&](std::size_t from) -> int {
    std::size_t end = from;
    while (isLetter(r.Peek(end - r.at))) ++end;
    for (int i = 0; i < 27; ++i) {
      const std::string_view word = kWords[i];
      if (word.size() != end - from) continue;
      bool same = true;
      for (std::size_t k = 0; k < word.size(); ++k) {
        std::uint32_t c = r.text[from + k];
        if (c <= 'Z') c += 'a' - 'A';
        same = same && c == static_cast<unsigned char>(word[k]);
      }
      if (same) return i;
    }
    return -1;
  };
  const int first = wordAt(r.at);
  if (first < 0) return -1;
  std::size_t length = std::string_view(kWords[first]).size();
  std::int64_t value = first < 19 ? first + 1 : 20 + (first - 19) * 10;
  if (first >= 19 && (r.Peek(length) == '-' || r.Peek(length) == ' ')) {
    const int second = wordAt(r.at + length + 1);
    if (second >= 0 && second < 9) {
      value += second + 1;
      length += 1 + std::string_view(kWords[second]).size();
    }
  }
  r.at += length;
  return value;
}

std::int64_t TakeRoman(Reader& r) {
  std::string letters;
  while (true) {
    std::uint32_t c = r.Peek(letters.size());
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c < 'A' || c > 'Z') break;
    letters += static_cast<char>(c);
  }
  if (letters.empty() || letters.size() > 15) return -1;
  // Every usual spelling from 1 to 3999 is tried: plain, if slow.
  static const char* const kThousands[] = {"", "M", "MM", "MMM"};
  static const char* const kHundreds[] = {"",  "C",  "CC",  "CCC",  "CD",
                                          "D", "DC", "DCC", "DCCC", "CM"};
  static const char* const kTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  static const char* const kOnes[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  for (int value = 1; value <= 3999; ++value) {
    const std::string spelled = std::string(kThousands[value / 1000]) +
                                kHundreds[value / 100 % 10] + kTens[value / 10 % 10] +
                                kOnes[value % 10];
    if (spelled == letters) {
      r.at += letters.size();
      return value;
    }
  }
  return -1;
}

/// "第", numerals and a unit at the reader; the level, or -1 when there is
/// none there.
int TakeDiUnit(Reader& r, std::int64_t& number) {
  if (!r.Take(U'第')) return -1;
  r.SkipBlanks();
  number = TakeNumber(r);
  if (number < 0) return -1;
  r.SkipBlanks();
  if (r.AtEnd()) return -1;
  const std::uint32_t unit = r.Peek();
  int level = -1;
  if (Among(unit, U"卷部集篇")) level = 0;
  if (Among(unit, U"章回话話幕则則段")) level = 1;
  if (Among(unit, U"节節")) level = 2;
  if (level < 0) return -1;
  ++r.at;
  if (unit != U'章' && !r.WordEnds()) return -1;
  return level;
}

Heading Numbered(int family, std::int64_t number, int level = 1) {
  return {Shape::kNumbered, family, level, number, 0};
}

Heading ReadShapeAlone(const Codes& text, bool& unsure) {
  Reader r{text};
  const std::uint32_t first = text.front();
  Heading none;
  const auto done = [&](Heading heading) {
    unsure = r.unsure;
    return heading;
  };
  if (Among(first, U"第正Vv")) {
    if (!r.TakeWord(U"正文") && r.TakeWordAnyCase("vip")) r.TakeWord(U"章节");
    r.SkipBlanks();
    std::int64_t number = 0;
    const int level = TakeDiUnit(r, number);
    if (level < 0) return done(none);
    Heading heading = Numbered(0, number, level);
    heading.episode = text[r.at - 1] == U'集';
    if (level == 0) {
      // The first chapter of the volume may stand on its line.
      for (std::size_t at = r.at; at < text.size(); ++at) {
        Reader inner{text, at};
        std::int64_t chapter = 0;
        const int innerLevel = TakeDiUnit(inner, chapter);
        r.unsure = r.unsure || inner.unsure;
        if (innerLevel > 0) {
          heading = {Shape::kNumbered, 0, innerLevel, chapter, number};
          break;
        }
      }
    }
    return done(heading);
  }
  if (first == U'卷') {
    ++r.at;
    if (!r.Take(U'之')) r.Take(U'第');
    const std::int64_t number = TakeNumber(r);
    if (number < 1 || !r.WordEnds()) return done(none);
    // Its chapter may stand on its line: "卷一 第1章".
    for (std::size_t at = r.at; at < text.size(); ++at) {
      Reader inner{text, at};
      std::int64_t chapter = 0;
      const int innerLevel = TakeDiUnit(inner, chapter);
      r.unsure = r.unsure || inner.unsure;
      if (innerLevel > 0) return done({Shape::kNumbered, 0, innerLevel, chapter, number});
    }
    return done(Numbered(0, number, 0));
  }
  if (first == 'N' || first == 'n') {
    if (!r.TakeWordAnyCase("no") || !(r.Take('.') || r.Take(U'．'))) return done(none);
    r.SkipBlanks();
    const std::int64_t number = TakeDigits(r);
    if (number < 0 || !r.WordEnds()) return done(none);
    return done(Numbered(7, number));
  }
  if (first == 'C' || first == 'c') {
    if (!r.TakeWordAnyCase("chapter")) return done(none);
    const std::size_t before = r.at;
    r.SkipBlanks();
    if (r.at == before && !r.AtEnd() && !IsDigitCode(r.Peek())) return done(none);
    std::int64_t number = TakeDigits(r);
    if (number < 0) number = TakeEnglish(r);
    if (number < 0) number = TakeRoman(r);
    if (number < 0 || !r.WordEnds()) return done(none);
    return done(Numbered(7, number));
  }
  if (first == U'☆') return done(r.TakeWord(U"☆、") ? Numbered(6, 0) : none);
  if (first == U'（' || first == '(') {
    ++r.at;
    r.SkipBlanks();
    const std::int64_t number = TakeNumber(r);
    if (number < 0) return done(none);
    r.SkipBlanks();
    return done(r.Take(U'）') || r.Take(')') ? Numbered(5, number) : none);
  }
  if (IsDigitCode(first) || ChineseDigit(first) >= 0 || ChineseScale(first) > 0 ||
      ChineseTwenties(first) > 0) {
    const std::int64_t number = TakeNumber(r);
    if (number < 0) return done(none);
    if (IsDigitCode(first) && Among(r.Peek(), U".．、|｜")) {
      // The number said twice: "12.第12章".
      Reader inner = r;
      ++inner.at;
      while (!inner.AtEnd() && (IsBlankCode(inner.Peek()) || IsDecorationCode(inner.Peek()))) {
        ++inner.at;
      }
      std::int64_t again = 0;
      const int level = TakeDiUnit(inner, again);
      r.unsure = r.unsure || inner.unsure;
      if (level > 0 && again == number) return done(Numbered(0, number, level));
    }
    if (r.Take(U'章')) {
      const std::uint32_t next = r.Peek();
      const bool ends = r.AtEnd() || IsBlankCode(next) || next == U'：' || next == ':';
      return done(ends ? Numbered(1, number) : none);
    }
    if (!IsDigitCode(first)) {
      if (r.Take(U'、')) return done(Numbered(4, number));
      const bool alone = r.AtEnd() || IsBlankCode(r.Peek());
      return done(alone && number >= 1 ? Numbered(8, number) : none);
    }
    if (r.AtEnd() || IsBlankCode(r.Peek()) || r.Peek() == '|' || r.Peek() == U'｜') {
      return done(Numbered(2, number));
    }
    if (Among(r.Peek(), U".．、") && !IsDigitCode(r.Peek(1))) return done(Numbered(3, number));
    return done(none);
  }
  static const std::u32string_view kSections[] = {
      U"序章",     U"序言",     U"序幕",     U"楔子",     U"引子",    U"前言",
      U"尾声",     U"尾聲",     U"后记",     U"後記",     U"终章",    U"終章",
      U"最终章",   U"最終章",   U"大结局",   U"大結局",   U"番外",    U"上架感言",
      U"完本感言", U"完结感言", U"完結感言", U"新书感言", U"新書感言"};
  for (const std::u32string_view word : kSections) {
    if (!r.TakeWord(word)) continue;
    if (IsDigitCode(r.Peek()) || ChineseDigit(r.Peek()) >= 0 || ChineseScale(r.Peek()) > 0 ||
        ChineseTwenties(r.Peek()) > 0) {
      Reader probe = r;
      if (TakeNumber(probe) >= 0) r.at = probe.at;
    }
    r.Take(U'篇');
    return done(r.WordEnds() ? Heading{Shape::kSection} : none);
  }
  return done(none);
}

/// The shape, or a 第 heading with words before it: its 第 at most 24
/// characters in, after a blank, and no sentence mark before it.
Heading ReadShape(const Codes& text, bool& unsure) {
  Heading heading = ReadShapeAlone(text, unsure);
  if (heading.shape != Shape::kNone) return heading;
  for (std::size_t pos = 1; pos < text.size() && pos <= 24; ++pos) {
    if (Among(text[pos - 1], U"，。！？；：、“”‘’「」『』…,!?;:")) break;
    if (text[pos] != U'第' || !IsBlankCode(text[pos - 1])) continue;
    // As a line of its own from 第: a volume may have its chapter after it.
    const Codes rest(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end());
    bool restUnsure = false;
    Heading inner = ReadShapeAlone(rest, restUnsure);
    unsure = unsure || restUnsure;
    if (inner.shape == Shape::kNumbered && inner.family == 0 && rest.front() == U'第') {
      for (std::size_t at = 0; at < pos; ++at) {
        if (IsBlankCode(text[at])) continue;
        // Two GB18030 characters the model does not know may be different
        // words, which begin the numbers again: the cut is not known.
        if (text[at] == kUnknown || text[at] == kChinese) unsure = true;
        inner.prefix += static_cast<char32_t>(text[at]);
      }
      return inner;
    }
  }
  return heading;
}

/// The line as a heading: at most 50 characters once the blanks and the
/// decoration at both its ends are dropped, in one family's shape.
Heading ReadHeadingLine(const std::string& line, Kind kind) {
  const Codes codes = CodePoints(line, kind);
  std::size_t begin = 0;
  std::size_t end = codes.size();
  while (begin < end && (IsBlankCode(codes[begin]) || IsDecorationCode(codes[begin]))) ++begin;
  while (end > begin && (IsBlankCode(codes[end - 1]) || IsDecorationCode(codes[end - 1]))) --end;
  if (begin == end) return {};
  if (end - begin > 50) {
    // A chapter heading glued to its first sentence, read in the first 50
    // characters.
    if (codes[begin] != U'第') return {};
    const Codes window(codes.begin() + static_cast<std::ptrdiff_t>(begin),
                       codes.begin() + static_cast<std::ptrdiff_t>(begin + 50));
    Reader r{window};
    std::int64_t number = 0;
    const int level = TakeDiUnit(r, number);
    if (r.unsure) return {Shape::kUnsure};
    if (level != 1) return {};
    Heading heading = Numbered(0, number);
    heading.glued = true;
    return heading;
  }
  const Codes text(codes.begin() + static_cast<std::ptrdiff_t>(begin),
                   codes.begin() + static_cast<std::ptrdiff_t>(end));
  bool unsure = false;
  Heading heading = ReadShape(text, unsure);
  if (unsure) heading.shape = Shape::kUnsure;
  // A leader with a page number beside it: an entry of a table of contents.
  for (std::size_t pos = 0; pos < text.size() && heading.shape != Shape::kNone;) {
    const std::uint32_t mark = text[pos];
    std::size_t end = pos;
    while (end < text.size() && text[end] == mark) ++end;
    const bool leader =
        (mark == U'…' && end - pos >= 2) || (Among(mark, U".．·") && end - pos >= 3);
    if (leader) {
      std::size_t before = pos;
      while (before > 0 && IsBlankCode(text[before - 1])) --before;
      std::size_t after = end;
      while (after < text.size() && IsBlankCode(text[after])) ++after;
      if ((before > 0 && IsDigitCode(text[before - 1])) ||
          (after < text.size() && IsDigitCode(text[after]))) {
        heading = {};
      }
    }
    pos = end;
  }
  for (const std::uint32_t code : text)
    heading.plain = heading.plain && !Among(code, U"。！？；!?;");
  if (!heading.plain && heading.shape == Shape::kNumbered && heading.family == 0 &&
      heading.level == 1) {
    // A title after the chapter's unit and a blank or colon may end in ！ or ？.
    std::size_t last = text.size();
    while (last > 0 && Among(text[last - 1], U"！？!?")) --last;
    bool marks = false;
    for (std::size_t pos = 0; pos < last; ++pos) marks = marks || Among(text[pos], U"。！？；!?;");
    for (std::size_t at = 0; at < text.size() && !marks; ++at) {
      if (text[at] != U'第') continue;
      Reader r{text, at};
      std::int64_t number = 0;
      const int level = TakeDiUnit(r, number);
      if (r.unsure) heading.shape = Shape::kUnsure;
      if (level != 1) continue;
      heading.plain =
          r.at < last && (IsBlankCode(text[r.at]) || text[r.at] == U'：' || text[r.at] == ':');
      break;
    }
  }
  return heading;
}

// ---- the numbers in order ---------------------------------------------------

/// The last numbers of one family's headings, per level.
struct Order {
  std::array<std::int64_t, 3> fitted{-1, -1, -1};
  std::array<std::int64_t, 3> last{-1, -1, -1};
  std::array<bool, 3> restarts{false, false, false};
  std::u32string prefix;

  std::array<std::int64_t, 3> gapFrom{-1, -1, -1};
  // Where the run stood when a plain 第N章 began it again at 1: one more
  // than that fits once more.
  std::array<std::int64_t, 3> before{-1, -1, -1};
  bool newBook = false;  // the last line fitted began a new book

  bool Fits(int level, std::int64_t number, bool plain, bool free) {
    const bool follows = fitted[level] < 0 || number == fitted[level] + 1 ||
                         number == last[level] + 1 || (number == 1 && restarts[level]) ||
                         (gapFrom[level] >= 0 && number == gapFrom[level] + 1);
    const bool back = !follows && before[level] >= 0 && number == before[level] + 1;
    // A plain line may skip up to four numbers; a plain 第N章 any.
    const bool skips = !follows && !back && plain && fitted[level] >= 0 &&
                       number > fitted[level] + 1 &&
                       ((free && level == 1) || number <= fitted[level] + 5);
    // A plain 第1章 after a run that reached 3 or more, or 第一卷 after 2 or
    // more volumes: the next book.
    const bool book =
        free && !follows && !back && number == 1 && fitted[level] >= (level == 1 ? 3 : 2);
    const bool fits = follows || back || skips || book;
    last[level] = number;
    if (fits) {
      gapFrom[level] = skips ? fitted[level] : -1;
      if (book) {
        before[level] = fitted[level];
        newBook = true;
      }
      if (back) before[level] = -1;
      fitted[level] = number;
      restarts[level] = false;
      for (int lower = level + 1; lower < 3; ++lower) restarts[lower] = true;
    }
    return fits;
  }

  /// After a named section, chapters and sections may start again at 1.
  void Restart() { restarts[1] = restarts[2] = true; }

  /// A glued line fits only as the next chapter.
  bool FitsGlued(const Heading& heading) const {
    if (fitted[1] >= 0 && heading.number == fitted[1] + 1) return true;
    return heading.number == 1 && (fitted[1] < 0 || restarts[1]);
  }

  bool Fits(const Heading& heading) {
    newBook = false;
    if (heading.family == 6) return true;
    if (heading.glued && !FitsGlued(heading)) return false;
    if (!heading.prefix.empty() && heading.prefix != prefix) {
      // Other words before 第: a new story, its numbers start again.
      if (!prefix.empty()) {
        for (int level = heading.level; level < 3; ++level) restarts[level] = true;
      }
      prefix = heading.prefix;
    }
    const bool free = heading.family == 0 && heading.plain && !heading.glued;
    if (heading.volume > 0) Fits(0, heading.volume, heading.plain, free);
    newBook = false;
    return Fits(heading.level, heading.number, heading.plain, free && heading.level != 2);
  }
};

/// A volume heading joins every family.
bool OfFamily(const Heading& heading, int family) {
  return heading.shape == Shape::kNumbered &&
         (heading.family == family || (heading.family == 0 && heading.level == 0));
}

}  // namespace

Cut CutNovel(const Novel& novel, std::size_t longestWholeLine) {
  const std::size_t count = novel.lines.size();
  std::vector<Heading> headings(count);
  std::vector<bool> whole(count);
  std::vector<bool> breaks(count);
  Cut cut;
  for (std::size_t i = 0; i < count; ++i) {
    whole[i] = novel.lines[i].size() <= longestWholeLine;
    if (!whole[i]) continue;
    breaks[i] = IsBreak(novel.lines[i], novel.kind);
    headings[i] = ReadHeadingLine(novel.lines[i], novel.kind);
    if (headings[i].shape == Shape::kUnsure) cut.sure = false;
  }
  if (!cut.sure) return cut;

  // Each family's headings in order, those that stand apart (two lines of
  // text since the one before) and climb (numbered past every such line of
  // their level since a heading above it), and its lines in order per level.
  // A table of contents: the family's first lines, three or more, each
  // within six lines of text of the one before, then a line with the first
  // one's level, number and words before 第: counted afresh from there.
  std::int64_t breakCount = 0;
  std::int64_t sectionCount = 0;
  std::vector<std::int64_t> ordinal(count, -1);  // among the numbered lines
  std::int64_t numbered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (breaks[i]) ++breakCount;
    if (headings[i].shape == Shape::kSection) ++sectionCount;
    if (whole[i] && headings[i].shape == Shape::kNumbered && !headings[i].glued) {
      ordinal[i] = numbered++;
    }
  }
  constexpr int kFamilies = 9;
  std::array<std::vector<bool>, kFamilies> fitsIn;
  std::array<std::vector<bool>, kFamilies> newBookIn;  // a 第1章 that began a new book
  std::array<std::int64_t, kFamilies> apartOf{};
  // The same where a new book's numbers climb on from the one before.
  std::array<std::int64_t, kFamilies> apartAcrossOf{};
  std::array<std::int64_t, kFamilies> inOrderOf{};
  std::array<std::array<std::int64_t, 3>, kFamilies> levelsOf{};
  std::array<std::pair<std::int64_t, std::int64_t>, kFamilies> contentsOf{};
  std::array<bool, kFamilies> onlyContents{};
  std::array<bool, kFamilies> pageMarkers{};     // section lines that run on under chapters
  std::vector<bool> gluedHeading(count, false);  // told by the 第 family, counted first
  for (int family = 0; family < kFamilies; ++family) {
    fitsIn[family].assign(count, false);
    newBookIn[family].assign(count, false);
    Order order;
    std::int64_t inOrder = 0;
    std::int64_t apart = 0;
    std::array<std::int64_t, 3> levels{};
    std::array<std::int64_t, 3> highest{-1, -1, -1};
    std::int64_t apartAcross = 0;
    std::array<std::int64_t, 3> highestAcross{-1, -1, -1};
    int textSince = 7;
    int textSinceLine = 7;
    std::size_t charsSinceLine = 0;  // over 100 characters of text: a chapter's, no entry's
    bool open = true;
    std::int64_t runLines = 0;
    int firstLevel = 0;
    std::int64_t firstNumber = 0;
    std::int64_t firstOrdinal = 0;
    std::u32string lastPrefix;
    std::u32string firstPrefix;
    bool found = false;
    bool chapterSince = false;  // for a site's page markers, which run on under chapters
    std::int64_t restarting = 0;
    std::int64_t runningOn = 0;
    std::size_t linesSeen = 0;
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Heading& h = headings[i];
      if (h.shape == Shape::kSection) {
        // Numbers may start again after a named section.
        order.Restart();
        highest[1] = highest[2] = -1;
        highestAcross[1] = highestAcross[2] = -1;
        continue;
      }
      // A glued line out of order is text; one in order a heading, outside
      // the table of contents.
      const bool gluedText = h.glued && (family != 0 || !order.FitsGlued(h));
      if (h.glued && !gluedText) gluedHeading[i] = true;
      if (whole[i] && OfFamily(h, family) && !gluedText) {
        if (h.glued) {
          // no table of contents
        } else if (open && runLines == 0) {
          firstLevel = h.level;
          firstNumber = h.number;
          firstOrdinal = ordinal[i];
          firstPrefix = h.prefix;
          runLines = 1;
        } else if (open && !found && runLines >= 3 && h.level == firstLevel &&
                   h.number == firstNumber && h.prefix == firstPrefix) {
          order = Order();
          inOrder = apart = 0;
          levels = {};
          highest = {-1, -1, -1};
          apartAcross = 0;
          highestAcross = {-1, -1, -1};
          textSince = 7;
          lastPrefix.clear();
          contentsOf[family] = {firstOrdinal, ordinal[i]};
          found = true;
          chapterSince = false;
          restarting = runningOn = 0;
          runLines = 1;
          linesSeen = 0;  // the body's lines, which may be all there is
        } else if (open && (textSinceLine > 6 || charsSinceLine > 100)) {
          open = false;
        } else if (open) {
          ++runLines;
        }
        textSinceLine = 0;
        charsSinceLine = 0;
        if (linesSeen++ == 0) firstLine = i;
        lastLine = i;
        if (!h.prefix.empty() && h.prefix != lastPrefix) {
          if (!lastPrefix.empty()) {
            for (int level = h.level; level < 3; ++level)
              highest[level] = highestAcross[level] = -1;
          }
          lastPrefix = h.prefix;
        }
        if (order.Fits(h)) {
          fitsIn[family][i] = true;
          newBookIn[family][i] = order.newBook;
          ++levels[h.level];
          if (h.level == 1) {
            chapterSince = true;
          } else if (h.level == 2 && chapterSince) {
            ++(h.number == 1 ? restarting : runningOn);
            chapterSince = false;
          }
          if (h.volume > 0) highest[1] = highestAcross[1] = -1;
          if (order.newBook) highest[h.level] = -1;  // a new book climbs afresh
          for (int lower = h.level + 1; lower < 3; ++lower) {
            highest[lower] = -1;
            if (!order.newBook) highestAcross[lower] = -1;
          }
          if (h.family == family && h.level != 0) {
            ++inOrder;
            if (textSince >= 2 && (family == 6 || h.number > highest[h.level])) {
              ++apart;
              highest[h.level] = h.number;
            }
            if (textSince >= 2 && (family == 6 || h.number > highestAcross[h.level])) {
              ++apartAcross;
              highestAcross[h.level] = h.number;
            }
            textSince = 0;
          }
          continue;
        }
        if (textSince < 7) ++textSince;
        continue;
      }
      const bool text =
          !whole[i] || h.shape == Shape::kNumbered || !IsBlank(novel.lines[i], novel.kind);
      if (text && textSince < 7) ++textSince;
      if (text && textSinceLine < 7) ++textSinceLine;
      if (!whole[i]) {
        charsSinceLine += 101;
      } else if (h.shape == Shape::kNone && text) {
        charsSinceLine += CodePoints(novel.lines[i], novel.kind).size();
      }
    }
    pageMarkers[family] = runningOn > restarting;
    apartOf[family] = apart;
    apartAcrossOf[family] = apartAcross;
    inOrderOf[family] = inOrder;
    levelsOf[family] = levels;
    // All its lines together, 24 lines apart at most on average, and a
    // text four times as long after them: a table whose body has none of
    // its headings.
    const std::size_t after = count - lastLine;
    const std::size_t span = lastLine - firstLine;
    onlyContents[family] =
        linesSeen >= 3 && span <= 24 * (linesSeen - 1) && after >= 100 && after >= 4 * span;
  }
  // A family whose numbers go back after another family's chapter heading
  // (one in that family's order) is that family's sections: it stands back
  // where a family that is not has two headings apart.
  // Its numbers going back begin its runs again.
  std::array<bool, kFamilies> subordinate{};
  std::array<bool, kFamilies> underEpisodes{};  // numbers restart under 第N集
  std::array<std::int64_t, kFamilies> goesBack{};
  for (int family = 0; family < kFamilies; ++family) {
    bool otherSince = false;
    bool episodeSince = false;
    std::int64_t lastOwn = -1;
    for (std::size_t i = 0; i < count; ++i) {
      const Heading& h = headings[i];
      if (!whole[i] || h.shape != Shape::kNumbered) continue;
      if (h.glued && !gluedHeading[i]) continue;
      if (h.family == family && h.level != 0) {
        if (otherSince && h.number < lastOwn && !newBookIn[family][i]) subordinate[family] = true;
        if (episodeSince && h.number < lastOwn) underEpisodes[family] = true;
        if (h.number < lastOwn) ++goesBack[family];
        otherSince = false;
        episodeSince = false;
        lastOwn = h.number;
      } else if (h.family != family && h.level == 1 && fitsIn[h.family][i]) {
        otherSince = true;
      } else if (h.family != family && h.level == 0 && h.episode && fitsIn[h.family][i]) {
        episodeSince = true;
      }
    }
  }
  bool anyFree = false;
  for (int family = 0; family < kFamilies; ++family) {
    anyFree = anyFree || (!onlyContents[family] && !subordinate[family] && apartOf[family] >= 2);
  }
  int best = 0;
  std::int64_t bestApart = -1;
  std::int64_t bestInOrder = -1;
  std::array<std::int64_t, 3> bestLevels{};
  for (int family = 0; family < kFamilies; ++family) {
    // A script's scenes, numbered again under each episode, where the
    // episodes are the book's only 第 headings.
    const bool scenes = underEpisodes[family] && levelsOf[0][1] == 0 && levelsOf[0][0] >= 2;
    if (onlyContents[family] || (anyFree && subordinate[family]) || scenes) continue;
    const std::int64_t apart = apartOf[family];
    const std::int64_t inOrder = inOrderOf[family];
    if (apart > bestApart || (apart == bestApart && inOrder > bestInOrder)) {
      best = family;
      bestApart = apart;
      bestInOrder = inOrder;
      bestLevels = levelsOf[family];
    }
  }
  const bool sectionsAreText =
      bestApart >= 0 && bestInOrder > 0 && bestLevels[1] >= 2 && pageMarkers[best];
  const auto [contentsBegin, contentsEnd] =
      bestApart >= 0 ? contentsOf[best] : std::pair<std::int64_t, std::int64_t>{0, 0};
  // The chapters the headings would make: the named sections and the main
  // level's lines (chapters; else sections; else, with no line of a family
  // of its own, the volumes).
  int family = best;
  std::int64_t headingCount = sectionCount;
  if (bestInOrder > 0) {
    headingCount += bestLevels[1] > 0 ? bestLevels[1] : bestLevels[2];
  } else if (bestLevels[0] > 0) {
    family = 0;
    headingCount += bestLevels[0];
  } else {
    family = -1;  // sections only, or nothing
  }

  // Titles by layout, where no numbered family or break lines tell the
  // chapters half as well.
  std::vector<bool> isHeading(count);
  std::vector<bool> goesOn(count);
  std::vector<bool> volume(count);
  for (std::size_t i = 0; i < count; ++i) {
    isHeading[i] = headings[i].shape == Shape::kNumbered || headings[i].shape == Shape::kSection;
    goesOn[i] =
        headings[i].shape == Shape::kNumbered && headings[i].number > 1 && headings[i].level != 0;
    volume[i] = headings[i].shape == Shape::kNumbered && headings[i].level == 0;
  }
  const LayoutCut layout = CutByLayout(novel, whole, isHeading, goesOn, volume);
  if (!layout.sure) {
    cut.sure = false;
    return cut;
  }

  using How = Cut::How;
  How& mode = cut.how;
  // Or about one title to each run of the family's numbers: they are the
  // sections of titled stories.
  const std::int64_t runs = goesBack[best] + 1;
  const bool underTitles = runs >= 3 && layout.titles >= runs && layout.titles <= 2 * runs &&
                           apartAcrossOf[best] <= 4 * layout.titles;
  // Volume headings with no chapter heading under them are the chapters.
  const std::int64_t chaptersApart = bestInOrder > 0 ? bestApart : bestLevels[0];
  if (layout.titles > 0 && (layout.titles >= 2 * (sectionCount + chaptersApart) || underTitles) &&
      layout.titles > 2 * breakCount) {
    mode = How::kLayoutTitles;
  } else if (headingCount >= 2 && headingCount > 2 * breakCount) {
    mode = How::kHeadings;
  } else if (breakCount > 0) {
    mode = How::kBreakLines;
  } else if (headingCount > 0) {
    mode = How::kHeadings;
  }

  // Where chapters start: at each heading; or at each title by layout.
  std::vector<bool> starts(count, false);
  {
    Order order;
    std::int64_t seen = 0;  // numbered lines before this one, as the ordinals count them
    for (std::size_t i = 0; i < count; ++i) {
      const Heading& h = headings[i];
      const std::int64_t before = seen;
      if (ordinal[i] >= 0) seen = ordinal[i] + 1;
      if (mode == How::kHeadings && whole[i]) {
        const bool inContents = ordinal[i] >= contentsBegin && ordinal[i] < contentsEnd;
        if (h.glued) {
          const bool inTable = before > contentsBegin && before <= contentsEnd;
          starts[i] = !inTable && family == 0 && order.FitsGlued(h) && order.Fits(h);
        } else {
          const bool pageMarker = sectionsAreText && h.shape == Shape::kNumbered && h.level == 2;
          starts[i] = h.shape == Shape::kSection || (family >= 0 && !inContents && !pageMarker &&
                                                     OfFamily(h, family) && order.Fits(h));
          if (h.shape == Shape::kSection) order.Restart();
        }
      }
      if (mode == How::kLayoutTitles) starts[i] = layout.starts[i];
    }
  }
  // Cut at headings, a line of a title's shape right above a heading that
  // opens a run (the first, or one numbered 1), only blank lines between,
  // starts its chapter instead: when more blank lines stand before it than
  // after it, or it is a volume heading, and the chapter before holds a
  // whole line of text of its own, and the blank lines after it are few
  // enough to be held back.
  if (mode == How::kHeadings) {
    bool headed = false;
    bool body = false;             // a whole line of text, not blank, since the last start
    bool bodyAbove = false;        // the same before the line above
    std::size_t above = count;     // the last line that is not blank
    std::int64_t blanks = 0;       // blank lines since it
    std::int64_t blanksAbove = 0;  // blank lines right before it
    std::size_t blankBytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& line = novel.lines[i];
      if (whole[i] && IsBlank(line, novel.kind)) {
        ++blanks;
        blankBytes += line.size();
        continue;
      }
      if (starts[i]) {
        const Heading& h = headings[i];
        const bool opens = !headed || (h.shape == Shape::kNumbered && h.number == 1);
        if (above < count && opens && bodyAbove && blankBytes <= 32768 && whole[above] &&
            !starts[above]) {
          const Heading& a = headings[above];
          const bool volume = a.shape == Shape::kNumbered && a.level == 0;
          bool unsure = false;
          if ((volume || blanksAbove > blanks) &&
              IsTitleShaped(novel.lines[above], novel.kind, unsure)) {
            starts[above] = true;
          }
          if (unsure) cut.sure = false;
        }
        headed = true;
        body = false;
      } else {
        bodyAbove = body;
        body = body || whole[i];
      }
      above = i;
      blanksAbove = blanks;
      blanks = 0;
      blankBytes = 0;
    }
  }

  // Cut: at each break line (dropped), or before each start that follows
  // text; the last chapter only when it holds a line that is not blank.
  std::vector<std::string> chapter;
  bool body = false;
  bool hasText = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& line = novel.lines[i];
    if (mode == How::kBreakLines && breaks[i]) {
      cut.chapters.push_back(chapter);
      chapter.clear();
      body = hasText = false;
      continue;
    }
    const bool heading = starts[i];
    if (heading && body) {
      cut.chapters.push_back(chapter);
      chapter.clear();
      body = hasText = false;
    }
    chapter.push_back(line);
    const bool blank = IsBlank(line, novel.kind);
    body = body || (!heading && !blank) || layout.withText[i];
    hasText = hasText || !blank;
  }
  if (hasText) cut.chapters.push_back(chapter);
  return cut;
}

}  // namespace tolvane::reference
