/*
 * Steps through GBK text by CharLengthAt, which returns 1 or 2, so both loops move forward at each
 * step and come to an end even on bytes that are not valid GBK.
 */
#include "split/gbk_chars.h"

namespace tolvane {

std::size_t CountChars(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    ++count;
  }
  return count;
}

bool IsBlankLine(std::string_view line) {
  constexpr std::string_view kIdeographicSpace = "\xA1\xA1";
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t length = CharLengthAt(line, pos);
    const std::string_view ch = line.substr(pos, length);
    if (ch != " " && ch != "\t" && ch != kIdeographicSpace) {
      return false;
    }
    pos += length;
  }
  return true;
}

}  // namespace tolvane
