#include "split/cut/line_pattern.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tolvane {
namespace {

// Lines are matched as code points, whatever the novel's encoding, with
// Unicode's classes, ^ and $ at the line's ends.
TEST(LinePatternTest, MatchesCodePointsWithUnicodesClasses) {
  struct Case {
    const char* pattern;
    std::u32string line;
    PatternMatch match;
  } cases[] = {
      {"第.{1,9}章", U"第一百零五章 归来", PatternMatch::kYes},
      {"第.{1,9}章", U"第一百零五零六七八九十章", PatternMatch::kNo},  // ten between
      {"^\\d+$", U"１２", PatternMatch::kYes},                         // full-width digits
      {"^\\w+$", U"归来", PatternMatch::kYes},
      {"^\\s*番外", U"　番外一", PatternMatch::kYes},  // the ideographic space
      {"章$", U"第一章 ", PatternMatch::kNo},
      {"^卷", U"第一卷", PatternMatch::kNo},
      {"^.$", std::u32string(1, char32_t{0xD800}), PatternMatch::kYes},  // as U+FFFD
  };
  for (const auto& c : cases) {
    LinePattern::Scratch scratch;
    EXPECT_EQ(LinePattern(c.pattern).Match(c.line, scratch), c.match) << c.pattern;
  }
}

// One compiled pattern serves several threads at once, each with its own
// scratch memory (ThreadSanitizer runs this test in CI).
TEST(LinePatternTest, ThreadsShareOnePatternEachWithItsOwnScratch) {
  const LinePattern pattern("^第(\\d+)章");
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pattern, &wrong, t] {
      LinePattern::Scratch scratch;
      for (int i = 0; i < 2000; ++i) {
        const bool heading = (i + t) % 2 == 0;
        std::u32string line = heading ? U"第" : U"他走了第";
        line.append(1, static_cast<char32_t>(U'0' + i % 10)).append(heading ? U"章 归来" : U"章");
        if (pattern.Match(line, scratch) != (heading ? PatternMatch::kYes : PatternMatch::kNo)) {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong, 0);
}

TEST(LinePatternTest, APatternThatDoesNotCompileIsRefusedWithWhereItStopped) {
  for (const std::string& pattern :
       {std::string("第(.章"), std::string("["), std::string("\xFF\xFE")}) {
    EXPECT_THROW(LinePattern{pattern}, PatternError) << pattern;
  }
  try {
    LinePattern("第(.章");
    FAIL();
  } catch (const PatternError& error) {
    EXPECT_NE(std::string(error.what()), "");
    EXPECT_EQ(error.why, PatternError::Why::kSyntax);
  }
  EXPECT_EQ(LinePattern("第.章").Text(), "第.章");
}

}  // namespace
}  // namespace tolvane
