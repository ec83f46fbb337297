#include "split/cut/cut_census.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "split/test_fakes.h"

namespace tolvane {
namespace {

using Family = HeadingFamily;

std::u16string Digits(int number) {
  const std::string digits = std::to_string(number);
  return {digits.begin(), digits.end()};
}

Cut CutOf(const std::vector<std::u16string>& lines) {
  const Encoding utf8 = Encoding::Utf8(false);
  CutCensus census(utf8);
  for (const std::u16string& line : lines) census.Count(fakes::Utf8FromUtf16(line));
  return census.Choose();
}

std::vector<std::u16string> Join(std::initializer_list<std::vector<std::u16string>> parts) {
  std::vector<std::u16string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

/// `count` chapters 第一章 …, each holding `paragraphs` lines of text and a
/// blank line after each (blank lines are no text).
std::vector<std::u16string> Chapters(int count, int paragraphs) {
  const char16_t* const numbers[] = {u"一", u"二", u"三", u"四", u"五",   u"六",
                                     u"七", u"八", u"九", u"十", u"十一", u"十二"};
  std::vector<std::u16string> lines;
  for (int chapter = 0; chapter < count; ++chapter) {
    std::u16string heading = u"第";
    heading.append(numbers[chapter]).append(u"章 风起");
    lines.push_back(heading);
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
      lines.push_back(u"　　林动抬起头，望着远处的山。");
      lines.push_back(u"");
    }
  }
  return lines;
}

/// The front matter of many a web novel: its characters, one line each
/// under a numbered name.
std::vector<std::u16string> CharacterList(int count) {
  std::vector<std::u16string> lines = {u"作品相关", u"人物介绍"};
  for (int number = 1; number <= count; ++number) {
    lines.push_back(Digits(number) + u"、林家子弟");
    lines.push_back(u"林家年轻一辈中的天才，性情高傲。");
  }
  return lines;
}

const std::u16string kBreak = u"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．";  // 21, with a U

// A heading stands apart from the one before it with two lines of text
// between them, not one: a list of names each with a line about them is no
// book's chapters, though it has more entries than the book has chapters,
// while chapters of two paragraphs are.
TEST(CutCensusTest, HeadingsStandApartWithTwoLinesOfTextBetween) {
  EXPECT_EQ(CutOf(Join({CharacterList(5), Chapters(4, 2)})),
            (Cut{Cut::Kind::kHeadings, Family::kDiUnit}));
  // Two lines about each name: then the list is a book's headings.
  std::vector<std::u16string> spaced;
  for (int number = 1; number <= 5; ++number) {
    spaced.push_back(Digits(number) + u"、林家子弟");
    spaced.insert(spaced.end(), {u"林家年轻一辈中的天才。", u"性情高傲。"});
  }
  EXPECT_EQ(CutOf(Join({spaced, Chapters(4, 2)})).family, Family::kNumberMark);
}

// The headings' chapters weigh against the break lines: the novel is cut
// at its headings when they are at least two and more than twice its
// breaks, else at the breaks when it has any, else at its headings.
TEST(CutCensusTest, HeadingsOutweighBreakLinesWhenMoreThanTwiceAsMany) {
  const Cut headings{Cut::Kind::kHeadings, Family::kDiUnit};
  const Cut breakLines{Cut::Kind::kBreakLines, {}};
  struct Case {
    int chapters;
    int breaks;
    Cut cut;
  } cases[] = {
      {0, 0, Cut{}},      {1, 0, headings}, {0, 1, breakLines}, {1, 1, breakLines},
      {2, 1, breakLines}, {3, 1, headings}, {4, 2, breakLines}, {5, 2, headings},
      {2, 0, headings},   {9, 4, headings}, {8, 4, breakLines},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> lines = Chapters(c.chapters, 3);
    for (int i = 0; i < c.breaks; ++i) lines.insert(lines.end(), {kBreak, u"　　正文。"});
    EXPECT_EQ(CutOf(lines), c.cut) << c.chapters << " chapters, " << c.breaks << " breaks";
  }
}

// Of two families alike in everything, the first in HeadingFamily's order;
// of two alike in headings apart, the one with more in order.
TEST(CutCensusTest, TiesGoToMoreHeadingsInOrderThenToTheFirstFamily) {
  const std::vector<std::u16string> text = {u"　　甲。", u"　　乙。"};
  std::vector<std::u16string> alike;
  for (const char16_t* number : {u"1", u"2", u"3"}) {
    alike.push_back(u"Chapter " + std::u16string(number));
    alike.insert(alike.end(), text.begin(), text.end());
    alike.push_back(std::u16string(number) + u". 开始");
    alike.insert(alike.end(), text.begin(), text.end());
  }
  EXPECT_EQ(CutOf(alike).family, Family::kNumberMark);
  // One more Chapter line, right under the last: no more apart, one more in
  // order.
  alike.insert(alike.begin() + 13, u"Chapter 4");
  ASSERT_EQ(alike[12], u"Chapter 3");
  EXPECT_EQ(CutOf(alike).family, Family::kEnglish);
}

// A collection of stories, each under its title and numbered 第一章 … again:
// its titles are the chapters, the stories' 章 their sections, however many
// of those each story has. Without titles the numbers begun again are books
// one after another, each chapter one of the book's.
TEST(CutCensusTest, NumbersBegunAgainUnderEachTitleAreTheStoriesSections) {
  for (const int chapters : {3, 5, 8}) {
    std::vector<std::u16string> titled = {u"小说集", u"", u""};
    std::vector<std::u16string> books = {u"小说集", u""};
    for (const char16_t* title : {u"雪夜访友", u"青衫客", u"江湖行", u"归去来"}) {
      titled.insert(titled.end(),
                    {u"", u"", title, u"", u"", u"　　题记：写在故事前面的一句话。", u""});
      const std::vector<std::u16string> story = Chapters(chapters, 8);
      titled.insert(titled.end(), story.begin(), story.end());
      books.insert(books.end(), story.begin(), story.end());
    }
    EXPECT_EQ(CutOf(titled).kind, Cut::Kind::kLayoutTitles) << chapters;
    EXPECT_EQ(CutOf(books), (Cut{Cut::Kind::kHeadings, Family::kDiUnit})) << chapters;
  }
}

/// `count` chapters as Chapters makes them, each with a short title of its
/// own at the margin, between blank lines, after its first paragraph: the
/// book could as well be cut there.
std::vector<std::u16string> ChaptersWithTitles(int count) {
  std::vector<std::u16string> lines;
  for (int chapter = 0; chapter < count; ++chapter) {
    std::vector<std::u16string> one = Chapters(chapter + 1, 4);
    one.erase(one.begin(), one.end() - 9);  // the last chapter alone
    one.insert(one.begin() + 3, {u"雪夜访友", u""});
    lines.insert(lines.end(), one.begin(), one.end());
  }
  return lines;
}

/// `breaks` break lines, each with a chapter of text after it, and a
/// heading of 第N章 in each chapter: right under its break line, or
/// `inside` it, after its first paragraph.
std::vector<std::u16string> BreaksAndHeadings(int breaks, int headings, bool inside) {
  const char16_t* const numbers[] = {u"一", u"二", u"三", u"四", u"五",   u"六",
                                     u"七", u"八", u"九", u"十", u"十一", u"十二"};
  std::vector<std::u16string> lines;
  for (int chapter = 0; chapter < std::max(breaks, headings); ++chapter) {
    if (chapter < breaks) lines.insert(lines.end(), {kBreak, u""});
    std::u16string heading = u"第";
    heading.append(numbers[chapter]).append(u"章 风起");
    const std::vector<std::u16string> text = {u"　　林动抬起头，望着远处的山。", u"　　山很远。"};
    if (chapter < headings && !inside) lines.push_back(heading);
    lines.insert(lines.end(), text.begin(), text.end());
    if (chapter < headings && inside) lines.push_back(heading);
    lines.insert(lines.end(), text.begin(), text.end());
  }
  return lines;
}

// A cut is doubtful when another way of cutting the novel is nearly as
// strong (four fifths, at least three): a second family of headings, titles
// without numbers beside headings, headings beside break lines where they
// do not stand at the break lines.
TEST(CutCensusTest, DoubtsOfACutNameAnotherWayNearlyAsStrong) {
  std::vector<std::u16string> listed = Chapters(6, 3);  // each chapter one numbered item
  const char16_t* const items[] = {u"一", u"二", u"三", u"四", u"五", u"六"};
  for (int chapter = 5; chapter >= 0; --chapter) {
    listed.insert(listed.begin() + 7 * chapter + 3, std::u16string(items[chapter]) + u"、标题");
  }
  // Stories under titles, each numbered 第一章 … again: the numbers are the
  // stories' sections, no other way to cut, though a listing shows them.
  std::vector<std::u16string> stories = {u"小说集", u"", u""};
  for (const char16_t* title : {u"雪夜访友", u"青衫客", u"江湖行", u"归去来"}) {
    stories.insert(stories.end(),
                   {u"", u"", title, u"", u"", u"　　题记：写在故事前面的一句话。", u""});
    const std::vector<std::u16string> story = Chapters(3, 8);
    stories.insert(stories.end(), story.begin(), story.end());
  }
  // The first chapter's heading at the start, each other one's under its
  // break line: both cut alike.
  std::vector<std::u16string> headed = BreaksAndHeadings(4, 4, false);
  headed.erase(headed.begin(), headed.begin() + 2);
  struct Case {
    const char* what;
    std::vector<std::u16string> lines;
    Cut::Kind cut;
    std::optional<Cut::Kind> rival;
    std::optional<Family> candidates;
  } cases[] = {
      {"chapters alone", Chapters(6, 3), Cut::Kind::kHeadings, std::nullopt, std::nullopt},
      {"a list item in every chapter", listed, Cut::Kind::kHeadings, Cut::Kind::kHeadings,
       Family::kChineseComma},
      {"a title without a number in every chapter", ChaptersWithTitles(6), Cut::Kind::kHeadings,
       Cut::Kind::kLayoutTitles, std::nullopt},
      {"headings right under the break lines", BreaksAndHeadings(6, 6, false),
       Cut::Kind::kBreakLines, std::nullopt, Family::kDiUnit},
      {"the first heading at the start, the others under break lines", headed,
       Cut::Kind::kBreakLines, std::nullopt, Family::kDiUnit},
      {"headings within the break lines' chapters", BreaksAndHeadings(6, 6, true),
       Cut::Kind::kBreakLines, Cut::Kind::kHeadings, Family::kDiUnit},
      {"a few headings within them", BreaksAndHeadings(6, 4, true), Cut::Kind::kBreakLines,
       std::nullopt, Family::kDiUnit},
      {"titled stories with sections of their own", stories, Cut::Kind::kLayoutTitles, std::nullopt,
       Family::kDiUnit},
      {"break lines alone", BreaksAndHeadings(6, 0, true), Cut::Kind::kBreakLines, std::nullopt,
       std::nullopt},
  };
  const Encoding utf8 = Encoding::Utf8(false);
  for (const Case& c : cases) {
    CutCensus census(utf8);
    for (const std::u16string& line : c.lines) census.Count(fakes::Utf8FromUtf16(line));
    const Cut cut = census.Choose();
    const CutDoubts doubts = census.DoubtsOf(cut);
    EXPECT_EQ(cut.kind, c.cut) << c.what;
    EXPECT_EQ(doubts.rival ? std::optional(doubts.rival->kind) : std::nullopt, c.rival) << c.what;
    EXPECT_EQ(doubts.candidates, c.candidates) << c.what;
    if (doubts.rival && doubts.rival->kind == Cut::Kind::kHeadings) {
      EXPECT_EQ(doubts.rival->family, c.candidates) << c.what;
    }
  }
}

}  // namespace
}  // namespace tolvane
