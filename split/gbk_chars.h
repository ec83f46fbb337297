#pragma once

#include <cstddef>
#include <string_view>

namespace tolvane {

// GBK text is handled as bytes; only character boundaries are computed.
// A byte 0x81-0xFE followed by a byte 0x40-0x7E or 0x80-0xFE is one
// two-byte character; every other byte is a character of its own. So bytes
// that are not valid GBK still pass through, each counting as one character.

/// The number of bytes (1 or 2) of the character that starts at `pos`.
inline std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x81 || lead == 0xFF || pos + 1 >= text.size()) {
    return 1;
  }
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE);
  return isTrail ? 2 : 1;
}

/// The number of characters in `text`.
std::size_t CountChars(std::string_view text);

/// True when `line` is empty or holds only spaces, tabs and ideographic
/// spaces (U+3000, GBK A1 A1).
bool IsBlankLine(std::string_view line);

}  // namespace tolvane
