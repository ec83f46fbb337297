#include "split/cut/chapter_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "split/cut/line_pattern.h"
#include "split/test_fakes.h"

namespace tolvane {
namespace {

/// The roles `cut`'s rule gives `lines` (UTF-16LE text), in order.
std::vector<LineRole> Roles(const Cut& cut, const std::vector<std::u16string>& lines) {
  const Encoding encoding = Encoding::Utf16Le();
  const std::unique_ptr<ChapterRule> rule = MakeChapterRule(cut, encoding);
  std::vector<LineRole> roles;
  for (const std::u16string& line : lines) {
    roles.push_back(rule->RoleOf(fakes::Utf16Bytes(line, false)));
  }
  return roles;
}

Cut UserRule(Cut::Kind kind, const char* pattern) {
  return {kind, {}, std::make_shared<const LinePattern>(pattern)};
}

// A user's pattern sees at most 200 characters, counted as characters (a
// surrogate pair is one) and without the blanks at the line's ends.
TEST(ChapterRuleTest, AUsersPatternSeesTwoHundredCharactersWithoutTheBlanksAtTheEnds) {
  const std::u16string emoji = u"\U0001F4D6";  // two UTF-16 units, one character
  const std::u16string longest =
      std::u16string(u"#").append(fakes::Repeat(emoji, 199));  // 200 characters
  using Role = LineRole;
  EXPECT_EQ(Roles(UserRule(Cut::Kind::kUserHeadings, "^#"),
                  {longest, u"　 " + longest + u" \t　", longest + u"x", u"x#", u"  # 一"}),
            (std::vector<Role>{Role::kHeading, Role::kHeading, Role::kText, Role::kText,
                               Role::kHeading}));
  EXPECT_EQ(Roles(UserRule(Cut::Kind::kUserBreaks, "^-{3,}$"), {u"---", u" --- ", u"--"}),
            (std::vector<Role>{Role::kBreak, Role::kBreak, Role::kText}));
}

// A line the pattern gives up on is text, and counted as such.
TEST(ChapterRuleTest, ALineThePatternGivesUpOnIsTextAndCounted) {
  const std::unique_ptr<ChapterRule> rule =
      MakeChapterRule(UserRule(Cut::Kind::kUserHeadings, "^(a+)+$"), Encoding::Utf8(false));
  EXPECT_EQ(rule->RoleOf("aaaa"), LineRole::kHeading);
  EXPECT_EQ(rule->RoleOf(std::string(25, 'a') + "!"), LineRole::kText);
  EXPECT_EQ(rule->RoleOf("b"), LineRole::kText);
  EXPECT_EQ(rule->LinesGivenUp(), 1u);
}

// The built-in rules: break lines or headings of the chosen family, whose
// numbers run on; the entries of a table of contents are text; a volume
// heading belongs to every family.
TEST(ChapterRuleTest, TheBuiltInRulesSortBreaksAndHeadings) {
  using Role = LineRole;
  const std::u16string breakLine = u"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．";
  EXPECT_EQ(Roles({Cut::Kind::kBreakLines, {}}, {u"第一章", breakLine, u"正文"}),
            (std::vector<Role>{Role::kText, Role::kBreak, Role::kText}));
  EXPECT_EQ(Roles({}, {u"第一章", breakLine}), (std::vector<Role>{Role::kText, Role::kText}));

  Cut headings{Cut::Kind::kHeadings, HeadingFamily::kEnglish};
  EXPECT_EQ(Roles(headings, {u"Chapter 1", breakLine, u"第一卷", u"Chapter 1", u"1. 买米", u"番外",
                             u"Chapter 2"}),
            (std::vector<Role>{Role::kHeading, Role::kText, Role::kHeading, Role::kHeading,
                               Role::kText, Role::kHeading, Role::kHeading}));
  // The first three numbered lines are the table of contents.
  headings.contentsBegin = 0;
  headings.contentsEnd = 3;
  EXPECT_EQ(Roles(headings,
                  {u"Chapter 1", u"Chapter 2", u"Chapter 3", u"Chapter 1", u"正文", u"Chapter 2"}),
            (std::vector<Role>{Role::kText, Role::kText, Role::kText, Role::kHeading, Role::kText,
                               Role::kHeading}));
}

}  // namespace
}  // namespace tolvane
