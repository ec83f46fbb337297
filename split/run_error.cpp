/*
 * Stores what failed, where and why, leaving the wording to the code that reports it, and turns
 * control characters in a text into visible escapes.
 */
#include "split/run_error.h"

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

std::string EscapeControlCharacters(std::string_view text) {
  constexpr const char* kHex = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // char may be signed, and 0xC2 would then compare as a negative number.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      const auto c1 = static_cast<unsigned char>(text[++i]);
      escaped += "\\u00";
      escaped += kHex[c1 >> 4];
      escaped += kHex[c1 & 0xF];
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
