// GB18030 through the Windows code-page API: code page 54936, whose tables
// are the system's.

#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/code_page_decode.h"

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
  return DecodeWithCodePage(Gb18030CodePage(), bytes);
}

}  // namespace tolvane::platform
