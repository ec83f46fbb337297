#pragma once

#include <array>
#include <cstdint>

#include "split/cut/chapter_heading.h"

namespace tolvane {

/// Tells whether each heading line of one family fits the run of numbers
/// before it, so that a sentence of the heading's shape ("第三章讲的是什么，
/// 他早就忘了。" between 第十章 and 第十一章) is told from a heading. Keeps a
/// few numbers per level, never the lines.
///
/// A line fits when it is the first of its level, or its number is one
/// more than the last line of its level that fitted, or one more than the
/// last line of its level at all (the run goes on from there), or it is 1
/// and a heading of a higher level (a volume) fitted since or a named
/// section came (see Restart), or its words
/// before 第 differ from the last ones (a new story: "合影楼 第三回", then
/// "夺锦楼 第一回"). ☆ lines, which have no number, always fit.
///
/// A plain line (no sentence mark in it) also fits when it skips up to
/// kLongestGap numbers (第八章 after 第六章: pirated copies drop chapters);
/// should it have been a stray line, the number after the one it skipped
/// from still fits.
///
/// A plain chapter heading of 第 (第N章, 第N回 ..., not glued) fits
/// more widely, as real downloads number their chapters: it may skip any
/// count of numbers (第120章 after 第95章), or go back to 1 after a run of
/// at least kShortestBook (several books in one file, no seam line
/// between); a plain volume heading of 第 (第N卷) may go back to 1 after a
/// run of kShortestSeries. That 1 begins a new run (see BeganRun); should
/// it have opened a table of contents in the middle of the book instead,
/// the number after the one the run stood at still fits, once. A number
/// said again (第12章（上）, 第12章（下）; a site's pages 第12章（二）) stays
/// in its chapter.
///
/// A glued line (a heading with its first sentence on its line) fits only
/// as the next of its run: 1 when it is the first or restarts, else one
/// more than the last that fitted; one that does not is text and changes
/// nothing.
class HeadingSequence {
 public:
  /// Numbers a plain line may skip.
  static constexpr std::int64_t kLongestGap = 4;

  /// True when `line` (numbered) fits; takes it into the run either way,
  /// but for a glued line that does not fit.
  bool Fits(const HeadingLine& line);

  /// True when the glued `line` would fit.
  bool FitsGlued(const HeadingLine& line) const;

  /// The chapter number a run reaches before a plain chapter heading of 第
  /// numbered 1 begins a new one.
  static constexpr std::int64_t kShortestBook = 3;
  /// The same for volume headings of 第: 第一卷 after 第二卷 is the next
  /// book's first volume.
  static constexpr std::int64_t kShortestSeries = 2;

  /// True when the last line that Fits took began its level's run anew at
  /// 1 after a run of kShortestBook (volumes: kShortestSeries) or more,
  /// where nothing else restarts the numbers: a new book, whose numbers
  /// climb afresh.
  bool BeganRun() const { return beganRun_; }

  /// A named section (楔子, 番外, 尾声 ...) came: chapters and sections may
  /// start again at 1, as after a volume (a 楔子 after a part's last
  /// chapter opens the next part).
  void Restart();

  bool operator==(const HeadingSequence&) const = default;

 private:
  /// `free`: a plain heading of 第, not glued, which fits more widely.
  bool Fits(HeadingLevel level, std::int64_t number, bool plain, bool free);

  struct Run {
    std::int64_t fitted = -1;   // the number of the last line that fitted, -1 before any
    std::int64_t last = -1;     // the number of the last line
    std::int64_t gapFrom = -1;  // the number the last fitted line skipped from, -1 for none
    bool restarts = false;      // a higher level fitted since: 1 fits
    /// The number the run stood at when a new one began at 1, -1 for none:
    /// one more than it fits once (the 1 opened a table of contents).
    std::int64_t resumeFrom = -1;
    bool operator==(const Run&) const = default;
  };
  std::array<Run, 3> runs_;
  std::uint64_t prefix_ = 0;  // the last heading's words before 第, 0 before any
  bool beganRun_ = false;     // see BeganRun
};

}  // namespace tolvane
