#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tolvane {

/// An entry that may be the novel, and why it could not be examined, if it
/// could not.
struct NovelCandidate {
  std::string name;
  std::optional<RunError> error;
};

/// The rule that picks the novel from the working directory's entries, the
/// same on every system. Of the entries whose names end in ".txt" in any
/// letter case, do not start with ".", that are plain files (a link to one
/// counts) and that the system does not mark hidden, the novel is the
/// largest: a novel is far larger than the notes, covers and lists that
/// come with it. Of several of the largest size, it is the one that comes
/// first in natural order (see ComesFirstNaturally).
///
/// Returns those entries in that order, the novel first, then the ones
/// whose names qualify but that could not be examined (a link that loops,
/// one the user may not look at), each with its error, in natural order:
/// the run takes the first that it can read, and names those it passed
/// over. Empty when no entry qualifies.
std::vector<NovelCandidate> RankNovels(std::span<const platform::DirectoryEntry> entries);

/// True when name `a` comes before name `b` in natural order, as a file
/// manager lists them: runs of digits compare as the numbers they spell
/// ("9.txt" before "10.txt"), other characters one by one with ASCII letter
/// case ignored ("a.txt" before "B.txt"), the rest in byte order of the
/// UTF-8 form. Names equal in that order come in byte order.
bool ComesFirstNaturally(std::string_view a, std::string_view b);

}  // namespace tolvane
