#pragma once

#include <string>

namespace tolvane {

/// What the command line asks for. The program needs no arguments; the
/// few it knows only print, and any other is refused, so that a run never
/// splits some file other than the one the user may have named.
enum class Command { kRun, kHelp, kVersion, kRefuse };

/// Reads the arguments after the program name.
Command ParseArguments(int argc, const char* const* argv);

/// The usage text, in Chinese and English.
std::string UsageText();

/// "Tolvane 2.00".
std::string VersionText();

}  // namespace tolvane
