#include "split/append_txt.h"

namespace tolvane {

std::string ChapterFileName(std::int64_t chapter) {
  constexpr std::size_t kMinDigits = 4;
  std::string digits = std::to_string(chapter);
  if (digits.size() < kMinDigits) {
    digits.insert(0, kMinDigits - digits.size(), '0');
  }
  return digits + ".txt";
}

std::string_view TrimSpaces(std::string_view text) {
  // 0x20 is never the second byte of a GBK pair, so cutting bytes is safe.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void AppendTxt(FileOutput& output, std::int64_t fileName, std::string_view theStr) {
  const std::string_view pieces[] = {TrimSpaces(theStr)};
  output.WriteChapterFile(ChapterFileName(fileName), pieces);
}

}  // namespace tolvane
