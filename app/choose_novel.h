#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/platform.h"

namespace tolvane {

/// The rule that picks the novel from the working directory's entries, the
/// same on every system: of the entries whose names end in ".txt" in any
/// letter case, do not start with ".", that are plain files (a link to one
/// counts) and that the system does not mark hidden, the one with the
/// smallest name in byte order of its UTF-8 form. Returns its name, or
/// nothing when no entry qualifies. Throws the entry's own RunError when an
/// entry that could not be examined might be the novel, that is when its
/// name qualifies and comes before the chosen one.
std::optional<std::string> ChooseNovel(std::span<const platform::DirectoryEntry> entries);

}  // namespace tolvane
