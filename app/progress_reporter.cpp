#include "app/progress_reporter.h"

#include <utility>

namespace tolvane {

ProgressReporter::ProgressReporter(std::uint64_t totalBytes, Draw draw,
                                   std::function<Clock::time_point()> now)
    : totalBytes_(totalBytes),
      draw_(std::move(draw)),
      now_(std::move(now)),
      nextDraw_(now_() + kQuietStart) {}

void ProgressReporter::Advanced(std::uint64_t bytesRead, std::int64_t chapters) {
  const Clock::time_point time = now_();
  if (time < nextDraw_) {
    return;
  }
  nextDraw_ = time + kRedrawPeriod;
  // A novel that grew while it was read must not show more than all.
  const std::uint64_t percent = totalBytes_ == 0           ? 0
                                : bytesRead >= totalBytes_ ? 100
                                                           : bytesRead * 100 / totalBytes_;
  draw_(static_cast<int>(percent), chapters);
}

}  // namespace tolvane
