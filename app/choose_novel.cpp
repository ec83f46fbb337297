#include "app/choose_novel.h"

#include <string_view>

namespace tolvane {

namespace {

bool EndsWithTxtInAnyCase(std::string_view name) {
  constexpr std::string_view kSuffix = ".txt";
  if (name.size() <= kSuffix.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const char c = tail[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kSuffix[i]) {
      return false;
    }
  }
  return true;
}

/// The name alone allows the entry to be the novel.
bool HasANovelsName(const platform::DirectoryEntry& entry) {
  return !entry.name.empty() && entry.name.front() != '.' && EndsWithTxtInAnyCase(entry.name);
}

}  // namespace

std::optional<std::string> ChooseNovel(std::span<const platform::DirectoryEntry> entries) {
  // An entry that could not be examined competes too: when it would come
  // first, nobody can tell which file is the novel.
  const platform::DirectoryEntry* first = nullptr;
  for (const platform::DirectoryEntry& entry : entries) {
    if (HasANovelsName(entry) && !entry.hidden && (entry.plainFile || entry.examineError) &&
        (first == nullptr || entry.name < first->name)) {
      first = &entry;
    }
  }
  if (first == nullptr) {
    return std::nullopt;
  }
  if (first->examineError) {
    throw *first->examineError;
  }
  return first->name;
}

}  // namespace tolvane
