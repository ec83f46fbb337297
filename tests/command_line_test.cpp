// The built program as a command-line tool: for each command line and
// locale, exactly what reaches standard output and standard error, and in
// which character set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
const std::string kUsage =
    "Usage: tolvane [OPTION]... [NOVEL]\n"
    "  or:  tolvane --help | --version\n"
    "Run \"tolvane --help\" for the rules and every option.\n";
const std::string kVersion =
    TOLVANE_PRODUCT_NAME " " TOLVANE_VERSION_TEXT "\n" TOLVANE_COPYRIGHT
                         "\nMIT License: free to use, copy, change and pass on, with no "
                         "warranty.\n";

/// `text` with every "{dir}" replaced by `dir`.
std::string WithDir(std::string text, const std::string& dir) {
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
    text.replace(at, 5, dir);
    at += dir.size();
  }
  return text;
}

/// True when `seen` is `expected`, or, where `expected` ends with "...",
/// starts with what comes before that.
bool Matches(const std::string& seen, const std::string& expected) {
  if (expected.ends_with("...")) return seen.starts_with(expected.substr(0, expected.size() - 3));
  return seen == expected;
}

std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) shown += " [" + argument + "]";
  return shown.empty() ? "(none)" : shown;
}

TEST(CommandLine, EachCommandLineWritesExactlyThisToEachStream) {
  // Lines of 100 characters: 1,100 of them are a long novel, which as one
  // chapter is warned of.
  const std::string longNovel = tolvane::fakes::Repeat(std::string(98, 'x') + "\r\n", 1100);
  const std::string summary =
      "Split \"novel.txt\" (GB18030, cut at its chapter-break lines) into \"{dir}/单独章节\": "
      "chapters 2, written 2, unchanged 0, removed 0.\n";
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
    std::string out;
    std::string err;
    bool writes;  // chapters are made
  } cases[] = {
      {{}, 0, kNotice + summary, "", true},
      // Quiet: what was done shows in the files and the exit status alone.
      {{"-q"}, 0, "", "", true},
      {{"--quiet", "novel.txt"}, 0, "", "", true},
      // ... but a warning and an error still reach standard error.
      {{"-q", "long.novel"},
       0,
       "",
       "tolvane: \"{dir}/long.novel\" holds more than 100,000 characters but gave a single "
       "chapter...",
       true},
      {{"-q", "missing.txt"},
       1,
       "",
       "tolvane: cannot open input file \"missing.txt\": error 2, No such file or directory\n",
       false},
      // The listing is what was asked for: quiet leaves it.
      {{"-q", "--list", "novel.txt"},
       0,
       "   No.  File       Characters  Title\n"
       "     1  0001.txt            3  one\n"
       "     2  0002.txt            3  two\n"
       "2 chapters (GB18030, cut at its chapter-break lines), nothing written.\n",
       "",
       false},
      {{"-V"}, 0, kVersion, "", false},
      {{"--version"}, 0, kVersion, "", false},
      // Usage errors begin as run-time errors do.
      {{"-V", "novel.txt"},
       2,
       "",
       "tolvane: \"-V\" stands alone, with no other argument.\n\n" + kUsage,
       false},
      {{"-q", "--quiet"}, 2, "", "tolvane: \"--quiet\" is given twice.\n\n" + kUsage, false},
      {{"-q=yes"}, 2, "", "tolvane: \"--quiet\" takes no value.\n\n" + kUsage, false},
      {{"-Q"}, 2, "", "tolvane: unknown option \"-Q\".\n\n" + kUsage, false},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", "one\r\n" + kBreak + "two\r\n");
    WriteFile(work / "long.novel", longNovel);  // no .txt: never chosen
    const std::string dir = fs::canonical(work.path()).string();
    const RunResult run = RunTolvane(work.path(), c.arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << Shown(c.arguments) << ": " << run.err;
    EXPECT_TRUE(Matches(run.out, WithDir(c.out, dir)))
        << Shown(c.arguments) << ": standard output is\n"
        << run.out;
    EXPECT_TRUE(Matches(run.err, WithDir(c.err, dir)))
        << Shown(c.arguments) << ": standard error is\n"
        << run.err;
    EXPECT_EQ(fs::exists(work / "单独章节/0001.txt"), c.writes) << Shown(c.arguments);
  }
}

/// `utf8` as a terminal of `charset` reads it, by the C library's own
/// converter.
std::string In(const std::string& charset, const std::string& utf8) {
  return charset == "UTF-8" ? utf8 : tolvane::fakes::Iconv(utf8, "UTF-8", charset.c_str());
}

TEST(CommandLine, TextReachesTheTerminalInTheCharacterSetOfTheLocale) {
  const ChineseLocales locales;
  if (!locales.Why().empty()) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") FAIL() << locales.Why();
    GTEST_SKIP() << "SKIPPED: " << locales.Why();
  }
  // A novel's file name in GB18030 (青镇.txt), as a GB18030 system names
  // files: no byte of it is UTF-8, so it shows as the system gave it, in
  // every locale.
  const std::string gbName = "\xC7\xE0\xD5\xF2.txt";
  struct Case {
    Environment environment;
    std::string charset;  // what the program writes in
    bool chinese;
  } cases[] = {
      {{{"LC_ALL", "zh_CN.GB18030"}}, "GB18030", true},
      // The character set is LC_CTYPE's, the language LC_MESSAGES'.
      {{{"LC_ALL", kUnset},
        {"LC_CTYPE", "zh_CN.GB18030"},
        {"LC_MESSAGES", kUnset},
        {"LANG", "en_US.UTF-8"}},
       "GB18030",
       false},
      {{{"LC_ALL", kUnset},
        {"LC_CTYPE", kUnset},
        {"LC_MESSAGES", kUnset},
        {"LANG", "zh_CN.GB2312"}},
       "GB2312",
       true},
      {{{"LC_ALL", "zh_CN.UTF-8"}}, "UTF-8", true},
      // The C locale tells nothing of the terminal: the texts stay UTF-8.
      {{{"LC_ALL", "C"}}, "UTF-8", false},
  };
  for (Case& c : cases) {
    c.environment["LOCPATH"] = locales.Path();
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value.value_or("") + " ";
    WorkingFolder work;
    WriteFile(work / "青石镇.txt", "one\r\n" + kBreak + "two\r\n");
    const std::string dir = fs::canonical(work.path()).string();
    const auto run = [&](std::vector<std::string> arguments) {
      return RunProgram(work.path(),
                        {.arguments = std::move(arguments), .environment = c.environment});
    };

    const RunResult split = run({});
    EXPECT_EQ(split.exitStatus, 0) << shown << split.err;
    EXPECT_EQ(
        split.out,
        In(c.charset,
           kNotice + (c.chinese
                          ? "已切分“青石镇.txt”（GB18030，按章节分隔行切分）到“" + dir +
                                "/单独章节”：共 2 章，写入 2 章，未改动 0 章，删除旧章节 0 个。\n"
                          : "Split \"青石镇.txt\" (GB18030, cut at its chapter-break "
                            "lines) into \"" +
                                dir +
                                "/单独章节\": chapters 2, written 2, unchanged 0, "
                                "removed 0.\n")))
        << shown;

    // The system's own text too, and a name that is not UTF-8 as it is.
    const RunResult missing = run({gbName});
    EXPECT_EQ(missing.exitStatus, 1) << shown;
    EXPECT_EQ(missing.err, c.chinese ? In(c.charset, "tolvane：无法打开小说文件“") + gbName +
                                           In(c.charset, "”：错误 2，没有那个文件或目录\n")
                                     : "tolvane: cannot open input file \"" + gbName +
                                           "\": error 2, No such file or directory\n")
        << shown;

    // A title of the novel's, a UTF-8 novel's here, as the terminal reads it;
    // the chapter files keep the novel's own bytes.
    WriteFile(work / "书.md", "风起\r\n" + kBreak + "云涌\r\n");
    const RunResult listed = run({"--list", "书.md"});
    EXPECT_EQ(listed.exitStatus, 0) << shown << listed.err;
    EXPECT_NE(listed.out.find(In(c.charset, "            2  风起\n")), std::string::npos)
        << shown << listed.out;

    // A character the character set lacks shows as "?".
    const RunResult refused = run({"--😀"});
    EXPECT_EQ(refused.exitStatus, 2) << shown;
    const std::string option = c.charset == "GB2312" ? "--?" : In(c.charset, "--😀");
    EXPECT_TRUE(refused.err.starts_with(
        c.chinese ? In(c.charset, "tolvane：未知选项“") + option + In(c.charset, "”。\n\n用法：")
                  : "tolvane: unknown option \"" + option + "\".\n\nUsage: "))
        << shown << refused.err;
  }
}

/// What a run of 20,000 chapters, long enough to show its progress, shows
/// on a terminal, with `arguments` and `environment`.
std::string WhatALongRunShows(const std::vector<std::string>& arguments,
                              const Environment& environment) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", tolvane::fakes::Repeat("a line of text\r\n" + kBreak, 20000));
  // The run's 100th write, a chapter's, is made 0.7 s late: the run has then
  // taken more than the half second after which progress shows, however
  // fast this machine makes files.
  Environment slow = environment;
  slow.insert({{"LD_PRELOAD", TOLVANE_FAULT_LIBRARY},
               {"TOLVANE_FAULT", "write:100:slow"},
               {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  TerminalRun run(work.path(), arguments, ErrorOutput::kTerminal, slow);
  const std::string seen = run.ReadAll();
  const std::optional<int> status = run.Wait(60000);
  EXPECT_EQ(status, std::optional<int>(0)) << seen;
  EXPECT_TRUE(fs::exists(work / "单独章节/20000.txt"));
  return seen;
}

TEST(CommandLine, OnATerminalProgressIsInTheLocalesCharacterSetAndQuietShowsNothing) {
  const ChineseLocales locales;
  if (!locales.Why().empty()) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") FAIL() << locales.Why();
    GTEST_SKIP() << "SKIPPED: " << locales.Why();
  }
  EXPECT_EQ(WhatALongRunShows({"-q"}, kEnglishUser), "");
  const std::string english = WhatALongRunShows({}, kEnglishUser);
  EXPECT_NE(english.find("/20000 chapters written\x1b[K"), std::string::npos) << english;

  const std::string seen =
      WhatALongRunShows({}, {{"LC_ALL", "zh_CN.GB18030"}, {"LOCPATH", locales.Path()}});
  const std::string progress = In("GB18030", "\rtolvane：已完成 ");
  const std::size_t drawn = seen.rfind(progress);
  ASSERT_NE(drawn, std::string::npos) << seen;
  // Of all the chapters, which the census told.
  EXPECT_NE(seen.find(In("GB18030", "/20000 章\x1b[K"), drawn), std::string::npos)
      << seen.substr(drawn);
  EXPECT_NE(seen.find(In("GB18030", "\r\x1b[K已切分“novel.txt”"), drawn), std::string::npos)
      << seen.substr(drawn);
  // Nothing of it in UTF-8.
  EXPECT_EQ(seen.find("已"), std::string::npos);
}

}  // namespace
