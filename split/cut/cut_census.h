#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "split/cut/chapter_heading.h"
#include "split/cut/chapter_rule.h"
#include "split/cut/cut_doubts.h"
#include "split/cut/heading_sequence.h"
#include "split/cut/layout_titles.h"
#include "split/text/encoding.h"

namespace tolvane {

class CensusPart;

/// Takes the counts that choose how a novel is cut, from one reading of it
/// before any chapter is written: its break lines, and for each heading
/// family its lines whose numbers run in order. Keeps counts and a few
/// numbers per family, never the lines.
///
/// The novel's family is the one with the most heading lines in order that
/// stand apart (the first, and each with at least two lines of text since
/// the one before: a list "1. 买米 2. 买菜" has them close together) and
/// climb (numbered past every such line of their level since the last
/// heading above it: a list that comes back in every chapter counts only
/// its first showing); on a tie the one with the most in order, then the
/// first in HeadingFamily's order. Volume headings (第N卷) join every family
/// and choose none, but where they are the only numbered headings they are
/// the novel's. A family whose numbers go back (restart) after a chapter
/// heading of another family, one in that family's order, is subordinate:
/// its lines are the sections of the other's chapters, and it is chosen
/// only where no family that is not subordinate has two headings that stand
/// apart. A table of contents is told per family: its first lines, at
/// least three, each with at most kClose lines of text since the one
/// before, followed by a line that repeats the first one's level, number
/// and words before 第, where the body starts. Its lines count for nothing,
/// and the family is counted afresh from the body. A family whose lines
/// (three or more; the body's, after a table) all stand together, at most
/// kEntryLines apart on average, with a long text after them and none in
/// it (at least 100 lines, and four times the lines they take), is a table
/// whose body has none of its headings: it counts for nothing. The
/// novel is cut at its headings when the chapters they make (the named
/// sections, and the family's chapter headings in order; its section
/// headings where it has none) are at least two and more than twice its
/// break lines; else at its break lines when it has any; else at its
/// headings when it has any; else it is one chapter. Where it has titles by
/// layout (see LayoutTally) at least twice as many as its named sections
/// and the family's headings that stand apart, or about one for each run
/// of the family's numbers (one to two titles a run, at least three runs,
/// at most four of its headings apart to a title, a new book's climbing
/// on from the one before: the numbers are the sections of titled
/// stories), and more than twice its break lines, it is
/// cut at those. Where the family cut at has two chapter headings or more
/// and its section headings (第N节) run on under them more often than they
/// start at 1, those are a site's page markers: text.
class CutCensus {
 public:
  explicit CutCensus(const Encoding& encoding) : encoding_(encoding) {}

  /// Counts `line` (a whole line without its end); each line once, in order.
  void Count(std::string_view line);

  /// Counts a line too long to be read whole: text.
  void CountLongLine();

  /// Counts the lines `part` counted, as if each were counted here; the
  /// parts of a novel once each, in order.
  void Add(const CensusPart& part);

  /// How the novel counted so far is cut.
  Cut Choose() const;

  /// How many chapters `cut`, as Choose() made it, makes of the novel
  /// counted so far: at break lines, at headings and whole, a line too long
  /// to be read whole counting as text; nothing for a user's rule.
  std::optional<std::int64_t> ChaptersOf(const Cut& cut) const;

  /// True when both have counted alike: every tally of every family, the
  /// break lines, sections and lines (all but where the heading being
  /// counted stands, which means nothing between lines).
  bool operator==(const CutCensus& other) const;

  /// What makes `cut`, the one chosen, doubtful (see CutDoubts).
  CutDoubts DoubtsOf(const Cut& cut) const;

  /// The ways the novel counted so far could be cut, for a user who would
  /// rather choose: its break lines, the cut at each family's headings that
  /// the novel uses, and at its titles told by their layout.
  CutCandidates Candidates() const;

  /// Lines of text between two headings that stand apart.
  static constexpr std::int64_t kApart = 2;
  /// Lines of text at most between two entries of a table of contents.
  static constexpr std::int64_t kClose = 6;
  /// Lines, blank ones too, at most from one entry of a table of contents
  /// to the next, on average.
  static constexpr std::int64_t kEntryLines = 24;
  /// Lines of text since a heading are counted up to this many.
  static constexpr std::int64_t kCounted = kClose + 1;
  /// Characters at most of text between two entries of a table of contents
  /// (the titles under them): more are a chapter's, so that a book of
  /// chapters a few lines long is no table.
  static constexpr std::int64_t kLongestEntryText = 100;

 private:
  struct Tally {
    HeadingSequence sequence;
    std::int64_t inOrder = 0;  // the family's own lines that fit
    std::int64_t apart = 0;    // of those, the ones that stand apart and climb
    /// Lines that fit, per level: the family's own, and volume headings.
    std::array<std::int64_t, 3> inLevel{};
    /// Per level, the highest number among the lines counted in `apart`
    /// since a heading of a higher level; -1 for none.
    std::array<std::int64_t, 3> highestApart{-1, -1, -1};
    /// The same count where a new book's numbers climb on from the book
    /// before's: what weighs the family against titles that its numbers
    /// begin again under (the stories of a collection, each with its
    /// 第一章 …), and its highest numbers.
    std::int64_t apartAcrossBooks = 0;
    std::array<std::int64_t, 3> highestAcrossBooks{-1, -1, -1};
    std::int64_t textSince = kCounted;      // lines of text since the last in order
    std::int64_t textSinceLine = kCounted;  // lines of text since the last of the family's lines
    /// Their characters, up to kLongestEntryText + 1.
    std::int64_t charsSinceLine = 0;
    std::uint64_t prefix = 0;  // the words before 第 of the family's last line that had some
    /// The number of the family's own last line, and whether a chapter
    /// heading of another family, in its order, came since: a number that
    /// goes back then restarts under it.
    std::int64_t lastOwn = -1;
    bool otherSince = false;
    std::int64_t restartsUnder = 0;
    /// The same under episode headings (第一集), in order: a script's scenes.
    bool episodeSince = false;
    std::int64_t restartsUnderEpisode = 0;
    std::int64_t goesBack = 0;  // own lines numbered below the one before: runs begun again
    /// The table of contents: while `contentsOpen`, the family's lines so
    /// far are close together and may be one; its first line's level,
    /// number and ordinal, and how many lines it has.
    bool contentsOpen = true;
    std::int64_t runLines = 0;
    HeadingLevel firstLevel = HeadingLevel::kChapter;
    std::int64_t firstNumber = 0;
    std::int64_t firstOrdinal = 0;
    std::uint64_t firstPrefix = 0;
    /// The table found: the ordinals of its lines.
    std::int64_t contentsBegin = 0;
    std::int64_t contentsEnd = 0;
    bool contentsFound = false;
    /// The family's lines since the start or the body's: how many, and
    /// the lines (counted from 0, blank ones too) of the first and the last.
    /// Whether a chapter line fitted since the last section line, and the
    /// first section lines under a chapter numbered 1 and numbered on.
    bool chapterSince = false;
    std::int64_t sectionsRestarting = 0;
    std::int64_t sectionsRunningOn = 0;
    std::int64_t linesSeen = 0;
    std::int64_t firstLine = 0;
    std::int64_t lastLine = 0;
    /// Of the lines in `inLevel`, per level, those that stand right under a
    /// break line or at the start (the first line after it, or in the
    /// novel, that is not blank): where the family's cut and the break
    /// lines' agree.
    std::array<std::int64_t, 3> underBreak{};
    bool operator==(const Tally&) const = default;
  };

  /// True when all of `tally`'s lines stand together, three or more, at
  /// most kEntryLines apart on average, and a text at least four times as
  /// long follows with none: a table of contents whose body has headings
  /// of another shape, or none. Its lines are no chapters.
  bool OnlyContents(const Tally& tally) const;

  /// True when `tally`'s numbers restart under the episodes (第一集) of a
  /// book whose 第 headings are those episodes alone: a script's scenes.
  bool ScenesOfEpisodes(const Tally& tally) const;

  /// The cut at `tally`'s headings, and the chapters it makes as weighed
  /// against the break lines: the named sections and the lines of the
  /// family's main level.
  FamilyCut HeadingsOf(const Tally& tally) const;
  /// Of the chapters HeadingsOf(tally) counts, those whose heading stands
  /// right under a break line.
  std::int64_t UnderBreaks(const Tally& tally) const;
  /// The headings of `tally` that weigh against titles without numbers:
  /// those that stand apart, or, with no line of the family's own, its
  /// volumes.
  static std::int64_t ApartOf(const Tally& tally);
  /// True when `tally`'s numbers begin again about once under each of
  /// `titles` titles without numbers: the sections of titled stories.
  static bool SectionsOfTitles(const Tally& tally, std::int64_t titles);

  /// Tells whether `heading`, the family's line numbered `ordinal`, ends
  /// its table of contents; if so, starts the tally afresh.
  void NoteContents(Tally& tally, const HeadingLine& heading, std::int64_t ordinal) const;

  /// Counts a line of text that is no heading.
  void CountText();
  /// Notes `chars` characters of text that is no heading, for the tables
  /// of contents.
  void NoteEntryText(std::int64_t chars) {
    charsSinceNumbered_ = std::min(kLongestEntryText + 1, charsSinceNumbered_ + chars);
  }
  /// Counts a numbered heading line.
  void CountNumbered(const HeadingLine& heading);
  /// Sets allApart_ from the tallies.
  void NoteApart();

  /// The chapters a cut at headings makes, counted as the scan cuts: a
  /// heading ends the chapter before it when that holds a line that is
  /// neither a heading nor blank, and the last chapter counts when it holds
  /// any line that is not blank. The sequence is the cut's rule's own.
  struct ChapterCount {
    std::int64_t ended = 0;
    bool body = false;  // the chapter being collected holds text
    bool open = false;  // it holds a line that is not blank
    HeadingSequence sequence;
    void Heading() {
      if (body) ++ended;
      body = false;
      open = true;
    }
    void Text() { body = open = true; }
    bool operator==(const ChapterCount&) const = default;
  };
  /// A family's count, and what it needs to follow a table of contents,
  /// whose lines the cut takes for text: the count before the family's first
  /// line, where the table would begin, and the table's ordinals once found.
  struct FamilyCount {
    ChapterCount count;
    ChapterCount pages;  // the same with the section headings for text (page markers)
    std::optional<ChapterCount> beforeFirst;
    std::optional<ChapterCount> pagesBeforeFirst;
    std::int64_t sectionsBeforeFirst = 0;
    std::int64_t contentsBegin = 0;
    std::int64_t contentsEnd = 0;
    /// A named section stood within the table: not followed, so not told.
    bool untold = false;
    bool operator==(const FamilyCount&) const = default;
  };
  /// Counts a text line that is no heading, and is not blank, for the
  /// chapter counts: once per stretch between two headings.
  void NoteTextForChapters() { textSinceHeading_ = true; }
  /// Brings the counts up to a heading: the text since the last one.
  void FoldTextIntoChapters();
  /// Counts a named section.
  void CountSection();
  /// Counts the numbered `heading`, the novel's `ordinal`th, for the chapters
  /// of family `index`'s cut: it `belongs` to the family, and ends, as
  /// `contentsFoundNow` says, the family's table of contents.
  void CountForChapters(std::size_t index, const HeadingLine& heading, std::int64_t ordinal,
                        bool belongs, bool contentsFoundNow);

  Encoding encoding_;
  std::array<Tally, kHeadingFamilies> tallies_;
  std::array<FamilyCount, kHeadingFamilies> chapterCounts_;
  ChapterCount sectionsOnly_;      // a cut at named sections alone
  bool textSinceHeading_ = false;  // a text line since the last heading, not blank
  std::int64_t breaks_ = 0;
  bool textAfterBreak_ = false;  // a line since the last break that is not blank
  std::int64_t sections_ = 0;
  std::int64_t numbered_ = 0;  // numbered heading lines so far
  std::int64_t lines_ = 0;     // lines so far, blank ones too
  std::int64_t lineAt_ = 0;    // the line of the heading being counted
  /// Characters of text since the last numbered heading, up to
  /// kLongestEntryText + 1.
  std::int64_t charsSinceNumbered_ = 0;
  bool lineUnderBreak_ =
      false;  // it is the first line after a break, or the start, that is not blank
  std::int64_t sectionsUnderBreak_ = 0;  // named sections that are
  /// Every tally's textSince is kCounted: a line of text changes none.
  bool allApart_ = true;
  LayoutCensus layout_;
  // A member added here belongs in operator== too.
};

/// The lines of one stretch of a novel, told apart for a CutCensus without
/// the lines before them, so that the stretches of a novel can be told on
/// several threads and then added to its census in order: how many break
/// lines and named sections they hold, and each numbered heading with how
/// many lines of text (no more than CutCensus::kCounted) came before it.
class CensusPart {
 public:
  /// Numbered headings a part holds at most: a stretch of nothing but
  /// headings ("1" "2" "3" ...) is told in order, by the census itself,
  /// beyond that, so that a part's memory stays small.
  static constexpr std::size_t kMostHeadings = 4096;

  explicit CensusPart(const Encoding& encoding) : encoding_(encoding) {}

  /// Counts `line` (a whole line without its end), as CutCensus::Count.
  void Count(std::string_view line);
  /// Counts a line too long to be read whole, as CutCensus::CountLongLine.
  void CountLongLine() {
    textAfterBreak_ = true;
    ++lines_;
    AddText(CutCensus::kLongestEntryText + 1);
    layout_.CountLongLine();
  }

  /// False once the part holds kMostHeadings headings, or its layout
  /// part is full: count no more.
  bool HasRoom() const { return headings_.size() < kMostHeadings && layout_.HasRoom(); }

  /// Forgets what was counted, keeping the memory.
  void Clear();

 private:
  friend class CutCensus;

  struct Heading {
    std::int64_t textBefore;  // lines of text since the one before, at most kCounted
    /// The characters of the text since the one before, up to
    /// CutCensus::kLongestEntryText + 1.
    std::int64_t charsBefore;
    std::int64_t lineAt;  // the lines of the part before it
    HeadingLine line;
    /// Whether it is the first line after a break that is not blank: 1 yes,
    /// 0 no, -1 as the census stands at the part's start (no break and no
    /// line that is not blank before it in the part).
    std::int8_t underBreak;
  };

  void AddText(std::int64_t chars) {
    if (textSince_ < CutCensus::kCounted) ++textSince_;
    charsSince_ = std::min(CutCensus::kLongestEntryText + 1, charsSince_ + chars);
  }

  Encoding encoding_;
  std::vector<Heading> headings_;
  std::int64_t breaks_ = 0;
  /// A line since the part's last break (or its start) that is not blank.
  bool textAfterBreak_ = false;
  std::int64_t textSince_ = 0;   // lines of text since the last heading, at most kCounted
  std::int64_t charsSince_ = 0;  // their characters (see Heading::charsBefore)
  std::int64_t lines_ = 0;       // lines counted, blank ones too
  LayoutPart layout_;
};

}  // namespace tolvane
