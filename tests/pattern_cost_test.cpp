// The built program with a user's pattern that costs too much: what a run
// may spend on it is bounded, and nothing is written when it would be
// exceeded.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program_runs.h"

namespace fs = std::filesystem;

namespace {

using namespace tolvane::program_runs;

/// 20 Han characters and a letter: a line that `^(\p{Han}+)+$` tries in
/// every way it can split the characters before it fails at the letter.
const std::string kCostlyLine = "天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往x\r\n";

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(PatternCost, APatternTooCostlyForTheNovelEndsTheRunBeforeAnyChapterIsWritten) {
  // 50 MB of such lines: at a millisecond or more a line, the run would
  // take a quarter of an hour; it stops at the eleventh.
  std::string novel;
  novel.reserve(std::size_t{50} << 20);
  while (novel.size() < (std::size_t{50} << 20)) novel += kCostlyLine;
  const std::string pattern = "^(\\p{Han}+)+$";
  for (const bool list : {true, false}) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", novel);
    std::vector<std::string> arguments = {"--break=" + pattern, "novel.txt"};
    if (list) arguments.insert(arguments.begin(), "--list");
    const RunResult run = RunTolvane(work.path(), arguments);
    EXPECT_EQ(run.exitStatus, 1) << list;
    EXPECT_TRUE(Holds(run.err, "cannot cut at the lines that match \"" + pattern +
                                   "\": the pattern is too costly: the engine gave up on too "
                                   "many lines (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 …)"))
        << list << ": " << run.err;
    EXPECT_EQ(FilesIn(work / kOutputFolder), (std::map<std::string, std::string>{})) << list;
  }
}

TEST(PatternCost, AFewLinesGivenUpOnAreNamedAndTakenAsText) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", "一\r\n" + kCostlyLine + "第二章\r\n甲\r\n" + kCostlyLine);
  const RunResult run = RunTolvane(work.path(), {"--heading=^(\\p{Han}+)+$"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(Holds(run.err,
                    "the pattern gave up on 2 of its lines, too costly to match, and "
                    "took them as text: 2, 5."))
      << run.err;
  EXPECT_TRUE(Holds(run.out, "chapters 2,")) << run.out;  // 第二章 and 甲 start one
}

TEST(PatternCost, APatternWhoseCompiledFormWouldTakeGigabytesIsRefusedAndNothingIsMade) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", "一\r\n二\r\n");
  const RunResult run = RunTolvane(work.path(), {"--heading=(?:(?:第章甲乙丙丁){6500}){6500}"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(Holds(run.err, "is refused as too large: compiled, it would take more than 16 MiB"))
      << run.err;
  EXPECT_FALSE(fs::exists(work / kOutputFolder));
}

}  // namespace
