// The built program with the options that steer a run: --list against a
// real run of the same novels, the user's rules, encoding and footer, and
// the refusals that must leave everything as it was.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "split/test_fakes.h"
#include "tests/program_runs.h"
#include "tests/system_conversions.h"

namespace fs = std::filesystem;

namespace {

using namespace tolvane::program_runs;

/// Every entry below `root` ("a/b" -> content, "(folder)" for a folder).
std::map<std::string, std::string> EntriesBelow(const fs::path& root) {
  // The whole tree as one value, so that comparing a snapshot from before a run with one from
  // after shows at once a file or folder made, removed or changed in content.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // relative() resolves symbolic links on both sides, so an entry that is a link would be keyed
    // by its target, not by its own name. The tests that take snapshots put no links in their
    // folders.
    const std::string name = fs::relative(entry.path(), root).string();
    entries[name] = entry.is_directory() ? "(folder)" : ReadFile(entry.path());
  }
  return entries;
}

/// The file names of a --list table's rows, in order.
std::vector<std::string> ListedFiles(const std::string& table) {
  // Keeps a line when its second word ends in ".txt". The row "1  0001.txt  13 ..." gives
  // "0001.txt"; the heading ("No. File"), the count ("2 chapters (...") and the note on removals
  // ("A run would also remove ...") have another second word and drop out. Titles come later in
  // the row, so a title cannot add a name.
  std::vector<std::string> names;
  std::istringstream lines(table);
  std::string number;
  std::string name;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    if (words >> number >> name && name.ends_with(".txt")) {
      names.push_back(name);
    }
  }
  return names;
}

// The names come in the map's order, by bytes. That equals the order of the table only while the
// numbers have four digits: "10000.txt" sorts before "9999.txt".
std::vector<std::string> FileNames(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, content] : files) names.push_back(name);
  return names;
}

// Takes a copy, since the caller uses the same options again for the real run. "--list" goes in
// front so that a pair such as "--heading", "^第.+话" stays together.
std::vector<std::string> WithList(std::vector<std::string> options) {
  options.insert(options.begin(), "--list");
  return options;
}

// A u8 literal is made of char8_t and does not join with std::string; this gives its bytes as one.
std::string Utf8(std::u8string_view text) { return tolvane::fakes::Utf8Bytes(text); }

// A novel that the built-in rule leaves whole: its chapters are headed
// "第N话", a unit it does not know.
const std::string kEpisodes = Utf8(
    u8"序\r\n"
    u8"第一话 出门\r\n"
    u8"  他出门了。\r\n"
    u8"第二话 回家\r\n"
    u8"他回家了。\r\n"
    u8"***\r\n"
    u8"后记\r\n");

// Each case previews a folder and then really runs in it with the same options. The preview has to
// come first: the run makes the chapter folder, after which "nothing made" could no longer be
// checked.
TEST(Options, ListShowsTheCutsOfARealRunAndMakesNothing) {
  struct Case {
    const char* what;
    std::string novel;
    std::vector<std::string> options;
  } cases[] = {
      {"built-in break lines", "one\r\n" + kBreak + "two\r\n" + kBreak + "three\r\n", {}},
      {"built-in headings", kEpisodes + Utf8(u8"第三章 又出门\r\n走了。\r\n"), {}},
      {"user heading", kEpisodes, {"--heading=^第.+话"}},
      {"user break", kEpisodes, {"--break=^\\*{3}$"}},
      {"user heading, named encoding, no footer",
       kEpisodes,
       {"--heading", "^第.+话", "--encoding=UTF-8", "--no-footer"}},
  };
  for (const auto& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", c.novel);
    const auto before = EntriesBelow(work.path());
    const RunResult list = RunTolvane(work.path(), WithList(c.options));
    EXPECT_EQ(list.exitStatus, 0) << c.what << ": " << list.err;
    EXPECT_EQ(list.err, "") << c.what;
    // The notice that a finished run gives must not appear when nothing was written.
    EXPECT_EQ(list.out.find("单独章节创建完成"), std::string::npos) << c.what << ": no notice";
    EXPECT_EQ(EntriesBelow(work.path()), before) << c.what << ": nothing made";

    const RunResult run = RunTolvane(work.path(), c.options);
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.err;
    const std::vector<std::string> written = FileNames(FilesIn(work / kOutputFolder));
    EXPECT_EQ(ListedFiles(list.out), written) << c.what << ":\n" << list.out;
    // Keeps the comparison above from passing idly: if the preview and the run both left the novel
    // whole, their lists would agree without any cut having been tested.
    EXPECT_GT(written.size(), 1u) << c.what;
  }
}

// The title is the heading line without its outer blanks, with control characters spelled out, so
// that an escape sequence in a novel cannot act on the terminal. The count takes the text as it
// is: the second chapter's 10 fits 3 for 第二话, 1 for the space, 1 for the escape character (four
// signs in the title), 4 for "[31m" and 1 for 红, with the line end left out.
TEST(Options, ListShowsNumberFileCharactersAndTitleThenTheCount) {
  WorkingFolder work;
  WriteFile(work / "novel.txt",
            "\xEF\xBB\xBF" + Utf8(u8"\r\n　第一话\t出门 \r\n他出门了。\r\n第二话 \x1b[31m红\r\n"));
  const RunResult list = RunTolvane(work.path(), {"--list", "--heading=^第.话"});
  EXPECT_EQ(list.exitStatus, 0) << list.err;
  EXPECT_EQ(list.out,
            "   No.  File       Characters  Title\n"
            "     1  0001.txt           13  第一话\\t出门\n"
            "     2  0002.txt           10  第二话 \\x1b[31m红\n"
            "2 chapters (UTF-8 BOM, cut at the lines that match --heading \"^第.话\"), nothing "
            "written.\n");
  // Under a Chinese locale the heading and the count line change while the rows stay the same,
  // byte for byte. The heading has fewer spaces because a Chinese character fills two columns: two
  // spaces and 序号 take 6, as "   No." does.
  const RunResult chinese = RunProgram(work.path(), {.arguments = {"--list", "--heading=^第.话"},
                                                     .environment = {{"LC_ALL", "zh_CN.UTF-8"}}});
  EXPECT_EQ(chinese.out,
            "  序号  文件名           字数  标题\n"
            "     1  0001.txt           13  第一话\\t出门\n"
            "     2  0002.txt           10  第二话 \\x1b[31m红\n"
            "共 2 章（UTF-8 BOM，按 --heading 规则“^第.话”切分），什么也没有写。\n");
}

// The novel has two chapters, so 0001.txt is replaced, not removed, and the chapter names above
// 0002.txt go. notes.txt is no chapter name and stays. The files are made out of order, 0010
// before 0004, while the note lists them by number.
TEST(Options, ListNamesTheFilesOfALongerRunThatARunWouldRemove) {
  WorkingFolder work;
  WriteFile(work / "novel.txt", "one\r\n" + kBreak + "two\r\n");
  fs::create_directory(work / kOutputFolder);
  for (const char* name : {"0001.txt", "0003.txt", "0010.txt", "0004.txt", "notes.txt"}) {
    WriteFile(work / kOutputFolder / name, "old\r\n");
  }
  fs::create_directory(work / kOutputFolder / "0005.txt");  // a folder stays
  const auto before = EntriesBelow(work.path());
  const RunResult list = RunTolvane(work.path(), {"--list"});
  EXPECT_EQ(list.exitStatus, 0) << list.err;
  EXPECT_NE(list.out.find("2 chapters (GB18030, cut at its chapter-break lines), nothing written.\n"
                          "A run would also remove 3 chapter files that an earlier, longer run "
                          "left: 0003.txt 0004.txt 0010.txt\n"),
            std::string::npos)
      << list.out;
  EXPECT_EQ(EntriesBelow(work.path()), before);

  EXPECT_EQ(RunTolvane(work.path()).exitStatus, 0);
  // FilesIn gives the folder 0005.txt by name too, which is why it stands among the entries that
  // stay.
  std::vector<std::string> left = FileNames(FilesIn(work / kOutputFolder));
  EXPECT_EQ(left, (std::vector<std::string>{"0001.txt", "0002.txt", "0005.txt", "notes.txt"}));
}

// The preview still succeeds here, with status 0 and a full table, because it needs only the
// novel; the obstacle is reported below the table. The run itself then fails with status 1.
TEST(Options, ListShowsTheTableAndWhatARunWouldMeetWhereTheChapterFolderCannotBeUsed) {
  // These two lambdas capture nothing, which is what lets them convert to the plain function
  // pointer in Case.
  const auto plainFile = [](const fs::path& at) { WriteFile(at, "not a folder"); };
  const auto brokenLink = [](const fs::path& at) { fs::create_symlink("nowhere", at); };
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {{"a plain file", plainFile}, {"a broken link", brokenLink}};
  for (const auto& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", "one\r\n" + kBreak + "two\r\n");
    c.make(work / kOutputFolder);
    const RunResult list = RunTolvane(work.path(), {"--list"});
    EXPECT_EQ(list.exitStatus, 0) << c.what << ": " << list.err;
    EXPECT_EQ(ListedFiles(list.out), (std::vector<std::string>{"0001.txt", "0002.txt"})) << c.what;
    const std::string would = "A run would write no chapter: ";
    const std::size_t at = list.out.find(would);
    // Has to stop the test: with npos the sum below would wrap round to a small number, and
    // `report` would be some unrelated piece of the output.
    ASSERT_NE(at, std::string::npos) << c.what << ":\n" << list.out;
    // Everything to the end of the output, its line end included. The run's error output must hold
    // all of it, so the preview cannot add text after the report without failing the check below.
    const std::string report = list.out.substr(at + would.size());
    EXPECT_TRUE(report.starts_with("cannot create file \"单独章节/0001.txt\": error ")) << report;
    // What the preview says is what the run meets.
    const RunResult run = RunTolvane(work.path());
    EXPECT_EQ(run.exitStatus, 1) << c.what;
    EXPECT_NE(run.err.find(report), std::string::npos) << c.what << ": " << run.err;
  }
}

TEST(Options, ListStreamsItsTableWithoutHoldingARowPerChapter) {
#if defined(__SANITIZE_ADDRESS__)
  // GCC announces AddressSanitizer by this macro, Clang through __has_feature, hence the two ways
  // of asking.
  GTEST_SKIP() << "SKIPPED: AddressSanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  // The question stands in an #if of its own because a compiler without __has_feature cannot parse
  // the call, not even behind a defined() in the same condition.
  GTEST_SKIP() << "SKIPPED: AddressSanitizer reserves more address space than the limit";
#endif
#endif
  WorkingFolder work;
  constexpr int kChapters = 100000;
  std::string novel;
  // The novel ends with a break line and nothing after it. The exact count of 100000 below
  // therefore also shows that a last break opens no empty chapter.
  for (int i = 0; i < kChapters; ++i) novel += "x\r\n" + kBreak;
  WriteFile(work / "novel.txt", novel);
  // 150 MiB of address space: a run of the same novel needs far less.
  const RunResult list =
      RunProgram(work.path(), Program{.arguments = {"--as=157286400", TOLVANE_PROGRAM, "--list"},
                                      .path = "/usr/bin/prlimit"});
  // prlimit sets the limit on itself and then becomes the program, so this status is the program's
  // own. The collected table is held by the test's process, which the limit does not touch.
  EXPECT_EQ(list.exitStatus, 0) << list.err;
  EXPECT_EQ(ListedFiles(list.out).size(), std::size_t{kChapters});
  EXPECT_NE(list.out.find("100000 chapters (GB18030, cut at its chapter-break lines)"),
            std::string::npos);
}

TEST(Options, UserHeadingSplitsANovelTheBuiltInRuleMissesInEveryEncoding) {
  // Headings that run into their titles read as sentences to the built-in
  // rule (like 第三回合). The pattern is matched against characters, so it
  // means the same in each encoding, classes such as \p{Han} too; the
  // chapter files keep the novel's own bytes.
  const std::u16string novel = u"序\r\n第一回出门\r\n他出门了。\r\n  第二回回家 \r\n他回家了。\r\n";
  // The text before the first heading is a chapter of its own. The two spaces before 第二回 are in no
  // chapter, while the space after the heading is kept. The pattern's ^ and $ still match that
  // line, so it is tried without its outer blanks.
  const std::u16string chapters[] = {u"序\r\n", u"第一回出门\r\n他出门了。\r\n",
                                     u"第二回回家 \r\n他回家了。\r\n"};
  using tolvane::fakes::Utf16Bytes;
  struct Case {
    const char* what;
    // Used for the novel and for the expected chapters alike, so the UTF-16 cases also demand that
    // every chapter file begins with the byte order mark.
    std::string (*bytes)(std::u16string_view);
  } cases[] = {
      {"GB18030", [](std::u16string_view text) { return tolvane::fakes::Gb18030FromUtf16(text); }},
      {"UTF-8", [](std::u16string_view text) { return tolvane::fakes::Utf8FromUtf16(text); }},
      {"UTF-16LE", [](std::u16string_view text) { return "\xFF\xFE" + Utf16Bytes(text, false); }},
      {"UTF-16BE", [](std::u16string_view text) { return "\xFE\xFF" + Utf16Bytes(text, true); }},
  };
  for (const auto& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", c.bytes(novel));
    // Shows that the built-in rule finds no cut in this novel, so that the three files below are
    // owed to the pattern alone.
    const RunResult builtIn = RunTolvane(work.path(), {"--list"});
    EXPECT_NE(builtIn.out.find("1 chapter ("), std::string::npos) << c.what << builtIn.out;
    // Without --no-footer each file would end in the footer, and the exact comparison of bytes
    // would fail.
    const RunResult run =
        RunTolvane(work.path(), {"--heading=^第.{1,9}回\\p{Han}+$", "--no-footer"});
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.err;
    EXPECT_EQ(FilesIn(work / kOutputFolder),
              (std::map<std::string, std::string>{{"0001.txt", c.bytes(chapters[0])},
                                                  {"0002.txt", c.bytes(chapters[1])},
                                                  {"0003.txt", c.bytes(chapters[2])}}))
        << c.what;
  }
}

TEST(Options, FooterAndNoFooterReplaceTheFooterLine) {
  const std::string novel = "one\r\n" + kBreak + "two\r\n";
  // A footer is set off by an empty line and has no line end after it. An empty footer still
  // leaves that empty line, "one\r\n\r\n", whereas --no-footer leaves the chapter's text as it
  // was, "one\r\n".
  struct Case {
    std::string option;
    std::string first;
  } cases[] = {
      {"--footer=本书完 www.example.org", "one\r\n\r\n" + Utf8(u8"本书完 www.example.org")},
      {"--footer=", "one\r\n\r\n"},
      {"--no-footer", "one\r\n"},
  };
  for (const auto& c : cases) {
    WorkingFolder work;
    // The 章 in front makes the novel recognisable as UTF-8. A novel of plain ASCII is read as
    // GB18030, as the --list tests above show, and the Chinese footer would then be written in
    // other bytes than those expected here.
    WriteFile(work / "novel.txt", Utf8(u8"章\r\n") + novel);
    const RunResult run = RunTolvane(work.path(), {c.option});
    EXPECT_EQ(run.exitStatus, 0) << c.option << ": " << run.err;
    EXPECT_EQ(ReadFile(work / kOutputFolder / "0001.txt"), Utf8(u8"章\r\n") + c.first) << c.option;
  }
}

// Status 2 means that the run was refused for what was asked of it; a run that fails at its files,
// as with an unusable chapter folder above, ends with 1. Some cases add --list, since a preview is
// refused on the same grounds.
TEST(Options, ARefusedRunExitsWithTwoAndMakesNothing) {
  struct Case {
    const char* what;
    std::string novel;
    std::vector<std::string> arguments;
    std::string inErr;
  } cases[] = {
      {"pattern that does not compile",
       kEpisodes,
       {"--heading=第(.+话"},
       "the pattern \"第(.+话\" does not compile: missing closing parenthesis"},
      {"unknown encoding", kEpisodes, {"--encoding=utf-32"}, "unknown encoding \"utf-32\""},
      {"a flag with a value", kEpisodes, {"--list=yes"}, "\"--list\" takes no value"},
      {"an option without its value", kEpisodes, {"--encoding"}, "\"--encoding\" needs a value"},
      {"an empty pattern", kEpisodes, {"--list", "--break="}, "an empty one would match every"},
      {"an option given twice", kEpisodes, {"--list", "--list"}, "\"--list\" is given twice"},
      {"two rules", kEpisodes, {"--heading=^第", "--break=^\\*"}, "give one of them, once"},
      {"two footers", kEpisodes, {"--footer=x", "--no-footer"}, "give one of them, once"},
      {"a footer of two lines", kEpisodes, {"--footer=a\nb"}, "must be one line"},
      // A private-use character that the system's GB18030 table has no
      // bytes for: a standard character took its place.
      {"footer character that GB18030 cannot hold here",
       "\xB5\xDA\xD2\xBB\xD5\xC2\r\n",
       {"--footer=\uE78D"},
       "\"\uE78D\" (U+E78D) cannot be written in GB18030, the novel's encoding"},
      {"same, with the novel named",
       "\xB5\xDA\xD2\xBB\xD5\xC2\r\n",
       {"--footer=\uE78D", "novel.txt"},
       "cannot be written in GB18030"},
      {"same, with the encoding named",
       kEpisodes,
       {"--encoding=gbk", "--footer=\uE78D"},
       "cannot be written in GB18030"},
  };
  for (const auto& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", c.novel);
    const auto before = EntriesBelow(work.path());
    const RunResult run = RunTolvane(work.path(), c.arguments);
    EXPECT_EQ(run.exitStatus, 2) << c.what;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.what << ": " << run.err;
    // Even with --list no part of a table may come out before the refusal.
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(EntriesBelow(work.path()), before) << c.what;
  }
}

// The same bytes are listed twice, without and with the option, so the difference in encoding and
// in count can come only from the name given. The ", " in the searched text matters: a novel with
// a mark would show as "UTF-8 BOM, ".
TEST(Options, NamedEncodingOverridesTheDetection) {
  // One stray byte before a UTF-8 novel with few Chinese characters is
  // more than detection forgives; naming the encoding cuts it right.
  const std::string novel = std::string("\xFF") + Utf8(u8"第一章 起\r\n甲\r\n第二章 承\r\n乙\r\n");
  WorkingFolder work;
  WriteFile(work / "novel.txt", novel);
  const RunResult detected = RunTolvane(work.path(), {"--list"});
  EXPECT_NE(detected.out.find("1 chapter (GB18030, "), std::string::npos) << detected.out;
  const RunResult named = RunTolvane(work.path(), {"--list", "--encoding=utf-8"});
  EXPECT_NE(named.out.find("2 chapters (UTF-8, "), std::string::npos) << named.out;
}

TEST(Options, AnEncodingNamedByAnAliasIsTheEncodingReadAndShown) {
  const std::u16string text = u"第一回 起\r\n甲\r\n第二回 承\r\n乙\r\n";
  const std::string big5 = tolvane::fakes::Big5FromUtf16(text);
  // Without a mark, the line ends tell the order: "\r\n" is 00 0D 00 0A here and would be 0D 00 0A
  // 00 in UTF-16LE.
  const std::string utf16be = tolvane::fakes::Utf16Bytes(text, true);
  struct Case {
    const char* what;
    std::string novel;
    std::string option;
    // Names the encoding in its one displayed form, whatever alias was typed. Big5 read as GBK
    // gives one chapter because its headings turn into other characters, which shows that the name
    // is obeyed even where it does not suit the novel.
    std::string summary;
  } cases[] = {
      {"Big5 as cp950", big5, "--encoding=cp950", "2 chapters (Big5, "},
      {"Big5 as BIG5", big5, "--encoding=BIG5", "2 chapters (Big5, "},
      {"Big5 read as GBK", big5, "--encoding=gbk", "1 chapter (GB18030, "},
      {"UTF-16 in the order its line ends show", utf16be, "--encoding=utf-16",
       "2 chapters (UTF-16BE, "},
      {"UTF-16 in the order its mark shows", "\xFF\xFE" + tolvane::fakes::Utf16Bytes(text, false),
       "--encoding=UTF16", "2 chapters (UTF-16LE, "},
      {"utf8", Utf8(u8"第一回 起\r\n甲\r\n第二回 承\r\n乙\r\n"), "--encoding=utf8",
       "2 chapters (UTF-8, "},
  };
  for (const auto& c : cases) {
    WorkingFolder work;
    WriteFile(work / "novel.txt", c.novel);
    const RunResult run = RunTolvane(work.path(), {"--list", c.option});
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.err;
    EXPECT_NE(run.out.find(c.summary), std::string::npos) << c.what << ": " << run.out;
  }
}

// A run of n "a"s can be cut into groups in 2^(n-1) ways, 8 for four of them and 2^198 for the 199
// here, so without a limit this test would not end.
TEST(Options, APatternThatBacktracksWithoutEndGivesUpOnTheLineAndTheRunEnds) {
  // (a+)+$ against a line of "a"s that ends otherwise backtracks through
  // every way of cutting them; the engine's limits make that no match.
  WorkingFolder work;
  WriteFile(work / "novel.txt", std::string(199, 'a') + "b\r\naaa\r\n" + "text\r\n");
  const RunResult run = RunTolvane(work.path(), {"--list", "--heading=^(a+)+$"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Two files: the long line opens the first chapter, and "aaa" is still found as a heading after
  // it. Giving up thus concerns one line and does not switch the pattern off for the rest of the
  // novel.
  EXPECT_EQ(ListedFiles(run.out), (std::vector<std::string>{"0001.txt", "0002.txt"})) << run.out;
}

}  // namespace
