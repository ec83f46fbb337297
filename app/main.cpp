// Program entry: the one place where a run-time error or a refused run is
// caught, reported and turned into the exit status.

#include <exception>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/help.h"
#include "app/messages.h"
#include "app/refusal.h"
#include "app/run_split.h"
#include "app/version.h"
#include "platform/platform.h"

namespace {

constexpr int kExitRunError = 1;
// Shared by a command line refused while parsing and a run refused later through RefusedRun.
constexpr int kExitBadArguments = 2;

/// Why `refusal` refuses, its arguments (the user's own words, a name, a
/// pattern) escaped as every name shown is.
std::string Reason(tolvane::Language language, const tolvane::Refusal& refusal) {
  std::vector<std::string> shown;
  for (const std::string& argument : refusal.arguments) {
    shown.push_back(tolvane::EscapeControlCharacters(argument));
  }
  return tolvane::Say(language, refusal.reason, shown);
}

/// True when `words` are what Explorer hands a program that several files
/// are dropped onto: two or more paths, and no option.
bool IsDroppedFiles(const std::vector<std::string>& words) {
  if (words.size() < 2) return false;
  for (const std::string& word : words) {
    if (word.empty() || word.starts_with("-")) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tolvane;
  const std::string title = TOLVANE_PRODUCT_NAME;
  // Every line on a terminal, refusal or error, begins with the command's
  // name, as other command-line tools begin theirs.
  const std::string command = TOLVANE_COMMAND_NAME;
  const Language language = LanguageOfTag(platform::UserLanguageTag());
  const TextLayout layout =
      platform::ShowsTextInBoxes() ? TextLayout::kMessageBox : TextLayout::kTerminal;
  // A box has the title as its caption; a terminal line starts with the
  // command's name.
  const auto reportError = [&](const RunError& error) {
    const std::string report = FormatRunError(language, error);
    platform::ShowRunError(title, layout == TextLayout::kMessageBox
                                      ? report
                                      : Say(language, Message::kOnTerminal, {command, report}));
  };
  try {
    const std::vector<std::string> words = platform::CommandLineArguments(argc, argv);
    const Arguments arguments = ParseArguments(words);
    switch (arguments.command) {
      case Command::kHelp:
        platform::ShowInformation(title, HelpText(language, layout),
                                  Say(language, Message::kButtonOk));
        return 0;
      case Command::kVersion:
        platform::ShowInformation(title, VersionText(language), Say(language, Message::kButtonOk));
        return 0;
      case Command::kRefuse:
        if (layout == TextLayout::kMessageBox && IsDroppedFiles(words)) {
          // Files dropped onto the program: its user has no command line
          // to read a usage for.
          platform::ShowRefusal(title, Say(language, Message::kDropOneNovel));
          return kExitBadArguments;
        }
        platform::ShowRefusal(title, Say(language, Message::kRefusal,
                                         {command, Reason(language, arguments.refusal),
                                          UsageText(language, layout)}));
        return kExitBadArguments;
      case Command::kRun:
        break;
    }
    RunOptions options = arguments.options;
    // A desktop user's way to the preview: Shift held down while the
    // program starts, by a double-click or a drop.
    if (platform::HasPreviewWindow() && options.IsPlainRun() && platform::PreviewKeyHeld()) {
      options.list = true;
    }
    platform::RunMainWindow([&] { RunSplit(options, language); });
    return 0;
  } catch (const RefusedRun& refused) {
    platform::ShowRefusal(
        title, Say(language, Message::kRunRefused, {command, Reason(language, refused.refusal)}));
    return kExitBadArguments;
  } catch (const RunError& error) {
    reportError(error);
  } catch (const std::exception& error) {  // out of memory, mostly
    reportError(RunError(Cause::kUnexpected, Operation::kGoOn, ".", error.what()));
  }
  return kExitRunError;
}
