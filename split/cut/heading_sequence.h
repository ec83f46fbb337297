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

  /// A named section (楔子, 番外, 尾声 ...) came: chapters and sections may
  /// start again at 1, as after a volume (a 楔子 after a part's last
  /// chapter opens the next part).
  void Restart();

  bool operator==(const HeadingSequence&) const = default;

 private:
  bool Fits(HeadingLevel level, std::int64_t number, bool plain);

  struct Run {
    std::int64_t fitted = -1;   // the number of the last line that fitted, -1 before any
    std::int64_t last = -1;     // the number of the last line
    std::int64_t gapFrom = -1;  // the number the last fitted line skipped from, -1 for none
    bool restarts = false;      // a higher level fitted since: 1 fits
    bool operator==(const Run&) const = default;
  };
  std::array<Run, 3> runs_;
  std::uint64_t prefix_ = 0;  // the last heading's words before 第, 0 before any
};

}  // namespace tolvane
