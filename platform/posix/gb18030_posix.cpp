// GB18030 through the C library's converter, iconv, whose tables are the
// system's.

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"
#include "platform/posix/error_text.h"

namespace tolvane::platform {

namespace {

/// One converter from GB18030 to UTF-32LE, open for the whole run.
iconv_t Converter() {
  static const iconv_t converter = [] {
    const iconv_t opened = iconv_open("UTF-32LE", "GB18030");
    if (opened == reinterpret_cast<iconv_t>(-1)) {
      const int number = errno;
      throw RunError(number, ErrorText(number), Operation::kOpenConverter, "GB18030");
    }
    return opened;
  }();
  return converter;
}

}  // namespace

std::optional<std::u32string> DecodeGb18030(std::string_view bytes) {
  const iconv_t converter = Converter();
  // Each GB18030 byte makes at most one code point of four bytes.
  std::string utf32(bytes.size() * 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = utf32.data();
  std::size_t outLeft = utf32.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // from a fresh state
  const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
    return std::nullopt;
  }
  std::u32string codes((utf32.size() - outLeft) / 4, U'\0');
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto byte = [&](std::size_t k) {
      return char32_t{static_cast<unsigned char>(utf32[4 * i + k])};
    };
    codes[i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  }
  return codes;
}

}  // namespace tolvane::platform
