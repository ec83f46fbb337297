#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "split/scan_progress.h"

namespace tolvane {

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

  /// Draws the percent of the work done (0 to 100) and the chapters
  /// written.
  using Draw = std::function<void(int percent, std::int64_t chapters)>;

  /// The run started now (as `now` tells it); it reads `totalBytes` in all
  /// (0 when unknown: the percent then stays 0).
  ProgressReporter(std::uint64_t totalBytes, Draw draw,
                   std::function<Clock::time_point()> now = Clock::now);

  void Advanced(std::uint64_t bytesRead, std::int64_t chapters) override;

 private:
  std::uint64_t totalBytes_;
  Draw draw_;
  std::function<Clock::time_point()> now_;
  Clock::time_point nextDraw_;
};

}  // namespace tolvane
