#include "app/arguments.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/version.h"

namespace tolvane {

namespace {

Arguments Refuse(Message reason, std::string argument = {}) {
  return {Command::kRefuse, {}, {reason, std::move(argument)}};
}

}  // namespace

Arguments ParseArguments(std::span<const std::string> arguments) {
  bool optionsEnded = false;
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.starts_with("-")) {
      if (arguments.size() != 1) {
        return Refuse(Message::kRefusalStandsAlone, argument);
      }
      if (argument == "--help" || argument == "-h") {
        return {Command::kHelp, {}, {}};
      }
      if (argument == "--version") {
        return {Command::kVersion, {}, {}};
      }
      return Refuse(Message::kRefusalUnknownOption, argument);
    } else if (argument.empty()) {
      return Refuse(Message::kRefusalEmptyArgument);
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() > 1) {
    return Refuse(Message::kRefusalSeveralNovels, std::to_string(paths.size()));
  }
  return {Command::kRun, paths.empty() ? std::string() : paths.front(), {}};
}

std::string VersionText() { return TOLVANE_PRODUCT_NAME " " TOLVANE_VERSION_TEXT; }

}  // namespace tolvane
