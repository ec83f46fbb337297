/*
 * Checks ParseArguments from the outside: each test runs a table of command lines and compares the
 * Arguments that come back. The first three cover what is accepted, namely commands and paths,
 * options, and encoding names; the last two cover the reason and the arguments that a refusal
 * carries. Shown labels most failures with the command line that caused them, so a new row needs
 * no label of its own.
 */
#include "app/arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/messages.h"
#include "split/text/encoding_detection.h"

namespace tolvane {
namespace {

// Puts each argument in brackets, so that empty ones and those with spaces can be told apart:
// {"--break", ""} shows as " [--break] []".
std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) {
    shown += " [" + argument + "]";
  }
  return shown;
}

// Goes through command lines whose options, if they have any, are refused or just print. Paths
// must come back byte for byte, whether they hold spaces, backslashes or characters beyond ASCII.
TEST(ParseArguments, RunsOnNoneOrOnePathPrintsOnItsOptionsAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> arguments;
    Command command;
    // Empty for a refusal too, even when a path was read before it, as in "novel.txt --version".
    std::string novelPath;
  } cases[] = {
      {{}, Command::kRun, ""},
      {{"novel.txt"}, Command::kRun, "novel.txt"},
      {{"../书/青石镇 的春天.md"}, Command::kRun, "../书/青石镇 的春天.md"},
      {{"C:\\小说\\😀.txt"}, Command::kRun, "C:\\小说\\😀.txt"},
      {{"--", "-dash.txt"}, Command::kRun, "-dash.txt"},
      {{"--", "--"}, Command::kRun, "--"},
      {{"--"}, Command::kRun, ""},
      {{"--help"}, Command::kHelp, ""},
      {{"-h"}, Command::kHelp, ""},
      {{"--version"}, Command::kVersion, ""},
      {{"a.txt", "b.txt"}, Command::kRefuse, ""},
      {{"--", "a.txt", "b.txt"}, Command::kRefuse, ""},
      {{""}, Command::kRefuse, ""},
      {{"-"}, Command::kRefuse, ""},
      {{"-dash.txt"}, Command::kRefuse, ""},
      {{"--HELP"}, Command::kRefuse, ""},
      {{"--help", "extra"}, Command::kRefuse, ""},
      {{"novel.txt", "--version"}, Command::kRefuse, ""},
      {{"--list", "--help"}, Command::kRefuse, ""},
  };
  for (const auto& c : cases) {
    const Arguments parsed = ParseArguments(c.arguments);
    EXPECT_EQ(parsed.command, c.command) << Shown(c.arguments);
    EXPECT_EQ(parsed.options.novelPath, c.novelPath) << Shown(c.arguments);
    // Compares two truths, so it checks both ways: a refusal must have a reason, and anything else
    // must keep the default kCount.
    EXPECT_EQ(parsed.refusal.reason == Message::kCount, c.command != Command::kRefuse)
        << Shown(c.arguments);
    // Holds for refusals as well, because they carry default options: in "--list --help" the list
    // flag was already set when the line was refused.
    EXPECT_TRUE(parsed.options.IsPlainRun()) << Shown(c.arguments);
  }
}

// Covers both ways to give a value, options before and after the path, and values that look like
// options or hold a second "=".
TEST(ParseArguments, ReadsEachOptionIntoTheRunsOneValue) {
  using Rule = Cut::Kind;
  using Footer = FooterChoice::Kind;
  struct Case {
    std::vector<std::string> arguments;
    std::string novelPath;
    bool list;
    // kWhole stands for no rule given; see the `value_or` below.
    Rule rule;
    std::string pattern;
    // Unset unless --encoding is given, which leaves the choice open for the scan.
    std::optional<EncodingChoice> encoding;
    FooterChoice footer;
  } cases[] = {
      {{"--list"}, "", true, Rule::kWhole, "", {}, {}},
      {{"--list", "书.txt"}, "书.txt", true, Rule::kWhole, "", {}, {}},
      {{"书.txt", "--list"}, "书.txt", true, Rule::kWhole, "", {}, {}},
      {{"--heading=^第.+话"}, "", false, Rule::kUserHeadings, "^第.+话", {}, {}},
      {{"--heading", "^第.+话", "a.txt"}, "a.txt", false, Rule::kUserHeadings, "^第.+话", {}, {}},
      {{"--break=^-{5,}$"}, "", false, Rule::kUserBreaks, "^-{5,}$", {}, {}},
      {{"--break", "--x"}, "", false, Rule::kUserBreaks, "--x", {}, {}},
      {{"--list", "--break=a=b"}, "", true, Rule::kUserBreaks, "a=b", {}, {}},
      {{"--footer=本书由某站整理"},
       "",
       false,
       Rule::kWhole,
       "",
       {},
       {Footer::kUserText, "本书由某站整理"}},
      {{"--footer="}, "", false, Rule::kWhole, "", {}, {Footer::kUserText, ""}},
      {{"--no-footer"}, "", false, Rule::kWhole, "", {}, {Footer::kNone, ""}},
      {{"--list", "--heading=章$", "--encoding=utf-8", "--no-footer", "--", "-a.txt"},
       "-a.txt",
       true,
       Rule::kUserHeadings,
       "章$",
       EncodingChoice{Encoding::Kind::kUtf8},
       {Footer::kNone, ""}},
  };
  for (const auto& c : cases) {
    const Arguments parsed = ParseArguments(c.arguments);
    // Stops the test at the first refusal, since the options compared below would then be mere
    // defaults.
    ASSERT_EQ(parsed.command, Command::kRun) << Shown(c.arguments);
    const RunOptions& options = parsed.options;
    EXPECT_EQ(options.novelPath, c.novelPath) << Shown(c.arguments);
    EXPECT_EQ(options.list, c.list) << Shown(c.arguments);
    // An unset cut is replaced by a default Cut, whose kind is kWhole, so one comparison serves
    // rows with and without a rule.
    const Cut cut = options.scan.cut.value_or(Cut());
    EXPECT_EQ(cut.kind, c.rule) << Shown(c.arguments);
    // A cut without a rule has no pattern, so the pointer is tested before its text is read.
    EXPECT_EQ(cut.pattern ? cut.pattern->Text() : "", c.pattern) << Shown(c.arguments);
    EXPECT_EQ(options.scan.encoding, c.encoding) << Shown(c.arguments);
    EXPECT_EQ(options.scan.footer, c.footer) << Shown(c.arguments);
    // Every row changes at least one choice that counts, even "--footer=", whose text is empty but
    // whose kind is no longer kBuiltIn.
    EXPECT_FALSE(options.IsPlainRun()) << Shown(c.arguments);
  }
}

// Takes every name in the table, some in capitals or mixed case, and then names that come close to
// one.
TEST(ParseArguments, NamesAnEncodingByItsOwnNameOrAnAliasInAnyLetterCase) {
  using Kind = Encoding::Kind;
  // Has the same kind as "utf-16le" and differs by the flag alone, so comparing kinds would not
  // tell the two apart.
  const EncodingChoice anyUtf16{Kind::kUtf16Le, /*anyByteOrder=*/true};
  struct Case {
    std::string name;
    EncodingChoice encoding;
  } cases[] = {
      {"gbk", {Kind::kGb18030}},      {"GB18030", {Kind::kGb18030}}, {"gb2312", {Kind::kGb18030}},
      {"CP936", {Kind::kGb18030}},    {"big5", {Kind::kBig5}},       {"Big5-HKSCS", {Kind::kBig5}},
      {"cp950", {Kind::kBig5}},       {"UTF-8", {Kind::kUtf8}},      {"utf8", {Kind::kUtf8}},
      {"utf-16", anyUtf16},           {"UTF16", anyUtf16},           {"utf-16le", {Kind::kUtf16Le}},
      {"Utf-16BE", {Kind::kUtf16Be}},
  };
  for (const auto& c : cases) {
    // Each name is tried after "=" and as an argument of its own; the path after the second form
    // shows that one argument, and no more, is taken as the value.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--encoding=" + c.name},
          std::vector<std::string>{"--encoding", c.name, "a.txt"}}) {
      const Arguments parsed = ParseArguments(arguments);
      ASSERT_EQ(parsed.command, Command::kRun) << Shown(arguments);
      EXPECT_EQ(parsed.options.scan.encoding, c.encoding) << Shown(arguments);
      EXPECT_FALSE(parsed.options.IsPlainRun()) << Shown(arguments);
    }
  }
  // Near misses, since names must match whole: "big-5" has a hyphen too many, "gb" is just the
  // start of a name, and "936" lacks its "cp". The empty name must not match either.
  for (const std::string name : {"utf-32", "big-5", "gb", "utf_8", "936", ""}) {
    const std::vector<std::string> arguments = {"--encoding=" + name};
    const Arguments parsed = ParseArguments(arguments);
    EXPECT_EQ(parsed.command, Command::kRefuse) << name;
    EXPECT_EQ(parsed.refusal.reason, Message::kRefusalUnknownEncoding) << name;
  }
}

TEST(ParseArguments, ARefusalSaysWhatWasWrong) {
  // Spelled out in the order of the parser's table, so adding, removing or moving a name there
  // means changing this string too.
  const std::string names =
      "gbk, gb18030, gb2312, cp936, big5, big5-hkscs, cp950, utf-8, utf8, utf-16, utf16, "
      "utf-16le, utf-16be";
  // The expected refusal includes its arguments in order, as the message texts rely on that order.
  // An option is named without its value: "--split=x" is reported as "--split".
  struct Case {
    std::vector<std::string> arguments;
    Refusal refusal;
  } cases[] = {
      {{"a.txt", "b.txt", "c.txt"}, {Message::kRefusalSeveralNovels, {"3"}}},
      {{"--split"}, {Message::kRefusalUnknownOption, {"--split"}}},
      {{"--split=x"}, {Message::kRefusalUnknownOption, {"--split"}}},
      {{"a.txt", "--help"}, {Message::kRefusalStandsAlone, {"--help"}}},
      {{"--list", "--version"}, {Message::kRefusalStandsAlone, {"--version"}}},
      {{""}, {Message::kRefusalEmptyArgument, {}}},
      {{"--list=yes"}, {Message::kRefusalTakesNoValue, {"--list"}}},
      {{"--no-footer=1"}, {Message::kRefusalTakesNoValue, {"--no-footer"}}},
      {{"--list", "--list"}, {Message::kRefusalGivenTwice, {"--list"}}},
      {{"--encoding=utf-8", "--encoding", "gbk"}, {Message::kRefusalGivenTwice, {"--encoding"}}},
      {{"--heading"}, {Message::kRefusalNeedsValue, {"--heading"}}},
      {{"a.txt", "--footer"}, {Message::kRefusalNeedsValue, {"--footer"}}},
      {{"--heading="}, {Message::kRefusalEmptyPattern, {"--heading"}}},
      {{"--break", ""}, {Message::kRefusalEmptyPattern, {"--break"}}},
      {{"--heading=a", "--break=b"}, {Message::kRefusalTwoRules, {}}},
      {{"--footer=x", "--no-footer"}, {Message::kRefusalTwoFooters, {}}},
      {{"--no-footer", "--footer=x"}, {Message::kRefusalTwoFooters, {}}},
      {{"--encoding=big-5"}, {Message::kRefusalUnknownEncoding, {"big-5", names}}},
      {{"--encoding=utf-32"}, {Message::kRefusalUnknownEncoding, {"utf-32", names}}},
      {{"--encoding="}, {Message::kRefusalUnknownEncoding, {"", names}}},
      {{"--footer=\xB5\xDA"}, {Message::kRefusalNotUtf8, {"--footer"}}},
      {{"--heading=\xB5\xDA"}, {Message::kRefusalNotUtf8, {"--heading"}}},
      {{"--footer=a\nb"}, {Message::kRefusalFooterLines, {}}},
      {{"--footer=a\rb"}, {Message::kRefusalFooterLines, {}}},
  };
  for (const Case& c : cases) {
    const Arguments parsed = ParseArguments(c.arguments);
    EXPECT_EQ(parsed.command, Command::kRefuse) << Shown(c.arguments);
    // Compares the reason and all the arguments at once, through the defaulted operator== of
    // Refusal.
    EXPECT_EQ(parsed.refusal, c.refusal) << Shown(c.arguments);
  }
}

// The first pattern has five characters in nine bytes of UTF-8, and its error is expected at
// character 6, just past the end: positions are counted in characters, not bytes.
TEST(ParseArguments, APatternThatDoesNotCompileIsRefusedWithTheEnginesMessage) {
  struct Case {
    const char* option;
    const char* name;
    const char* pattern;
    // A part of the engine's message; two of the rows leave out the position.
    const char* message;
  } cases[] = {
      {"--heading=第(.+章", "--heading", "第(.+章", "missing closing parenthesis (at character 6)"},
      {"--break=[a-", "--break", "[a-", "missing terminating ] for character class"},
      {"--heading=\\", "--heading", "\\", "\\ at end of pattern"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> arguments = {c.option};
    const Refusal refusal = ParseArguments(arguments).refusal;
    EXPECT_EQ(refusal.reason, Message::kRefusalBadPattern) << c.option;
    // Must stop the test when it fails, because the lines below index three arguments.
    ASSERT_EQ(refusal.arguments.size(), 3u) << c.option;
    EXPECT_EQ(refusal.arguments[0], c.name);
    EXPECT_EQ(refusal.arguments[1], c.pattern);
    // Searches instead of comparing, so that the message may hold more than the row quotes.
    EXPECT_NE(refusal.arguments[2].find(c.message), std::string::npos) << refusal.arguments[2];
  }
}

}  // namespace
}  // namespace tolvane
