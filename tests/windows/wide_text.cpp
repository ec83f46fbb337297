/*
 * Converts text between UTF-8 and UTF-16 and writes it to standard output.
 */
#include "wide_text.h"

#include <windows.h>

namespace tolvane::wintest {

// The first call only measures, the second fills a string of that length. Passing the size means
// no terminator is counted and embedded nulls survive.
std::wstring Wide(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  }
  return wide;
}

std::string Utf8(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  // An empty text measures 0, like a failure, and gives an empty string.
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  }
  return narrow;
}

void Print(const std::string& text) {
  // Bytes straight to the handle: no code-page or line-end translation, so
  // the UTF-8 reaches run.sh's terminal unchanged.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  // WriteFile requires this pointer when no OVERLAPPED is given.
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace tolvane::wintest
