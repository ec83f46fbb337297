#include "app/progress_reporter.h"

#include <algorithm>
#include <utility>

namespace tolvane {

ProgressReporter::ProgressReporter(std::uint64_t totalBytes, Draw draw,
                                   std::function<Clock::time_point()> now)
    : totalBytes_(totalBytes),
      draw_(std::move(draw)),
      now_(std::move(now)),
      nextDraw_(now_() + kQuietStart) {}

void ProgressReporter::Surveyed(std::uint64_t bytesRead) {
  surveyed_ = true;
  // A novel that grew while it was read must not show more than all.
  Report(std::min(bytesRead, totalBytes_), ProgressState{});
}

void ProgressReporter::Advanced(std::uint64_t bytesRead, std::int64_t chapters) {
  const std::uint64_t before = surveyed_ ? totalBytes_ : 0;
  // A total that fell short (a line too long to be read whole that was
  // blank after all) never shows fewer chapters than written.
  Report(before + std::min(bytesRead, totalBytes_),
         ProgressState{0, true, chapters, total_ > 0 ? std::max(total_, chapters) : 0});
}

void ProgressReporter::Foretold(std::int64_t chapters) { total_ = chapters; }

void ProgressReporter::Report(std::uint64_t done, ProgressState state) {
  const Clock::time_point time = now_();
  if (time < nextDraw_) {
    return;
  }
  nextDraw_ = time + kRedrawPeriod;
  const std::uint64_t all = surveyed_ ? 2 * totalBytes_ : totalBytes_;
  // Rounded down: 100 only once the last reading is through.
  state.percent = all == 0 ? 0 : static_cast<int>(done * 100 / all);
  draw_(state);
}

}  // namespace tolvane
