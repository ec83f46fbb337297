#include "split/scan_chapters.h"

#include <algorithm>

#include "split/cut/census_reading.h"
#include "split/cut/chapter_break.h"
#include "split/text/encoding_detection.h"
#include "split/text/line_reader.h"
#include "split/write/chapter_writer.h"

namespace tolvane {

std::size_t ProgressTeller::Read(char* buffer, std::size_t capacity) {
  const std::size_t got = input_.Read(buffer, capacity);
  bytesRead_.fetch_add(got, std::memory_order_relaxed);
  if (std::this_thread::get_id() == scanThread_) Tell();
  return got;
}

std::size_t ProgressTeller::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) {
  const std::size_t got = input_.ReadAt(offset, buffer, capacity);
  const std::uint64_t end = offset + got;
  std::uint64_t furthest = furthest_.load(std::memory_order_relaxed);
  while (furthest < end &&
         !furthest_.compare_exchange_weak(furthest, end, std::memory_order_relaxed)) {
  }
  if (std::this_thread::get_id() == scanThread_) Tell();
  return got;
}

void ProgressTeller::Rewind() {
  input_.Rewind();
  bytesRead_ = 0;
  furthest_ = 0;
}

void ProgressTeller::Watch(ScanProgress* progress, const ChapterWriter* chapters) {
  progress_ = progress;
  chapters_ = chapters;
  scanThread_ = std::this_thread::get_id();
}

void ProgressTeller::Tell() {
  if (progress_ == nullptr) {
    return;
  }
  const std::uint64_t read = std::max(bytesRead_.load(std::memory_order_relaxed),
                                      furthest_.load(std::memory_order_relaxed));
  if (chapters_ == nullptr) {
    progress_->Surveyed(read);
  } else {
    progress_->Advanced(read, chapters_->Done());
  }
}

namespace {

Encoding ChooseEncoding(std::string_view head, const std::optional<EncodingChoice>& named,
                        const SystemTables& tables) {
  return named ? ChosenEncoding(head, *named, tables) : DetectEncoding(head, tables);
}

/// Cuts the input into chapters as `rule` sorts its lines.
void CutChapters(LineReader& reader, ChapterRule& rule, const Encoding& encoding,
                 ChapterWriter& chapters, ProgressTeller& progress) {
  const auto endChapter = [&] {
    chapters.WriteChapter();
    progress.Tell();
  };
  bool hasBody = false;  // a line that is neither heading nor blank
  LinePiece piece;
  while (reader.NextLine(piece)) {
    const LineRole role = piece.WholeLine() ? rule.RoleOf(piece.bytes) : LineRole::kText;
    if (role == LineRole::kBreak) {
      endChapter();
      hasBody = false;
      continue;
    }
    if (role == LineRole::kHeading && hasBody) {
      endChapter();
      hasBody = false;
    }
    chapters.AddLine(piece);
    hasBody = hasBody || (role == LineRole::kText && !IsBlank(piece.bytes, encoding));
  }
}

}  // namespace

ChapterScan::ChapterScan(ByteSource& input, const ScanSettings& settings,
                         const SystemTables& tables, const ScanSizes& sizes)
    : teller_(input),
      buffer_(teller_, sizes.blockSize),
      sizes_(sizes),
      // The start of the input is read before anything else: it tells the
      // encoding, and its bytes are then cut into lines like any other.
      encoding_(ChooseEncoding(buffer_.Fill(sizes.detectionBytes).substr(0, sizes.detectionBytes),
                               settings.encoding, tables)),
      footer_(FooterLine(settings.footer, encoding_)),
      cut_(settings.cut) {}

ScanResult ChapterScan::WriteChapters(FileOutput& output, ScanProgress* progress) {
  if (!cut_) {
    teller_.Watch(progress, nullptr);
    cut_ = ChooseCut(buffer_, encoding_, sizes_.longestWholeLine, sizes_.counters,
                     [this] { teller_.Tell(); });
    teller_.Tell();
    buffer_.Rewind();
  }
  LineReader reader(buffer_, encoding_, sizes_.longestWholeLine);
  ChapterWriter chapters(output, encoding_, footer_, sizes_.writers, sizes_.chapterBlockSize);
  teller_.Watch(progress, &chapters);
  const std::unique_ptr<ChapterRule> rule = MakeChapterRule(*cut_, encoding_);
  try {
    CutChapters(reader, *rule, encoding_, chapters, teller_);
    // The novel's last chapter usually has no break after it; keep it.
    if (chapters.HasText()) {
      chapters.WriteChapter();
    }
  } catch (...) {
    // A failed read: the chapters before it are still written, and a
    // writer's failure, which came first, is the one reported.
    teller_.Watch(nullptr, nullptr);
    chapters.Finish();
    throw;
  }
  chapters.Finish([this] { teller_.Tell(); });
  teller_.Tell();
  teller_.Watch(nullptr, nullptr);
  ScanResult result;
  result.chapters = chapters.Count();
  result.written = chapters.Written();
  result.unchanged = chapters.Unchanged();
  result.cut = *cut_;
  result.encoding = encoding_;
  result.textBytes = chapters.TextBytes();
  result.largestChapterBytes = chapters.LargestChapterBytes();
  result.largestChapter = chapters.LargestChapter();
  result.characters = chapters.Characters();
  return result;
}

ScanResult ScanChapters(ByteSource& input, FileOutput& output, const ScanSettings& settings,
                        const SystemTables& tables, const ScanSizes& sizes) {
  return ChapterScan(input, settings, tables, sizes).WriteChapters(output);
}

ScanResult ScanChapters(ByteSource& input, FileOutput& output, const SystemTables& tables,
                        const ScanSizes& sizes) {
  return ChapterScan(input, ScanSettings(), tables, sizes).WriteChapters(output);
}

}  // namespace tolvane
