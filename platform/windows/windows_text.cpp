// UTF-8 <-> UTF-16 and the system's error texts for the Windows platform.

#include "platform/windows/windows_text.h"

#include <windows.h>

#include <climits>

namespace tolvane::platform {

std::wstring ToWide(const std::string& text) {
  // MultiByteToWideChar rejects a length of 0, so without this an empty text would be reported as
  // a failed conversion.
  if (text.empty()) {
    return {};
  }
  // The API counts in int, so a longer text would not survive the cast below. The error carries
  // only the first 64 bytes of it.
  if (text.size() > INT_MAX) {
    throw SystemError(ERROR_BUFFER_OVERFLOW, Operation::kUseLongName, text.substr(0, 64));
  }
  const int length = static_cast<int>(text.size());
  // Given no buffer, the call only counts the UTF-16 units. The length is explicit, so no
  // terminator is counted: the two bytes of "é" give 1.
  const int wideLength =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (wideLength == 0) {
    throw LastError(Operation::kConvertName, text);
  }
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), wideLength);
  return wide;
}

std::string ToUtf8(const std::wstring& text) {
  // Nothing here throws: a text too long for int, or a failed conversion, gives "" just as an
  // empty one does.
  if (text.empty() || text.size() > INT_MAX) {
    return {};
  }
  const int length = static_cast<int>(text.size());
  const int narrowLength =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (narrowLength == 0) {
    return {};
  }
  std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), narrowLength, nullptr,
                      nullptr);
  return narrow;
}

std::string SystemErrorText(unsigned long number) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through this
  // argument, hence the cast and the LocalFree below. IGNORE_INSERTS leaves marks such as %1
  // alone, as no arguments are passed for them.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, number, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) {
    return {};
  }
  std::wstring text(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return ToUtf8(text);
}

RunError SystemError(unsigned long number, Operation operation, const std::string& path) {
  return RunError(static_cast<int>(number), SystemErrorText(number), operation, path);
}

RunError LastError(Operation operation, const std::string& path) {
  // The number is read as an argument, before SystemErrorText makes calls that could replace it.
  return SystemError(GetLastError(), operation, path);
}

}  // namespace tolvane::platform
