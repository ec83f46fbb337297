#include "app/arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

TEST(ParseArguments, RunsWithoutArgumentsAndRefusesAnyItDoesNotKnow) {
  struct Case {
    std::vector<const char*> argv;
    Command command;
  } cases[] = {
      {{"tolvane"}, Command::kRun},
      {{"tolvane", "--help"}, Command::kHelp},
      {{"tolvane", "-h"}, Command::kHelp},
      {{"tolvane", "--version"}, Command::kVersion},
      {{"tolvane", "novel.txt"}, Command::kRefuse},
      {{"tolvane", ""}, Command::kRefuse},
      {{"tolvane", "--help", "extra"}, Command::kRefuse},
      {{"tolvane", "--HELP"}, Command::kRefuse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.command)
        << (c.argv.size() > 1 ? c.argv[1] : "(none)");
  }
}

}  // namespace
}  // namespace tolvane
