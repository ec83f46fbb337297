#include "app/progress_reporter.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace tolvane {
namespace {

using std::chrono::milliseconds;

/// What the scan tells, when; a survey's report has no chapters.
struct Report {
  int atMs;
  bool writing;
  std::uint64_t bytesRead;
  std::int64_t chapters;
};

/// What a reporter of a novel of `totalBytes` draws of `reports`; told,
/// before the first report of the writing, that there are `foretold`
/// chapters in all, where that is given.
std::vector<ProgressState> Drawn(std::uint64_t totalBytes, const std::vector<Report>& reports,
                                 std::optional<std::int64_t> foretold = std::nullopt) {
  ProgressReporter::Clock::time_point now{};
  std::vector<ProgressState> drawn;
  ProgressReporter reporter(
      totalBytes, [&](const ProgressState& state) { drawn.push_back(state); }, [&] { return now; });
  for (const Report& report : reports) {
    now = ProgressReporter::Clock::time_point(milliseconds(report.atMs));
    if (report.writing && foretold) {
      reporter.Foretold(*std::exchange(foretold, std::nullopt));
    }
    if (report.writing) {
      reporter.Advanced(report.bytesRead, report.chapters);
    } else {
      reporter.Surveyed(report.bytesRead);
    }
  }
  return drawn;
}

TEST(ProgressReporter, DrawsNothingForHalfASecondThenAtMostTenTimesASecond) {
  // A scan that follows the user's rule: one reading, the one that writes.
  const std::vector<ProgressState> drawn =
      Drawn(1000, {
                      {0, true, 10, 0},
                      {499, true, 200, 3},  // this short, nothing
                      {500, true, 250, 4},  // half a second: drawn
                      {520, true, 300, 5},
                      {599, true, 350, 6},  // within a tenth: not
                      {600, true, 400, 7},  // drawn
                      {900, true, 999, 8},  // never 100 % before the end
                      {950, true, 1000, 9},
                      {1000, true, 1200, 10},  // grown: no more than all
                  });
  EXPECT_EQ(drawn, (std::vector<ProgressState>{
                       {25, true, 4}, {40, true, 7}, {99, true, 8}, {100, true, 10}}));
}

TEST(ProgressReporter, TheReadingThatChoosesTheCutIsTheFirstHalfOfTheWork) {
  const std::vector<ProgressState> drawn =
      Drawn(1000, {
                      {0, false, 100, 0},     // too soon
                      {600, false, 400, 0},   // drawn, no chapter yet
                      {700, false, 1500, 0},  // its end, of a novel that grew: half
                      {750, true, 100, 1},    // within a tenth of a second: not drawn
                      {800, true, 200, 2},    // the second half
                      {1000, true, 1000, 30},
                  });
  EXPECT_EQ(drawn, (std::vector<ProgressState>{
                       {20, false, 0}, {50, false, 0}, {60, true, 2}, {100, true, 30}}));
}

TEST(ProgressReporter, ANovelOfUnknownSizeShowsChaptersAtZeroPercent) {
  EXPECT_EQ(Drawn(0, {{600, false, 500, 0}, {700, true, 500, 1}}),
            (std::vector<ProgressState>{{0, false, 0}, {0, true, 1}}));
}

TEST(ProgressReporter, ChaptersWrittenShowOfAllOfThemOnceTheCensusHasToldHowMany) {
  const std::vector<Report> reports = {
      {600, false, 1000, 0},  // the census ends
      {700, true, 500, 9},
      {800, true, 1000, 12},  // one more than foretold: never shown as more than all
  };
  EXPECT_EQ(
      Drawn(1000, reports, 11),
      (std::vector<ProgressState>{{50, false, 0, 0}, {75, true, 9, 11}, {100, true, 12, 12}}));
  // Not told (a cut at headings, the user's rule): no total.
  EXPECT_EQ(Drawn(1000, reports),
            (std::vector<ProgressState>{{50, false, 0, 0}, {75, true, 9, 0}, {100, true, 12, 0}}));
}

}  // namespace
}  // namespace tolvane
