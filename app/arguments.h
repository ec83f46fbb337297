#pragma once

#include <span>
#include <string>

namespace tolvane {

/// What the command line asks for.
enum class Command { kRun, kHelp, kVersion, kRefuse };

/// The command line, read: a run (of the novel named, or, when none is, of
/// the one the working directory holds), one of the texts that only print,
/// or a refusal and its reason. Anything not understood is refused, so that
/// a run never splits some file other than the one the user meant.
struct Arguments {
  Command command = Command::kRun;
  std::string novelPath;  ///< kRun: the novel named, or empty
  std::string refusal;    ///< kRefuse: why, in one line
};

/// Reads the arguments after the program name: none, one path (a path that
/// begins with "-" follows "--"), or one of --help, -h and --version.
Arguments ParseArguments(std::span<const std::string> arguments);

/// The usage text, in Chinese and English.
std::string UsageText();

/// "Tolvane 2.00".
std::string VersionText();

}  // namespace tolvane
