// Big5 through the C library's converter, iconv, whose tables are the
// system's: its Hong Kong form where the library has it, which holds the
// whole of plain Big5 and the supplement's characters besides.

#include <mutex>

#include "platform/platform.h"
#include "platform/posix/iconv_decode.h"

namespace tolvane::platform {

std::optional<std::u32string> DecodeBig5(std::string_view bytes) {
  static const iconv_t converter = OpenDecoder("Big5", {"BIG5-HKSCS", "BIG5"});
  // One converter, whose state each call resets and uses: one call at a
  // time, from whichever thread (the preview's scans run side by side).
  static std::mutex one;
  const std::lock_guard lock(one);
  return DecodeWith(converter, bytes);
}

}  // namespace tolvane::platform
