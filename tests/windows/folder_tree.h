#pragma once

// Everything under a folder, read into memory, so that the state of a
// working folder can be compared with the state expected of it.

#include <map>
#include <string>
#include <vector>

namespace tolvane::wintest {

/// One entry of a tree: a folder, or a file with its bytes.
struct TreeEntry {
  bool folder = false;
  std::string bytes;
  bool operator==(const TreeEntry&) const = default;
};

/// Entries by their path relative to the tree's root, parts joined with "\".
using FolderTree = std::map<std::wstring, TreeEntry>;

/// Reads every entry under `root` (hidden ones too); a folder reached again
/// through a link below itself is listed but not read twice. Throws
/// std::runtime_error when a folder cannot be listed or a file read.
FolderTree ReadTree(const std::wstring& root);

/// The entries of `tree` at `prefix` and under it.
FolderTree Subtree(const FolderTree& tree, const std::wstring& prefix);

/// `tree` without the entry `prefix` and what is under it.
FolderTree Without(const FolderTree& tree, const std::wstring& prefix);

/// One line per difference of `actual` from `expected` (missing, extra or
/// different entries); none when they are equal.
std::vector<std::string> TreeDifferences(const FolderTree& expected, const FolderTree& actual);

}  // namespace tolvane::wintest
