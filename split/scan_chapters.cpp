#include "split/scan_chapters.h"

#include "split/chapter_break.h"
#include "split/chapter_writer.h"
#include "split/encoding_detection.h"
#include "split/line_reader.h"

namespace tolvane {

std::int64_t ScanChapters(ByteSource& input, FileOutput& output) {
  InputBuffer buffer(input);
  // The first block is read whole before anything else: it decides the
  // encoding, and its bytes are then cut into lines like any other.
  const Encoding encoding = DetectEncoding(buffer.Fill(kDetectionBytes).substr(0, kDetectionBytes));
  LineReader reader(buffer, encoding);
  ChapterWriter chapters(output, encoding);

  LinePiece piece;
  while (reader.NextLine(piece)) {
    if (piece.WholeLine() && IsChapterBreak(piece.bytes, encoding)) {
      chapters.WriteChapter();
    } else {
      chapters.AddLine(piece);
    }
  }
  // The novel's last chapter usually has no break after it; keep it.
  if (chapters.HasText()) {
    chapters.WriteChapter();
  }
  return chapters.Count();
}

}  // namespace tolvane
