#include "app/stale_chapter_files.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "split/write/chapter_file_name.h"

namespace tolvane {

std::vector<std::string> StaleChapterFiles(platform::OutputFolder& folder,
                                           std::int64_t chapterCount) {
  std::vector<std::pair<std::int64_t, std::string>> stale;
  for (const std::string& name : folder.EntryNames()) {
    const std::optional<std::int64_t> chapter = ChapterNumberOf(name);
    if (!chapter || *chapter <= chapterCount) {
      continue;
    }
    const platform::EntryKind kind = folder.Examine(name).kind;
    if (kind == platform::EntryKind::kPlainFile || kind == platform::EntryKind::kLink) {
      stale.emplace_back(*chapter, name);
    }
  }
  std::sort(stale.begin(), stale.end());
  std::vector<std::string> names;
  for (auto& [number, name] : stale) names.push_back(std::move(name));
  return names;
}

std::int64_t RemoveStaleChapterFiles(platform::OutputFolder& folder, std::int64_t chapterCount) {
  const std::vector<std::string> stale = StaleChapterFiles(folder, chapterCount);
  for (const std::string& name : stale) {
    folder.Remove(name);
  }
  return static_cast<std::int64_t>(stale.size());
}

}  // namespace tolvane
