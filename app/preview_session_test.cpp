/*
 * Drives PreviewSession as the preview window does: Choose hands over the choices, WaitForScan
 * lets the scan come to its end, and State, Row and Options then tell what the user would see or
 * start. The expected tables are not written out here but taken from the program itself, run with
 * --list on the same file, so the preview and the command line are held to the same rows. Each
 * test has its own WorkingFolder and writes its novel there before a session is made on it.
 */
#include "app/preview_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/program_runs.h"

namespace tolvane {
namespace {

using program_runs::RunTolvane;
using program_runs::WorkingFolder;

/// Three chapter headings and one break line: cut at the headings unless
/// the user chooses otherwise.
const std::string kNovel =
    "序\r\n"
    "第一章 风起\r\n他来了。\r\n又走了。\r\n"
    "第二章 夜雨\r\n雨下了。\r\n=========U===========\r\n停了。\r\n"
    "第三章 天明\r\n天亮了。\r\n";

/// The table the session shows now, as --list prints it.
std::string TableOf(PreviewSession& session) {
  // The row count comes from this one copy of the state while the rows are asked of the session,
  // so call it after WaitForScan, when the table no longer changes.
  std::string table;
  const platform::PreviewState state = session.State();
  for (std::int64_t i = 0; i < state.rows; ++i) {
    const platform::PreviewRow row = session.Row(i);
    char numbers[64];
    // Must keep the column widths of a --list row, or the comparisons fail. The title is added
    // outside the buffer, which holds 63 characters at most, so a long title is not cut.
    std::snprintf(numbers, sizeof numbers, "%6s  %-10s %10s  ", row.number.c_str(),
                  row.file.c_str(), row.characters.c_str());
    table += numbers + row.title + "\n";
  }
  return table;
}

/// The rows of `--list` with `arguments`, without its header and summary.
std::string ListedRows(const WorkingFolder& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--list");
  arguments.push_back("novel.txt");
  const std::string out = RunTolvane(folder.path(), arguments).out;
  // Without a line end in the output, npos + 1 makes both positions 0 and the result is empty.
  const std::size_t first = out.find('\n') + 1;
  // Starting at size - 2 steps over the final line end, so the one found is that before the
  // summary. "H\nA\nS\n" has 6 characters: first is 2, last is 4, and "A\n" is left.
  const std::size_t last = out.rfind('\n', out.size() - 2) + 1;
  return out.substr(first, last - first);
}

// The index of the first label that contains `part`, or labels.size() when none does: a caller has
// to tell that value from a real choice.
std::size_t IndexOf(const std::vector<std::string>& labels, const std::string& part) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].find(part) != std::string::npos) return i;
  }
  return labels.size();
}

TEST(PreviewSession, ShowsWhatListShowsForEachChoiceAndSplitsWithExactlyThose) {
  WorkingFolder folder;
  program_runs::WriteFile(folder / "novel.txt", kNovel);
  PreviewSession session((folder / "novel.txt").string(), RunOptions{}, Language::kEnglish);
  platform::PreviewChoices choices = session.InitialChoices();
  session.Choose(choices);
  session.WaitForScan();
  platform::PreviewState state = session.State();
  EXPECT_EQ(TableOf(session), ListedRows(folder, {}));
  // The text before the first heading is a row of its own, then come the three chapters.
  EXPECT_EQ(state.rows, 4);
  EXPECT_NE(state.status.find("4 chapters (UTF-8, cut at its headings"), std::string::npos)
      << state.status;
  // The census offers what it found: one break line, three 第N章.
  EXPECT_NE(state.cuts.front().find("Automatic (cut at its headings"), std::string::npos);
  const std::size_t breaks = IndexOf(state.cuts, "Chapter-break lines (1)");
  // An assertion that ends the test, since `breaks` is used as a choice below.
  ASSERT_LT(breaks, state.cuts.size());
  EXPECT_LT(IndexOf(state.cuts, "Headings like \"第一章\" (3 chapters)"), state.cuts.size());

  choices.cut = breaks;
  session.Choose(choices);
  session.WaitForScan();
  // One break line makes two pieces, and the headings stay inside them as text.
  EXPECT_EQ(session.State().rows, 2);
  const std::optional<RunOptions> run = session.Options();
  ASSERT_TRUE(run.has_value());
  // RunSplit loops on these options: with `list` still set it would open the preview again instead
  // of splitting.
  EXPECT_FALSE(run->list);
  EXPECT_EQ(run->novelPath, (folder / "novel.txt").string());
  ASSERT_TRUE(run->scan.cut.has_value());
  EXPECT_EQ(run->scan.cut->kind, Cut::Kind::kBreakLines);

  // The user's own rule, encoding and footer: the same as the options.
  choices.cut = IndexOf(state.cuts, "My own headings");
  // The dot stands for one character, so the rule fits 第一章 but would not fit 第十二章.
  choices.pattern = "^第.章";
  choices.encoding = 3;  // UTF-8
  choices.footer = 2;
  choices.footerText = "本书完";
  session.Choose(choices);
  session.WaitForScan();
  EXPECT_EQ(TableOf(session),
            ListedRows(folder, {"--heading=^第.章", "--encoding=utf-8", "--footer=本书完"}));
  EXPECT_EQ(session.State().patternMessage, "The expression compiles");
}

TEST(PreviewSession, ChangesWhileAScanRunsLeaveTheTableOfTheLastChoice) {
  // As a user types a pattern: each key a new scan, the one before it
  // stopped before it could end; the table shown is the last one's.
  WorkingFolder folder;
  std::string novel;
  for (int i = 1; i <= 5000; ++i) {
    novel += "第" + std::to_string(i) + "行\r\n=========U===========\r\n";
  }
  program_runs::WriteFile(folder / "novel.txt", novel);
  PreviewSession session((folder / "novel.txt").string(), RunOptions{}, Language::kEnglish);
  platform::PreviewChoices choices;
  session.Choose(choices);
  // Read without waiting for the scan just started: the user's own rules are offered before any
  // census has ended.
  choices.cut = IndexOf(session.State().cuts, "My own headings");
  for (const std::string typed : {"^", "^第", "^第\\d", "^第\\d+0", "^第\\d+00", "^第\\d+000行$"}) {
    choices.pattern = typed;
    session.Choose(choices);
    // Asked in the middle of a scan, perhaps before the table has a row, as a window may repaint
    // at any time. The answers depend on timing, so they are not compared.
    session.State();
    session.Row(0);
  }
  session.WaitForScan();
  EXPECT_EQ(session.State().rows, 6);  // the text before 第1000行, then 1000 ... 5000
  // Equal to the whole list, so no row of a stopped scan is left among those of the last.
  EXPECT_EQ(TableOf(session), ListedRows(folder, {"--heading=^第\\d+000行$"}));
}

TEST(PreviewSession, APatternThatDoesNotCompileIsToldAndCannotBeSplit) {
  WorkingFolder folder;
  program_runs::WriteFile(folder / "novel.txt", kNovel);
  PreviewSession session((folder / "novel.txt").string(), RunOptions{}, Language::kChinese);
  platform::PreviewChoices choices;
  choices.cut = IndexOf(session.State().cuts, "自己的分隔行规则");
  session.Choose(choices);
  // No WaitForScan here: the pattern is judged without a scan's result. An empty one is asked for
  // rather than reported as failing to compile.
  EXPECT_EQ(session.State().patternMessage, "请输入正则表达式");
  EXPECT_FALSE(session.State().canSplit);
  choices.pattern = "第(.+章";
  session.Choose(choices);
  const platform::PreviewState state = session.State();
  EXPECT_TRUE(state.patternMessage.starts_with("无法编译：missing closing parenthesis"))
      << state.patternMessage;
  EXPECT_FALSE(state.canSplit);
  // Without options to run, Preview returns nothing and RunSplit ends with no file written.
  EXPECT_FALSE(session.Options().has_value());
}

TEST(PreviewSession, StartsFromTheOptionsGivenAndTellsWhatCannotBeDone) {
  WorkingFolder folder;
  program_runs::WriteFile(folder / "novel.txt", kNovel);
  RunOptions options;
  options.scan.footer = {FooterChoice::Kind::kNone, ""};
  // The novel is written in UTF-8, so a status that names UTF-16BE can only come from this option.
  options.scan.encoding = EncodingChoice{Encoding::Kind::kUtf16Be};
  PreviewSession session((folder / "novel.txt").string(), options, Language::kEnglish);
  const platform::PreviewChoices initial = session.InitialChoices();
  EXPECT_EQ(initial.encoding, 5u);
  EXPECT_EQ(initial.footer, 1u);
  session.Choose(initial);
  session.WaitForScan();
  EXPECT_NE(session.State().status.find("UTF-16BE"), std::string::npos) << session.State().status;

  // A novel that is not there: what failed, and no split.
  PreviewSession missing((folder / "missing.txt").string(), RunOptions{}, Language::kEnglish);
  // A missing file does not make the constructor or Choose throw: the failure is told in the
  // status once the scan is over.
  missing.Choose({});
  missing.WaitForScan();
  EXPECT_NE(missing.State().status.find("cannot open input file"), std::string::npos)
      << missing.State().status;
  EXPECT_FALSE(missing.State().canSplit);
}

}  // namespace
}  // namespace tolvane
