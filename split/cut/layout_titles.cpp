#include "split/cut/layout_titles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "split/cut/chapter_break.h"
#include "split/cut/chapter_heading.h"
#include "split/text/char_steps.h"

namespace tolvane {

namespace {

using Text = std::u32string_view;

bool Has(Text set, char32_t code) { return set.find(code) != Text::npos; }

bool IsHan(char32_t code) {
  return (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0x3400 && code <= 0x4DBF) ||
         (code >= 0xF900 && code <= 0xFAFF) || (code >= 0x20000 && code <= 0x3134F);
}

bool IsDigit(char32_t code) {
  return (code >= U'0' && code <= U'9') || (code >= U'０' && code <= U'９');
}

/// Punctuation that ends or parts a sentence, which no title holds: ，。！？；：,.!?;:．｡
bool IsSentenceMark(char32_t code) {
  switch (code) {
    case U'，':
    case U'。':
    case U'！':
    case U'？':
    case U'；':
    case U'：':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U'．':
    case U'｡':
      return true;
    default:
      return false;
  }
}

/// What a line that breaks off a sentence or a speech ends with.
constexpr Text kOpenEnds = U"、…‥—～~”」』’\"";
/// What speech and asides start with: quotes, a dash, a bracket ("（原文残缺）",
/// a play's stage directions).
constexpr Text kSpeechStarts = U"“「『‘\"—（(";
/// Marks that lead a title glued to its text (○李通判…). ☆ leads the
/// numbered family's "☆、" headings.
constexpr Text kTitleMarks = U"○●◎◇◆□■★△▲▽▼";

/// A date: numerals, then 年 or 月 ("一九二四年二月七日", "四月二十八日",
/// "一九四六年八月于上海").
bool IsDate(const char32_t* chars, std::size_t count) {
  constexpr Text kNumerals = U"〇○零一二三四五六七八九十百千两廿卅0123456789０１２３４５６７８９";
  std::size_t at = 0;
  while (at < count && Has(kNumerals, chars[at])) ++at;
  return at > 0 && at < count && (chars[at] == U'年' || chars[at] == U'月');
}

std::uint8_t IndentClass(std::size_t spaces, std::size_t ideographic, std::size_t others) {
  const std::size_t count = spaces + ideographic + others;
  if (count == 0) return 0;
  const auto capped = static_cast<std::uint8_t>(std::min<std::size_t>(count, 9));
  if (count == spaces) return capped;
  if (count == ideographic) return static_cast<std::uint8_t>(10 + capped);
  return static_cast<std::uint8_t>(20 + capped);
}

/// Drops a note mark at the end of `chars` (〔１〕, [12]), as editions put
/// after a title.
std::size_t WithoutNoteMark(const std::array<char32_t, kLongestLayoutTitle + 8>& chars,
                            std::size_t count) {
  if (count < 3 ||
      (chars[count - 1] != U'〕' && chars[count - 1] != U']' && chars[count - 1] != U'］')) {
    return count;
  }
  std::size_t at = count - 1;
  while (at > 0 && IsDigit(chars[at - 1])) --at;
  if (at == count - 1 || at == 0) return count;
  const char32_t open = chars[at - 1];
  if (open != U'〔' && open != U'[' && open != U'［') return count;
  return at - 1;
}

constexpr std::size_t kMarkedTail = 6;

/// Whether a line whose last characters are `tail` (`count` of them, the
/// last the line's last that is no blank) runs on: see RunsOn.
bool TailRunsOn(const char32_t* tail, std::size_t count) {
  const char32_t last = tail[count - 1];
  if (last == U'，' || last == U'、' || last == U'：' || last == U',' || last == U':') {
    return true;
  }
  if (!IsHan(last)) return false;
  for (std::size_t i = count - 1; i > 0 && i + kMarkedTail >= count; --i) {
    const char32_t before = tail[i - 1];
    if (before == U'。' || before == U'！' || before == U'？' || before == U'!' || before == U'?') {
      return false;
    }
  }
  return true;
}

/// RunsOn for GB18030 and Big5, read backwards in steps of two bytes: in
/// them a character that ends in a byte of 80 or more is two bytes long,
/// so that stepping back from the line's end stays on character
/// boundaries, where finding a boundary in Chinese text otherwise walks the
/// line from its start. None where a byte below 80 (a space, a letter, a
/// digit that may end a four-byte character) or a byte that leads no pair
/// comes first: then the line is read forwards.
template <typename Steps>
std::optional<bool> LegacyRunsOn(std::string_view line, const Encoding& encoding) {
  std::array<char32_t, kMarkedTail + 1> tail{};  // the last characters, backwards
  std::size_t count = 0;
  std::size_t pos = line.size();
  while (count < tail.size() && pos > 0) {
    if (pos < 2 || static_cast<unsigned char>(line[pos - 1]) < 0x80) return std::nullopt;
    const TextChar ch = Steps::CharAt(encoding, line, pos - 2);
    if (ch.length != 2) return std::nullopt;
    pos -= 2;
    if (count == 0 && IsBlankChar(ch.code)) continue;  // blanks at the end
    tail[count++] = ch.code;
  }
  if (count == 0) return false;
  std::reverse(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(count));
  return TailRunsOn(tail.data(), count);
}

/// True when the sentence at the end of `line` runs on into the next
/// line: its last character that is no blank is ，、：,: (a line that
/// introduces what follows: "印着的就是："), or a Chinese character with no
/// 。！？!? among the kMarkedTail characters before it (a hard-wrapped
/// paragraph; after such a mark, a few words are a site's mark appended to
/// the paragraph: "一时绝倒。亦凡主页").
bool RunsOn(std::string_view line, const Encoding& encoding) {
  return char_steps::WithSteps(encoding, [&]<typename Steps>(Steps) {
    if constexpr (std::is_same_v<Steps, char_steps::Gb18030> ||
                  std::is_same_v<Steps, char_steps::Big5>) {
      if (const std::optional<bool> runsOn = LegacyRunsOn<Steps>(line, encoding)) return *runsOn;
    }
    // Where the last character that is no blank ends: stepped over from a
    // boundary a few bytes back, and further back while they are blanks.
    constexpr std::size_t kBack = 9;
    std::size_t end = line.size();
    std::size_t textEnd = 0;
    while (end > 0 && textEnd == 0) {
      const std::size_t start =
          end > kBack ? char_steps::BoundaryAfter<Steps>(line.substr(0, end), end - kBack) : 0;
      for (std::size_t pos = start; pos < end;) {
        const TextChar ch = Steps::CharAt(encoding, line, pos);
        pos += ch.length;
        if (!IsBlankChar(ch.code)) textEnd = pos;
      }
      end = start;
    }
    if (textEnd == 0) return false;
    // The last characters up to there: enough bytes for kMarkedTail + 1.
    constexpr std::size_t kTailBytes = (kMarkedTail + 1) * 4;
    std::array<char32_t, kTailBytes> tail{};
    std::size_t count = 0;
    const std::size_t start =
        textEnd > kTailBytes
            ? char_steps::BoundaryAfter<Steps>(line.substr(0, textEnd), textEnd - kTailBytes)
            : 0;
    for (std::size_t pos = start; pos < textEnd && count < tail.size();) {
      const TextChar ch = Steps::CharAt(encoding, line, pos);
      tail[count++] = ch.code;
      pos += ch.length;
    }
    return TailRunsOn(tail.data(), count);
  });
}

/// The line's layout but for `runsOn`; `textAt` is where its indent ends.
LayoutLine ShapeOf(std::string_view line, const Encoding& encoding, std::size_t& textAt) {
  // The indent, stepped over by its bytes: most lines of a novel start so.
  std::size_t spaces = 0;
  std::size_t ideographic = 0;
  std::size_t others = 0;
  const std::size_t unit = encoding.UnitSize();
  const bool bigEndian = encoding.kind() == Encoding::Kind::kUtf16Be;
  std::size_t pos = char_steps::WithSteps(encoding, [&]<typename Steps>(Steps) {
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t length = Steps::BlankLength(line, at);
      if (length == 0) break;
      // A space or a tab takes one code unit; its low byte tells which.
      const auto low = static_cast<unsigned char>(line[at + (unit == 2 && bigEndian ? 1 : 0)]);
      const bool oneUnit =
          length == unit && (low == ' ' || low == '\t') &&
          (unit == 1 || static_cast<unsigned char>(line[at + (bigEndian ? 0 : 1)]) == 0);
      if (!oneUnit) {
        ++ideographic;
      } else if (low == ' ') {
        ++spaces;
      } else {
        ++others;
      }
      at += length;
    }
    return at;
  });
  textAt = pos;
  const TextChar first = pos < line.size() ? encoding.CharAt(line, pos) : TextChar{};
  LayoutLine result;
  result.indent = IndentClass(spaces, ideographic, others);
  if (pos >= line.size()) return result;
  if (first.code >= 0x25A0 && first.code <= 0x2605 && Has(kTitleMarks, first.code)) {
    const std::size_t next = pos + first.length;
    if (next < line.size() && IsHan(encoding.CharAt(line, next).code)) {
      result.shape = LayoutLine::Shape::kMarked;
    }
    return result;
  }
  // A title and its note mark take at most this many bytes; most lines of
  // text are settled here, unread.
  if (line.size() - pos > (kLongestLayoutTitle + 8) * encoding.MaxCharBytes()) return result;
  std::array<char32_t, kLongestLayoutTitle + 8> chars{};
  std::size_t count = 0;
  std::size_t kept = 0;  // up to the last character that is no blank
  bool han = false;
  for (; pos < line.size(); ++count) {
    if (count == chars.size()) return result;
    const TextChar ch = char_steps::WithSteps(
        encoding, [&]<typename Steps>(Steps) { return Steps::CharAt(encoding, line, pos); });
    pos += ch.length;
    if (IsSentenceMark(ch.code)) return result;
    chars[count] = ch.code;
    if (!IsBlankChar(ch.code)) kept = count + 1;
    han = han || IsHan(ch.code);
  }
  count = WithoutNoteMark(chars, kept);
  while (count > 0 && IsBlankChar(chars[count - 1])) --count;
  if (!han || count == 0 || count > kLongestLayoutTitle || Has(kOpenEnds, chars[count - 1]) ||
      Has(kSpeechStarts, chars[0]) || IsChapterBreak(line, encoding)) {
    return result;
  }
  const HeadingLine heading = ReadHeading(line, encoding);
  if (heading.kind == HeadingLine::Kind::kNone) {
    result.shape = LayoutLine::Shape::kTitle;
    result.byShape = !IsDate(chars.data(), count) && chars[0] != U'〔' && chars[0] != U'[' &&
                     chars[0] != U'［' && chars[0] != U'【';
  } else {
    result.shape = LayoutLine::Shape::kNumbered;
    result.goesOn = heading.kind == HeadingLine::Kind::kNumbered && heading.number > 1 &&
                    heading.level != HeadingLevel::kVolume;
  }
  return result;
}

}  // namespace

LayoutLine ReadLayoutLine(std::string_view line, const Encoding& encoding) {
  std::size_t textAt = 0;
  LayoutLine result = ShapeOf(line, encoding, textAt);
  // Only a long line is a wrapped paragraph's: a short one ending so is a
  // byline or a heading's ("作者：鲁迅").
  const std::size_t longLine = kShortestRunOn * (encoding.kind() == Encoding::Kind::kUtf8 ? 3 : 2);
  if (result.shape == LayoutLine::Shape::kText && line.size() - textAt >= longLine) {
    result.runsOn = RunsOn(line, encoding);
  }
  return result;
}

LayoutLine ReadLayoutShape(std::string_view line, const Encoding& encoding) {
  std::size_t textAt = 0;
  return ShapeOf(line, encoding, textAt);
}

bool SettledLine::IsTitleOf(const LayoutKey& key) const {
  if (!title) return false;
  if (key.marked) return line.shape == LayoutLine::Shape::kMarked;
  if (key.byShape) {
    return line.shape == LayoutLine::Shape::kTitle && line.byShape && titlesAbove <= 1;
  }
  return line.shape == LayoutLine::Shape::kTitle && line.indent == key.indent &&
         blanksBefore >= key.blanksBefore &&
         (blanksAfter == key.blanksAfter || (key.alsoAfter >> blanksAfter & 1) != 0);
}

std::optional<SettledLine> LayoutReader::Blanks(std::int64_t count, std::size_t bytes) {
  blanks_ = std::min<std::int64_t>(blanks_ + count, 3);  // three stand for more
  blankBytes_ = std::min(blankBytes_ + bytes, kMostHeldBlankBytes + 1);
  if (waiting_ && blankBytes_ > kMostHeldBlankBytes) {
    SettledLine settled = *waiting_;
    settled.blanksAfter = 2;
    settled.title = settled.line.shape == LayoutLine::Shape::kMarked;
    waiting_.reset();
    return settled;
  }
  return std::nullopt;
}

std::optional<SettledLine> LayoutReader::Settle(const LayoutLine* next) {
  if (!waiting_) return std::nullopt;
  SettledLine settled = *waiting_;
  settled.blanksAfter = static_cast<std::uint8_t>(std::min<std::int64_t>(blanks_, 2));
  // A numbered heading right under a title is its first section (药 / 一),
  // no next title; in a run of titles (a table of contents) it is one more.
  // One that goes on from an earlier heading (第二章) opens no title's
  // text: the short line above it ends the chapter before ("本章完").
  const bool continued =
      next != nullptr && ((next->shape == LayoutLine::Shape::kNumbered && next->goesOn) ||
                          (next->indent == settled.line.indent &&
                           (next->shape == LayoutLine::Shape::kTitle ||
                            (next->shape == LayoutLine::Shape::kNumbered && settled.underTitle))));
  settled.title = settled.line.shape == LayoutLine::Shape::kMarked ||
                  (settled.line.shape == LayoutLine::Shape::kTitle && next != nullptr &&
                   !continued && !settled.afterRunOn);
  return settled;
}

std::optional<SettledLine> LayoutReader::Line(const LayoutLine& line) {
  std::optional<SettledLine> settled = Settle(&line);
  const auto own = static_cast<std::uint8_t>(std::min<std::int64_t>(blanks_, 3));
  SettledLine next;
  next.line = line;
  next.blanksBefore = own;
  next.position = lines_++;
  next.underTitle = last_ && last_->IsTitleShaped() && last_->indent == line.indent;
  next.afterRunOn = last_ && last_->runsOn;
  next.titlesAbove = last_ && last_->IsTitleShaped()
                         ? static_cast<std::uint8_t>(std::min(lastTitlesAbove_ + 1, 2))
                         : 0;
  lastTitlesAbove_ = next.titlesAbove;
  next.afterTitle = settled && settled->title && settled->line.shape == LayoutLine::Shape::kTitle &&
                    settled->blanksAfter > 0;
  last_ = line;
  // A title right under another of the same indent stands where that one
  // stands: a volume's title, then its first chapter's.
  if (settled && line.IsTitleShaped() && settled->line.IsTitleShaped() &&
      settled->line.indent == line.indent) {
    next.blanksBefore = std::max(own, waitingOwnBlanks_);
  }
  waiting_ = next;
  waitingOwnBlanks_ = own;
  blanks_ = 0;
  blankBytes_ = 0;
  return settled;
}

std::optional<SettledLine> LayoutReader::End() {
  std::optional<SettledLine> settled = Settle(nullptr);
  waiting_.reset();
  return settled;
}

void LayoutTally::Spread::Add(std::int64_t position) {
  if (last >= 0) widest = std::max(widest, position - last);
  if (first < 0) first = position;
  last = position;
}

bool LayoutTally::Spread::Passes(std::int64_t lines, std::int64_t parts) const {
  const std::int64_t part = lines / parts;
  return first >= 0 && first <= part && widest <= part && lines - last <= part;
}

void LayoutTally::Add(const SettledLine& line) {
  if (line.line.shape == LayoutLine::Shape::kText) ++textLines_;
  if (line.line.shape == LayoutLine::Shape::kMarked && line.title) {
    ++marked_;
    markedSpread_.Add(line.position);
  }
  if (line.IsTitleOf(LayoutKey{false, true})) {
    ++byShape_;
    byShapeSpread_.Add(line.position);
  }
  // A numbered heading is the numbered families' to count; a title line
  // that another continues (a table of contents, a volume's title above
  // its first chapter's) is neither a title nor text that stands like one.
  if (line.line.shape == LayoutLine::Shape::kNumbered ||
      (line.line.shape == LayoutLine::Shape::kTitle && !line.title)) {
    return;
  }
  const std::uint8_t indent = line.line.indent;
  if (line.line.shape != LayoutLine::Shape::kTitle) {
    if (!line.afterTitle) ++lines_[Index(indent, line.blanksBefore, line.blanksAfter)];
    return;
  }
  ++lines_[Index(indent, line.blanksBefore, line.blanksAfter)];
  ++titles_[Index(indent, line.blanksBefore, line.blanksAfter)];
  for (std::uint8_t before = 0; before <= line.blanksBefore; ++before) {
    spread_[Index(indent, before, line.blanksAfter)].Add(line.position);
  }
}

void LayoutTally::TakeInOtherAfters(Choice& choice) const {
  for (std::uint8_t after = 0; after < 3; ++after) {
    if (after == choice.key.blanksAfter) continue;
    std::int64_t titles = 0;
    std::int64_t all = 0;
    for (std::uint8_t before = choice.key.blanksBefore; before <= 3; ++before) {
      titles += titles_[Index(choice.key.indent, before, after)];
      all += lines_[Index(choice.key.indent, before, after)];
    }
    if (titles > 0 && 3 * titles >= 2 * all) {
      choice.key.alsoAfter = static_cast<std::uint8_t>(choice.key.alsoAfter | 1U << after);
      choice.titles += titles;
    }
  }
}

std::optional<LayoutTally::Choice> LayoutTally::Choose(std::int64_t lines) const {
  constexpr std::int64_t kFewest = 3;
  std::optional<Choice> best;
  std::int64_t bestOthers = 0;
  for (std::uint8_t indent = 0; indent < kIndentClasses; ++indent) {
    if (indent == kLongLineIndent) continue;
    for (std::uint8_t after = 0; after < 3; ++after) {
      std::int64_t titles = 0;
      std::int64_t all = 0;
      // From the most blank lines before down: each key holds those above.
      for (int before = 3; before >= 0; --before) {
        const auto at = static_cast<std::uint8_t>(before);
        titles += titles_[Index(indent, at, after)];
        all += lines_[Index(indent, at, after)];
        if (titles < kFewest || 3 * titles < 2 * all || textLines_ < titles ||
            !spread_[Index(indent, at, after)].Passes(lines)) {
          continue;
        }
        const std::int64_t others = all - titles;
        if (!best || titles > best->titles || (titles == best->titles && others < bestOthers)) {
          best = Choice{{false, false, indent, at, after}, titles};
          bestOthers = others;
        }
      }
    }
  }
  if (best) TakeInOtherAfters(*best);
  if (marked_ >= kFewest && markedSpread_.Passes(lines) && (!best || marked_ > best->titles)) {
    best = Choice{{true}, marked_};
  }
  // By shape alone only where no layout tells the titles, or one tells
  // far fewer (a few volumes' titles stand apart, their stories' titles as
  // the text): chance puts a short line between paragraphs now and then,
  // so more of them, closer.
  constexpr std::int64_t kFewestByShape = 5;
  constexpr std::int64_t kFarMore = 4;
  if ((!best || byShape_ >= kFarMore * best->titles) && byShape_ >= kFewestByShape &&
      textLines_ >= byShape_ && byShapeSpread_.Passes(lines, 4)) {
    best = Choice{{false, true}, byShape_};
  }
  return best;
}

void LayoutPart::Count(std::string_view line, bool blank, const Encoding& encoding) {
  if (blank) {
    blanks_ = std::min<std::int64_t>(blanks_ + 1, 3);
    blankBytes_ = std::min(blankBytes_ + line.size(), kMostHeldBlankBytes + 1);
    return;
  }
  Push(ReadLayoutLine(line, encoding));
}

void LayoutPart::CountLongLine() { Push({LayoutLine::Shape::kText, kLongLineIndent}); }

void LayoutPart::Push(const LayoutLine& line) {
  static_assert(kMostHeldBlankBytes + 1 < (std::size_t{1} << 16));
  lines_.push_back(
      static_cast<std::uint32_t>(line.indent) | static_cast<std::uint32_t>(line.shape) << 5 |
      static_cast<std::uint32_t>(line.goesOn) << 7 | static_cast<std::uint32_t>(line.byShape) << 8 |
      static_cast<std::uint32_t>(line.runsOn) << 9 | static_cast<std::uint32_t>(blanks_) << 14 |
      static_cast<std::uint32_t>(blankBytes_) << 16);
  blanks_ = 0;
  blankBytes_ = 0;
}

void LayoutPart::Clear() {
  lines_.clear();
  blanks_ = 0;
  blankBytes_ = 0;
}

void LayoutCensus::Count(std::string_view line, bool blank, const Encoding& encoding) {
  Note(blank ? reader_.Blanks(1, line.size()) : reader_.Line(ReadLayoutLine(line, encoding)));
}

void LayoutCensus::CountLongLine() {
  Note(reader_.Line({LayoutLine::Shape::kText, kLongLineIndent}));
}

void LayoutCensus::Add(const LayoutPart& part) {
  part.Replay(reader_, [this](const SettledLine& line) { tally_.Add(line); });
}

std::optional<LayoutTally::Choice> LayoutCensus::Choose() const {
  // The last line is settled here, on a copy: the census may count on.
  LayoutReader reader = reader_;
  LayoutTally tally = tally_;
  if (const auto line = reader.End()) tally.Add(*line);
  return tally.Choose(reader.Lines());
}

}  // namespace tolvane
