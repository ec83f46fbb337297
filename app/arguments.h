#pragma once

#include <span>
#include <string>

#include "app/messages.h"

namespace tolvane {

/// What the command line asks for.
enum class Command { kRun, kHelp, kVersion, kRefuse };

/// Why a command line is refused: one of the catalogue's kRefusal...
/// texts, and the argument it names (or the count it gives), if any.
struct Refusal {
  Message reason = Message::kCount;
  std::string argument;
  bool operator==(const Refusal&) const = default;
};

/// The command line, read: a run (of the novel named, or, when none is, of
/// the one the working directory holds), one of the texts that only print,
/// or a refusal and its reason. Anything not understood is refused, so that
/// a run never splits some file other than the one the user meant.
struct Arguments {
  Command command = Command::kRun;
  std::string novelPath;  ///< kRun: the novel named, or empty
  Refusal refusal;        ///< kRefuse: why
};

/// Reads the arguments after the program name: none, one path (a path that
/// begins with "-" follows "--"), or one of --help, -h and --version.
Arguments ParseArguments(std::span<const std::string> arguments);

/// "Tolvane 2.00".
std::string VersionText();

}  // namespace tolvane
