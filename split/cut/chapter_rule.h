#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "split/cut/chapter_heading.h"
#include "split/cut/layout_titles.h"
#include "split/cut/line_pattern.h"
#include "split/text/encoding.h"

namespace tolvane {

/// What a line of the novel is to the cut.
enum class LineRole : std::uint8_t {
  kText,             // chapter text
  kBreak,            // ends the chapter before it; written nowhere
  kHeading,          // starts a chapter and is its first line
  kHeadingWithText,  // a heading that holds its chapter's first text: never joins another
  kHeld,             // told by the lines after it: held back until the rule tells (see HeldRole)
};

/// How a novel is cut, chosen once before any chapter is written (see
/// CutCensus), or given by the user: the value that the scan applies and
/// that a summary shows.
struct Cut {
  enum class Kind : std::uint8_t {
    kWhole,         // neither break lines nor headings: one chapter
    kBreakLines,    // at its break lines
    kHeadings,      // at its headings of `family`
    kUserHeadings,  // at the lines that match the user's `pattern`, kept
    kUserBreaks,    // at the lines that match the user's `pattern`, dropped
    kLayoutTitles,  // at its titles of the layout `layout`, which have no number
  };
  Cut() = default;
  Cut(Kind kind, std::optional<HeadingFamily> family,
      std::shared_ptr<const LinePattern> pattern = nullptr)
      : kind(kind), family(family), pattern(std::move(pattern)) {}

  Kind kind = Kind::kWhole;
  /// The family of the headings; none when the novel's only headings are
  /// named sections (楔子, 番外 ...).
  std::optional<HeadingFamily> family;
  /// The user's pattern, for kUserHeadings and kUserBreaks.
  std::shared_ptr<const LinePattern> pattern;
  /// A table of contents at the top, for kHeadings: the numbered heading
  /// lines (of any family, not glued, counted from 0 in the novel's order)
  /// from `contentsBegin` up to, not including, `contentsEnd` are text, and
  /// so are the glued ones among them.
  std::int64_t contentsBegin = 0;
  std::int64_t contentsEnd = 0;
  /// For kHeadings: the family's section headings (第N节) are a site's page
  /// markers, numbered on across the chapters, and text.
  bool sectionsAreText = false;
  /// The titles' layout, for kLayoutTitles.
  LayoutKey layout;

  bool operator==(const Cut&) const = default;
};

/// A way to cut a novel at one family's headings, and the chapters those
/// make, as the census weighs them against the break lines.
struct FamilyCut {
  Cut cut;
  std::int64_t chapters = 0;
  bool operator==(const FamilyCut&) const = default;
};

/// What the reading that chooses the cut found, for a user who would rather
/// choose: the break lines, and the families whose headings the novel uses,
/// in the families' order.
struct CutCandidates {
  std::int64_t breakLines = 0;
  std::vector<FamilyCut> families;
  bool operator==(const CutCandidates&) const = default;
};

/// A user's pattern matches only lines of at most this many characters,
/// not counting the blanks at their ends.
inline constexpr std::size_t kLongestMatchedLine = 200;

/// The rule that sorts the novel's lines. The scan asks it about every
/// whole line once, in the novel's order, so a rule may judge a line by
/// the lines before it. Lines too long to be read whole are text.
class ChapterRule {
 public:
  virtual ~ChapterRule() = default;

  /// The role of `line` (without its line end).
  virtual LineRole RoleOf(std::string_view line) = 0;

  /// A line too long to be read whole, which is text: a rule that holds
  /// lines back may be told by it.
  virtual void LongLine() {}
  /// The input has ended: a rule that holds lines back tells them.
  virtual void End() {}
  /// For a rule that holds lines back: once a later call has told, the role
  /// of the first line held (the lines held after it are text), asked once;
  /// nothing while it is untold.
  virtual std::optional<LineRole> HeldRole() { return std::nullopt; }

  /// How many of the lines so far the rule could not judge within what a
  /// line may cost (a user's pattern that gave up on them), and took as
  /// text.
  virtual std::uint64_t LinesGivenUp() const { return 0; }

  /// Lines so far shaped as headings of the rule's own kind that it left as
  /// text (a heading out of order): what makes a cut doubtful.
  virtual std::int64_t HeadingsLeftAsText() const { return 0; }
  /// True when the line RoleOf last answered kText or kHeld for is one of
  /// those: shaped as a heading of the rule's own kind (of any kind, where
  /// the novel is cut nowhere).
  virtual bool LeftHeadingAsText() const { return false; }
};

/// The rule that applies `cut` in `encoding`:
/// - kBreakLines: each break line (see IsChapterBreak) is a break, every
///   other line text;
/// - kHeadings: a named section is a heading; so is a line of `family`, or a
///   volume heading (第N卷), whose number fits the run of the lines of its
///   kind before it (see HeadingSequence), unless it is in the table of
///   contents; every other line is text, break lines too. A line of a
///   title's shape (see ReadLayoutLine: a book's or a volume's title, 卷一)
///   with only blank lines between it and a heading that opens a run (the
///   first heading, or one numbered 1) is that heading's, and starts its
///   chapter, when it stands nearer to the heading than to the text above
///   it (more blank lines before it than after it, or it is a volume
///   heading) and the chapter before it holds a line of text of its own
///   (so no chapter is left empty, and none ends with the next one's
///   title). It is held back (kHeld) until the heading tells, with at most
///   kMostHeldBlankBytes of blank lines after it; past that it is text;
/// - kWhole: every line is text;
/// - kUserHeadings, kUserBreaks: a line whose characters, without the blanks
///   at its ends, are at most kLongestMatchedLine and match `pattern` is a
///   heading, or a break; every other line is text, break lines too, and so
///   is one that the pattern gave up on, which LinesGivenUp counts;
/// - kLayoutTitles: see MakeLayoutTitleRule.
std::unique_ptr<ChapterRule> MakeChapterRule(const Cut& cut, const Encoding& encoding);

/// True when a numbered heading `line` is one of `family`'s own lines, or
/// a volume heading, which joins whichever family the book uses.
bool BelongsTo(const HeadingLine& line, HeadingFamily family);

}  // namespace tolvane
