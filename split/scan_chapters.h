#pragma once

#include <cstdint>

#include "split/byte_source.h"
#include "split/file_output.h"

namespace tolvane {

/// Reads `input` to its end and writes the novel's chapters through
/// `output`, numbered 1, 2, 3 ... The novel's encoding (GB18030, UTF-8 or
/// UTF-16) is told from its first bytes, and every chapter file is written
/// in it. Each chapter-break line ends the chapter before it; the break line
/// itself is written nowhere. A chapter file holds the chapter's lines, each
/// ended by CR LF, then an empty line and the chapter footer (see
/// ChapterWriter). Text after the last break becomes one more chapter unless
/// it is blank. Returns the number of chapters written. Throws RunError from
/// reading or writing; the chapters written before stay.
std::int64_t ScanChapters(ByteSource& input, FileOutput& output);

}  // namespace tolvane
