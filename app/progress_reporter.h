#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "split/scan_progress.h"

namespace tolvane {

/// How far a run has got, as it is drawn.
struct ProgressState {
  /// Of the work done, 0 to 100: both readings of the novel, the one that
  /// chooses how it is cut (where there is one) and the one that writes
  /// the chapters, weighed alike by their bytes.
  int percent = 0;
  /// False while the novel is read through to choose how it is cut: no
  /// chapter is written yet.
  bool writing = false;
  std::int64_t chapters = 0;  // written so far
  /// The chapters in all, where the reading that chooses the cut told them;
  /// else 0.
  std::int64_t total = 0;

  bool operator==(const ProgressState&) const = default;
};

/// Decides when a scan's progress is worth drawing: never during the first
/// half second, since a short run should end as quietly as it began; after
/// that at most ten times a second, so that drawing costs the run next to
/// nothing. The clock is looked at on each report the scan makes, which is
/// once a block or a chapter.
class ProgressReporter : public ScanProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kQuietStart = std::chrono::milliseconds(500);
  static constexpr Clock::duration kRedrawPeriod = std::chrono::milliseconds(100);

  using Draw = std::function<void(const ProgressState& state)>;

  /// The run started now (as `now` tells it); it reads `totalBytes` in all
  /// at each reading (0 when unknown: the percent then stays 0).
  ProgressReporter(std::uint64_t totalBytes, Draw draw,
                   std::function<Clock::time_point()> now = Clock::now);

  void Surveyed(std::uint64_t bytesRead) override;
  void Advanced(std::uint64_t bytesRead, std::int64_t chapters) override;
  void Foretold(std::int64_t chapters) override;

 private:
  /// Draws `state`, its percent made of `done` bytes of all the readings,
  /// when the time has come.
  void Report(std::uint64_t done, ProgressState state);

  std::uint64_t totalBytes_;
  Draw draw_;
  std::function<Clock::time_point()> now_;
  Clock::time_point nextDraw_;
  bool surveyed_ = false;  // the novel is read twice
  std::int64_t total_ = 0;
};

}  // namespace tolvane
