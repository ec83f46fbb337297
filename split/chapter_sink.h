#pragma once

#include <cstdint>
#include <string_view>

#include "split/text/line_reader.h"

namespace tolvane {

/// Receives the chapters of a scan as the scan finds them: the chapter
/// files of a run, the table of --list, the run's statistics, a preview
/// window. A scan calls, for each chapter in turn, numbered 1, 2, 3 ...:
///
///     Begin(number)   the chapter starts
///     Title(title)    at most once, before the Text of the line it names
///     Text(piece)     each line of its text, or piece of a long line
///     End()           it is complete, or
///     Drop()          it is no chapter after all, and ends the scan
///
/// All of it on the scan's own thread, in the order of the novel: a sink
/// that hands work to other threads does so itself. What a chapter file
/// adds to the text (a byte-order mark, CR LF after each line, the footer)
/// is no part of what a sink is given: each sink makes of the text what it
/// shows. A sink may throw RunError from any call, which ends the scan.
class ChapterSink {
 public:
  virtual ~ChapterSink() = default;

  /// Chapter `number` starts.
  virtual void Begin(std::int64_t number) = 0;

  /// The chapter's title: its first line that is not blank, in the novel's
  /// encoding, without the blanks at its ends (of a line too long to come
  /// whole, its first piece that is not blank). Not called for a chapter
  /// whose lines are all blank. Valid only during the call.
  virtual void Title(std::string_view title) = 0;

  /// The next line of the chapter, or piece of one, as LineReader cut it:
  /// bytes in the novel's encoding without the line end, and where in the
  /// novel they stand. The spaces (U+0020) that start the chapter are
  /// trimmed already, so that a piece may be empty. Valid only during the
  /// call.
  virtual void Text(const LinePiece& piece) = 0;

  /// A line of the chapter, given to Text already, that the cut left as
  /// text though it may start a chapter: shaped as a heading of the cut's
  /// own kind (out of order, or in a novel cut nowhere), the line just
  /// given; or, in a listing, a line of another way to cut (see
  /// CandidateMarks), which a title without a number is told as once the
  /// next line that is not blank is read. A candidate the reader may want
  /// to see. Not trimmed; valid only during the call.
  virtual void LeftAsText(const LinePiece& /*piece*/) {}

  /// The chapter is complete.
  virtual void End() = 0;

  /// The chapter begun holds only blank text after the novel's last
  /// chapter: it is no chapter, and is written and counted nowhere.
  virtual void Drop() = 0;
};

}  // namespace tolvane
