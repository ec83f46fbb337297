#include "split/run_error.h"

#include <cstddef>
#include <utility>

namespace tolvane {

// what() gives the path alone. The base class is initialised first, so it copies `path` before
// path_ moves from it.
RunError::RunError(int number, std::string text, Operation operation, std::string path)
    : std::runtime_error(path),
      cause_(Cause::kSystem),
      number_(number),
      text_(std::move(text)),
      operation_(operation),
      path_(std::move(path)) {}

RunError::RunError(Cause cause, Operation operation, std::string path, std::string detail)
    : std::runtime_error(path),
      cause_(cause),
      number_(0),
      text_(std::move(detail)),
      operation_(operation),
      path_(std::move(path)) {}

namespace {

/// True for the characters that change how a text looks without being seen
/// themselves: the marks and overrides of the direction of writing (U+202E
/// shows "txt.exe" as "exe.txt"), the characters of no width, and the line
/// and paragraph separators.
bool IsInvisibleFormat(char32_t code) {
  return code == 0x061C || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

/// The invisible format character (see IsInvisibleFormat) written in UTF-8
/// at `text[i]`, and its length in bytes; nothing (0) when none starts there.
std::pair<char32_t, std::size_t> InvisibleFormatAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  if (i + 1 < text.size() && byte(i) == 0xD8 && byte(i + 1) == 0x9C) {
    return {0x061C, 2};
  }
  if (i + 2 >= text.size() || (byte(i) & 0xF0) != 0xE0 || (byte(i + 1) & 0xC0) != 0x80 ||
      (byte(i + 2) & 0xC0) != 0x80) {
    return {0, 0};
  }
  const char32_t code = (char32_t{byte(i)} & 0x0F) << 12 | (char32_t{byte(i + 1)} & 0x3F) << 6 |
                        (char32_t{byte(i + 2)} & 0x3F);
  return IsInvisibleFormat(code) ? std::pair<char32_t, std::size_t>{code, 3}
                                 : std::pair<char32_t, std::size_t>{0, 0};
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  constexpr const char* kHex = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      const auto c1 = static_cast<unsigned char>(text[++i]);
      escaped += "\\u00";
      escaped += kHex[c1 >> 4];
      escaped += kHex[c1 & 0xF];
    } else if (const auto [code, length] = InvisibleFormatAt(text, i); length != 0) {
      i += length - 1;
      escaped += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) escaped += kHex[(code >> shift) & 0xF];
    } else if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (byte == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += static_cast<char>(byte);
    }
  }
  return escaped;
}

}  // namespace tolvane
