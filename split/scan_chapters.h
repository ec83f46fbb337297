#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "split/chapter_sink.h"
#include "split/cut/chapter_rule.h"
#include "split/scan_progress.h"
#include "split/scan_result.h"
#include "split/text/byte_source.h"
#include "split/text/encoding.h"
#include "split/text/encoding_detection.h"
#include "split/text/line_reader.h"
#include "split/text/system_tables.h"
#include "split/write/chapter_footer.h"
#include "split/write/file_output.h"

namespace tolvane {

/// The sizes the scanner reads with. The defaults are the program's; the
/// fuzz target makes them small, so that short inputs reach every block
/// edge. A line that a rule looks at (a break or a heading) must fit in
/// `longestWholeLine`, and each size must be at least 1.
struct ScanSizes {
  std::size_t blockSize = InputBuffer::kDefaultBlockSize;         // bytes asked per read
  std::size_t longestWholeLine = InputBuffer::kDefaultBlockSize;  // see LineReader
  std::size_t detectionBytes = kDetectionBytes;                   // see DetectEncoding
  std::size_t chapterBlockSize = std::size_t{256} << 10;          // bytes a writer handles at once
  std::size_t writers = 1;   // threads that write chapter files, see WriterPool
  std::size_t counters = 1;  // threads that count the lines that choose the cut, see ChooseCut
};

/// What the user chose for a run, before any novel is read. The default is
/// the program's own behaviour.
struct ScanSettings {
  std::optional<EncodingChoice> encoding;  ///< named by the user; else detected
  std::optional<Cut> cut;                  ///< the user's own rule; else chosen from the novel
  FooterChoice footer;
};

/// The input as a scan reads it, telling a ScanProgress, once it is given
/// one, how the reading and the writing get on: the bytes read since the
/// input was last rewound, and the chapter files written so far, on each
/// block read, each chapter ended and, while the writers catch up at the
/// end, every tenth of a second; without chapters, as the reading that
/// chooses the cut. All in the scan's own thread: a read made on another
/// thread (the census reads on its counting threads) is only counted, and
/// told when the scan's thread next calls Report. A read at an offset counts
/// as the reading having got as far as its end.
class ProgressMeter : public ByteSource {
 public:
  explicit ProgressMeter(ByteSource& input) : input_(input) {}

  std::size_t Read(char* buffer, std::size_t capacity) override;
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) override;
  void Rewind() override;

  /// From now on `progress` is told, the chapter files done being what
  /// `chaptersDone` says; without it, of the reading that chooses the cut
  /// (ScanProgress::Surveyed). The thread that calls it is the scan's.
  void Watch(ScanProgress* progress, std::function<std::int64_t()> chaptersDone = {});
  /// Tells the watcher how far the reading and writing got.
  void Report();

 private:
  ByteSource& input_;
  ScanProgress* progress_ = nullptr;
  std::function<std::int64_t()> chaptersDone_;
  std::thread::id scanThread_;
  std::atomic<std::uint64_t> bytesRead_ = 0;
  std::atomic<std::uint64_t> furthest_ = 0;  // the end of the furthest read at an offset
};

/// One scan of a novel, decided before anything is written: constructing it
/// reads the start of the input to tell its encoding (unless the settings
/// name one; a GB18030 or Big5 novel's characters are those of the table
/// `tables` hands out) and encodes the footer, so that settings the novel cannot
/// carry out are refused at once. How the novel is cut is settled as its
/// chapters are about to be written: unless the user gave a rule, by
/// reading the novel through once first (see CutCensus), which may take a
/// while. A user's pattern is read through with first too, before anything
/// is written (see SurveyPattern): one too costly for the novel ends the
/// scan then. A real run and a preview write the same scan to different
/// outputs, so that both cut alike.
class ChapterScan {
 public:
  /// Throws UnencodableCharacter when the user's footer holds a character
  /// that the novel's encoding cannot hold, and RunError from reading.
  ChapterScan(ByteSource& input, const ScanSettings& settings, const SystemTables& tables,
              const ScanSizes& sizes = {});

  const Encoding& encoding() const { return encoding_; }

  /// Settles the cut (see above), then reads the input from its start to
  /// its end and writes the chapters
  /// through `output`, numbered 1, 2, 3 ..., as the cut's rule sorts the
  /// lines (see MakeChapterRule): each break line ends the chapter before it
  /// and is written nowhere; each heading starts a chapter and is its first
  /// line, but while a chapter holds only headings and blank lines the next
  /// heading joins it (a volume heading and its first chapter, a table of
  /// contents). A chapter file holds the chapter's lines, each ended by CR
  /// LF, then an empty line and the footer, or neither (see ChapterFiles).
  /// Text after the last chapter becomes one more unless it is blank.
  /// Throws RunError from reading or writing: the first failure, the same
  /// however many writers there are (ScanSizes::writers); the chapters
  /// before it are written.
  /// Returns what was found and written. Tells `progress`, when given, how
  /// both readings and the writing get on.
  ScanResult WriteChapters(FileOutput& output, ScanProgress* progress = nullptr);

  /// The same scan, its chapters delivered to `sink` instead of written
  /// (see ChapterSink): nothing is written, and the result counts no file
  /// written or unchanged.
  ScanResult DeliverChapters(ChapterSink& sink);

 private:
  /// Settles the cut, unless the user gave one: reads the novel through.
  void SettleCut(ScanProgress* progress);
  /// Reads the novel from its start and delivers its chapters to `sinks`;
  /// `marking`, the candidates left as text too (see CandidateMarks), which
  /// only a listing shows and a run need not look for.
  void Deliver(std::span<ChapterSink* const> sinks, bool marking);
  /// Sets what the scan itself knows of `result`: the cut, the encoding,
  /// and what makes the cut doubtful.
  void FillResult(ScanResult& result) const;

  ByteSource& input_;  // read at offsets by the writers, past the meter
  ProgressMeter meter_;
  InputBuffer buffer_;
  ScanSizes sizes_;
  Encoding encoding_;
  std::optional<std::string> footer_;
  std::optional<Cut> cut_;  // the user's, or none until chosen
  /// The lines a user's pattern gave up on, once it is read through.
  std::optional<std::vector<std::uint64_t>> linesGivenUp_;
  CutDoubts doubts_;                         // what the census saw; nothing for the user's rule
  std::optional<CutCandidates> candidates_;  // when this scan chose the cut
  std::int64_t headingsLeftAsText_ = 0;
};

/// A whole scan: ChapterScan(input, settings, tables, sizes) written
/// through `output`.
ScanResult ScanChapters(ByteSource& input, FileOutput& output, const ScanSettings& settings,
                        const SystemTables& tables, const ScanSizes& sizes = {});

/// The same with the program's own settings.
ScanResult ScanChapters(ByteSource& input, FileOutput& output, const SystemTables& tables,
                        const ScanSizes& sizes = {});

}  // namespace tolvane
