/*
 * Checks how lines are sorted into headings, breaks and text, and how whole novels are split by
 * that sorting. The first three tests build a rule from a Cut and hand it lines one at a time, so
 * they pin down single decisions. The last runs the full scan on small novels, lets the scan
 * choose its own cut, and compares the files written with the expected ones byte for byte. A rule
 * carries state from line to line, so the order of the lines in each test is part of what is
 * tested.
 */
#include "split/cut/chapter_rule.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "split/cut/line_pattern.h"
#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "split/write/chapter_footer.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

/// The roles `cut`'s rule gives `lines` (UTF-16LE text), in order.
std::vector<LineRole> Roles(const Cut& cut, const std::vector<std::u16string>& lines) {
  const Encoding encoding = Encoding::Utf16Le();
  // One rule serves the whole list, because a heading's role depends on the numbers and table
  // entries seen before it. A fresh rule for each line would lose that.
  const std::unique_ptr<ChapterRule> rule = MakeChapterRule(cut, encoding);
  std::vector<LineRole> roles;
  for (const std::u16string& line : lines) {
    // The bytes have to be in the encoding the rule was made with.
    roles.push_back(rule->RoleOf(fakes::Utf16Bytes(line, false)));
  }
  return roles;
}

// Leaves the heading family empty, as the pattern alone decides here. The pattern is held by a
// shared pointer to const, so copies of the Cut use the same LinePattern.
Cut UserRule(Cut::Kind kind, const char* pattern) {
  return {kind, {}, std::make_shared<const LinePattern>(pattern)};
}

// A user's pattern sees at most 200 characters, counted as characters (a
// surrogate pair is one) and without the blanks at the line's ends.
TEST(ChapterRuleTest, AUsersPatternSeesTwoHundredCharactersWithoutTheBlanksAtTheEnds) {
  const std::u16string emoji = u"\U0001F4D6";  // two UTF-16 units, one character
  // One '#' and 199 emoji make 200 characters but 1 + 2 * 199 = 399 UTF-16 units, so a limit
  // counted in units would turn this line down.
  const std::u16string longest =
      std::u16string(u"#").append(fakes::Repeat(emoji, 199));  // 200 characters
  using Role = LineRole;
  // The third line begins with '#' too, but its added x makes it 201 characters, so it is text.
  // The second is longer still, yet is a heading because its blanks, ideographic spaces among
  // them, are dropped before counting.
  EXPECT_EQ(Roles(UserRule(Cut::Kind::kUserHeadings, "^#"),
                  {longest, u"　 " + longest + u" \t　", longest + u"x", u"x#", u"  # 一"}),
            (std::vector<Role>{Role::kHeading, Role::kHeading, Role::kText, Role::kText,
                               Role::kHeading}));
  // Both anchors apply to the line without its outer blanks, so " --- " is a break, while "--"
  // falls short of the three dashes asked for.
  EXPECT_EQ(Roles(UserRule(Cut::Kind::kUserBreaks, "^-{3,}$"), {u"---", u" --- ", u"--"}),
            (std::vector<Role>{Role::kBreak, Role::kBreak, Role::kText}));
}

// A line the pattern gives up on is text, and counted as such.
TEST(ChapterRuleTest, ALineThePatternGivesUpOnIsTextAndCounted) {
  const std::unique_ptr<ChapterRule> rule =
      MakeChapterRule(UserRule(Cut::Kind::kUserHeadings, "^(a+)+$"), Encoding::Utf8(false));
  EXPECT_EQ(rule->RoleOf("aaaa"), LineRole::kHeading);
  // The nested repeat can divide 25 a's in 2^24 ways, and the '!' defeats each of them, so a
  // backtracking matcher runs into its limit instead of reaching an answer.
  EXPECT_EQ(rule->RoleOf(std::string(25, 'a') + "!"), LineRole::kText);
  EXPECT_EQ(rule->RoleOf("b"), LineRole::kText);
  // Only the long line counts: "b" is text as well, but the pattern plainly failed on it and did
  // not give up.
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
  // An empty Cut is what CutCensus::Choose returns when it finds neither headings nor break lines.
  // It makes text of both lines, though other cuts would split at them.
  EXPECT_EQ(Roles({}, {u"第一章", breakLine}), (std::vector<Role>{Role::kText, Role::kText}));

  Cut headings{Cut::Kind::kHeadings, HeadingFamily::kEnglish};
  // The second "Chapter 1" is still a heading, coming after the volume heading 第一卷. "1. 买米" is
  // numbered but belongs to another family, so it is text, and 番外 is a heading without any number.
  EXPECT_EQ(Roles(headings, {u"Chapter 1", breakLine, u"第一卷", u"Chapter 1", u"1. 买米", u"番外",
                             u"Chapter 2"}),
            (std::vector<Role>{Role::kHeading, Role::kText, Role::kHeading, Role::kHeading,
                               Role::kText, Role::kHeading, Role::kHeading}));
  // The first three numbered lines are the table of contents.
  headings.contentsBegin = 0;
  // The end is exclusive and counts numbered lines from 0: ordinals 0, 1 and 2 are entries, and
  // the second "Chapter 1", ordinal 3, is the first heading of the body.
  headings.contentsEnd = 3;
  EXPECT_EQ(Roles(headings,
                  {u"Chapter 1", u"Chapter 2", u"Chapter 3", u"Chapter 1", u"正文", u"Chapter 2"}),
            (std::vector<Role>{Role::kText, Role::kText, Role::kText, Role::kHeading, Role::kText,
                               Role::kHeading}));
}

// Every line gets its CRLF, the last one too, so the expected chapters of a case joined in order
// give back its novel exactly.
std::u16string Lines(std::initializer_list<std::u16string_view> lines) {
  std::u16string text;
  for (const std::u16string_view line : lines) text.append(line).append(u"\r\n");
  return text;
}

// A book's or a volume's title right above the heading that opens a run
// starts that heading's chapter, so that no chapter ends with the next
// one's title; a chapter's own last line stays where it is. Written in
// characters Big5 has too, so that every case runs in every encoding.
TEST(ChapterRuleTest, ATitleRightAboveAHeadingThatOpensARunStartsItsChapter) {
  const std::u16string t = u"　　天色已晚，大家都回去了。";
  // Even at one byte a space this is 40000 bytes, so the case holds in the narrowest encoding as
  // well.
  const std::u16string held(40000, u' ');  // blank, past the bytes held back after a title
  // A title moves down when it has more blank lines above than below: 白衣少年 with two above and one
  // below moves, 二 with three on each side stays. Blank lines alone do not settle it, since the
  // heading below must open a run and there must be text above the title in its chapter. `kind` is
  // the cut the scan should arrive at by itself.
  struct Case {
    const char* what;
    std::u16string novel;
    std::vector<std::u16string> chapters;
    Cut::Kind kind = Cut::Kind::kHeadings;
  } cases[] = {
      {"a book's title above its first chapter",
       Lines({t, t, u"", u"", u"白衣少年", u"", u"第一章 出山", t, t, u"第二章 下山", t, t}),
       {Lines({t, t, u"", u""}), Lines({u"白衣少年", u"", u"第一章 出山", t, t}),
        Lines({u"第二章 下山", t, t})}},
      {"a sequel's title above its 第一章, after a named section",
       Lines({u"第一章 出山", t, t, u"第二章 下山", t, t, u"番外", t, u"", u"", u"山中人", u"",
              u"第一章 出山", t, t, u"第二章 下山", t}),
       {Lines({u"第一章 出山", t, t}), Lines({u"第二章 下山", t, t}), Lines({u"番外", t, u"", u""}),
        Lines({u"山中人", u"", u"第一章 出山", t, t}), Lines({u"第二章 下山", t})}},
      {"a chapter's last line right under its text stays",
       Lines({u"第一章 出山", t, t, u"第二章 下山", t, t, u"番外", t, u"本章完", u"",
              u"第一章 出山", t}),
       {Lines({u"第一章 出山", t, t}), Lines({u"第二章 下山", t, t}),
        Lines({u"番外", t, u"本章完", u""}), Lines({u"第一章 出山", t})}},
      {"as many blank lines above it as below it: it stays",
       Lines({u"第一章 出山", t, t, u"第二章 下山", t, t, u"番外", t, u"", u"本章完", u"",
              u"第一章 出山", t}),
       {Lines({u"第一章 出山", t, t}), Lines({u"第二章 下山", t, t}),
        Lines({u"番外", t, u"", u"本章完", u""}), Lines({u"第一章 出山", t})}},
      {"above a heading that goes on from another it stays",
       Lines({u"第一章 出山", t, t, u"", u"", u"白衣少年", u"", u"第二章 下山", t, t}),
       {Lines({u"第一章 出山", t, t, u"", u"", u"白衣少年", u""}), Lines({u"第二章 下山", t, t})}},
      {"a sentence is no title",
       Lines({t, t, u"", u"", u"天色已晚。", u"", u"第一章 出山", t, t, u"第二章 下山", t, t}),
       {Lines({t, t, u"", u"", u"天色已晚。", u""}), Lines({u"第一章 出山", t, t}),
        Lines({u"第二章 下山", t, t})}},
      {"a title alone in its chapter stays there: front matter, or under a volume",
       Lines({u"白衣少年", u"", u"", u"第一卷", u"", u"", u"山中人", u"", u"第一章 出山", t, t,
              u"第二章 下山", t, t}),
       {Lines({u"白衣少年", u"", u""}), Lines({u"第一卷", u"", u"", u"山中人", u""}),
        Lines({u"第一章 出山", t, t}), Lines({u"第二章 下山", t, t})}},
      {"more blank bytes below it than are held back: it stays",
       Lines({t, t, u"", u"", u"白衣少年", held, u"第一章 出山", t, t, u"第二章 下山", t, t}),
       {Lines({t, t, u"", u"", u"白衣少年", held}), Lines({u"第一章 出山", t, t}),
        Lines({u"第二章 下山", t, t})}},
      {"titles by layout: a volume's number above its first story's title",
       Lines({u"笑林", t,   u"", u"",     u"",       u"",     u"卷一", u"",     u"升官", u"",
              t,       u"", t,   u"",     u"",       u"",     u"",     u"取金", u"",     t,
              u"",     t,   u"", u"",     u"",       u"",     u"白衣", u"",     t,       u"",
              u"",     u"", u"", u"卷二", u"",       u"有理", u"",     t,       u"",     t,
              u"",     u"", u"", u"",     u"山中人", u"",     t}),
       {Lines({u"笑林", t, u"", u"", u"", u""}),
        Lines({u"卷一", u"", u"升官", u"", t, u"", t, u"", u"", u"", u""}),
        Lines({u"取金", u"", t, u"", t, u"", u"", u"", u""}),
        Lines({u"白衣", u"", t, u"", u"", u"", u""}),
        Lines({u"卷二", u"", u"有理", u"", t, u"", t, u"", u"", u"", u""}),
        Lines({u"山中人", u"", t})},
       Cut::Kind::kLayoutTitles},
      {"titles by layout: a number nearer to the title than to the text above, and one not",
       Lines({u"笑林", t,       u"", u"",     u"", u"", u"一", u"", u"升官",   u"",   t,   u"",
              u"",     u"",     u"", u"取金", u"", t,   u"",   u"", u"",       u"二", u"", u"",
              u"",     u"有理", u"", t,       u"", u"", u"",   u"", u"山中人", u"",   t}),
       {Lines({u"笑林", t, u"", u"", u"", u""}),
        Lines({u"一", u"", u"升官", u"", t, u"", u"", u"", u""}),
        Lines({u"取金", u"", t, u"", u"", u"", u"二", u"", u"", u""}),
        Lines({u"有理", u"", t, u"", u"", u"", u""}), Lines({u"山中人", u"", t})},
       Cut::Kind::kLayoutTitles},
      {"titles by layout: a volume's number right under the book's title stays with it",
       Lines({u"笑林", u"", u"", u"",     u"", u"卷一", u"",     u"升官", u"", t,   u"",
              u"",     u"", u"", u"取金", u"", t,       u"",     u"",     u"", u"", u"白衣",
              u"",     t,   u"", u"",     u"", u"",     u"有理", u"",     t}),
       {Lines({u"笑林", u"", u"", u"", u"", u"卷一", u""}),
        Lines({u"升官", u"", t, u"", u"", u"", u""}), Lines({u"取金", u"", t, u"", u"", u"", u""}),
        Lines({u"白衣", u"", t, u"", u"", u"", u""}), Lines({u"有理", u"", t})},
       Cut::Kind::kLayoutTitles},
  };
  for (const fakes::TextForm& form : fakes::EveryEncoding()) {
    ScanSettings settings;
    settings.encoding = EncodingChoice{form.encoding.kind()};
    for (const Case& c : cases) {
      // A failed ASSERT leaves the whole test, so the encodings and cases after it are not run.
      ASSERT_TRUE(form.CanWrite(c.novel)) << c.what << ", " << form.what;
      std::map<std::string, std::string> expected;
      for (std::size_t i = 0; i < c.chapters.size(); ++i) {
        // File numbers start at 0001. The fixed "000" gives four digits only up to nine chapters,
        // so a longer case would need real padding. After the chapter's own bytes come an extra
        // line end and the footer, in the novel's encoding.
        expected["单独章节/000" + std::to_string(i + 1) + ".txt"] =
            form.encode(c.chapters[i]) + form.encode(u"\r\n") + ChapterFooter(form.encoding);
      }
      // Reads of 3 bytes cut through characters, line ends and two-byte units, while 1 << 20 takes
      // in any of these novels at once. The chapters must not depend on where a read ends.
      for (const std::size_t reads : {std::size_t{3}, std::size_t{1} << 20}) {
        fakes::StringSource source(form.encode(c.novel), reads);
        fakes::MemoryOutput output;
        const ScanResult result = ScanChapters(source, output, settings, fakes::SystemConverters());
        // Comparing the whole map also catches a file too many or one missing.
        EXPECT_EQ(output.files, expected) << c.what << ", " << form.what << ", reads " << reads;
        // The same files could come from another kind of cut, so the choice is checked on its own.
        EXPECT_EQ(result.cut.kind, c.kind) << c.what << ", " << form.what;
      }
    }
  }
}

}  // namespace
}  // namespace tolvane
