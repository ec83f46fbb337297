#include "app/choose_novel.h"

#include <algorithm>
#include <string_view>

namespace tolvane {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsWithTxtInAnyCase(std::string_view name) {
  constexpr std::string_view kSuffix = ".txt";
  if (name.size() <= kSuffix.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    if (LowerAscii(tail[i]) != kSuffix[i]) {
      return false;
    }
  }
  return true;
}

/// The name alone allows the entry to be the novel.
bool HasANovelsName(const platform::DirectoryEntry& entry) {
  return !entry.name.empty() && entry.name.front() != '.' && EndsWithTxtInAnyCase(entry.name);
}

/// The run of digits at the start of `text`, and `text` after it.
std::string_view TakeDigits(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && IsAsciiDigit(text[end])) {
    ++end;
  }
  const std::string_view digits = text.substr(0, end);
  text.remove_prefix(end);
  return digits;
}

/// Compares two runs of digits by the numbers they spell, of any length.
int CompareNumbers(std::string_view a, std::string_view b) {
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  return a.compare(b);
}

}  // namespace

bool ComesFirstNaturally(std::string_view a, std::string_view b) {
  const std::string_view wholeA = a;
  const std::string_view wholeB = b;
  while (!a.empty() && !b.empty()) {
    if (IsAsciiDigit(a.front()) && IsAsciiDigit(b.front())) {
      if (const int order = CompareNumbers(TakeDigits(a), TakeDigits(b)); order != 0) {
        return order < 0;
      }
      continue;
    }
    const char lowerA = LowerAscii(a.front());
    const char lowerB = LowerAscii(b.front());
    if (lowerA != lowerB) {
      return static_cast<unsigned char>(lowerA) < static_cast<unsigned char>(lowerB);
    }
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  if (a.empty() != b.empty()) {
    return a.empty();
  }
  // Equal but for letter case or leading zeros ("a.txt" and "A.txt" on a
  // system that tells them apart): byte order settles it, so that the
  // choice never depends on the order of the listing.
  return wholeA < wholeB;
}

std::vector<NovelCandidate> RankNovels(std::span<const platform::DirectoryEntry> entries) {
  std::vector<const platform::DirectoryEntry*> examined;
  std::vector<const platform::DirectoryEntry*> unexamined;
  for (const platform::DirectoryEntry& entry : entries) {
    if (!HasANovelsName(entry) || entry.hidden) {
      continue;
    }
    if (entry.examineError) {
      unexamined.push_back(&entry);
    } else if (entry.plainFile) {
      examined.push_back(&entry);
    }
  }
  std::sort(examined.begin(), examined.end(), [](const auto* a, const auto* b) {
    return a->size != b->size ? a->size > b->size : ComesFirstNaturally(a->name, b->name);
  });
  std::sort(unexamined.begin(), unexamined.end(),
            [](const auto* a, const auto* b) { return ComesFirstNaturally(a->name, b->name); });
  std::vector<NovelCandidate> ranked;
  for (const auto* entry : examined) ranked.push_back({entry->name, std::nullopt});
  for (const auto* entry : unexamined) ranked.push_back({entry->name, entry->examineError});
  return ranked;
}

}  // namespace tolvane
