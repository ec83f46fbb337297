#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/messages.h"
#include "split/scan_chapters.h"

namespace tolvane {

/// What the command line asks for.
enum class Command { kRun, kHelp, kVersion, kRefuse };

/// Why a command line is refused: one of the catalogue's kRefusal...
/// texts, and what it names (an argument, a count ...), in its order.
struct Refusal {
  Message reason = Message::kCount;
  std::vector<std::string> arguments;
  bool operator==(const Refusal&) const = default;
};

/// A run's choices, read once from the command line and handed from `main`
/// through the run to the scanner. Without options it is the program's own
/// behaviour.
struct RunOptions {
  std::string novelPath;  ///< the novel named, or empty for the working directory's
  bool list = false;      ///< --list: show the chapters, write nothing
  /// -q, --quiet: no notice, summary or progress; errors and warnings
  /// still show. Changes nothing of what a run does.
  bool quiet = false;
  ScanSettings scan;  ///< --encoding, --heading or --break, --footer or --no-footer

  /// True when no option changes what a plain run does (--quiet changes
  /// only what it shows).
  bool IsPlainRun() const;
};

/// The command line, read: a run (of the novel named, or, when none is, of
/// the one the working directory holds), one of the texts that only print,
/// or a refusal and its reason. Anything not understood is refused, so that
/// a run never splits some file other than the one the user meant.
struct Arguments {
  Command command = Command::kRun;
  RunOptions options;  ///< kRun
  Refusal refusal;     ///< kRefuse: why
};

/// Reads the arguments after the program name: at most one path (a path
/// that begins with "-" follows "--") and the run's options, each at most
/// once, as --name=VALUE or --name VALUE (-q stands for --quiet); or one
/// of --help, -h, --version and -V alone. A pattern is compiled here, so that one that does not
/// compile is refused before anything is read.
Arguments ParseArguments(std::span<const std::string> arguments);

/// What --version shows: "Tolvane 2.00", the copyright line and the
/// licence in short, each on a line of its own.
std::string VersionText(Language language);

}  // namespace tolvane
