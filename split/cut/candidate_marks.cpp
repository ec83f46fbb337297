/*
 * Picks out lines where a competing way of cutting would start a chapter. The constructor settles
 * on at most one rival, a heading family or a title layout: Placed works only for a family, Read
 * only for a layout. Placed judges a line at once, while Read holds a title until a later line
 * settles it, so pieces must come in input order.
 */
#include "split/cut/candidate_marks.h"

#include "split/cut/chapter_break.h"

namespace tolvane {

CandidateMarks::CandidateMarks(const Cut& cut, const CutDoubts& doubts, const Encoding& encoding)
    : encoding_(encoding), breakLines_(cut.kind == Cut::Kind::kBreakLines) {
  switch (cut.kind) {
    case Cut::Kind::kBreakLines:
    case Cut::Kind::kLayoutTitles:
      family_ = doubts.candidates;
      break;
    case Cut::Kind::kHeadings:
      if (!doubts.rival) break;
      if (doubts.rival->kind == Cut::Kind::kLayoutTitles) {
        layout_ = doubts.rival->layout;
      } else if (doubts.rival->family != cut.family) {
        family_ = doubts.rival->family;
      }
      break;
    default:
      break;  // the user's rule, or none: nothing else to offer
  }
}

void CandidateMarks::Read(const LinePiece& piece, const Mark& mark) {
  if (!layout_) return;
  if (!piece.WholeLine()) {
    if (!piece.startsLine) return;
    // A line too long to be read whole, as the cut at titles reads it.
    Settled(reader_.Line({LayoutLine::Shape::kText, kLongLineIndent}), mark);
    waiting_.reset();
    return;
  }
  if (IsBlank(piece.bytes, encoding_)) {
    Settled(reader_.Blanks(1, piece.bytes.size()), mark);
    return;
  }
  const LayoutLine line = ReadLayoutLine(piece.bytes, encoding_);
  // Settles the held title before this line can replace it in waiting_; otherwise the new line
  // would be marked on the old one's verdict.
  Settled(reader_.Line(line), mark);
  if (line.shape == LayoutLine::Shape::kTitle) {
    waiting_.emplace(piece.bytes);
  } else {
    waiting_.reset();
  }
}

void CandidateMarks::Settled(const std::optional<SettledLine>& line, const Mark& mark) {
  // Returns with waiting_ intact, so blank lines that settle nothing keep the title held.
  if (!line) return;
  if (waiting_ && line->IsTitleOf(*layout_)) {
    LinePiece title;
    title.bytes = *waiting_;
    mark(title);
  }
  waiting_.reset();
}

void CandidateMarks::Placed(const LinePiece& piece, LineRole role, const Mark& mark) {
  if (!family_) return;
  if (role == LineRole::kBreak) {
    titleSeen_ = false;
    return;
  }
  if (!piece.startsLine || IsBlank(piece.bytes, encoding_)) return;
  // After a break line, the first heading gives true and goes unmarked; a second one further down
  // gives false and can be marked.
  const bool title = breakLines_ && !titleSeen_;
  titleSeen_ = true;
  if (title || role != LineRole::kText || !piece.WholeLine()) return;
  const HeadingLine heading = ReadHeading(piece.bytes, encoding_);
  if (heading.kind == HeadingLine::Kind::kNumbered && heading.family == *family_) mark(piece);
}

}  // namespace tolvane
