// Big5 through the Windows code-page API: code page 950, Big5 as Windows
// has it: with the box-drawing additions of F9D6-F9FE and the euro sign,
// and the Hong Kong supplement's rows and the user-defined ones read as
// private-use characters (Wine's code page 950 does the same).

#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/code_page_decode.h"

namespace tolvane::platform {

namespace {

UINT Big5CodePage() {
  static const UINT codePage = [] {
    if (IsValidCodePage(950)) return 950u;
    throw RunError(Cause::kUnexpected, Operation::kOpenConverter, "Big5",
                   "the system has no code page 950");
  }();
  return codePage;
}

}  // namespace

std::optional<std::u32string> DecodeBig5(std::string_view bytes) {
  return DecodeWithCodePage(Big5CodePage(), bytes);
}

}  // namespace tolvane::platform
