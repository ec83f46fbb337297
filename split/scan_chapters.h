#pragma once

#include <cstddef>
#include <cstdint>

#include "split/byte_source.h"
#include "split/chapter_rule.h"
#include "split/chapter_writer.h"
#include "split/encoding_detection.h"
#include "split/file_output.h"
#include "split/gb18030_table.h"
#include "split/line_reader.h"

namespace tolvane {

/// The sizes the scanner reads with. The defaults are the program's; the
/// fuzz target makes them small, so that short inputs reach every block
/// edge. A line that a rule looks at (a break or a heading) must fit in
/// `longestWholeLine`, and each size must be at least 1.
struct ScanSizes {
  std::size_t blockSize = InputBuffer::kDefaultBlockSize;         // bytes asked per read
  std::size_t longestWholeLine = InputBuffer::kDefaultBlockSize;  // see LineReader
  std::size_t detectionBytes = kDetectionBytes;                   // see DetectEncoding
  std::size_t chapterBlockSize = ChapterWriter::kBlockBytes;  // bytes handed to a writer at once
  std::size_t writers = 1;  // threads that write chapter files, see WriterPool
};

/// What a scan did: how many chapter files it wrote, and how it cut.
struct ScanResult {
  std::int64_t chapters = 0;
  Cut cut;
};

/// Reads `input` to its end, with `sizes`, and writes the novel's chapters
/// through `output`, numbered 1, 2, 3 ... The novel's encoding (GB18030,
/// UTF-8 or UTF-16) is told from its first bytes, and every chapter file is
/// written in it; a GB18030 novel's characters are those of the table
/// `gb18030` hands out. The novel is read once through before any chapter is
/// written, to choose how it is cut (see CutCensus), and then again from its
/// start to cut it (see MakeChapterRule): each break line ends the chapter
/// before it and is written nowhere; each heading starts a chapter and is
/// its first line, but while a chapter holds only headings and blank lines
/// the next heading joins it (a volume heading and its first chapter, a
/// table of contents). A chapter file holds the chapter's lines, each ended
/// by CR LF, then an empty line and the chapter footer (see ChapterWriter).
/// Text after the last chapter becomes one more unless it is blank. Throws
/// RunError from reading or writing: the first failure, the same however
/// many writers there are; the chapters before it are written.
ScanResult ScanChapters(ByteSource& input, FileOutput& output, const Gb18030TableSource& gb18030,
                        const ScanSizes& sizes = {});

}  // namespace tolvane
