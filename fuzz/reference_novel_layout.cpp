// Titles by layout, stated plainly: every line's shape, then the blank
// lines around it looked up in the whole novel, then the counts per layout.

#include "fuzz/reference_novel_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::reference {

namespace {

using Codes = std::vector<std::uint32_t>;

constexpr std::size_t kLongestTitle = 24;
constexpr std::size_t kHeldBytes = 32768;  // blank bytes after a title that may be held back
constexpr int kLongIndent = 30;

bool In(std::uint32_t code, std::u32string_view set) {
  return set.find(static_cast<char32_t>(code)) != std::u32string_view::npos;
}

bool IsHan(std::uint32_t code) {
  return code == kChinese || (code >= 0x4E00 && code <= 0x9FFF) ||
         (code >= 0x3400 && code <= 0x4DBF) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0x20000 && code <= 0x3134F);
}

bool IsDigit(std::uint32_t code) {
  return (code >= '0' && code <= '9') || (code >= 0xFF10 && code <= 0xFF19);
}

enum class Shape { kBlank, kText, kTitle, kMarked, kNumbered };

struct Line {
  Shape shape = Shape::kBlank;
  int indent = 0;
  bool goesOn = false;   // a numbered heading that goes on from another
  bool byShape = false;  // a title line that is no date and has no bracket in front
  bool runsOn = false;   // a long line of text whose sentence runs on into the next
  bool TitleShaped() const { return shape == Shape::kTitle || shape == Shape::kNumbered; }
};

/// The line's shape; `unsure` when it turns on a character the model does
/// not know.
Line ShapeOfText(const std::string& bytes, Kind kind, bool heading, bool& unsure,
                 std::size_t& indentOut) {
  const Codes codes = CodePoints(bytes, kind);
  Line line;
  std::size_t at = 0;
  std::size_t spaces = 0;
  std::size_t wide = 0;
  std::size_t tabs = 0;
  std::size_t indentBytes = 0;
  const std::size_t unit = kind == Kind::kUtf16Le || kind == Kind::kUtf16Be ? 2 : 1;
  for (; at < codes.size(); ++at) {
    if (codes[at] == ' ') {
      ++spaces;
      indentBytes += unit;
    } else if (codes[at] == 0x3000) {
      ++wide;
      indentBytes += kind == Kind::kUtf8 ? 3 : 2;
    } else if (codes[at] == '\t') {
      ++tabs;
      indentBytes += unit;
    } else {
      break;
    }
  }
  indentOut = indentBytes;
  if (at == codes.size()) return line;  // blank
  const std::size_t count = spaces + wide + tabs;
  const int capped = static_cast<int>(std::min<std::size_t>(count, 9));
  line.indent = count == 0        ? 0
                : count == spaces ? capped
                : count == wide   ? 10 + capped
                                  : 20 + capped;
  line.shape = Shape::kText;
  const std::uint32_t first = codes[at];
  if (first == kUnknown) {
    unsure = true;
    return line;
  }
  if (In(first, U"○●◎◇◆□■★△▲▽▼")) {
    if (at + 1 < codes.size()) {
      if (codes[at + 1] == kUnknown) unsure = true;
      if (IsHan(codes[at + 1])) line.shape = Shape::kMarked;
    }
    return line;
  }
  if (bytes.size() - indentBytes > (kLongestTitle + 8) * 4) return line;
  Codes text(codes.begin() + static_cast<std::ptrdiff_t>(at), codes.end());
  if (text.size() > kLongestTitle + 8) return line;
  for (const std::uint32_t code : text) {
    if (code == kUnknown) {
      unsure = true;
      return line;
    }
  }
  for (const std::uint32_t code : text) {
    if (In(code, U"，。！？；：,.!?;:．｡")) return line;
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == 0x3000 || text.back() == '\t')) {
    text.pop_back();
  }
  // A note mark at the end: 〔１〕, [12].
  if (text.size() >= 3 && In(text.back(), U"〕]］")) {
    std::size_t open = text.size() - 1;
    while (open > 0 && IsDigit(text[open - 1])) --open;
    if (open < text.size() - 1 && open > 0 && In(text[open - 1], U"〔[［")) {
      text.resize(open - 1);
      while (!text.empty() &&
             (text.back() == ' ' || text.back() == 0x3000 || text.back() == '\t')) {
        text.pop_back();
      }
    }
  }
  const bool han = std::any_of(codes.begin() + static_cast<std::ptrdiff_t>(at), codes.end(), IsHan);
  if (!han || text.empty() || text.size() > kLongestTitle || In(text.back(), U"、…‥—～~”」』’\"") ||
      In(text.front(), U"“「『‘\"—（(") || IsBreak(bytes, kind)) {
    return line;
  }
  line.shape = heading ? Shape::kNumbered : Shape::kTitle;
  // A date (numerals, then 年 or 月) or a line led by a bracket is no title
  // by its shape alone.
  std::size_t numerals = 0;
  while (numerals < text.size() &&
         In(text[numerals], U"〇○零一二三四五六七八九十百千两廿卅0123456789０１２３４５６７８９")) {
    ++numerals;
  }
  const bool date = numerals > 0 && numerals < text.size() &&
                    (text[numerals] == U'年' || text[numerals] == U'月');
  line.byShape = !heading && !date && !In(text.front(), U"〔[［【");
  return line;
}

/// The line's shape, and for a long line of text whether its sentence runs
/// on into the next line: its last character that is no blank is ，、：,:,
/// or Chinese with no 。！？!? among the six characters before it.
Line ShapeOf(const std::string& bytes, Kind kind, bool heading, bool& unsure) {
  std::size_t indentBytes = 0;
  Line line = ShapeOfText(bytes, kind, heading, unsure, indentBytes);
  if (line.shape != Shape::kText || unsure) return line;
  if (bytes.size() - indentBytes < 12 * (kind == Kind::kUtf8 ? 3U : 2U)) return line;
  const Codes codes = CodePoints(bytes, kind);
  // GB18030 and Big5 are read from the line's end backwards, which holds
  // only where every byte is part of a whole character.
  if ((kind == Kind::kGb18030 || kind == Kind::kBig5) &&
      std::any_of(codes.begin(), codes.end(),
                  [](std::uint32_t code) { return code == kInvalid || code == kUnknown; })) {
    unsure = true;
    return line;
  }
  std::size_t end = codes.size();  // after the last character that is no blank
  while (end > 0 && (codes[end - 1] == ' ' || codes[end - 1] == '\t' || codes[end - 1] == 0x3000)) {
    --end;
  }
  if (end == 0) return line;
  const std::uint32_t last = codes[end - 1];
  // The six characters before it hold no sentence's end (else what follows
  // is a site's mark appended to the paragraph).
  bool marked = false;
  for (std::size_t i = end - 1; i > 0 && i + 6 >= end; --i) {
    if (codes[i - 1] == kUnknown) unsure = true;
    marked = marked || In(codes[i - 1], U"。！？!?");
  }
  if (last == kUnknown) unsure = true;
  if (unsure) return line;
  line.runsOn = In(last, U"，、：,:") || (IsHan(last) && !marked);
  return line;
}

/// A non-blank line among the others, the lines around it looked up.
struct Placed {
  std::size_t index = 0;  // in the novel's lines
  Line line;
  int ownBefore = 0;            // blank lines right before it, at most 3 (the start counts 3)
  int before = 0;               // the same, or a title line's above it
  int after = 0;                // blank lines after it, at most 2
  bool held = true;             // the blank bytes after it are few enough to be held back
  bool underTitle = false;      // the line before it is a title line of its indent
  int titlesAbove = 0;          // title-shaped lines right above it, any indent, at most 2
  bool afterRunOn = false;      // the line before it runs on into it
  std::int64_t blankLines = 0;  // blank lines right before it, the start counting none
  bool title = false;
};

struct Key {
  int indent;
  int before;
  int after;
  unsigned alsoAfter = 0;  // other counts of blank lines after, bit n for n
};

bool TitleOf(const Placed& p, const Key& key) {
  return p.title && p.line.shape == Shape::kTitle && p.line.indent == key.indent &&
         p.before >= key.before && (p.after == key.after || (key.alsoAfter >> p.after & 1) != 0);
}

/// A title by its shape alone, where the book's titles stand as its text.
bool TitleByShape(const Placed& p) {
  return p.title && p.line.shape == Shape::kTitle && p.line.byShape && p.titlesAbove <= 1;
}

/// A numbered heading right above a title at its indent, its blank lines
/// few enough to be held back and no sentence running on into it, that
/// may start the title's chapter: a volume's, or one with more blank lines
/// before it than after it.
bool NumberAbove(const Placed& above, const Placed& title, const std::vector<bool>& volume) {
  return above.line.shape == Shape::kNumbered && above.held && !above.afterRunOn &&
         title.line.indent == above.line.indent &&
         (volume[above.index] || above.blankLines > title.blankLines);
}

bool Spread(const std::vector<std::int64_t>& positions, std::int64_t lines,
            std::int64_t parts = 2) {
  if (positions.empty()) return false;
  const std::int64_t half = lines / parts;
  if (positions.front() > half || lines - positions.back() > half) return false;
  for (std::size_t i = 1; i < positions.size(); ++i) {
    if (positions[i] - positions[i - 1] > half) return false;
  }
  return true;
}

}  // namespace

bool IsTitleShaped(const std::string& line, Kind kind, bool& unsure) {
  std::size_t indent = 0;
  return ShapeOfText(line, kind, false, unsure, indent).TitleShaped();
}

LayoutCut CutByLayout(const Novel& novel, const std::vector<bool>& whole,
                      const std::vector<bool>& heading, const std::vector<bool>& goesOn,
                      const std::vector<bool>& volume) {
  const std::size_t count = novel.lines.size();
  LayoutCut cut;
  cut.starts.assign(count, false);
  cut.withText.assign(count, false);
  std::vector<Placed> placed;
  int blanks = 3;
  std::int64_t blankLines = 0;
  std::size_t blankBytes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& text = novel.lines[i];
    Line line{Shape::kText, kLongIndent};
    bool unsure = false;
    if (whole[i]) line = ShapeOf(text, novel.kind, heading[i], unsure);
    line.goesOn = line.shape == Shape::kNumbered && goesOn[i];
    if (unsure) cut.sure = false;
    if (line.shape == Shape::kBlank) {
      ++blanks;
      ++blankLines;
      blankBytes += text.size();
      continue;
    }
    if (!placed.empty()) {
      placed.back().after = std::min(blanks, 2);
      placed.back().held = blankBytes <= kHeldBytes;
    }
    Placed p;
    p.index = i;
    p.line = line;
    p.ownBefore = p.before = std::min(blanks, 3);
    p.blankLines = blankLines;
    p.underTitle = !placed.empty() && placed.back().line.TitleShaped() &&
                   placed.back().line.indent == line.indent;
    p.afterRunOn = !placed.empty() && placed.back().line.runsOn;
    p.titlesAbove = !placed.empty() && placed.back().line.TitleShaped()
                        ? std::min(placed.back().titlesAbove + 1, 2)
                        : 0;
    if (!placed.empty() && placed.back().held && placed.back().line.TitleShaped() &&
        line.TitleShaped() && placed.back().line.indent == line.indent) {
      p.before = std::max(p.before, placed.back().ownBefore);
    }
    placed.push_back(p);
    blanks = 0;
    blankLines = 0;
    blankBytes = 0;
  }
  if (!placed.empty()) {
    placed.back().after = std::min(blanks, 2);
    placed.back().held = blankBytes <= kHeldBytes;
  }
  if (!cut.sure) return cut;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    Placed& p = placed[k];
    if (!p.held) p.after = 2;
    const bool hasNext = k + 1 < placed.size() && p.held;
    const Line& next = placed[k + 1 < placed.size() ? k + 1 : k].line;
    // Above a heading that goes on from another (第二章) a short line ends
    // the chapter before, at any indent.
    const bool continued =
        hasNext &&
        ((next.shape == Shape::kNumbered && next.goesOn) ||
         (next.indent == p.line.indent &&
          (next.shape == Shape::kTitle || (next.shape == Shape::kNumbered && p.underTitle))));
    p.title = p.line.shape == Shape::kMarked ||
              (p.line.shape == Shape::kTitle && hasNext && !continued && !p.afterRunOn);
  }

  // The layouts: of each, the titles and the other lines that count.
  const auto lines = static_cast<std::int64_t>(placed.size());
  std::int64_t textLines = 0;
  for (const Placed& p : placed) textLines += p.line.shape == Shape::kText ? 1 : 0;
  std::int64_t bestTitles = 0;
  std::int64_t bestOthers = 0;
  Key bestKey{};
  bool found = false;
  for (int indent = 0; indent < kLongIndent; ++indent) {
    for (int after = 0; after < 3; ++after) {
      for (int before = 3; before >= 0; --before) {
        const Key key{indent, before, after};
        std::int64_t titles = 0;
        std::int64_t all = 0;
        std::vector<std::int64_t> positions;
        for (std::size_t k = 0; k < placed.size(); ++k) {
          const Placed& p = placed[k];
          if (p.line.shape == Shape::kNumbered || (p.line.shape == Shape::kTitle && !p.title)) {
            continue;
          }
          if (p.line.indent != indent || p.before < before || p.after != after) continue;
          // A line under a title and its blank lines stands at the title's
          // blank lines: it says nothing of how the text stands.
          const bool afterTitle = k > 0 && placed[k - 1].title &&
                                  placed[k - 1].line.shape == Shape::kTitle &&
                                  placed[k - 1].after > 0;
          if (p.line.shape != Shape::kTitle && afterTitle) continue;
          ++all;
          if (p.line.shape == Shape::kTitle) {
            ++titles;
            positions.push_back(static_cast<std::int64_t>(k));
          }
        }
        if (titles < 3 || 3 * titles < 2 * all || textLines < titles || !Spread(positions, lines)) {
          continue;
        }
        if (!found || titles > bestTitles || (titles == bestTitles && all - titles < bestOthers)) {
          found = true;
          bestTitles = titles;
          bestOthers = all - titles;
          bestKey = key;
        }
      }
    }
  }
  // The chosen layout's titles with other counts of blank lines after,
  // where titles are two thirds of the lines that stand so.
  for (int after = 0; found && after < 3; ++after) {
    if (after == bestKey.after) continue;
    std::int64_t titles = 0;
    std::int64_t all = 0;
    for (std::size_t k = 0; k < placed.size(); ++k) {
      const Placed& p = placed[k];
      if (p.line.shape == Shape::kNumbered || (p.line.shape == Shape::kTitle && !p.title)) continue;
      if (p.line.indent != bestKey.indent || p.before < bestKey.before || p.after != after)
        continue;
      const bool afterTitle = k > 0 && placed[k - 1].title &&
                              placed[k - 1].line.shape == Shape::kTitle && placed[k - 1].after > 0;
      if (p.line.shape != Shape::kTitle && afterTitle) continue;
      ++all;
      if (p.line.shape == Shape::kTitle) ++titles;
    }
    if (titles > 0 && 3 * titles >= 2 * all) {
      bestKey.alsoAfter |= 1U << after;
      bestTitles += titles;
    }
  }
  std::vector<std::int64_t> marked;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    if (placed[k].line.shape == Shape::kMarked) marked.push_back(static_cast<std::int64_t>(k));
  }
  const auto markedCount = static_cast<std::int64_t>(marked.size());
  const bool byMark =
      markedCount >= 3 && Spread(marked, lines) && (!found || markedCount > bestTitles);
  // Titles by shape alone: where no layout (or mark) tells the titles, or
  // one tells at most a quarter as many; at least five, covering the book
  // closely.
  std::vector<std::int64_t> shaped;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    if (TitleByShape(placed[k])) shaped.push_back(static_cast<std::int64_t>(k));
  }
  const auto shapedCount = static_cast<std::int64_t>(shaped.size());
  const std::int64_t otherTitles = byMark ? markedCount : found ? bestTitles : 0;
  const bool byShape = (!(byMark || found) || shapedCount >= 4 * otherTitles) && shapedCount >= 5 &&
                       textLines >= shapedCount && Spread(shaped, lines, 4);
  if (byMark && !byShape) {
    cut.titles = markedCount;
    for (const std::int64_t k : marked) {
      cut.starts[placed[static_cast<std::size_t>(k)].index] = true;
      cut.withText[placed[static_cast<std::size_t>(k)].index] = true;
    }
    return cut;
  }
  // Where the scan cuts: at each title, or at the line right above it when
  // that starts the title's chapter: a title line standing under no other
  // (a volume's title above its first chapter's), or a numbered heading at
  // its indent (卷一) where the chapter before holds a whole line of text
  // of its own.
  const auto cutAtTitles = [&](const auto& isTitle, const auto& titleAbove) {
    bool body = false;       // since the last start, a whole line that starts nothing
    bool bodyAbove = false;  // the same before the line above
    for (std::size_t k = 0; k < placed.size(); ++k) {
      const Placed& p = placed[k];
      if (!isTitle(p)) {
        bodyAbove = body;
        body = body || whole[p.index];
        continue;
      }
      std::size_t start = k;
      if (k >= 1) {
        const Placed& above = placed[k - 1];
        const bool aboveAlone = k < 2 || !(placed[k - 2].line.TitleShaped() &&
                                           placed[k - 2].line.indent == above.line.indent);
        if (above.held && aboveAlone && !above.afterRunOn && above.line.shape == Shape::kTitle &&
            p.line.indent == above.line.indent && titleAbove(above)) {
          start = k - 1;
        }
        if (bodyAbove && NumberAbove(above, p, volume) &&
            (byShape || above.line.indent == bestKey.indent)) {
          start = k - 1;
        }
      }
      cut.starts[placed[start].index] = true;
      body = start != k;  // the title line, under the line that starts it, is text
    }
  };
  if (byShape) {
    cut.titles = shapedCount;
    cutAtTitles(TitleByShape,
                [](const Placed& above) { return above.line.byShape && above.titlesAbove <= 1; });
    return cut;
  }
  if (!found) return cut;
  cut.titles = bestTitles;
  cutAtTitles([&](const Placed& p) { return TitleOf(p, bestKey); },
              [&](const Placed& above) {
                return above.line.indent == bestKey.indent && above.before >= bestKey.before;
              });
  return cut;
}

}  // namespace tolvane::reference
