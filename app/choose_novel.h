#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tolvane {

/// The rule that picks the novel from the working directory's entries, the
/// same on every system. Of the entries whose names end in ".txt" in any
/// letter case, do not start with ".", that are plain files (a link to one
/// counts) and that the system does not mark hidden, the novel is the
/// largest: a novel is far larger than the notes, covers and lists that
/// come with it. Of several of the largest size, it is the one that comes
/// first in natural order (see ComesFirstNaturally). Returns its name, or
/// nothing when no entry qualifies. Throws the entry's own RunError when an
/// entry whose name qualifies could not be examined, since it might be the
/// largest.
std::optional<std::string> ChooseNovel(std::span<const platform::DirectoryEntry> entries);

/// True when name `a` comes before name `b` in natural order, as a file
/// manager lists them: runs of digits compare as the numbers they spell
/// ("9.txt" before "10.txt"), other characters one by one with ASCII letter
/// case ignored ("a.txt" before "B.txt"), the rest in byte order of the
/// UTF-8 form. Names equal in that order come in byte order.
bool ComesFirstNaturally(std::string_view a, std::string_view b);

}  // namespace tolvane
