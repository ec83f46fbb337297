// Finding the novel in the working directory on Windows.

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

/// True when `name` is longer than ".txt" and ends in it in any letter case.
/// The "*.txt" pattern alone is not enough: Windows matches it against the
/// short 8.3 alias too, so "a.txtx" (alias "A~1.TXT") would pass.
bool EndsWithTxt(std::wstring_view name) {
  constexpr std::wstring_view kSuffix = L".txt";
  if (name.size() <= kSuffix.size()) {
    return false;
  }
  const std::wstring_view tail = name.substr(name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const wchar_t c = tail[i];
    const wchar_t lower = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    if (lower != kSuffix[i]) {
      return false;
    }
  }
  return true;
}

/// A plain file that the user can see: not a folder, hidden or system file.
bool IsPlainVisibleFile(DWORD attributes) {
  return (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

/// Closes a search handle when the search ends, however it ends.
class SearchHandle {
 public:
  explicit SearchHandle(HANDLE handle) : handle_(handle) {}
  ~SearchHandle() { FindClose(handle_); }
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::string FirstTxtFile() {
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(L"*.txt", FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD number = GetLastError();
    if (number == ERROR_FILE_NOT_FOUND) {
      throw SystemError(number, "no \"*.txt\" file in", WorkingDirectory());
    }
    throw SystemError(number, "cannot list the working directory", WorkingDirectory());
  }
  const SearchHandle closer(search);
  // The smallest name in the byte order of its UTF-8 form, as on every
  // other system, so that the same folder always yields the same novel.
  std::string first;
  for (;;) {
    const std::wstring_view name = found.cFileName;
    if (IsPlainVisibleFile(found.dwFileAttributes) && EndsWithTxt(name)) {
      std::string utf8 = ToUtf8(std::wstring(name));
      if (first.empty() || utf8 < first) {
        first = std::move(utf8);
      }
    }
    if (!FindNextFileW(closer.Get(), &found)) {
      const DWORD number = GetLastError();
      if (number != ERROR_NO_MORE_FILES) {
        throw SystemError(number, "cannot list the working directory", WorkingDirectory());
      }
      break;
    }
  }
  if (first.empty()) {
    throw SystemError(ERROR_FILE_NOT_FOUND, "no \"*.txt\" file in", WorkingDirectory());
  }
  return first;
}

}  // namespace tolvane::platform
