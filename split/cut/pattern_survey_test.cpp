// A user's pattern tried on a whole novel before anything is written: what
// it costs per line is bounded by the engine's limits, and what it costs
// per run by how many lines it may give up on.

#include "split/cut/pattern_survey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "split/cut/line_pattern.h"
#include "split/run_error.h"
#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

/// A line that `^(a+)+$` tries in every way it can split 25 a's before it
/// fails at the "!": far more than the steps a line may take.
const std::string kCostly = std::string(25, 'a') + "!\r\n";

ScanSettings UserBreaks(const std::string& pattern) {
  ScanSettings settings;
  settings.cut =
      Cut{Cut::Kind::kUserBreaks, std::nullopt, std::make_shared<const LinePattern>(pattern)};
  return settings;
}

TEST(SurveyPattern, ALineGivenUpOnIsNeverSilentAndTooManyEndTheRunBeforeAnyChapter) {
  const std::string text = "text\r\n";
  const std::string brk = "aaa\r\n";  // a break line: matches ^(a+)+$ at once
  struct Case {
    const char* what;
    std::string novel;
    std::vector<std::uint64_t> givenUp;  // the lines the summary names
    std::string error;                   // the detail of the error, if it fails
    int chapters;
  } cases[] = {
      {"a pattern that judges every line", text + brk + text, {}, "", 2},
      {"one costly line, numbered, taken as text", text + brk + kCostly + text, {3}, "", 2},
      {"as many as may be",
       fakes::Repeat(kCostly, 10) + brk + text,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "",
       2},
      {"one more ends the scan, naming the first",
       text + fakes::Repeat(kCostly, 11) + brk + text,
       {},
       "2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12",
       0},
      {"a novel of nothing else stops at once",
       fakes::Repeat(kCostly, 100000),
       {},
       "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11",
       0},
  };
  for (const Case& c : cases) {
    fakes::StringSource source(c.novel);
    fakes::MemoryOutput output;
    ChapterScan scan(source, UserBreaks("^(a+)+$"), fakes::SystemConverters());
    try {
      const ScanResult result = scan.WriteChapters(output);
      EXPECT_EQ(c.error, "") << c.what << ": it did not fail";
      EXPECT_EQ(result.linesGivenUp, c.givenUp) << c.what;
      EXPECT_EQ(result.chapters, c.chapters) << c.what;
    } catch (const RunError& error) {
      EXPECT_EQ(error.Why(), Cause::kPatternTooCostly) << c.what;
      EXPECT_EQ(error.Path(), "^(a+)+$") << c.what;
      EXPECT_EQ(error.Text(), c.error) << c.what;
    }
    EXPECT_EQ(static_cast<int>(output.files.size()), c.chapters) << c.what;
  }
}

TEST(LinePattern, CompilingIsBoundedAndAPatternTooLargeIsRefusedAsSuch) {
  struct Case {
    const char* what;
    std::string pattern;
    PatternError::Why why;  // kSyntax where it compiles
  } cases[] = {
      {"a repetition of a repetition, gigabytes compiled", "(?:(?:第章甲乙丙丁){6500}){6500}",
       PatternError::Why::kTooMuchMemory},
      {"longer than a pattern may be", std::string(10001, 'x'), PatternError::Why::kTooLong},
      {"as long as it may be", std::string(10000, 'x'), PatternError::Why::kSyntax},
      {"one that does not compile", "第(.+章", PatternError::Why::kSyntax},
  };
  for (const Case& c : cases) {
    try {
      const LinePattern pattern(c.pattern);
      EXPECT_EQ(c.why, PatternError::Why::kSyntax) << c.what << ": compiled";
    } catch (const PatternError& error) {
      EXPECT_EQ(error.why, c.why) << c.what << ": " << error.what();
    }
  }
  // What a line costs stays bounded, and giving up is told apart from no.
  const LinePattern costly("^(a+)+$");
  LinePattern::Scratch scratch;
  EXPECT_EQ(costly.Match(U"aaaa", scratch), PatternMatch::kYes);
  EXPECT_EQ(costly.Match(U"aaab", scratch), PatternMatch::kNo);
  EXPECT_EQ(costly.Match(std::u32string(25, U'a') + U"!", scratch), PatternMatch::kGaveUp);
}

}  // namespace
}  // namespace tolvane
