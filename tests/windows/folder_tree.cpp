/*
 * Reads a folder on disk into a map from relative path to entry, and compares two such maps in
 * words a test can print. ReadTree walks the disk once and holds every file's bytes in memory;
 * Subtree, Without and TreeDifferences then work on those maps alone. A folder or file that cannot
 * be listed, opened or read ends the walk with an exception, so no partial tree is returned.
 */
#include "folder_tree.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "wide_text.h"

namespace tolvane::wintest {

namespace {

std::string ReadFileBytes(const std::wstring& path) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + Utf8(path));
  }
  std::string bytes;
  char block[65536];
  DWORD got = 0;
  BOOL ok = TRUE;
  while ((ok = ReadFile(file, block, sizeof block, &got, nullptr)) && got > 0) {
    bytes.append(block, got);
  }
  // Closed before the result is checked, so that a failed read does not leave the handle open when
  // it throws.
  CloseHandle(file);
  if (!ok) {
    throw std::runtime_error("cannot read " + Utf8(path));
  }
  return bytes;
}

/// Which folder `path` is, whatever way leads to it; nothing when that
/// cannot be told.
std::optional<std::pair<DWORD, ULONGLONG>> FolderIdentity(const std::wstring& path) {
  // Backup semantics are what let CreateFileW open a folder at all. Links are followed here, so a
  // link and its target give the same identity.
  const HANDLE folder =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL known = GetFileInformationByHandle(folder, &info);
  CloseHandle(folder);
  if (!known) {
    return std::nullopt;
  }
  return std::pair{info.dwVolumeSerialNumber,
                   (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

/// Folders on the way down, so that a link leading back up is listed as a
/// folder but not followed round and round.
using FolderPath = std::vector<std::pair<DWORD, ULONGLONG>>;

// Keys are relative to `root`, which gets no entry itself. `above` must leave a normal return as
// it came in, so each such way out after the push pops again.
void ReadInto(const std::wstring& root, const std::wstring& relative, FolderTree& tree,
              FolderPath& above) {
  const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
  const auto identity = FolderIdentity(folder);
  // Only folders on the current way down count: two sibling links to one folder are both followed.
  // Without an identity the folder is listed unchecked.
  if (identity && std::find(above.begin(), above.end(), *identity) != above.end()) {
    return;
  }
  if (identity) {
    above.push_back(*identity);
  }
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
      if (identity) {
        above.pop_back();
      }
      return;  // an empty folder
    }
    throw std::runtime_error("cannot list " + Utf8(folder));
  }
  do {
    const std::wstring name = found.cFileName;
    // The record a chapter folder keeps of its novel is no chapter: the
    // suite checks it apart.
    if (name == L"." || name == L".." || name == L".tolvane") {
      continue;
    }
    const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Entered before descending, so an empty folder or a link back up still shows in the tree.
      tree[path] = TreeEntry{true, {}};
      ReadInto(root, path, tree, above);
    } else {
      tree[path] = TreeEntry{false, ReadFileBytes(root + L"\\" + path)};
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  if (identity) {
    above.pop_back();
  }
}

bool IsAtOrUnder(const std::wstring& path, const std::wstring& prefix) {
  // The added separator keeps siblings apart: prefix "a" takes in "a\b" but not "ab". An empty
  // prefix matches none of ReadTree's paths.
  return path == prefix || path.starts_with(prefix + L"\\");
}

std::string Describe(const TreeEntry& entry) {
  return entry.folder ? "a folder" : "a file of " + std::to_string(entry.bytes.size()) + " bytes";
}

}  // namespace

FolderTree ReadTree(const std::wstring& root) {
  FolderTree tree;
  FolderPath above;
  ReadInto(root, L"", tree, above);
  return tree;
}

// Paths keep their full form, prefix included, so the part can be compared with the same part of
// another tree.
FolderTree Subtree(const FolderTree& tree, const std::wstring& prefix) {
  FolderTree part;
  for (const auto& [path, entry] : tree) {
    if (IsAtOrUnder(path, prefix)) {
      part.emplace(path, entry);
    }
  }
  return part;
}

FolderTree Without(const FolderTree& tree, const std::wstring& prefix) {
  FolderTree rest;
  for (const auto& [path, entry] : tree) {
    if (!IsAtOrUnder(path, prefix)) {
      rest.emplace(path, entry);
    }
  }
  return rest;
}

std::vector<std::string> TreeDifferences(const FolderTree& expected, const FolderTree& actual) {
  std::vector<std::string> differences;
  for (const auto& [path, entry] : expected) {
    const auto found = actual.find(path);
    if (found == actual.end()) {
      differences.push_back("missing " + Utf8(path) + " (" + Describe(entry) + ")");
    } else if (!(found->second == entry)) {
      // Two files of 3 bytes each would otherwise read as the same on both sides, hence the
      // closing words.
      differences.push_back(Utf8(path) + ": expected " + Describe(entry) + ", found " +
                            Describe(found->second) +
                            (entry.folder || found->second.folder ? "" : " with other bytes"));
    }
  }
  // Shared paths were compared above, so this pass adds only what `expected` lacks.
  for (const auto& [path, entry] : actual) {
    if (!expected.contains(path)) {
      differences.push_back("unexpected " + Utf8(path) + " (" + Describe(entry) + ")");
    }
  }
  return differences;
}

}  // namespace tolvane::wintest
