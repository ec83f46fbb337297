#include "split/cut/line_pattern.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(LinePattern(c.pattern).Match(c.line), c.match) << c.pattern;
  }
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
