/*
 * Decodes bytes to code points through iconv, with UTF-32LE as the fixed form in between; a
 * converter from OpenDecoder can serve many DecodeWith calls, one at a time, since each resets its
 * state.
 */
#include "platform/posix/iconv_decode.h"

#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/error_text.h"

namespace tolvane::platform {

iconv_t OpenDecoder(std::string_view encoding, std::initializer_list<const char*> names) {
  int number = EINVAL;
  for (const char* name : names) {
    const iconv_t opened = iconv_open("UTF-32LE", name);
    if (opened != reinterpret_cast<iconv_t>(-1)) return opened;
    // Saved at once, before a later call can change errno; the error thrown reports the last name
    // tried.
    number = errno;
  }
  throw RunError(number, ErrorText(number), Operation::kOpenConverter, std::string(encoding));
}

std::optional<std::u32string> DecodeWith(iconv_t converter, std::string_view bytes) {
  // Each byte makes at most one code point of four bytes.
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
  // outLeft is the unused tail: 4 input bytes reserve 16, and two code points leave 8, so (16 - 8)
  // / 4 = 2.
  std::u32string codes((utf32.size() - outLeft) / 4, U'\0');
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto byte = [&](std::size_t k) {
      return char32_t{static_cast<unsigned char>(utf32[4 * i + k])};
    };
    // Lowest byte first whatever the machine's own order: 2D 4E 00 00 becomes U+4E2D.
    codes[i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  }
  return codes;
}

}  // namespace tolvane::platform
