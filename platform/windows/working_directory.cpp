// The working directory's entries on Windows, as facts for the portable
// rule that picks the novel.

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

// Either bit is enough: the listing tests for a nonzero result, so a file marked only as system
// counts as hidden too.
constexpr DWORD kHiddenAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

/// Closes a search handle when the search ends, however it ends.
class SearchHandle {
 public:
  // Takes over `handle`, which must be a valid search, since the destructor closes it unchecked.
  // Copying is deleted because a second owner would close it again.
  explicit SearchHandle(HANDLE handle) : handle_(handle) {}
  ~SearchHandle() { FindClose(handle_); }
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// `high` is widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and
// low 5 give 4294967301.
std::uint64_t SizeOf(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

/// Settles whether the link (reparse point) `entry` leads to a plain file,
/// by opening what it leads to for its attributes only.
void FollowLink(const std::wstring& name, DirectoryEntry& entry) {
  // Without FILE_FLAG_OPEN_REPARSE_POINT the open follows the link. Backup semantics let it open a
  // folder as well, so that a link ending at one is told apart by its attributes instead of
  // failing here.
  const HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD number = GetLastError();
    // Any other failure is kept in the entry rather than thrown, so one unreadable link does not
    // end the listing.
    if (number != ERROR_FILE_NOT_FOUND && number != ERROR_PATH_NOT_FOUND) {
      entry.examineError = SystemError(number, Operation::kExamine, entry.name);
    }
    return;  // a link that leads nowhere is no file
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info)) {
    entry.plainFile = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    entry.size = entry.plainFile ? SizeOf(info.nFileSizeHigh, info.nFileSizeLow) : 0;
  } else {
    // Taken before CloseHandle, which could change the last error.
    entry.examineError = LastError(Operation::kExamine, entry.name);
  }
  CloseHandle(file);
}

}  // namespace

std::vector<DirectoryEntry> ListWorkingDirectory() {
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(L"*", FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // Saved first, because WorkingDirectory() makes system calls of its own before the error is
    // built.
    const DWORD number = GetLastError();
    if (number == ERROR_FILE_NOT_FOUND) {
      return {};
    }
    throw SystemError(number, Operation::kListWorkingDirectory, WorkingDirectory());
  }
  // Created only once the search is known to be valid; from here the throw in the loop closes it
  // too.
  const SearchHandle closer(search);
  std::vector<DirectoryEntry> entries;
  // FindFirstFileExW has already filled `found`, so each pass handles an entry before asking for
  // the next.
  for (;;) {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") {
      const DWORD attributes = found.dwFileAttributes;
      DirectoryEntry entry{ToUtf8(name), false, (attributes & kHiddenAttributes) != 0, {}};
      // Tested before the reparse bit, since a link to a folder can carry both and needs no
      // opening.
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // a folder, or a link to one: never the novel
      } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        FollowLink(name, entry);
      } else {
        entry.plainFile = true;
        entry.size = SizeOf(found.nFileSizeHigh, found.nFileSizeLow);
      }
      entries.push_back(std::move(entry));
    }
    if (!FindNextFileW(closer.Get(), &found)) {
      const DWORD number = GetLastError();
      if (number != ERROR_NO_MORE_FILES) {
        throw SystemError(number, Operation::kListWorkingDirectory, WorkingDirectory());
      }
      break;
    }
  }
  return entries;
}

std::string WorkingDirectory() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) {
    return ".";
  }
  std::wstring path(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, path.data());
  // `needed` counts the terminator and a successful `length` does not: "C:\src" gives 7, then 6. A
  // length of `needed` or more means the directory changed to a longer one between the calls.
  if (length == 0 || length >= needed) {
    return ".";
  }
  path.resize(length);
  return ToUtf8(path);
}

// Uses a fixed code instead of the last error, so no Win32 call need have failed before it.
RunError NotFoundError(Operation operation, const std::string& path) {
  return SystemError(ERROR_FILE_NOT_FOUND, operation, path);
}

std::string FullPath(const std::string& path) {
  try {
    const std::wstring wide = ToWide(path);
    // Resolves the name against the current directory as text only; the file need not exist. On
    // failure the caller gets `path` back unchanged.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
      return path;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
      return path;
    }
    full.resize(length);
    return ToUtf8(full);
  } catch (const RunError&) {  // not UTF-8: never a name the system gave
    return path;
  }
}

}  // namespace tolvane::platform
