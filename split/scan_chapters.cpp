#include "split/scan_chapters.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "split/chapter_statistics.h"
#include "split/cut/candidate_marks.h"
#include "split/cut/census_reading.h"
#include "split/cut/chapter_break.h"
#include "split/cut/pattern_survey.h"
#include "split/text/encoding_detection.h"
#include "split/text/line_reader.h"
#include "split/write/chapter_files.h"

namespace tolvane {

std::size_t ProgressMeter::Read(char* buffer, std::size_t capacity) {
  const std::size_t got = input_.Read(buffer, capacity);
  bytesRead_.fetch_add(got, std::memory_order_relaxed);
  if (std::this_thread::get_id() == scanThread_) Report();
  return got;
}

std::size_t ProgressMeter::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) {
  const std::size_t got = input_.ReadAt(offset, buffer, capacity);
  const std::uint64_t end = offset + got;
  std::uint64_t furthest = furthest_.load(std::memory_order_relaxed);
  while (furthest < end &&
         !furthest_.compare_exchange_weak(furthest, end, std::memory_order_relaxed)) {
  }
  if (std::this_thread::get_id() == scanThread_) Report();
  return got;
}

void ProgressMeter::Rewind() {
  input_.Rewind();
  bytesRead_ = 0;
  furthest_ = 0;
}

void ProgressMeter::Watch(ScanProgress* progress, std::function<std::int64_t()> chaptersDone) {
  progress_ = progress;
  chaptersDone_ = std::move(chaptersDone);
  scanThread_ = std::this_thread::get_id();
}

void ProgressMeter::Report() {
  if (progress_ == nullptr) {
    return;
  }
  const std::uint64_t read = std::max(bytesRead_.load(std::memory_order_relaxed),
                                      furthest_.load(std::memory_order_relaxed));
  if (!chaptersDone_) {
    progress_->Surveyed(read);
  } else {
    progress_->Advanced(read, chaptersDone_());
  }
}

namespace {

Encoding ChooseEncoding(std::string_view head, const std::optional<EncodingChoice>& named,
                        const SystemTables& tables) {
  return named ? ChosenEncoding(head, *named, tables) : DetectEncoding(head, tables);
}

/// Hands the chapters, as the scan finds them, to every sink in turn:
/// trims the spaces that start each chapter, finds its title and knows
/// whether it holds anything but blank lines.
class Delivery {
 public:
  Delivery(std::span<ChapterSink* const> sinks, const Encoding& encoding)
      : sinks_(sinks), encoding_(encoding), space_(encoding.Encode(u8" ")) {
    Begin();
  }

  void Add(LinePiece piece) {
    if (trimming_) {
      // Nothing but spaces so far: they are trimmed from the chapter's start.
      const std::size_t before = piece.bytes.size();
      while (piece.bytes.starts_with(space_)) {
        piece.bytes.remove_prefix(space_.size());
      }
      piece.offset += before - piece.bytes.size();
      trimming_ = piece.bytes.empty() && !piece.endsLine;
      // A piece of a long line that was spaces alone is not handed on: a
      // chapter's bytes start where its first piece does, so the spaces
      // of the pieces after it would be written.
      if (trimming_) return;
    }
    if (!hasText_ && !IsBlank(piece.bytes, encoding_)) {
      hasText_ = true;
      const std::string_view title = TrimmedBlanks(piece.bytes);
      for (ChapterSink* sink : sinks_) sink->Title(title);
    }
    for (ChapterSink* sink : sinks_) sink->Text(piece);
  }

  bool HasText() const { return hasText_; }

  void LeftAsText(const LinePiece& piece) {
    for (ChapterSink* sink : sinks_) sink->LeftAsText(piece);
  }

  /// Ends the chapter and begins the next.
  void End() {
    for (ChapterSink* sink : sinks_) sink->End();
    Begin();
  }

  /// The scan is over: the chapter begun is the last, when it has text.
  void Close() {
    if (hasText_) {
      for (ChapterSink* sink : sinks_) sink->End();
    } else {
      for (ChapterSink* sink : sinks_) sink->Drop();
    }
  }

 private:
  void Begin() {
    ++number_;
    trimming_ = true;
    hasText_ = false;
    for (ChapterSink* sink : sinks_) sink->Begin(number_);
  }

  std::string_view TrimmedBlanks(std::string_view text) const {
    std::size_t start = 0;
    std::size_t end = 0;  // after the last character that is not blank
    for (std::size_t pos = 0; pos < text.size();) {
      const TextChar ch = encoding_.CharAt(text, pos);
      pos += ch.length;
      if (!IsBlankChar(ch.code)) {
        if (end == 0) start = pos - ch.length;
        end = pos;
      }
    }
    return text.substr(start, end - start);
  }

  std::span<ChapterSink* const> sinks_;
  const Encoding& encoding_;
  std::string space_;
  std::int64_t number_ = 0;
  bool trimming_ = true;
  bool hasText_ = false;
};

/// Lines a rule holds back (LineRole::kHeld) until it tells their role:
/// copies, since the reader's bytes move on. A rule holds one line that
/// may be a title and the blank lines after it, at most kMostHeldBlankBytes
/// of them.
class HeldLines {
 public:
  bool Empty() const { return count_ == 0; }
  /// `left`: the rule left the line, shaped as its heading, as text.
  void Add(const LinePiece& piece, bool left) {
    if (count_ == lines_.size()) lines_.emplace_back();
    Line& line = lines_[count_++];
    line.bytes.assign(piece.bytes);
    line.piece = piece;
    line.left = left;
  }
  /// Hands each held line to `place`, the first with `role`, the rest as
  /// text, and forgets them.
  template <typename Place>
  void Release(LineRole role, Place&& place) {
    for (std::size_t index = 0; index < count_; ++index) {
      LinePiece piece = lines_[index].piece;
      piece.bytes = lines_[index].bytes;
      place(piece, index == 0 ? role : LineRole::kText, lines_[index].left);
    }
    count_ = 0;
  }

 private:
  struct Line {
    std::string bytes;
    LinePiece piece;  // its bytes are those above
    bool left = false;
  };
  std::vector<Line> lines_;  // kept for the next lines held
  std::size_t count_ = 0;
};

/// Cuts the input into chapters as `rule` sorts its lines; tells the
/// chapters, besides the lines shaped as the rule's own headings that it
/// left as text, what `marks`, when given, finds.
void CutChapters(LineReader& reader, ChapterRule& rule, const Encoding& encoding,
                 Delivery& chapters, ProgressMeter& progress, CandidateMarks* marks) {
  const auto endChapter = [&] {
    chapters.End();
    progress.Report();
  };
  const CandidateMarks::Mark mark = [&chapters](const LinePiece& line) {
    chapters.LeftAsText(line);
  };
  bool hasBody = false;  // a line that is neither heading nor blank
  const auto place = [&](const LinePiece& piece, LineRole role, bool left) {
    if (role == LineRole::kBreak) {
      endChapter();
      hasBody = false;
    } else {
      if ((role == LineRole::kHeading || role == LineRole::kHeadingWithText) && hasBody) {
        endChapter();
        hasBody = false;
      }
      chapters.Add(piece);
      hasBody = hasBody || role == LineRole::kHeadingWithText ||
                (role == LineRole::kText && !IsBlank(piece.bytes, encoding));
    }
    if (role == LineRole::kText && left) {
      chapters.LeftAsText(piece);
    } else if (marks != nullptr) {
      marks->Placed(piece, role, mark);
    }
  };
  HeldLines held;
  const auto release = [&] {
    if (held.Empty()) return;
    if (const std::optional<LineRole> role = rule.HeldRole()) held.Release(*role, place);
  };
  LinePiece piece;
  while (reader.NextLine(piece)) {
    LineRole role = LineRole::kText;
    if (piece.WholeLine()) {
      role = rule.RoleOf(piece.bytes);
    } else if (piece.startsLine) {
      rule.LongLine();
    }
    if (marks != nullptr) marks->Read(piece, mark);
    release();
    const bool left = piece.WholeLine() && rule.LeftHeadingAsText();
    if (role == LineRole::kHeld) {
      held.Add(piece, left);
    } else {
      place(piece, role, left);
    }
  }
  rule.End();
  release();
  chapters.Close();
}

}  // namespace

ChapterScan::ChapterScan(ByteSource& input, const ScanSettings& settings,
                         const SystemTables& tables, const ScanSizes& sizes)
    : input_(input),
      meter_(input),
      buffer_(meter_, sizes.blockSize),
      sizes_(sizes),
      // The start of the input is read before anything else: it tells the
      // encoding, and its bytes are then cut into lines like any other.
      encoding_(ChooseEncoding(buffer_.Fill(sizes.detectionBytes).substr(0, sizes.detectionBytes),
                               settings.encoding, tables)),
      footer_(FooterLine(settings.footer, encoding_)),
      cut_(settings.cut) {}

void ChapterScan::SettleCut(ScanProgress* progress) {
  if (!cut_) {
    meter_.Watch(progress);
    std::optional<std::int64_t> chapters;
    candidates_.emplace();
    cut_ = ChooseCut(
        buffer_, encoding_, sizes_.longestWholeLine, sizes_.counters, [this] { meter_.Report(); },
        &chapters, &doubts_, &*candidates_);
    meter_.Report();
    meter_.Watch(nullptr);
    if (progress != nullptr && chapters) progress->Foretold(*chapters);
    buffer_.Rewind();
  } else if (cut_->pattern != nullptr && !linesGivenUp_) {
    // A user's pattern is read through first too, for what it costs.
    meter_.Watch(progress);
    linesGivenUp_ = SurveyPattern(buffer_, encoding_, sizes_.longestWholeLine, *cut_);
    meter_.Report();
    meter_.Watch(nullptr);
    buffer_.Rewind();
  }
}

void ChapterScan::Deliver(std::span<ChapterSink* const> sinks, bool marking) {
  LineReader reader(buffer_, encoding_, sizes_.longestWholeLine);
  const std::unique_ptr<ChapterRule> rule = MakeChapterRule(*cut_, encoding_);
  Delivery chapters(sinks, encoding_);
  std::optional<CandidateMarks> marks;
  if (marking) marks.emplace(*cut_, doubts_, encoding_);
  CutChapters(reader, *rule, encoding_, chapters, meter_,
              marks && !marks->None() ? &*marks : nullptr);
  headingsLeftAsText_ = rule->HeadingsLeftAsText();
}

void ChapterScan::FillResult(ScanResult& result) const {
  result.cut = *cut_;
  result.encoding = encoding_;
  result.linesGivenUp = linesGivenUp_.value_or(std::vector<std::uint64_t>());
  result.headingsLeftAsText = headingsLeftAsText_;
  result.doubts = doubts_;
  result.candidates = candidates_;
}

ScanResult ChapterScan::WriteChapters(FileOutput& output, ScanProgress* progress) {
  SettleCut(progress);
  ChapterStatistics statistics(encoding_);
  ChapterFiles files(output, input_, encoding_, footer_, sizes_.writers, sizes_.chapterBlockSize);
  meter_.Watch(progress, [&files] { return files.Done(); });
  try {
    ChapterSink* const sinks[] = {&statistics, &files};
    Deliver(sinks, false);
  } catch (...) {
    // A failed read: the chapters before it are still written, and a
    // writer's failure, which came first, is the one reported.
    meter_.Watch(nullptr);
    files.Finish();
    throw;
  }
  files.Finish([this] { meter_.Report(); });
  meter_.Report();
  meter_.Watch(nullptr);
  ScanResult result;
  statistics.CountInto(result);
  result.written = files.Written();
  result.unchanged = files.Unchanged();
  FillResult(result);
  return result;
}

ScanResult ChapterScan::DeliverChapters(ChapterSink& sink) {
  SettleCut(nullptr);
  ChapterStatistics statistics(encoding_);
  ChapterSink* const sinks[] = {&statistics, &sink};
  Deliver(sinks, true);
  ScanResult result;
  statistics.CountInto(result);
  FillResult(result);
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
