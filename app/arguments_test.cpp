#include "app/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

TEST(ParseArguments, RunsOnNoneOrOnePathPrintsOnItsOptionsAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> arguments;
    Command command;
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
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) {
      shown += " [" + argument + "]";
    }
    const Arguments parsed = ParseArguments(c.arguments);
    EXPECT_EQ(parsed.command, c.command) << shown;
    EXPECT_EQ(parsed.novelPath, c.novelPath) << shown;
    EXPECT_EQ(parsed.refusal.reason == Message::kCount, c.command != Command::kRefuse) << shown;
  }
}

TEST(ParseArguments, ARefusalSaysWhatWasWrong) {
  struct Case {
    std::vector<std::string> arguments;
    Refusal refusal;
  } cases[] = {
      {{"a.txt", "b.txt", "c.txt"}, {Message::kRefusalSeveralNovels, "3"}},
      {{"--split"}, {Message::kRefusalUnknownOption, "--split"}},
      {{"a.txt", "--help"}, {Message::kRefusalStandsAlone, "--help"}},
      {{""}, {Message::kRefusalEmptyArgument, ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseArguments(c.arguments).refusal, c.refusal) << c.arguments.front();
  }
}

}  // namespace
}  // namespace tolvane
