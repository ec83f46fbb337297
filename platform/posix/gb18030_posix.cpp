// GB18030 through the C library's converter, iconv, whose tables are the
// system's.

#include "platform/platform.h"
#include "platform/posix/iconv_decode.h"

namespace tolvane::platform {

std::optional<std::u32string> DecodeGb18030(std::string_view bytes) {
  static const iconv_t converter = OpenDecoder("GB18030", {"GB18030"});
  return DecodeWith(converter, bytes);
}

}  // namespace tolvane::platform
