#include "split/scan_chapters.h"

#include "split/chapter_break.h"
#include "split/chapter_writer.h"
#include "split/cut_choice.h"
#include "split/encoding_detection.h"
#include "split/line_reader.h"

namespace tolvane {

namespace {

/// Reads the input through once and chooses how it is cut.
Cut ChooseCut(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine) {
  CutCensus census(encoding);
  LineReader reader(input, encoding, longestWholeLine);
  LinePiece piece;
  while (reader.NextLine(piece)) {
    if (piece.WholeLine()) {
      census.Count(piece.bytes);
    } else if (piece.startsLine) {
      census.CountLongLine();
    }
  }
  return census.Choose();
}

/// Cuts the input into chapters as `rule` sorts its lines.
void CutChapters(LineReader& reader, ChapterRule& rule, const Encoding& encoding,
                 ChapterWriter& chapters) {
  bool hasBody = false;  // a line that is neither heading nor blank
  LinePiece piece;
  while (reader.NextLine(piece)) {
    const LineRole role = piece.WholeLine() ? rule.RoleOf(piece.bytes) : LineRole::kText;
    if (role == LineRole::kBreak) {
      chapters.WriteChapter();
      hasBody = false;
      continue;
    }
    if (role == LineRole::kHeading && hasBody) {
      chapters.WriteChapter();
      hasBody = false;
    }
    chapters.AddLine(piece);
    hasBody = hasBody || (role == LineRole::kText && !IsBlank(piece.bytes, encoding));
  }
}

}  // namespace

ScanResult ScanChapters(ByteSource& input, FileOutput& output, const Gb18030TableSource& gb18030,
                        const ScanSizes& sizes) {
  InputBuffer buffer(input, sizes.blockSize);
  // The start of the input is read before anything else: it tells the
  // encoding, and its bytes are then cut into lines like any other.
  const Encoding encoding =
      DetectEncoding(buffer.Fill(sizes.detectionBytes).substr(0, sizes.detectionBytes), gb18030);
  const Cut cut = ChooseCut(buffer, encoding, sizes.longestWholeLine);
  buffer.Rewind();

  LineReader reader(buffer, encoding, sizes.longestWholeLine);
  ChapterWriter chapters(output, encoding, sizes.writers, sizes.chapterBlockSize);
  const std::unique_ptr<ChapterRule> rule = MakeChapterRule(cut, encoding);
  try {
    CutChapters(reader, *rule, encoding, chapters);
    // The novel's last chapter usually has no break after it; keep it.
    if (chapters.HasText()) {
      chapters.WriteChapter();
    }
  } catch (...) {
    // A failed read: the chapters before it are still written, and a
    // writer's failure, which came first, is the one reported.
    chapters.Finish();
    throw;
  }
  chapters.Finish();
  return {chapters.Count(), cut};
}

}  // namespace tolvane
