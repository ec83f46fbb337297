// A novel's characters for the user, through the system's code pages.

#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

std::string DisplayText(std::string_view bytes, std::string_view encoding) {
  std::wstring wide;
  if (encoding.starts_with("UTF-16")) {
    // The system's own form: only the byte order may need turning.
    const bool bigEndian = encoding == "UTF-16BE";
    for (std::size_t pos = 0; pos + 1 < bytes.size(); pos += 2) {
      const auto first = static_cast<unsigned char>(bytes[pos]);
      const auto second = static_cast<unsigned char>(bytes[pos + 1]);
      wide += static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    if (bytes.size() % 2 != 0) {
      wide += L'\uFFFD';
    }
  } else if (!bytes.empty()) {
    // Code page 54936 is GB18030; where a system lacks it (Wine does), its
    // GBK part, code page 936, holds nearly every character a title has.
    // Invalid bytes become U+FFFD.
    const UINT gb18030 = IsValidCodePage(54936) ? 54936 : 936;
    const UINT codePage = encoding == "UTF-8" ? CP_UTF8 : encoding == "Big5" ? 950 : gb18030;
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
      return "\xEF\xBF\xBD";
    }
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  }
  return ToUtf8(wide);
}

}  // namespace tolvane::platform
