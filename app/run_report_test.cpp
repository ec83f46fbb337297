/*
 * Checks the finished wording of progress texts and of the rival warning, in English and Chinese,
 * on states and reports filled in by hand, so no novel is read. Both tests walk a table of cases
 * and compare whole sentences, which means that a change to a message has to be made here too. The
 * desktop advice is the exception: it is searched for what it must and must not contain.
 */
#include "app/run_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tolvane {
namespace {

// One chapter is told as one, in the progress as in any text: "1 chapters
// written" reads as a fault.
TEST(RunReportTest, ProgressCountsOneChapterAsOne) {
  // `total` is 0 where the number of chapters is not known, and the text then has no "/".
  struct Case {
    std::int64_t chapters;
    std::int64_t total;
    const char* english;
    const char* chinese;
  } cases[] = {
      {1, 0, "40% done, 1 chapter written", "已完成 40%，已写 1 章"},
      {2, 0, "40% done, 2 chapters written", "已完成 40%，已写 2 章"},
      {0, 0, "40% done, 0 chapters written", "已完成 40%，已写 0 章"},
      {1, 1, "40% done, 1/1 chapter written", "已完成 40%，已写 1/1 章"},
      {0, 1, "40% done, 0/1 chapter written", "已完成 40%，已写 0/1 章"},
      {1, 20000, "40% done, 1/20000 chapters written", "已完成 40%，已写 1/20000 章"},
  };
  for (const Case& c : cases) {
    // `writing` is true in all cases; with false the chapters would not be shown at all. The
    // percent is printed as given, not worked out from the counts.
    const ProgressState state{40, true, c.chapters, c.total};
    EXPECT_EQ(ProgressText(Language::kEnglish, state), c.english);
    EXPECT_EQ(ProgressText(Language::kChinese, state), c.chinese);
  }
}

// A cut with another way nearly as strong names both in the user's words,
// and how to take the other: --list and --heading on a command line, the
// preview on the desktop.
TEST(RunReportTest, ARivalWayOfCuttingIsNamedWithHowToTakeIt) {
  // The empty braces leave the family unset, as titles without numbers have none.
  Cut titles{Cut::Kind::kLayoutTitles, {}};
  Cut shapes{Cut::Kind::kLayoutTitles, {}};
  // The one difference from `titles`, and enough to change the wording from where the titles stand
  // to their shape alone.
  shapes.layout.byShape = true;
  const Cut di{Cut::Kind::kHeadings, HeadingFamily::kDiUnit};
  const Cut comma{Cut::Kind::kHeadings, HeadingFamily::kChineseComma};
  const Cut breaks{Cut::Kind::kBreakLines, {}};
  struct Case {
    Cut cut;
    Cut rival;
    const char* found;
    // Null where the advice is not compared word for word; the desktop checks below run for those
    // cases too.
    const char* advice;
    const char* chinese;
  } cases[] = {
      {di, comma,
       "\"书.txt\" was cut at its headings, like \"第一章\", but it has nearly as many headings "
       "like \"一、\", which could cut it as well.",
       "--list shows how it would be cut, with the headings like \"一、\" left as text under each "
       "chapter; --heading=REGEX names the headings to cut at instead.",
       "“书.txt”按“第一章”这样的章节标题切分，但“一、”这样的章节标题也差不多一样多，"
       "按它们切分也说得通。"},
      {di, titles,
       "\"书.txt\" was cut at its headings, like \"第一章\", but it has nearly as many titles "
       "without numbers, told by where they stand, which could cut it as well.",
       "--list shows how it would be cut, with the titles without numbers, told by where they "
       "stand left as text under each chapter; --heading=REGEX names the headings to cut at "
       "instead.",
       "“书.txt”按“第一章”这样的章节标题切分，但没有编号、从所在位置认出的标题也差不多一样多，"
       "按它们切分也说得通。"},
      {di, shapes,
       "\"书.txt\" was cut at its headings, like \"第一章\", but it has nearly as many titles "
       "without numbers, told by their shape alone (short lines between paragraphs), which could "
       "cut it as well.",
       nullptr,
       "“书.txt”按“第一章”这样的章节标题切分，但没有编号、只凭样子认出的标题（段落之间单独成行的"
       "短句）也差不多一样多，按它们切分也说得通。"},
      {titles, di,
       "\"书.txt\" was cut at titles without numbers, told by where they stand, but it has nearly "
       "as many headings like \"第一章\", which could cut it as well.",
       nullptr,
       "“书.txt”按没有编号的标题切分，从它们所在的位置认出，但“第一章”这样的章节标题也差不多"
       "一样多，按它们切分也说得通。"},
      {breaks, di,
       "\"书.txt\" was cut at its chapter-break lines, but it has nearly as many headings like "
       "\"第一章\", which could cut it as well.",
       nullptr,
       "“书.txt”按章节分隔行切分，但“第一章”这样的章节标题也差不多一样多，按它们切分也说得通。"},
  };
  for (const Case& c : cases) {
    RunReport report;
    report.novel = "书.txt";
    // More than one chapter, so that the warnings about no chapter or a single one do not come
    // before the rival.
    report.scan.chapters = 40;
    report.scan.cut = c.cut;
    report.scan.doubts.rival = c.rival;
    // Ends the test if another warning is chosen, since the texts compared below would then be
    // about something else.
    ASSERT_EQ(report.Warning(), CutWarning::kRival);
    EXPECT_EQ(WarningFound(Language::kEnglish, report), c.found);
    EXPECT_EQ(WarningFound(Language::kChinese, report), c.chinese);
    if (c.advice != nullptr) {
      EXPECT_EQ(WarningAdvice(Language::kEnglish, report), c.advice);
    }
    const std::string desktop = WarningAdvice(Language::kEnglish, report, true);
    // The desktop advice has to point to the preview, whatever the rest of its wording.
    EXPECT_NE(desktop.find("Preview"), std::string::npos) << desktop;
    // No command-line option may appear in it: a desktop user has nowhere to type one. The search
    // for "--" covers both --list and --heading.
    EXPECT_EQ(desktop.find("--"), std::string::npos) << desktop;
  }
}

}  // namespace
}  // namespace tolvane
