#pragma once

#include <cstdint>
#include <vector>

#include "split/chapter_sink.h"
#include "split/scan_result.h"
#include "split/text/encoding.h"

namespace tolvane {

/// The sink that counts what a run's summary and its checks of the result
/// are made of (see ScanResult): the chapters, the bytes of their text and
/// of the largest one, and the characters, up to the mark of a long novel.
class ChapterStatistics : public ChapterSink {
 public:
  explicit ChapterStatistics(const Encoding& encoding) : encoding_(encoding) {}

  void Begin(std::int64_t number) override;
  void Title(std::string_view) override {}
  void Text(const LinePiece& piece) override;
  void End() override;
  void Drop() override { chapterBytes_ = 0; }

  /// Sets the counts of `result`: chapters, textBytes, largestChapterBytes,
  /// largestChapter, characters and medianChapterBytes.
  void CountInto(ScanResult& result) const;

  /// The chapters ended so far.
  std::int64_t Chapters() const { return chapters_; }

 private:
  Encoding encoding_;
  std::int64_t number_ = 0;
  std::int64_t chapters_ = 0;
  std::uint64_t chapterBytes_ = 0;
  std::uint64_t textBytes_ = 0;
  std::uint64_t largestChapterBytes_ = 0;
  std::int64_t largestChapter_ = 0;
  std::uint64_t characters_ = 0;
  std::vector<std::uint64_t> sizes_;  // each chapter's bytes, for the median
};

}  // namespace tolvane
