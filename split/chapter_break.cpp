#include "split/chapter_break.h"

namespace tolvane {

namespace {

bool IsMarker(char32_t code) {
  return code == U'U' || code == U'u' || code == U'\uFF35' || code == U'\uFF55';
}

}  // namespace

bool IsBlankChar(char32_t code) { return code == U' ' || code == U'\t' || code == U'\u3000'; }

bool IsChapterBreak(std::string_view line, const Encoding& encoding) {
  // 21 characters take at most 84 bytes, and at least 21 (in UTF-16, 41:
  // an odd byte at the very end of the input is a character of its own).
  // This cheap test settles almost every line without walking it.
  if (line.size() < (kBreakLength - 1) * encoding.MinCharBytes() + 1 ||
      line.size() > kBreakLength * encoding.MaxCharBytes()) {
    return false;
  }
  std::size_t count = 0;
  bool hasMarker = false;
  for (std::size_t pos = 0; pos < line.size() && count <= kBreakLength; ++count) {
    const TextChar ch = encoding.CharAt(line, pos);
    hasMarker = hasMarker || IsMarker(ch.code);
    pos += ch.length;
  }
  return count == kBreakLength && hasMarker;
}

bool IsBlank(std::string_view text, const Encoding& encoding) {
  for (std::size_t pos = 0; pos < text.size();) {
    const TextChar ch = encoding.CharAt(text, pos);
    if (!IsBlankChar(ch.code)) {
      return false;
    }
    pos += ch.length;
  }
  return true;
}

}  // namespace tolvane
