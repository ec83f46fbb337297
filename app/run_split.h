#pragma once

namespace tolvane {

/// The caption of the run's notice and of every message: the application
/// title.
inline constexpr const char* kAppTitle = "Tolvane";

/// The whole run: makes sure the output folder exists, shows the notice,
/// splits the first "*.txt" file of the working directory into chapter
/// files and closes it. Throws RunError at the first failure; what was
/// written before stays, and the input is only ever read.
void RunSplit();

}  // namespace tolvane
