// GB18030 through the C library's converter, iconv, whose tables are the
// system's.

#include <mutex>

#include "platform/platform.h"
#include "platform/posix/iconv_decode.h"

namespace tolvane::platform {

std::optional<std::u32string> DecodeGb18030(std::string_view bytes) {
  static const iconv_t converter = OpenDecoder("GB18030", {"GB18030"});
  // One converter, whose state each call resets and uses: one call at a
  // time, from whichever thread (the preview's scans run side by side).
  static std::mutex one;
  const std::lock_guard lock(one);
  return DecodeWith(converter, bytes);
}

}  // namespace tolvane::platform
