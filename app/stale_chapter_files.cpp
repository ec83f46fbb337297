/*
 * Finds the chapter files numbered above a given count and, on request, removes them. The three
 * public functions all start from StaleEntries, which lists the folder afresh on each call, so
 * nothing is remembered between a check and a later removal. The facts read there stay with each
 * entry, so the read-only test examines nothing again.
 */
#include "app/stale_chapter_files.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/the_novel.h"
#include "split/write/chapter_file_name.h"

namespace tolvane {

namespace {

struct StaleEntry {
  std::int64_t number;
  std::string name;
  platform::EntryFacts facts;
};

std::vector<StaleEntry> StaleEntries(platform::OutputFolder& folder, std::int64_t chapterCount,
                                     const platform::FileIdentity& novel) {
  std::vector<StaleEntry> stale;
  for (std::string& name : folder.EntryNames()) {
    const std::optional<std::int64_t> chapter = ChapterNumberOf(name);
    // With a count of 120, number 120 is kept and 121 goes on to be examined; names that give no
    // number are passed over unexamined.
    if (!chapter || *chapter <= chapterCount) {
      continue;
    }
    const platform::EntryFacts facts = folder.Examine(name);
    if ((facts.kind == platform::EntryKind::kPlainFile ||
         facts.kind == platform::EntryKind::kLink) &&
        !IsTheNovel(facts, novel)) {
      stale.push_back(StaleEntry{*chapter, std::move(name), facts});
    }
  }
  // The name settles equal numbers, so the result does not depend on the order of the listing.
  std::sort(stale.begin(), stale.end(), [](const StaleEntry& a, const StaleEntry& b) {
    return std::tie(a.number, a.name) < std::tie(b.number, b.name);
  });
  return stale;
}

}  // namespace

std::vector<std::string> StaleChapterFiles(platform::OutputFolder& folder,
                                           std::int64_t chapterCount,
                                           const platform::FileIdentity& novel) {
  std::vector<std::string> names;
  for (StaleEntry& entry : StaleEntries(folder, chapterCount, novel)) {
    names.push_back(std::move(entry.name));
  }
  return names;
}

namespace {

// Returns the error instead of throwing it, so that one caller can report it and the other throw
// it.
std::optional<RunError> FirstReadOnly(platform::OutputFolder& folder,
                                      const std::vector<StaleEntry>& stale) {
  for (const StaleEntry& entry : stale) {
    if (entry.facts.readOnly) {
      return RunError(Cause::kReadOnly, Operation::kRemoveFile, folder.PathOf(entry.name));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<RunError> ReadOnlyStaleChapterFile(platform::OutputFolder& folder,
                                                 std::int64_t chapterCount,
                                                 const platform::FileIdentity& novel) {
  return FirstReadOnly(folder, StaleEntries(folder, chapterCount, novel));
}

std::int64_t RemoveStaleChapterFiles(platform::OutputFolder& folder, std::int64_t chapterCount,
                                     const platform::FileIdentity& novel) {
  const std::vector<StaleEntry> stale = StaleEntries(folder, chapterCount, novel);
  // Checked over the whole list before the first removal, so a read-only file leaves the folder
  // untouched.
  if (std::optional<RunError> readOnly = FirstReadOnly(folder, stale)) {
    throw *std::move(readOnly);
  }
  for (const StaleEntry& entry : stale) {
    // A failure here ends the loop with the earlier entries already gone.
    folder.Remove(entry.name);
  }
  return static_cast<std::int64_t>(stale.size());
}

}  // namespace tolvane
