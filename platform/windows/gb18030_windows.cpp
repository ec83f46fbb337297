// GB18030 through the Windows code-page API: code page 54936, whose tables
// are the system's.

#include <windows.h>

#include <climits>
#include <string>

#include "platform/platform.h"

namespace tolvane::platform {

namespace {

/// Code page 54936 is GB18030; every Windows since XP has it. Wine has not
/// (as of Wine 8), so there GBK's code page 936 stands in: the same
/// two-byte characters but for a few, and no four-byte one.
UINT Gb18030CodePage() {
  static const UINT codePage = [] {
    if (IsValidCodePage(54936)) return 54936u;
    if (IsValidCodePage(936)) return 936u;
    throw RunError(Cause::kUnexpected, Operation::kOpenConverter, "GB18030",
                   "the system has neither code page 54936 nor 936");
  }();
  return codePage;
}

}  // namespace

std::optional<std::u32string> DecodeGb18030(std::string_view bytes) {
  if (bytes.empty()) {
    return std::u32string();
  }
  if (bytes.size() > INT_MAX) {
    return std::nullopt;
  }
  // Each GB18030 byte makes at most one UTF-16 unit.
  std::wstring wide(bytes.size(), L'\0');
  const int units = MultiByteToWideChar(Gb18030CodePage(), MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), wide.data(),
                                        static_cast<int>(wide.size()));
  if (units <= 0) {
    return std::nullopt;
  }
  std::u32string codes;
  codes.reserve(static_cast<std::size_t>(units));
  for (int i = 0; i < units; ++i) {
    const char32_t unit = wide[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      codes += 0x10000 + ((unit - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else {
      codes += unit;
    }
  }
  return codes;
}

}  // namespace tolvane::platform
