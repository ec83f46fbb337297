// The built program, run in fresh temporary folders; its chapter files are
// compared byte for byte with the expected ones. Each fixture folder holds
// `input/` (copied into the working folder first), `expected/单独章节/`
// (exactly the files that folder must hold afterwards) and, where the
// summary that follows the notice is checked whole, `stdout` (that summary).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/version.h"
#include "split/test_fakes.h"
#include "tests/program_runs.h"
#include "tests/system_conversions.h"

namespace fs = std::filesystem;

namespace {

using namespace tolvane::program_runs;

const std::string kNotice = "Tolvane\n单独章节创建完成,请查看<单独章节>目录.\n";

/// What a run that succeeded printed after the notice: its summary, which
/// must be one line. Fails the test, and gives "", when the output is not
/// the notice and that line.
std::string SummaryAfterNotice(const std::string& out) {
  if (!out.starts_with(kNotice)) {
    ADD_FAILURE() << "no notice first: " << out;
    return "";
  }
  const std::string summary = out.substr(kNotice.size());
  if (!summary.ends_with("\n") || std::count(summary.begin(), summary.end(), '\n') != 1) {
    ADD_FAILURE() << "not one summary line: " << summary;
    return "";
  }
  return summary;
}

// ---- fixtures

std::vector<std::string> FixtureFolders() {
  std::vector<std::string> folders = {"sample"};
  for (const auto& entry :
       fs::directory_iterator(fs::path(TOLVANE_SOURCE_DIR) / "tests/fixtures")) {
    folders.push_back("tests/fixtures/" + entry.path().filename().string());
  }
  return folders;
}

/// The path of every entry below `root` (links, folders and all), relative
/// to it, but the chapter folder's record.
std::vector<std::string> NamesBelow(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename() != kFolderRecord) {
      names.push_back(fs::relative(entry.path(), root).string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, WritesExactlyTheExpectedChapterFilesAndLeavesTheInputAlone) {
  if (std::string(TOLVANE_FOOTER_HOST) != "www.example.com") {
    GTEST_SKIP() << "the expected files carry the default footer host";
  }
  const fs::path fixture = fs::path(TOLVANE_SOURCE_DIR) / GetParam();
  WorkingFolder work;
  fs::copy(fixture / "input", work.path(),
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);

  const RunResult run = RunTolvane(work.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // The summary names the output folder by its full path; where the
  // fixture gives the whole summary, "{folder}" stands for that path.
  const std::string folder = (fs::canonical(work.path()) / kOutputFolder).string();
  const std::string summary = SummaryAfterNotice(run.out);
  if (fs::exists(fixture / "stdout")) {
    std::string expected = ReadFile(fixture / "stdout");
    if (const std::size_t at = expected.find("{folder}"); at != std::string::npos) {
      expected.replace(at, 8, folder);
    }
    EXPECT_EQ(summary, expected);
  } else {
    EXPECT_NE(summary.find("\"" + folder + "\""), std::string::npos) << summary;
  }
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FilesBelow(work.path() / kOutputFolder),
            FilesBelow(fixture / "expected" / kOutputFolder));
  // Links and folders too: nothing is left but what was expected.
  EXPECT_EQ(NamesBelow(work.path() / kOutputFolder),
            NamesBelow(fixture / "expected" / kOutputFolder));

  auto inputsAfter = FilesBelow(work.path());
  auto inputsBefore = FilesBelow(fixture / "input");
  const auto isChapterFile = [](const auto& file) { return file.first.starts_with("单独章节/"); };
  std::erase_if(inputsAfter, isChapterFile);
  std::erase_if(inputsBefore, isChapterFile);
  EXPECT_EQ(inputsAfter, inputsBefore);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Fixture, ::testing::ValuesIn(FixtureFolders()),
                         [](const auto& info) {
                           std::string name = fs::path(info.param).filename().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(EndToEnd, TheNovelInEveryEncodingGivesTheSameChapterTexts) {
  const struct {
    const char* fixture;
    const char* encoding;
    const char* mark;  // as UTF-8
  } kFixtures[] = {
      {"encoding_gb18030", "GB18030", ""},
      {"encoding_utf8", "UTF-8", ""},
      {"encoding_utf8_mark", "UTF-8", "\xEF\xBB\xBF"},
      {"encoding_utf16le", "UTF-16LE", "\xEF\xBB\xBF"},
      {"encoding_utf16be", "UTF-16BE", "\xEF\xBB\xBF"},
      {"encoding_utf16le_no_mark", "UTF-16LE", ""},
      {"encoding_utf16be_no_mark", "UTF-16BE", ""},
  };
  std::map<std::string, std::string> first;
  for (const auto& f : kFixtures) {
    std::map<std::string, std::string> texts;
    for (const auto& [name, bytes] :
         FilesBelow(fs::path(TOLVANE_SOURCE_DIR) / "tests/fixtures" / f.fixture / "expected")) {
      std::string text = tolvane::fakes::Iconv(bytes, f.encoding, "UTF-8");
      EXPECT_TRUE(text.starts_with(f.mark)) << f.fixture << " " << name;
      texts[name] = text.substr(std::string_view(f.mark).size());
    }
    EXPECT_EQ(texts.size(), 3u) << f.fixture;
    if (first.empty()) first = texts;
    EXPECT_EQ(texts, first) << f.fixture;
  }
}

// ---- runs that change nothing, or fail

// The footer line in GBK: the host, a space, "提供最新最全的文字版小说。".
const std::string kFooter = TOLVANE_FOOTER_HOST
    " \xCC\xE1\xB9\xA9\xD7\xEE\xD0\xC2\xD7\xEE\xC8\xAB\xB5\xC4\xCE\xC4\xD7\xD6\xB0\xE6\xD0\xA1\xCB"
    "\xB5\xA1\xA3";

TEST(EndToEnd, RunTwiceInOneFolderGivesTheSameFilesAndNeverReadsItsOwnChapters) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", "one\r\n" + kBreak + "two\r\n");
  ASSERT_EQ(RunTolvane(work.path()).exitStatus, 0);
  const auto first = FilesBelow(work.path());
  const RunResult second = RunTolvane(work.path());
  EXPECT_EQ(second.exitStatus, 0);
  // The notice comes on every run; the summary tells that nothing changed.
  const std::string summary = SummaryAfterNotice(second.out);
  EXPECT_NE(summary.find("chapters 2, written 0, unchanged 2, removed 0."), std::string::npos)
      << summary;
  EXPECT_EQ(FilesBelow(work.path()), first);
  EXPECT_EQ(first.size(), 3u);  // novel.txt, 0001.txt, 0002.txt
}

TEST(EndToEnd, TheSummarySaysWhatWasDoneAndALongNovelThatLooksWronglyCutIsWarnedOf) {
  // Lines of 100 characters; a novel of more than 100,000 is long.
  const std::string line = std::string(98, 'x') + "\r\n";
  const auto lines = [&](int count) { return tolvane::fakes::Repeat(line, count); };
  // Five stories under titles (升官 比职 贪官 有理 取金), their text after `indent`.
  const auto titled = [](const std::string& indent) {
    const std::string text =
        indent +
        "\xD5\xE2\xCA\xC7\xD5\xFD\xCE\xC4\xB5\xC4\xD2\xBB\xB6\xCE\xBB\xB0\xA3\xAC"
        "\xD0\xB4\xB5\xC3\xBA\xDC\xB3\xA4\xA1\xA3\r\n";
    std::string novel;
    for (const char* title : {"\xC9\xFD\xB9\xD9", "\xB1\xC8\xD6\xB0", "\xCC\xB0\xB9\xD9",
                              "\xD3\xD0\xC0\xED", "\xC8\xA1\xBD\xF0"}) {
      novel += std::string(title) + "\r\n" + tolvane::fakes::Repeat(text, 3);
    }
    return novel;
  };
  // Five chapters at break lines, each with a heading of its own (第一章 …
  // 第五章) within it, not under its break line.
  std::string withinBreaks;
  for (const char* number : {"\xD2\xBB", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4", "\xCE\xE5"}) {
    if (!withinBreaks.empty()) withinBreaks += kBreak;
    withinBreaks += lines(2) + "\xB5\xDA" + number + "\xD5\xC2\r\n" + lines(2);
  }
  struct Case {
    const char* what;
    std::string novel;
    const char* summary;
    const char* warning;  // on standard error; "" for none
  } cases[] = {
      {"even chapters",
       lines(300) + kBreak + lines(300) + kBreak + lines(300) + kBreak + lines(300),
       "(GB18030, cut at its chapter-break lines) into ", ""},
      {"a short story of one chapter", lines(900), "no chapter-break line or heading found", ""},
      {"a long novel of one chapter", lines(1100),
       "(GB18030, no chapter-break line or heading found) into ",
       "tolvane: \"novel.txt\" holds more than 100,000 characters but gave a single chapter (no "
       "chapter-break line or heading found). A chapter-break line is exactly 21 characters"},
      {"a long novel of blank lines", tolvane::fakes::Repeat(std::string(98, ' ') + "\r\n", 1100),
       ": chapters 0, written 0,",
       "tolvane: \"novel.txt\" holds more than 100,000 characters but gave no chapter at all."},
      {"a long novel with one chapter holding most of it",
       lines(100) + kBreak + lines(100) + kBreak + lines(900) + kBreak + lines(100),
       ": chapters 4, written 4, unchanged 0, removed 0.",
       "tolvane: \"novel.txt\" was cut at its break lines into 4 chapters, but chapter 3 "
       "(0003.txt) holds more than half of it. That chapter may"},
      {"a long novel cut at headings, one of them long: not judged uneven",
       "\xB5\xDA\xD2\xBB\xD5\xC2\r\n" + lines(100) + "\xB5\xDA\xB6\xFE\xD5\xC2\r\n" + lines(1000),
       "(GB18030, cut at its headings, like \"第一章\") into ", ""},  // 第一章, 第二章
      {"titles without numbers, told by their layout: told as a doubt too",
       titled("\xA1\xA1\xA1\xA1"),
       "(GB18030, cut at titles without numbers, told by where they stand) into ",
       "tolvane: \"novel.txt\" was cut into 5 chapters at titles without numbers, told by where "
       "they stand."},
      {"titles without numbers that stand as the text does: told by their shape alone", titled(""),
       "(GB18030, cut at titles without numbers, told by their shape alone: short lines between "
       "paragraphs) into ",
       "tolvane: \"novel.txt\" was cut into 5 chapters at titles without numbers, told by their "
       "shape alone: short lines between paragraphs."},
      {"break lines, and as many headings within their chapters", withinBreaks,
       "(GB18030, cut at its chapter-break lines) into ",
       "tolvane: \"novel.txt\" was cut at its chapter-break lines, but it has nearly as many "
       "headings like \"第一章\", which could cut it as well. --list shows how it would be cut, "
       "with the headings like \"第一章\" left as text under each chapter; --heading=REGEX names "
       "the headings to cut at instead."},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", c.novel);
    const RunResult run = RunTolvane(work.path());
    EXPECT_EQ(run.exitStatus, 0) << c.what;
    const std::string summary = SummaryAfterNotice(run.out);
    EXPECT_TRUE(summary.starts_with("Split \"novel.txt\" (GB18030, ")) << c.what << ": " << summary;
    EXPECT_NE(summary.find(c.summary), std::string::npos) << c.what << ": " << summary;
    if (*c.warning == '\0') {
      EXPECT_EQ(run.err, "") << c.what;
    } else {
      EXPECT_TRUE(run.err.starts_with(c.warning)) << c.what << ": " << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    }
  }
  {  // A user's rule is named as the user gave it.
    WorkingFolder work;
    WriteFile(work / "novel.txt", "==1==\r\none\r\n==2==\r\ntwo\r\n");
    const RunResult run = RunTolvane(work.path(), {"--heading=^==\\d+==$"});
    EXPECT_NE(SummaryAfterNotice(run.out).find(
                  "(GB18030, cut at the lines that match --heading \"^==\\d+==$\") into "),
              std::string::npos)
        << run.out << run.err;
  }
  // In Chinese for a Chinese user.
  WorkingFolder work;
  WriteFile(work / "novel.txt", cases[4].novel);
  const RunResult run = RunProgram(work.path(), {.environment = {{"LC_ALL", "zh_CN.UTF-8"}}});
  EXPECT_TRUE(
      SummaryAfterNotice(run.out).starts_with("已切分“novel.txt”（GB18030，按章节分隔行切分）到“"))
      << run.out;
  EXPECT_TRUE(
      run.err.starts_with("tolvane：“novel.txt”按章节分隔行切出 4 章，但第 3 章（0003.txt）"
                          "占了全书一半以上。这一章里"))
      << run.err;
}

/// The file's inode number: whether it is still the same file.
ino_t InodeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(EndToEnd, ASecondRunLeavesUnchangedChaptersAloneAndReplacesChangedOnes) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", "one\r\n" + kBreak + "two\r\n" + kBreak + "six\r\n");
  ASSERT_EQ(RunTolvane(work.path()).exitStatus, 0);
  const auto first = FilesBelow(work / "单独章节");
  const ino_t unchanged = InodeOf(work / "单独章节/0001.txt");
  // Same sizes, other bytes: an edited novel, and a chapter edited by hand.
  WriteFile(work / "novel.txt", "one\r\n" + kBreak + "TWO\r\n" + kBreak + "six\r\n");
  WriteFile(work / "单独章节/0003.txt", "SIX" + first.at("0003.txt").substr(3));

  ASSERT_EQ(RunTolvane(work.path()).exitStatus, 0);
  EXPECT_EQ(InodeOf(work / "单独章节/0001.txt"), unchanged);
  EXPECT_EQ(ReadFile(work / "单独章节/0002.txt"), "TWO\r\n\r\n" + kFooter);
  EXPECT_EQ(ReadFile(work / "单独章节/0003.txt"), first.at("0003.txt"));
}

TEST(EndToEnd, OnATerminalTheNoticeComesFirstAndTheRunNeverWaits) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", "one\r\n" + kBreak + "two\r\n");
  TerminalRun run(work.path());
  // Nothing is ever typed: the run must end by itself, every chapter written.
  const std::string seen = run.ReadAll();
  const std::optional<int> status = run.Wait(2000);
  ASSERT_TRUE(status.has_value()) << "the run waited on the terminal: " << seen;
  EXPECT_EQ(*status, 0);
  // The notice, then the summary: nothing asks for anything.
  EXPECT_TRUE(seen.starts_with("Tolvane\r\n单独章节创建完成,请查看<单独章节>目录.\r\nSplit "))
      << seen;
  EXPECT_EQ(ReadFile(work / "单独章节/0002.txt"), "two\r\n\r\n" + kFooter);
}

/// A progress line as drawn on the terminal.
struct DrawnProgress {
  int percent;
  bool writing;  // else the novel is still read through to find its chapters
  std::string text;
};

/// Every progress line drawn in `seen`; fails the test for a line of
/// neither form.
std::vector<DrawnProgress> ProgressDrawn(const std::string& seen) {
  const std::string start = "\rtolvane: ";
  const std::string end = "\x1b[K";
  std::vector<DrawnProgress> drawn;
  for (std::size_t at = seen.find(start); at != std::string::npos; at = seen.find(start, at)) {
    at += start.size();
    const std::string text = seen.substr(at, seen.find(end, at) - at);
    const std::size_t percentEnd = text.find("% done, ");
    const bool writing = text.ends_with(" chapters written");
    if (percentEnd == std::string::npos || (!writing && !text.ends_with(" finding the chapters"))) {
      ADD_FAILURE() << "not a progress line: " << text;
      continue;
    }
    drawn.push_back({std::stoi(text.substr(0, percentEnd)), writing, text});
  }
  return drawn;
}

/// Checks that `drawn` tells the run as it goes: first the reading that
/// finds the chapters, the first half of the work, then the one that
/// writes them, the second; never backwards.
void ExpectProgressInOrder(const std::vector<DrawnProgress>& drawn) {
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const DrawnProgress& line = drawn[i];
    EXPECT_TRUE(line.writing ? line.percent >= 50 && line.percent <= 100
                             : line.percent >= 0 && line.percent <= 50)
        << line.text;
    if (i > 0) {
      EXPECT_GE(line.percent, drawn[i - 1].percent) << line.text;
      EXPECT_TRUE(line.writing || !drawn[i - 1].writing) << line.text;
    }
  }
}

TEST(EndToEnd, ALongRunShowsItsProgressOnATerminalAndErasesItButNeverIntoAPipe) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", tolvane::fakes::Repeat("a line of text\r\n" + kBreak, 20000));
  // The run's 100th write, a chapter's (the notice comes first), is made
  // 0.7 s late: while it writes its chapters the run has surely taken more
  // than half a second, as a long one would, however fast this machine
  // makes files.
  Environment environment = kEnglishUser;
  environment.insert({{"LD_PRELOAD", TOLVANE_FAULT_LIBRARY},
                      {"TOLVANE_FAULT", "write:100:slow"},
                      {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  for (const ErrorOutput errorOutput : {ErrorOutput::kTerminal, ErrorOutput::kPipe}) {
    fs::remove_all(work / "单独章节");
    TerminalRun run(work.path(), {}, errorOutput, environment);
    const std::string seen = run.ReadAll();
    const std::optional<int> status = run.Wait(60000);
    const std::string errors = run.Errors();
    ASSERT_TRUE(status.has_value()) << seen;
    EXPECT_EQ(*status, 0) << errors;
    EXPECT_TRUE(fs::exists(work / "单独章节/20000.txt"));

    const std::size_t drawn = seen.rfind("\rtolvane: ");
    const std::size_t summary = seen.find("Split \"novel.txt\"");
    if (errorOutput == ErrorOutput::kPipe) {
      EXPECT_EQ(drawn, std::string::npos) << seen;
      EXPECT_EQ(errors, "");
    } else {
      ASSERT_NE(drawn, std::string::npos) << seen;
      EXPECT_NE(seen.find(" chapters written\x1b[K", drawn), std::string::npos)
          << seen.substr(drawn);
      // Erased before the summary, which then starts on a clean line.
      EXPECT_NE(seen.find("\r\x1b[KSplit \"novel.txt\"", drawn), std::string::npos)
          << seen.substr(drawn);
      ExpectProgressInOrder(ProgressDrawn(seen));
    }
    EXPECT_NE(summary, std::string::npos) << seen;
  }
}

TEST(EndToEnd, ANamedNovelIsReadThroughAfterTheNoticeAndItsProgressCoversThat) {
  WorkingFolder work;
  // Six blocks of reading, each way through.
  WriteFile(work / "novel.txt",
            tolvane::fakes::Repeat(std::string(300, 'a') + "\r\n" + kBreak, 20000));
  // The third read, within the reading that finds the chapters, is made
  // late, so that the run has taken more than half a second by then.
  Environment environment = kEnglishUser;
  environment.insert({{"LD_PRELOAD", TOLVANE_FAULT_LIBRARY},
                      {"TOLVANE_FAULT", "read:3:slow"},
                      {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  TerminalRun run(work.path(), {"novel.txt"}, ErrorOutput::kTerminal, environment);
  const std::string seen = run.ReadAll();
  const std::optional<int> status = run.Wait(60000);
  ASSERT_TRUE(status.has_value()) << seen;
  EXPECT_EQ(*status, 0) << seen;
  EXPECT_TRUE(fs::exists(work / "单独章节/20000.txt"));

  const std::size_t notice = seen.find("单独章节创建完成");
  const std::size_t drawn = seen.find("\rtolvane: ");
  ASSERT_NE(notice, std::string::npos) << seen;
  ASSERT_NE(drawn, std::string::npos) << seen;
  EXPECT_LT(notice, drawn) << seen;
  const std::vector<DrawnProgress> lines = ProgressDrawn(seen);
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(lines.front().writing) << lines.front().text;
  EXPECT_GT(lines.front().percent, 0) << lines.front().text;
  ExpectProgressInOrder(lines);
  EXPECT_NE(seen.find("\r\x1b[KSplit \"" + fs::canonical(work / "novel.txt").string() + "\""),
            std::string::npos)
      << seen.substr(drawn);
}

TEST(EndToEnd, AnEmptyInputWritesNoChapter) {
  WorkingFolder work;
  WriteFile(work / "empty.txt", "");
  const RunResult run = RunTolvane(work.path());
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(fs::is_directory(work / "单独章节"));
  EXPECT_TRUE(fs::is_empty(work / "单独章节"));
}

TEST(EndToEnd, WithoutATxtFileTheRunFailsAfterTheNotice) {
  WorkingFolder work;
  WriteFile(work / "novel.doc", "not a text file\r\n" + kBreak);
  fs::create_directory(work / "folder.txt");
  const RunResult run = RunTolvane(work.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kNotice);
  EXPECT_NE(run.err.find("no \"*.txt\" file in \"" + fs::canonical(work.path()).string() + "\""),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_empty(work / "单独章节"));
}

TEST(EndToEnd, FailedChapterWritesAreReportedAndEarlierChaptersStay) {
  struct Case {
    const char* what;
    void (*prepare)(const WorkingFolder&);
    const char* failedPath;
    const char* reason;
  } cases[] = {
      {"a plain file named like the output folder",
       [](const WorkingFolder& work) { WriteFile(work / "单独章节", "a plain file"); },
       "单独章节/0001.txt", "Not a directory"},
      {"a folder standing at a chapter's name",
       [](const WorkingFolder& work) { fs::create_directories(work / "单独章节/0002.txt"); },
       "单独章节/0002.txt", "Is a directory"},
  };
  for (const auto& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", "one\r\n" + kBreak + "two\r\n" + kBreak + "three\r\n" + kBreak);
    c.prepare(work);
    const RunResult run = RunTolvane(work.path());
    EXPECT_EQ(run.exitStatus, 1) << c.what;
    EXPECT_EQ(run.out, kNotice) << c.what;
    EXPECT_NE(run.err.find(std::string("\"") + c.failedPath + "\""), std::string::npos)
        << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    // Chapters after the failed one may have been written meanwhile by
    // other writers, as after a killed run, but only whole.
    if (fs::exists(work / "单独章节/0003.txt")) {
      EXPECT_EQ(ReadFile(work / "单独章节/0003.txt"), "three\r\n\r\n" + kFooter) << c.what;
    }
    if (fs::is_directory(work / "单独章节")) {
      EXPECT_EQ(ReadFile(work / "单独章节/0001.txt"), "one\r\n\r\n" + kFooter) << c.what;
    }
    EXPECT_EQ(ReadFile(work / "novel.txt"),
              "one\r\n" + kBreak + "two\r\n" + kBreak + "three\r\n" + kBreak);
  }
}

TEST(EndToEnd, AFolderThatCannotBeMadeEndsTheRunBeforeTheNotice) {
  // Not even root may create a folder in /proc.
  const RunResult run = RunTolvane("/proc");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot create folder \"单独章节\""), std::string::npos) << run.err;
}

// ---- the novel named on the command line

/// Every entry below `root`, folders included, by path relative to it; a
/// file with its bytes, a folder or anything else with a mark.
std::map<std::string, std::string> EntriesBelow(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename() == kFolderRecord) continue;  // no chapter, and tested apart
    const std::string name = fs::relative(entry.path(), root).string();
    entries[name] = entry.is_symlink()        ? "(link)"
                    : entry.is_regular_file() ? ReadFile(entry.path())
                    : entry.is_directory()    ? "(folder)"
                                              : "(other)";
  }
  return entries;
}

/// A working folder "cwd" that holds a novel of its own, "a.txt", so that a
/// run that split it instead of the one named would show; other novels are
/// placed around it.
class NamedNovelLayout {
 public:
  NamedNovelLayout() {
    fs::create_directories(work_ / "cwd");
    WriteFile(work_ / "cwd/a.txt", "decoy\r\n" + kBreak);
  }
  fs::path Cwd() const { return work_ / "cwd"; }
  fs::path Root() const { return work_.path(); }
  fs::path operator/(const std::string& name) const { return work_ / name; }

 private:
  WorkingFolder work_;
};

const std::string kTwoChapters = "one\r\n" + kBreak + "two\r\n";

/// Arguments as a failure message shows them.
std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) {
    shown += (shown.empty() ? "[" : " [") + argument + "]";
  }
  return shown;
}

/// An environment as a failure message shows it.
std::string Shown(const Environment& environment) {
  std::string shown;
  for (const auto& [name, value] : environment) {
    shown += (shown.empty() ? "" : " ") + name + (value ? "=" + *value : " unset");
  }
  return shown;
}

TEST(EndToEnd, ANamedNovelIsSplitInTheFolderThatHoldsIt) {
  struct Case {
    const char* novel;                   // where the novel lies, below the layout's root
    std::vector<std::string> arguments;  // how it is named; "{root}" is the root's full path
    const char* folder;                  // where "单独章节" must be made
  } cases[] = {
      {"books/novel.txt", {"../books/novel.txt"}, "books"},
      {"books/青石镇 的春天.md", {"{root}/books/青石镇 的春天.md"}, "books"},
      {"书 架/😀/novel", {"../书 架/😀/novel"}, "书 架/😀"},
      {"cwd/b.txt", {"b.txt"}, "cwd"},
      {"cwd/-dash", {"--", "-dash"}, "cwd"},
  };
  for (const auto& c : cases) {
    NamedNovelLayout layout;
    fs::create_directories((layout / c.novel).parent_path());
    WriteFile(layout / c.novel, kTwoChapters);
    auto expected = EntriesBelow(layout.Root());
    const std::string folder = std::string(c.folder) + "/单独章节";
    expected[folder] = "(folder)";
    expected[folder + "/0001.txt"] = "one\r\n\r\n" + kFooter;
    expected[folder + "/0002.txt"] = "two\r\n\r\n" + kFooter;

    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
      if (const std::size_t at = argument.find("{root}"); at != std::string::npos) {
        argument.replace(at, 6, layout.Root().string());
      }
    }
    const RunResult run = RunTolvane(layout.Cwd(), arguments);
    EXPECT_EQ(run.exitStatus, 0) << Shown(arguments) << ": " << run.err;
    // The novel and the folder by their full paths, wherever they lie.
    const fs::path root = fs::canonical(layout.Root());
    const std::string summary = SummaryAfterNotice(run.out);
    EXPECT_NE(summary.find("\"" + (root / fs::u8path(c.novel)).string() + "\" (GB18030, " +
                           "cut at its chapter-break lines) into \"" +
                           (root / fs::u8path(folder)).string() + "\""),
              std::string::npos)
        << Shown(arguments) << ": " << summary;
    EXPECT_EQ(EntriesBelow(layout.Root()), expected) << Shown(arguments);
  }
}

TEST(EndToEnd, ANamedPathThatIsNoPlainFileIsAnErrorBeforeAnythingIsMade) {
  struct Case {
    const char* what;
    const char* argument;
    const char* message;
  } cases[] = {
      {"a missing file", "../books/missing.txt",
       "cannot open input file \"../books/missing.txt\": error 2, No such file or directory"},
      {"a folder", "../books", "cannot read input file \"../books\": it is not a plain file"},
      {"a FIFO", "../books/fifo.txt", "cannot read input file \"../books/fifo.txt\""},
      {"a dangling link", "../books/dangling.txt", "cannot open input file"},
      {"a path through a file", "a.txt/novel.txt", "error 20, Not a directory"},
  };
  for (const auto& c : cases) {
    NamedNovelLayout layout;
    fs::create_directories(layout / "books");
    ASSERT_EQ(mkfifo((layout / "books/fifo.txt").c_str(), 0666), 0);
    fs::create_symlink("nowhere.txt", layout / "books/dangling.txt");
    const auto before = EntriesBelow(layout.Root());

    const RunResult run = RunTolvane(layout.Cwd(), {c.argument});
    EXPECT_EQ(run.exitStatus, 1) << c.what;
    EXPECT_EQ(run.out, "") << c.what;  // no notice
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(EntriesBelow(layout.Root()), before) << c.what;
  }
}

TEST(EndToEnd, AUtf8NovelWhoseChineseBeginsFarIntoItIsStillUtf8) {
  // A novel may open with a long stretch of plain ASCII (a site's release
  // notes, a licence, an ASCII-art cover) before its first Chinese line:
  // here 600 KB. Its encoding is told from its first megabyte, so the
  // headings are found and the footer is UTF-8.
  std::string preface;
  while (preface.size() < 600'000) {
    preface += "Release " + std::to_string(preface.size()) + ": proofread, typos fixed.\r\n";
  }
  const std::string one = tolvane::fakes::Utf8Bytes(u8"第一章 风起\r\n他出门了。\r\n");
  const std::string two = tolvane::fakes::Utf8Bytes(u8"第二章 云涌\r\n他回家了。\r\n");
  const std::string footer =
      tolvane::fakes::Utf8Bytes(u8"" TOLVANE_FOOTER_HOST " 提供最新最全的文字版小说。");
  WorkingFolder work;
  WriteFile(work / "novel.txt", preface + one + two);
  const RunResult run = RunTolvane(work.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(FilesIn(work / kOutputFolder),
            (std::map<std::string, std::string>{{"0001.txt", preface + "\r\n" + footer},
                                                {"0002.txt", one + "\r\n" + footer},
                                                {"0003.txt", two + "\r\n" + footer}}));
}

TEST(EndToEnd, ArgumentsThatOnlyPrintOrAreRefusedChangeNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
    const char* inOut;
    const char* inErr;
  } cases[] = {
      {{"--help"},
       0,
       "Usage: tolvane [OPTION]... [NOVEL]\n  or:  tolvane --help | --version\n",
       ""},
      {{"--version"}, 0, TOLVANE_PRODUCT_NAME " " TOLVANE_VERSION_TEXT "\n", ""},
      {{"a.txt", "../b.txt"}, 2, "", "tolvane: names 2 files; it splits one novel at a time"},
      {{"--help", "--version"}, 2, "", "Usage: tolvane"},
      {{"--split", "a.txt"}, 2, "", "Usage: tolvane"},
      {{""}, 2, "", "an empty argument"},
  };
  for (const auto& c : cases) {
    NamedNovelLayout layout;
    WriteFile(layout / "b.txt", kTwoChapters);
    const auto before = EntriesBelow(layout.Root());
    const RunResult run = RunTolvane(layout.Cwd(), c.arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << Shown(c.arguments);
    EXPECT_NE(run.out.find(c.inOut), std::string::npos) << Shown(c.arguments) << ": " << run.out;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << Shown(c.arguments) << ": " << run.err;
    EXPECT_EQ(EntriesBelow(layout.Root()), before) << Shown(c.arguments);
  }
}

TEST(EndToEnd, EveryMessageIsInTheLanguageTheEnvironmentNames) {
  const ChineseLocales locales;
  if (!locales.Why().empty()) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") FAIL() << locales.Why();
    GTEST_SKIP() << "SKIPPED: " << locales.Why();
  }
  constexpr const char* kEnglishText = "No such file or directory";
  constexpr const char* kChineseText = "没有那个文件或目录";
  struct Case {
    Environment environment;
    bool chinese;
    /// The system's text for a missing file: in the messages' locale when
    /// it is installed, in English when it is not; in UTF-8, the character
    /// set of each LC_CTYPE here that loads (the others: command_line_test).
    const char* systemText;
  } cases[] = {
      {{{"LC_ALL", kUnset}, {"LC_MESSAGES", kUnset}, {"LANG", "zh_CN.UTF-8"}}, true, kChineseText},
      {{{"LC_ALL", kUnset}, {"LC_MESSAGES", "zh_CN.GB2312"}, {"LANG", "en_US.UTF-8"}},
       true,
       kChineseText},
      // Empty is unset; zh_TW is not installed.
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_TW.UTF-8"}}, true, kEnglishText},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "zh_CN.UTF-8"}},
       false,
       kEnglishText},
      {{{"LC_ALL", kUnset}, {"LC_MESSAGES", "C"}, {"LANG", "zh_CN.UTF-8"}}, false, kEnglishText},
      {{{"LC_ALL", kUnset}, {"LC_MESSAGES", kUnset}, {"LANG", kUnset}}, false, kEnglishText},
  };
  for (Case& c : cases) {
    c.environment["LOCPATH"] = locales.Path();
    NamedNovelLayout layout;
    const RunResult refused =
        RunProgram(layout.Cwd(), {.arguments = {"--split"}, .environment = c.environment});
    EXPECT_EQ(refused.exitStatus, 2) << Shown(c.environment);
    EXPECT_TRUE(refused.err.starts_with(c.chinese ? "tolvane：未知选项“--split”。\n\n用法："
                                                  : "tolvane: unknown option \"--split\".\n\n"
                                                    "Usage: tolvane"))
        << Shown(c.environment) << ": " << refused.err;

    const RunResult missing =
        RunProgram(layout.Cwd(), {.arguments = {"../missing.txt"}, .environment = c.environment});
    EXPECT_EQ(missing.exitStatus, 1) << Shown(c.environment);
    EXPECT_EQ(missing.err, (c.chinese ? "tolvane：无法打开小说文件“../missing.txt”：错误 2，"
                                      : "tolvane: cannot open input file \"../missing.txt\": "
                                        "error 2, ") +
                               std::string(c.systemText) + "\n")
        << Shown(c.environment);

    const RunResult split = RunProgram(layout.Cwd(), {.environment = c.environment});
    EXPECT_EQ(split.exitStatus, 0) << Shown(c.environment) << ": " << split.err;
    // The notice is fixed, whatever the language; the summary is not.
    EXPECT_TRUE(split.out.starts_with(kNotice + (c.chinese ? "已切分“" : "Split \"")))
        << Shown(c.environment) << ": " << split.out;

    const RunResult help =
        RunProgram(layout.Cwd(), {.arguments = {"--help"}, .environment = c.environment});
    EXPECT_EQ(help.exitStatus, 0) << Shown(c.environment);
    EXPECT_TRUE(help.out.starts_with(c.chinese ? "用法：" : "Usage: "))
        << Shown(c.environment) << ": " << help.out;
  }
}

// ---- what stands at a chapter's name

const std::string kNovel = "one\r\n" + kBreak + "two\r\n" + kBreak + "three\r\n";
const std::string kChapter1 = "one\r\n\r\n" + kFooter;
const std::string kChapter2 = "two\r\n\r\n" + kFooter;
const std::string kChapter3 = "three\r\n\r\n" + kFooter;

/// The names in `folder` that start with "." (a temporary file left behind).
std::vector<std::string> DotFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".") &&
        entry.path().filename() != kFolderRecord) {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

TEST(EndToEnd, WhateverStandsAtAChapterNameIsReplacedAndWhatALinkLeadsToIsNeverTouched) {
  // `outside` stands for a file the chapters must never reach, such as a
  // shell start-up file: a folder unpacked from an archive may hold links.
  struct Case {
    const char* what;
    void (*prepare)(const fs::path& chapters, const fs::path& outside);
  } cases[] = {
      {"a link to a file outside",
       [](const fs::path& chapters, const fs::path& outside) {
         fs::create_symlink(outside, chapters / "0002.txt");
       }},
      {"a link to a device",
       [](const fs::path& chapters, const fs::path&) {
         fs::create_symlink("/dev/full", chapters / "0002.txt");
       }},
      {"a link to the novel",
       [](const fs::path& chapters, const fs::path&) {
         fs::create_symlink("../novel.txt", chapters / "0002.txt");
       }},
      {"a dangling link",
       [](const fs::path& chapters, const fs::path&) {
         fs::create_symlink("nowhere/at/all", chapters / "0002.txt");
       }},
      {"a FIFO",
       [](const fs::path& chapters, const fs::path&) {
         ASSERT_EQ(mkfifo((chapters / "0002.txt").c_str(), 0666), 0);
       }},
      {"an earlier chapter that is a hard link to a file outside",
       [](const fs::path& chapters, const fs::path& outside) {
         fs::create_hard_link(outside, chapters / "0002.txt");
       }},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    WorkingFolder elsewhere;
    const fs::path outside = elsewhere / "profile";
    WriteFile(outside, "export PATH=/usr/bin\n");
    WriteFile(work / "novel.txt", kNovel);
    fs::create_directory(work / "单独章节");
    c.prepare(work / "单独章节", outside);

    const RunResult run = RunTolvane(work.path());
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.what;
    EXPECT_FALSE(fs::is_symlink(work / "单独章节/0002.txt")) << c.what;
    EXPECT_EQ(FilesBelow(work / "单独章节"),
              (std::map<std::string, std::string>{
                  {"0001.txt", kChapter1}, {"0002.txt", kChapter2}, {"0003.txt", kChapter3}}))
        << c.what;
    EXPECT_EQ(ReadFile(outside), "export PATH=/usr/bin\n") << c.what;
    EXPECT_EQ(ReadFile(work / "novel.txt"), kNovel) << c.what;
    EXPECT_EQ(DotFilesIn(work / "单独章节"), std::vector<std::string>{}) << c.what;
  }
}

TEST(EndToEnd, AChapterFileThatIsTheNovelItselfEndsTheRunAndTheNovelStaysWhole) {
  struct Case {
    const char* what;
    const char* novel;
    void (*prepare)(const WorkingFolder& work, const std::string& novel);
    const char* chapter;  // the chapter file that is the novel
    const char* shownNovel;
    bool firstChapterWritten;
  } cases[] = {
      {"a hard link to the novel", "novel.txt",
       [](const WorkingFolder& work, const std::string& novel) {
         fs::create_directory(work / "单独章节");
         fs::create_hard_link(work / novel, work / "单独章节/0002.txt");
       },
       "单独章节/0002.txt", "novel.txt", true},
      {"the folder leading back to the novel's, the novel named like a chapter", "0001.txt",
       [](const WorkingFolder& work, const std::string&) {
         fs::create_directory_symlink(".", work / "单独章节");
       },
       "单独章节/0001.txt", "0001.txt", false},
      {"a novel whose name would drive the terminal", "\x1b]0;x\x07.txt",
       [](const WorkingFolder& work, const std::string& novel) {
         fs::create_directory(work / "单独章节");
         fs::create_hard_link(work / novel, work / "单独章节/0001.txt");
       },
       "单独章节/0001.txt", "\\x1b]0;x\\x07.txt", false},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    WriteFile(work / c.novel, kNovel);
    c.prepare(work, c.novel);
    const RunResult run = RunTolvane(work.path());
    EXPECT_EQ(run.exitStatus, 1) << c.what;
    EXPECT_EQ(run.out, kNotice) << c.what;
    EXPECT_NE(run.err.find(std::string("\"") + c.chapter + "\""), std::string::npos)
        << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(std::string("novel \"") + c.shownNovel + "\""), std::string::npos)
        << c.what << ": " << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.what;
    EXPECT_EQ(ReadFile(work / c.novel), kNovel) << c.what;
    if (c.firstChapterWritten) {
      EXPECT_EQ(ReadFile(work / "单独章节/0001.txt"), kChapter1) << c.what;
    }
    if (fs::exists(work / "单独章节/0003.txt")) {  // from another writer, whole
      EXPECT_EQ(ReadFile(work / "单独章节/0003.txt"), kChapter3) << c.what;
    }
    EXPECT_EQ(DotFilesIn(work / "单独章节"), std::vector<std::string>{}) << c.what;
  }
}

TEST(EndToEnd, AnOutputFolderThatIsALinkTakesTheChaptersIntoItsFolder) {
  WorkingFolder work;
  WorkingFolder otherDisk;
  WriteFile(work / "novel.txt", kNovel);
  fs::create_directory_symlink(otherDisk.path(), work / "单独章节");
  const RunResult run = RunTolvane(work.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(work / "单独章节"));
  EXPECT_EQ(ReadFile(otherDisk / "0003.txt"), kChapter3);

  WorkingFolder same;  // leading back to the working folder itself
  WriteFile(same / "novel.txt", kNovel);
  fs::create_directory_symlink(".", same / "单独章节");
  const RunResult back = RunTolvane(same.path());
  EXPECT_EQ(back.exitStatus, 0) << back.err;
  EXPECT_EQ(ReadFile(same / "0002.txt"), kChapter2);
  EXPECT_EQ(ReadFile(same / "novel.txt"), kNovel);
}

TEST(EndToEnd, ASecondRunThatFailsHalfWayLeavesEveryChapterFileWhole) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", kNovel);
  ASSERT_EQ(RunTolvane(work.path()).exitStatus, 0);
  // A shorter new edition of the novel; its second, last chapter cannot be
  // written. A run that failed removes nothing, however short it is.
  WriteFile(work / "novel.txt", "ONE\r\n" + kBreak + "TWO\r\n");
  fs::remove(work / "单独章节/0002.txt");
  fs::create_directory(work / "单独章节/0002.txt");
  const RunResult run = RunTolvane(work.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("\"单独章节/0002.txt\": error 21, Is a directory"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(work / "单独章节/0001.txt"), "ONE\r\n\r\n" + kFooter);
  // The earlier run's, or, from another writer, the new one: whole.
  const std::string third = ReadFile(work / "单独章节/0003.txt");
  EXPECT_TRUE(third == kChapter3 || third == "THREE\r\n\r\n" + kFooter) << third;
  EXPECT_EQ(DotFilesIn(work / "单独章节"), std::vector<std::string>{});
}

TEST(EndToEnd, EntriesThatAreNotPlainFilesAreNeverTheNovelAndOneThatCannotBeReadIsPassedOver) {
  // What cannot be examined might be the largest; it is passed over for the
  // novel that can be read, and named in the summary, or it is the error
  // when there is no other.
  struct Case {
    const char* what;
    void (*prepare)(const WorkingFolder& work);
    bool novelBeside;  // b.txt, a novel that can be read
    int exitStatus;
    const char* inOut;
    const char* inErr;
  } cases[] = {
      {"a FIFO named like a novel, first",
       [](const WorkingFolder& work) { ASSERT_EQ(mkfifo((work / "a.txt").c_str(), 0666), 0); },
       true, 0, "", ""},
      {"a dangling link named like a novel, first",
       [](const WorkingFolder& work) { fs::create_symlink("gone.txt", work / "a.txt"); }, true, 0,
       "", ""},
      {"a link to a folder named like a novel, first",
       [](const WorkingFolder& work) { fs::create_directory_symlink("/", work / "a.txt"); }, true,
       0, "", ""},
      {"a link loop named like a novel, beside the novel",
       [](const WorkingFolder& work) { fs::create_symlink("a.txt", work / "a.txt"); }, true, 0,
       "removed 0. Passed over, since it cannot be read: cannot examine \"a.txt\": error 40, Too "
       "many levels of symbolic links.\n",
       ""},
      {"two link loops beside the novel",
       [](const WorkingFolder& work) {
         fs::create_symlink("z.txt", work / "z.txt");
         fs::create_symlink("a.txt", work / "a.txt");
       },
       true, 0, "cannot examine \"a.txt\": error 40, Too many levels of symbolic links; cannot",
       ""},
      {"a link loop alone",
       [](const WorkingFolder& work) { fs::create_symlink("a.txt", work / "a.txt"); }, false, 1, "",
       "cannot examine \"a.txt\": error 40, Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    if (c.novelBeside) WriteFile(work / "b.txt", kNovel);
    c.prepare(work);
    const RunResult run = RunTolvane(work.path());
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.what << ": " << run.err;
    EXPECT_NE(run.out.find(c.inOut), std::string::npos) << c.what << ": " << run.out;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.what << ": " << run.err;
    if (c.exitStatus == 0) {
      EXPECT_EQ(ReadFile(work / "单独章节/0003.txt"), kChapter3) << c.what;
    }
  }
}

// ---- standard output that cannot be written

TEST(EndToEnd, ANoticeThatCannotBeWrittenStillSplitsThenEndsTheRunAsAFailure) {
  struct Case {
    const char* what;
    Output output;
    const char* reason;
  } cases[] = {
      {"a reader that went away", Output::kBrokenPipe, "error 32, Broken pipe"},
      {"a full disk", Output::kFullDisk, "error 28, No space left on device"},
      {"a closed standard output", Output::kClosed, "error 9, Bad file descriptor"},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", kNovel);
    const RunResult run = RunProgram(work.path(), Program{.output = c.output});
    EXPECT_EQ(run.exitStatus, 1) << c.what << ": " << run.err;
    EXPECT_NE(
        run.err.find("cannot write the notice to \"standard output\": " + std::string(c.reason)),
        std::string::npos)
        << c.what << ": " << run.err;
    EXPECT_EQ(ReadFile(work / "单独章节/0003.txt"), kChapter3) << c.what;
  }
}

TEST(EndToEnd, HelpAndVersionThatCannotBeWrittenEndWithAFailure) {
  for (const char* argument : {"--help", "--version"}) {
    WorkingFolder work;
    const RunResult full =
        RunProgram(work.path(), Program{.arguments = {argument}, .output = Output::kFullDisk});
    EXPECT_EQ(full.exitStatus, 1) << argument;
    EXPECT_NE(full.err.find("cannot write the text to \"standard output\": error 28"),
              std::string::npos)
        << argument << ": " << full.err;
    const RunResult broken =
        RunProgram(work.path(), Program{.arguments = {argument}, .output = Output::kBrokenPipe});
    EXPECT_EQ(broken.exitStatus, 1) << argument;
    EXPECT_NE(broken.err.find("error 32, Broken pipe"), std::string::npos)
        << argument << ": " << broken.err;
  }
}

// ---- the tests' own temporary folder

TEST(EndToEnd, EveryTestHereAlsoPassesInATemporaryFolderWhoseNameAShellWouldParse) {
  // The whole suite again, but for this test, with TMPDIR where a quote, a
  // dollar sign or a space in a path would break any run that went
  // through a shell.
  WorkingFolder parent;
  const fs::path tmp = parent / "it's \"$HOME\" `x`; (a b)";
  fs::create_directory(tmp);
  const RunResult run = RunProgram(
      parent.path(),
      Program{.arguments = {"--gtest_filter=-EndToEnd." +
                            std::string(
                                ::testing::UnitTest::GetInstance()->current_test_info()->name())},
              .environment = {{"TMPDIR", tmp.string()}},
              .path = fs::read_symlink("/proc/self/exe").string()});
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ]"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("[  FAILED  ]"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::is_empty(tmp));  // and every run cleaned up after itself
}

}  // namespace
