#include "split/cut/chapter_break.h"

#include "split/text/char_steps.h"

namespace tolvane {

bool IsBlankChar(char32_t code) { return code == U' ' || code == U'\t' || code == U'\u3000'; }

namespace {

template <typename Steps>
bool IsBreakIn(std::string_view line) {
  // Most lines of the right length hold no marker's bytes at all: they
  // are settled before their characters are counted.
  if (!Steps::MayHoldMarker(line)) {
    return false;
  }
  std::size_t count = 0;
  bool hasMarker = false;
  for (std::size_t pos = 0; pos < line.size() && count <= kBreakLength; ++count) {
    const std::size_t length = Steps::Length(line, pos);
    hasMarker = hasMarker || Steps::IsMarker(line, pos, length);
    pos += length;
  }
  return count == kBreakLength && hasMarker;
}

template <typename Steps>
bool IsBlankIn(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Steps::BlankLength(text, pos);
    if (length == 0) {
      return false;
    }
    pos += length;
  }
  return true;
}

template <typename Steps>
std::size_t CharactersUpToIn(std::string_view text, std::size_t most) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size() && count < most; ++count) {
    pos += Steps::Length(text, pos);
  }
  return count;
}

}  // namespace

std::size_t CharactersUpTo(std::string_view text, std::size_t most, const Encoding& encoding) {
  // Every character takes at most MaxCharBytes.
  if (text.size() >= most * encoding.MaxCharBytes()) return most;
  return char_steps::WithSteps(
      encoding, [&]<typename Steps>(Steps) { return CharactersUpToIn<Steps>(text, most); });
}

bool IsChapterBreak(std::string_view line, const Encoding& encoding) {
  // 21 characters take at most 84 bytes, and at least 21 (in UTF-16, 41:
  // an odd byte at the very end of the input is a character of its own).
  // This cheap test settles almost every line without walking it.
  if (line.size() < (kBreakLength - 1) * encoding.MinCharBytes() + 1 ||
      line.size() > kBreakLength * encoding.MaxCharBytes()) {
    return false;
  }
  return char_steps::WithSteps(encoding,
                               [line]<typename Steps>(Steps) { return IsBreakIn<Steps>(line); });
}

bool IsBlank(std::string_view text, const Encoding& encoding) {
  return char_steps::WithSteps(encoding,
                               [text]<typename Steps>(Steps) { return IsBlankIn<Steps>(text); });
}

}  // namespace tolvane
