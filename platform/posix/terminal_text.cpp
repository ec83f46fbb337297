#include "platform/posix/terminal_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstddef>

namespace tolvane::platform {

namespace {

/// The length of the UTF-8 sequence at `pos`, or 0 when none starts there
/// (a stray byte, an overlong or cut-off sequence, a surrogate).
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(pos);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the second byte's range
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  if (byte(pos + 1) < low || byte(pos + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
  }
  return length;
}

bool NeedsNoConversion(const std::string& charset) {
  return charset.empty() || charset == "UTF-8" || charset == "ANSI_X3.4-1968";
}

}  // namespace

const std::string& TerminalCharset() {
  static const std::string charset = [] {
    std::string name;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
      name = nl_langinfo(CODESET);
    }
    // The program's own texts, and the system's error texts it shows, are
    // UTF-8 until they leave it.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return name;
  }();
  return charset;
}

std::string TextForCharset(std::string_view utf8, const std::string& charset) {
  if (NeedsNoConversion(charset)) {
    return std::string(utf8);
  }
  const iconv_t converter = iconv_open(charset.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return std::string(utf8);
  }
  std::string out;
  out.reserve(utf8.size());
  char buffer[512];
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // The longest stretch of whole UTF-8 characters from here, converted in
    // one call; a byte that starts none passes as it is.
    std::size_t end = pos;
    while (end < utf8.size()) {
      const std::size_t length = Utf8Length(utf8, end);
      if (length == 0) break;
      end += length;
    }
    char* in = const_cast<char*>(utf8.data() + pos);
    std::size_t inLeft = end - pos;
    while (inLeft > 0) {
      char* outPos = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(converter, &in, &inLeft, &outPos, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPos - buffer));
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        // A character the charset lacks: shown as "?", the rest goes on.
        const std::size_t skip = Utf8Length(std::string_view(in, inLeft), 0);
        out += '?';
        in += skip == 0 ? 1 : skip;
        inLeft -= skip == 0 ? 1 : skip;
      }
    }
    // Back to the initial shift state, for a stateful charset.
    char* outPos = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &outPos, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPos - buffer));
    pos = end;
    if (pos < utf8.size()) {
      out += utf8[pos];
      ++pos;
    }
  }
  iconv_close(converter);
  return out;
}

std::string ForTerminal(std::string_view utf8) { return TextForCharset(utf8, TerminalCharset()); }

}  // namespace tolvane::platform
