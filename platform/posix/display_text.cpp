// A novel's characters for the terminal, through iconv.

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"

namespace tolvane::platform {

std::string DisplayText(std::string_view bytes, std::string_view encoding) {
  // Big5 in its Hong Kong form where the library has it, as the scan reads it.
  const iconv_t hongKong =
      encoding == "Big5" ? iconv_open("UTF-8", "BIG5-HKSCS") : reinterpret_cast<iconv_t>(-1);
  const std::string from(encoding);
  const iconv_t converter =
      hongKong != reinterpret_cast<iconv_t>(-1) ? hongKong : iconv_open("UTF-8", from.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return "\xEF\xBF\xBD";  // an encoding this system lacks: nothing to show
  }
  // An invalid byte (a UTF-16 code unit) shows as U+FFFD and is stepped
  // over; the rest converts on.
  const std::size_t step = encoding.starts_with("UTF-16") ? 2 : 1;
  std::string out;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[256];
  while (inLeft > 0) {
    char* outPos = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &inLeft, &outPos, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPos - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
      continue;
    }
    // EILSEQ, or EINVAL for a character cut off at the end.
    out += "\xEF\xBF\xBD";
    const std::size_t skip = inLeft < step ? inLeft : step;
    in += skip;
    inLeft -= skip;
  }
  iconv_close(converter);
  return out;
}

}  // namespace tolvane::platform
