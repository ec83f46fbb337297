#include "split/scan_chapters.h"

#include <string>
#include <string_view>

#include "split/append_txt.h"
#include "split/chapter_break.h"
#include "split/chapter_footer.h"
#include "split/gbk_chars.h"
#include "split/line_reader.h"

namespace tolvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

/// Closes the chapter held in `pendingText` with an empty line and the
/// footer, writes it and empties `pendingText` (keeping its storage, so one
/// buffer serves every chapter of the novel).
void WriteChapter(FileOutput& output, std::int64_t chapter, std::string& pendingText) {
  pendingText.append(kLineEnd);
  pendingText.append(ChapterFooter());
  AppendTxt(output, chapter, pendingText);
  pendingText.clear();
}

}  // namespace

std::int64_t ScanChapters(ByteSource& input, FileOutput& output) {
  LineReader reader(input);
  std::string pendingText;
  bool pendingHasText = false;  // a line that is not blank since the last break
  std::int64_t chapterCount = 0;

  std::string_view line;
  while (reader.NextLine(line)) {
    if (IsChapterBreak(line)) {
      WriteChapter(output, ++chapterCount, pendingText);
      pendingHasText = false;
    } else {
      pendingText.append(line);
      pendingText.append(kLineEnd);
      pendingHasText = pendingHasText || !IsBlankLine(line);
    }
  }
  // The novel's last chapter usually has no break after it; keep it.
  if (pendingHasText) {
    WriteChapter(output, ++chapterCount, pendingText);
  }
  return chapterCount;
}

}  // namespace tolvane
