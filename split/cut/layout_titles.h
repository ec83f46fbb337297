#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "split/text/encoding.h"

namespace tolvane {

/// Titles by layout: chapter titles with no number, which a reader tells
/// by where they stand. A title is a short line without punctuation that
/// ends or parts a sentence, standing where the book's text lines do not:
/// at an indent of its own, or with more blank lines around it. A book's
/// titles share one such layout (a LayoutKey); the census finds it from
/// counts (LayoutTally), and the scan then cuts at exactly the title lines
/// of that layout (see LayoutReader, which both use).

/// The longest title, in characters, without its indent and a note mark.
inline constexpr std::size_t kLongestLayoutTitle = 24;

/// The fewest characters (counted as Chinese characters' bytes) of a line
/// of text whose sentence may run on into the next line.
inline constexpr std::size_t kShortestRunOn = 12;

/// Blank lines after a title line that the scan holds back before it
/// knows whether the line is a title: at most this many bytes of them.
/// Past that the line is text.
inline constexpr std::size_t kMostHeldBlankBytes = std::size_t{32} << 10;

/// A line's indent as a class: 0 none; 1 to 9 spaces; 11 to 19 ideographic
/// spaces; 21 to 29 tabs or a mix (nine standing for nine or more); 30 for
/// a line too long to be read whole.
inline constexpr std::uint8_t kIndentClasses = 31;
inline constexpr std::uint8_t kLongLineIndent = 30;

/// What a non-blank line is to the layout family, from its own bytes.
struct LayoutLine {
  enum class Shape : std::uint8_t {
    kText,      // a sentence, a long line, dialogue, a line without a Chinese character
    kTitle,     // short, with no sentence punctuation, not dialogue
    kMarked,    // starts with a title mark, such as ○, the title glued to its text
    kNumbered,  // a title line that is a numbered heading or a named section: no layout title
  };
  Shape shape = Shape::kText;
  std::uint8_t indent = 0;
  /// A numbered heading past the first of its run (第二章, 三、), which
  /// goes on from a heading before it and so opens no title's text.
  bool goesOn = false;
  /// A title line that may be a title by its shape alone, where the book
  /// lays its titles out as its text: no date ("一九二四年二月七日", "四月
  /// 二十八日", which end essays and letters) and no bracket in front
  /// ("〔评〕", "[明]某某编著", an editor's).
  bool byShape = false;
  /// A line of text, at least kShortestRunOn Chinese characters' bytes
  /// long, whose sentence runs on into the next line (see ReadLayoutLine):
  /// the line after it is no title.
  bool runsOn = false;
  bool IsTitleShaped() const { return shape == Shape::kTitle || shape == Shape::kNumbered; }
  bool operator==(const LayoutLine&) const = default;
};

/// Reads `line` (not blank, without its line end). A title line, after its
/// indent and with the blanks and a note mark (〔１〕) at its end dropped,
/// is 1 to kLongestLayoutTitle characters, holds a Chinese character, holds
/// none of ，。！？；：,.!?;: , does not end with 、…—～ or a closing quote,
/// does not start with an opening quote, a dash or a bracket, and is no
/// break line; kNumbered when it is a heading by its shape (ReadHeading). A
/// marked line starts with one of ○●◎◇◆□■★△▲▽▼ and then a Chinese
/// character. A line of text runs on when it is long enough and its last
/// character that is no blank is ，、：,:, or a Chinese character with
/// no 。！？!? among the six before it.
LayoutLine ReadLayoutLine(std::string_view line, const Encoding& encoding);

/// The same without looking at how a line of text ends (`runsOn` stays
/// false): enough to tell whether a line has a title's shape, and cheaper
/// for the long lines of text.
LayoutLine ReadLayoutShape(std::string_view line, const Encoding& encoding);

/// The layout a book's titles share: their indent, the blank lines before
/// them (0 to 3, three standing for more; a title of the book's layout has
/// at least as many) and the blank lines after them (0 to 2, exactly). Or,
/// `marked`, lines led by a title mark at any indent. Or, `byShape`, where
/// the titles stand as the text does (every line indented alike, or none,
/// and as many blank lines around each): titles by their shape alone, at
/// any indent and blank lines, each alone between lines of text or under
/// one title line (a volume's), that may be titles by their shape.
struct LayoutKey {
  bool marked = false;
  bool byShape = false;
  std::uint8_t indent = 0;
  std::uint8_t blanksBefore = 0;
  std::uint8_t blanksAfter = 0;
  /// Other counts of blank lines after (bit n for n) at which the titles
  /// of that indent and blank lines before stand as well: a book's titles
  /// are not all followed alike (药, then three blank lines; 一件小事, then
  /// its text at once).
  std::uint8_t alsoAfter = 0;
  bool operator==(const LayoutKey&) const = default;
};

/// A non-blank line once the lines around it are known: its layout, and
/// whether it is a title of that layout. A title line is one that the next
/// non-blank line does not continue: that line is no title line of the
/// same indent (a table of contents is a run of titles with no text
/// between), nor a numbered heading of the same indent where the line
/// stands under another title line (卷二 amid a table of contents; under
/// a title standing alone it is its first section), and the input has not
/// ended; and at most kMostHeldBlankBytes
/// of blank lines come between. A marked line is a title whatever follows
/// (the scan cuts there at once).
/// A numbered heading stands like a title, and is none.
struct SettledLine {
  LayoutLine line;
  std::uint8_t blanksBefore = 0;  // 0 to 3
  std::uint8_t blanksAfter = 0;   // 0 to 2
  bool title = false;
  /// The line before it that is not blank is a title line or a numbered
  /// heading of the same indent.
  bool underTitle = false;
  /// The line before it that is not blank is a title, with blank lines
  /// between: those are the title's, and tell nothing of how text stands.
  bool afterTitle = false;
  /// The line before it that is not blank runs on into it: it goes on
  /// with that line's sentence, and is no title.
  bool afterRunOn = false;
  /// Title-shaped lines or numbered headings right before it, at any
  /// indent, blank lines aside: 0, 1, or 2 for more.
  std::uint8_t titlesAbove = 0;
  std::int64_t position = 0;  // among the non-blank lines, from 0

  /// True when this is a title of the layout `key`.
  bool IsTitleOf(const LayoutKey& key) const;
  bool operator==(const SettledLine&) const = default;
};

/// Settles the lines of a novel, in order, one line behind: each non-blank
/// line is settled when the next non-blank line (or the end) comes. The
/// blank lines before a line count from the line before it; a title line
/// (or numbered heading) right under another of the same indent (a volume's title,
/// then its first chapter's) counts the blank lines before that one where
/// they are more. The input's start counts as three blank lines.
class LayoutReader {
 public:
  /// `count` blank lines of `bytes` bytes in all. Settles the line
  /// waiting, as no title, once the blank lines after it pass
  /// kMostHeldBlankBytes.
  std::optional<SettledLine> Blanks(std::int64_t count, std::size_t bytes);
  /// A non-blank line: settles the one before it.
  std::optional<SettledLine> Line(const LayoutLine& line);
  /// The input ended: settles the last line, as no title.
  std::optional<SettledLine> End();

  /// The line waiting to be settled, with its blank lines before: what
  /// the scan needs to tell whether to hold it back.
  const std::optional<SettledLine>& Waiting() const { return waiting_; }

  /// Non-blank lines so far.
  std::int64_t Lines() const { return lines_; }

  bool operator==(const LayoutReader&) const = default;

 private:
  std::optional<SettledLine> Settle(const LayoutLine* next);

  std::optional<SettledLine> waiting_;
  std::optional<LayoutLine> last_;     // the last non-blank line
  std::uint8_t lastTitlesAbove_ = 0;   // its titlesAbove
  std::uint8_t waitingOwnBlanks_ = 0;  // blank lines right before the waiting line
  std::int64_t blanks_ = 3;            // blank lines since the last non-blank line, at most 3
  std::size_t blankBytes_ = 0;
  std::int64_t lines_ = 0;
};

/// The counts that find a book's title layout, kept per layout, never the
/// lines. A layout is the book's when its titles are at least three, make
/// up at least two thirds of the lines of that layout that are no other
/// title lines (so that it is not simply how the text's short lines
/// stand), and come spread through the
/// book: neither before the first nor after the last nor between two of
/// them does more than half of its non-blank lines pass; and the book has
/// at least as many lines of text (no title, heading or blank line) as
/// titles, so that words between numbered headings are not its chapters.
/// A line right after a title and blank lines is no other line of its
/// layout: it stands at the title's blank lines (a book with a blank line
/// after every line puts a story's first paragraph, under its title, at as
/// many blank lines as the title).
/// Of those layouts
/// the one with the most titles; on a tie, the one with fewer other lines.
/// Its titles then take in those of the same indent and blank lines
/// before with another count of blank lines after, wherever titles make
/// up at least two thirds of the lines that stand so.
/// Where none passes, titles by shape alone (LayoutKey::byShape) are the
/// book's when they are at least five, no more than the lines of text, and
/// cover the book more closely than a layout's: neither before the first
/// nor after the last nor between two does more than a quarter of its
/// non-blank lines pass.
class LayoutTally {
 public:
  void Add(const SettledLine& line);

  struct Choice {
    LayoutKey key;
    std::int64_t titles = 0;
  };
  /// The book's title layout, when one passes; `lines` is the book's
  /// non-blank lines.
  std::optional<Choice> Choose(std::int64_t lines) const;

  bool operator==(const LayoutTally&) const = default;

 private:
  static constexpr std::size_t kKeys = std::size_t{kIndentClasses} * 4 * 3;
  /// Widens the choice's layout to its titles' other counts of blank
  /// lines after.
  void TakeInOtherAfters(Choice& choice) const;

  static std::size_t Index(std::uint8_t indent, std::uint8_t before, std::uint8_t after) {
    return (std::size_t{indent} * 4 + before) * 3 + after;
  }
  struct Spread {
    std::int64_t first = -1;
    std::int64_t last = -1;
    std::int64_t widest = 0;  // the most lines between two titles
    void Add(std::int64_t position);
    /// No stretch without a title longer than `lines` / `parts`.
    bool Passes(std::int64_t lines, std::int64_t parts = 2) const;
    bool operator==(const Spread&) const = default;
  };

  std::array<std::int64_t, kKeys> lines_{};   // per exact layout: every line
  std::array<std::int64_t, kKeys> titles_{};  // per exact layout: the titles
  /// Per layout as a key (at least that many blank lines before).
  std::array<Spread, kKeys> spread_{};
  std::int64_t marked_ = 0;
  Spread markedSpread_;
  std::int64_t byShape_ = 0;
  Spread byShapeSpread_;
  std::int64_t textLines_ = 0;
};

/// The lines of one stretch of a novel as the layout family sees them,
/// told without the lines before them, to be given to a LayoutReader in
/// order (see CensusPart): for each non-blank line its LayoutLine and the
/// blank lines before it, in a few bytes.
class LayoutPart {
 public:
  /// Lines a part holds at most.
  static constexpr std::size_t kMostLines = std::size_t{1} << 16;

  void Count(std::string_view line, bool blank, const Encoding& encoding);
  void CountLongLine();
  bool HasRoom() const { return lines_.size() < kMostLines; }
  void Clear();

  /// Gives the part's lines to `reader`, and what they settle to `settled`.
  template <typename Settled>
  void Replay(LayoutReader& reader, Settled&& settled) const {
    for (const std::uint32_t packed : lines_) {
      if (const auto line = reader.Blanks(packed >> 14 & 3, packed >> 16)) settled(*line);
      const LayoutLine line{static_cast<LayoutLine::Shape>(packed >> 5 & 3),
                            static_cast<std::uint8_t>(packed & 31), (packed >> 7 & 1) != 0,
                            (packed >> 8 & 1) != 0, (packed >> 9 & 1) != 0};
      if (const auto done = reader.Line(line)) settled(*done);
    }
    if (const auto line = reader.Blanks(blanks_, blankBytes_)) settled(*line);
  }

 private:
  void Push(const LayoutLine& line);

  std::vector<std::uint32_t>
      lines_;  // indent, shape, goesOn, byShape, runsOn, blank lines before, their bytes
  std::int64_t blanks_ = 0;     // blank lines since the last line, at most 3
  std::size_t blankBytes_ = 0;  // their bytes, at most kMostHeldBlankBytes + 1
};

/// The layout family's share of the census: a LayoutReader and a
/// LayoutTally over the novel's lines, given whole or as parts.
class LayoutCensus {
 public:
  /// Counts `line` (a whole line without its end); `blank` when it is.
  void Count(std::string_view line, bool blank, const Encoding& encoding);
  void CountLongLine();
  void Add(const LayoutPart& part);

  /// The novel's title layout, once every line is counted.
  std::optional<LayoutTally::Choice> Choose() const;

  /// True when both have read and counted alike.
  bool operator==(const LayoutCensus&) const = default;

 private:
  void Note(const std::optional<SettledLine>& line) {
    if (line) tally_.Add(*line);
  }

  LayoutReader reader_;
  LayoutTally tally_;
};

}  // namespace tolvane
