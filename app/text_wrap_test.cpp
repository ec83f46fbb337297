/*
 * Pins the layout rules with exact results: first the column count of a text, on which the line
 * breaks rest, then a table of paragraphs with the lines expected from WrapParagraph.
 */
#include "app/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

using Lines = std::vector<std::string>;

TEST(DisplayWidth, CountsAsciiAsOneColumnAndEveryOtherCharacterAsTwo) {
  EXPECT_EQ(DisplayWidth(""), 0u);
  EXPECT_EQ(DisplayWidth("tolvane --help"), 14u);
  EXPECT_EQ(DisplayWidth("单独章节"), 8u);
  // 8 + 2 + 8 + 2 + 2: the ellipsis is two characters, each counted by itself.
  EXPECT_EQ(DisplayWidth("0001.txt、0002.txt……"), 22u);
  EXPECT_EQ(DisplayWidth("Ｕ😀"), 4u);
}

// Several widths sit right at a limit. In "一二，三四。" at 4, 二 and its comma form one group of 4
// columns, which does not fit after 一 (2 + 4 = 6), so 二 moves down with the comma. "二……" takes 6
// columns yet stays whole at width 4, because a group is placed uncut.
TEST(WrapParagraph, BreaksEnglishAtSpacesAndChineseBetweenCharactersButNotAtItsMarks) {
  struct Case {
    const char* what;
    const char* paragraph;
    std::size_t width;
    Language language;
    Lines lines;
  } cases[] = {
      {"English at spaces, which go",
       "one two three four",
       9,
       Language::kEnglish,
       {"one two", "three", "four"}},
      {"a line exactly full", "one two", 7, Language::kEnglish, {"one two"}},
      {"runs of blanks become one", "one   two", 20, Language::kEnglish, {"one two"}},
      {"a word longer than the line stands alone, whole",
       "a GB18030/UTF-8 b",
       6,
       Language::kEnglish,
       {"a", "GB18030/UTF-8", "b"}},
      {"Chinese in English text is not cut",
       "in \"单独章节\" now",
       10,
       Language::kEnglish,
       {"in", "\"单独章节\"", "now"}},
      {"Chinese between any two characters",
       "一二三四五六",
       4,
       Language::kChinese,
       {"一二", "三四", "五六"}},
      {"never before a closing mark",
       "一二，三四。",
       4,
       Language::kChinese,
       {"一", "二，", "三", "四。"}},
      {"never after an opening mark", "一“二”三", 4, Language::kChinese, {"一", "“二”", "三"}},
      {"an ellipsis stays whole, with what it follows",
       "一二……",
       4,
       Language::kChinese,
       {"一", "二……"}},
      {"ASCII words in Chinese text are never cut",
       "存成0001.txt文件",
       10,
       Language::kChinese,
       {"存成", "0001.txt文", "件"}},
      {"and spaces still break it",
       "切 GB18030 编码",
       10,
       Language::kChinese,
       {"切 GB18030", "编码"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapParagraph(c.paragraph, c.width, c.language), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
