// Program entry: the one place where a run-time error is caught, reported
// and turned into the exit status.

#include <exception>
#include <string>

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
    switch (ParseArguments(argc, argv)) {
      case Command::kHelp:
        platform::ShowInformation(UsageText());
        return 0;
      case Command::kVersion:
        platform::ShowInformation(VersionText() + "\n");
        return 0;
      case Command::kRefuse:
        platform::ShowRefusal(
            "tolvane: takes no file or other argument; it reads the first .txt "
            "file of the folder it is started in.\n\n" +
            UsageText());
        return kExitBadArguments;
      case Command::kRun:
        break;
    }
    platform::RunMainWindow(RunSplit);
    return 0;
  } catch (const RunError& error) {
    platform::ReportRunError(error);
  } catch (const std::exception& error) {  // out of memory, mostly
    platform::ReportRunError(RunError(0, error.what(), "cannot go on splitting", "."));
  }
  return kExitRunError;
}
