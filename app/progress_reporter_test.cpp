#include "app/progress_reporter.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

using std::chrono::milliseconds;

TEST(ProgressReporter, DrawsNothingForHalfASecondThenAtMostTenTimesASecond) {
  ProgressReporter::Clock::time_point now{};
  struct Drawn {
    int percent;
    std::int64_t chapters;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn;
  ProgressReporter reporter(
      1000,
      [&](int percent, std::int64_t chapters) {
        drawn.push_back({percent, chapters});
      },
      [&] { return now; });
  struct Report {
    int atMs;
    std::uint64_t bytesRead;
    std::int64_t chapters;
  } reports[] = {
      {0, 10, 0},     {499, 200, 3},     // a run this short shows nothing
      {500, 250, 4},                     // half a second: drawn
      {520, 300, 5},  {599, 350, 6},     // within a tenth of a second: not
      {600, 400, 7},                     // drawn
      {900, 999, 8},                     // drawn, rounded down: never 100 % before the end
      {950, 1000, 9}, {1000, 1200, 10},  // a novel that grew: no more than all
  };
  for (const Report& report : reports) {
    now = ProgressReporter::Clock::time_point(milliseconds(report.atMs));
    reporter.Advanced(report.bytesRead, report.chapters);
  }
  EXPECT_EQ(drawn, (std::vector<Drawn>{{25, 4}, {40, 7}, {99, 8}, {100, 10}}));
}

TEST(ProgressReporter, ANovelOfUnknownSizeShowsChaptersAtZeroPercent) {
  ProgressReporter::Clock::time_point now{};
  int percent = -1;
  ProgressReporter reporter(
      0, [&](int drawnPercent, std::int64_t) { percent = drawnPercent; }, [&] { return now; });
  now += milliseconds(600);
  reporter.Advanced(500, 1);
  EXPECT_EQ(percent, 0);
}

}  // namespace
}  // namespace tolvane
