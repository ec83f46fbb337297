#include "split/scan_chapters.h"

#include "split/chapter_break.h"
#include "split/chapter_heading.h"
#include "split/chapter_writer.h"
#include "split/encoding_detection.h"
#include "split/line_reader.h"

namespace tolvane {

namespace {

/// True when a line of the input is a chapter break. Reads only as far as
/// the first one.
bool HoldsChapterBreak(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine) {
  LineReader reader(input, encoding, longestWholeLine);
  LinePiece piece;
  while (reader.NextLine(piece)) {
    if (piece.WholeLine() && IsChapterBreak(piece.bytes, encoding)) {
      return true;
    }
  }
  return false;
}

/// Each break line ends the chapter before it and is written nowhere.
void CutAtBreaks(LineReader& reader, const Encoding& encoding, ChapterWriter& chapters) {
  LinePiece piece;
  while (reader.NextLine(piece)) {
    if (piece.WholeLine() && IsChapterBreak(piece.bytes, encoding)) {
      chapters.WriteChapter();
    } else {
      chapters.AddLine(piece);
    }
  }
}

/// Each heading starts a chapter and is its first line; but while the
/// chapter holds only headings and blank lines, a heading joins it, so that
/// a volume heading and its first chapter heading, or a table of contents
/// at the top, make one chapter.
void CutAtHeadings(LineReader& reader, const Encoding& encoding, ChapterWriter& chapters) {
  bool hasBody = false;  // a line that is neither heading nor blank
  LinePiece piece;
  while (reader.NextLine(piece)) {
    const bool isHeading = piece.WholeLine() && IsChapterHeading(piece.bytes, encoding);
    if (isHeading && hasBody) {
      chapters.WriteChapter();
      hasBody = false;
    }
    chapters.AddLine(piece);
    hasBody = hasBody || (!isHeading && !IsBlank(piece.bytes, encoding));
  }
}

}  // namespace

std::int64_t ScanChapters(ByteSource& input, FileOutput& output, const ScanSizes& sizes) {
  InputBuffer buffer(input, sizes.blockSize);
  // The start of the input is read before anything else: it tells the
  // encoding, and its bytes are then cut into lines like any other.
  const Encoding encoding =
      DetectEncoding(buffer.Fill(sizes.detectionBytes).substr(0, sizes.detectionBytes));
  // Break lines are the novel's own cuts; only a novel without any is cut
  // at its headings. Finding that out reads the novel up to its first
  // break (all of it when there is none), before a chapter is written.
  const bool cutAtBreaks = HoldsChapterBreak(buffer, encoding, sizes.longestWholeLine);
  buffer.Rewind();

  LineReader reader(buffer, encoding, sizes.longestWholeLine);
  ChapterWriter chapters(output, encoding);
  if (cutAtBreaks) {
    CutAtBreaks(reader, encoding, chapters);
  } else {
    CutAtHeadings(reader, encoding, chapters);
  }
  // The novel's last chapter usually has no break after it; keep it.
  if (chapters.HasText()) {
    chapters.WriteChapter();
  }
  return chapters.Count();
}

}  // namespace tolvane
