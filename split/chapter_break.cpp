#include "split/chapter_break.h"

#include "split/gbk_chars.h"

namespace tolvane {

namespace {

bool IsMarker(std::string_view ch) {
  return ch == "U" || ch == "u" || ch == "\xA3\xD5" || ch == "\xA3\xF5";
}

}  // namespace

bool IsChapterBreak(std::string_view line) {
  // 21 characters take 21 to 42 bytes; this cheap test settles almost
  // every line of a novel without walking its characters.
  if (line.size() < kBreakLength || line.size() > 2 * kBreakLength) {
    return false;
  }
  std::size_t count = 0;
  bool hasMarker = false;
  for (std::size_t pos = 0; pos < line.size(); ++count) {
    const std::size_t length = CharLengthAt(line, pos);
    hasMarker = hasMarker || IsMarker(line.substr(pos, length));
    pos += length;
  }
  return count == kBreakLength && hasMarker;
}

}  // namespace tolvane
