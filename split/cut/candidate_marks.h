#pragma once

#include <functional>
#include <optional>
#include <string>

#include "split/cut/chapter_heading.h"
#include "split/cut/chapter_rule.h"
#include "split/cut/cut_doubts.h"
#include "split/cut/layout_titles.h"
#include "split/text/encoding.h"
#include "split/text/line_reader.h"

namespace tolvane {

/// Finds, for a listing, the lines that another way of cutting would start
/// chapters at and the cut chosen left as text, beside those shaped as the
/// cut's own headings (ChapterRule::LeftHeadingAsText): the strongest
/// candidates for a reader who doubts the cut (see CutDoubts):
/// - the lines of the family `doubts.candidates` left as text: cut at
///   break lines (but for a chapter's first line, which is its title and
///   agrees with the break line), at titles without numbers, or at headings
///   beside a rival family;
/// - cut at headings beside titles without numbers nearly as many, the
///   titles of that layout (see LayoutReader), each told once the next line
///   that is not blank is read: the one line that may be one is copied
///   until then.
/// Holds at most that one line, so a listing of any length stays small.
class CandidateMarks {
 public:
  using Mark = std::function<void(const LinePiece& line)>;

  CandidateMarks(const Cut& cut, const CutDoubts& doubts, const Encoding& encoding);

  /// True when it marks nothing for this cut: it need not be asked.
  bool None() const { return !family_ && !layout_; }

  /// `piece` is read, before the cut places it: calls `mark` with the title
  /// line that it tells, if any, which belongs to the chapter before it.
  void Read(const LinePiece& piece, const Mark& mark);

  /// The cut placed `piece` (a line it held back, once told) with `role`:
  /// calls `mark` with it when it is a candidate left as text.
  void Placed(const LinePiece& piece, LineRole role, const Mark& mark);

 private:
  void Settled(const std::optional<SettledLine>& line, const Mark& mark);

  Encoding encoding_;
  bool breakLines_ = false;
  std::optional<HeadingFamily> family_;
  bool titleSeen_ = false;  // cut at break lines: the chapter's first line is read
  std::optional<LayoutKey> layout_;
  LayoutReader reader_;
  std::optional<std::string> waiting_;  // the line the reader waits to settle, if title-shaped
};

}  // namespace tolvane
