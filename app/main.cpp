// Program entry: the one place where a run-time error is caught, reported
// and turned into the exit status.

#include <exception>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/run_split.h"
#include "platform/platform.h"

namespace {

constexpr int kExitRunError = 1;
constexpr int kExitBadArguments = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace tolvane;
  try {
    const std::vector<std::string> words = platform::CommandLineArguments(argc, argv);
    const Arguments arguments = ParseArguments(words);
    switch (arguments.command) {
      case Command::kHelp:
        platform::ShowInformation(UsageText());
        return 0;
      case Command::kVersion:
        platform::ShowInformation(VersionText() + "\n");
        return 0;
      case Command::kRefuse:
        platform::ShowRefusal("tolvane: " + arguments.refusal + ".\n\n" + UsageText());
        return kExitBadArguments;
      case Command::kRun:
        break;
    }
    platform::RunMainWindow([&arguments] { RunSplit(arguments.novelPath); });
    return 0;
  } catch (const RunError& error) {
    platform::ReportRunError(error);
  } catch (const std::exception& error) {  // out of memory, mostly
    platform::ReportRunError(RunError(0, error.what(), "cannot go on splitting", "."));
  }
  return kExitRunError;
}
