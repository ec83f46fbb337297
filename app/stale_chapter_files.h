#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tolvane {

/// The names, in the order of their numbers, of what an earlier, longer run
/// left in the open chapter folder: every plain file or link whose name is a
/// chapter file's name (as ChapterFileName makes it) numbered above
/// `chapterCount`, except the novel itself (see IsTheNovel; `novel` is its
/// identity), which stays whatever its name. Throws RunError when the
/// folder cannot be listed or an entry examined.
std::vector<std::string> StaleChapterFiles(platform::OutputFolder& folder,
                                           std::int64_t chapterCount,
                                           const platform::FileIdentity& novel);

/// The error that a removal of the stale chapter files (see
/// RemoveStaleChapterFiles) would end with, for the first of them that is
/// marked read-only; nothing when none is. Throws RunError when the folder
/// cannot be listed or an entry examined.
std::optional<RunError> ReadOnlyStaleChapterFile(platform::OutputFolder& folder,
                                                 std::int64_t chapterCount,
                                                 const platform::FileIdentity& novel);

/// Removes from the open chapter folder what an earlier, longer run left
/// there (see StaleChapterFiles), above `chapterCount`, the chapters this
/// run wrote. A link is removed itself, never what it leads to; a
/// folder (on Windows a link to one too), anything else, the novel, and
/// every other name stay. Call it only once every chapter of the run is
/// written. A file of them that is marked read-only is the user's to keep:
/// then nothing is removed, and the first such file is thrown as RunError.
/// Returns how many entries were removed. Throws RunError when the folder
/// cannot be listed or an entry examined or removed.
std::int64_t RemoveStaleChapterFiles(platform::OutputFolder& folder, std::int64_t chapterCount,
                                     const platform::FileIdentity& novel);

}  // namespace tolvane
