#include "app/stale_chapter_files.h"

#include <optional>
#include <string>

#include "split/chapter_file_name.h"

namespace tolvane {

std::int64_t RemoveStaleChapterFiles(platform::OutputFolder& folder, std::int64_t chapterCount) {
  std::int64_t removed = 0;
  for (const std::string& name : folder.EntryNames()) {
    const std::optional<std::int64_t> chapter = ChapterNumberOf(name);
    if (!chapter || *chapter <= chapterCount) {
      continue;
    }
    const platform::EntryKind kind = folder.Examine(name).kind;
    if (kind == platform::EntryKind::kPlainFile || kind == platform::EntryKind::kLink) {
      folder.Remove(name);
      ++removed;
    }
  }
  return removed;
}

}  // namespace tolvane
