/*
 * Converts the whole input to UTF-16 in one system call, then joins surrogate pairs so that each
 * character is one code point.
 */
#include "platform/windows/code_page_decode.h"

#include <climits>

namespace tolvane::platform {

std::optional<std::u32string> DecodeWithCodePage(UINT codePage, std::string_view bytes) {
  // The system call fails on a length of zero, which would make empty input look refused.
  if (bytes.empty()) {
    return std::u32string();
  }
  // The call takes its lengths as int.
  if (bytes.size() > INT_MAX) {
    return std::nullopt;
  }
  // Each byte makes at most one UTF-16 unit.
  std::wstring wide(bytes.size(), L'\0');
  const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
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
      // D840 DC00 gives 0x10000 + (0x40 << 10) + 0 = U+20000; `++i` steps past the second half.
      codes += 0x10000 + ((unit - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else {
      // An unpaired surrogate also lands here and is kept as it is.
      codes += unit;
    }
  }
  return codes;
}

}  // namespace tolvane::platform
