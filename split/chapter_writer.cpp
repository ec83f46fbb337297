#include "split/chapter_writer.h"

#include "split/chapter_break.h"
#include "split/chapter_footer.h"

namespace tolvane {

std::string ChapterFileName(std::int64_t chapter) {
  constexpr std::size_t kMinDigits = 4;
  std::string digits = std::to_string(chapter);
  if (digits.size() < kMinDigits) {
    digits.insert(0, kMinDigits - digits.size(), '0');
  }
  return digits + ".txt";
}

ChapterWriter::ChapterWriter(FileOutput& output, const Encoding& encoding)
    : output_(output),
      encoding_(encoding),
      lineEnd_(encoding.Encode(u8"\r\n")),
      footer_(ChapterFooter(encoding)),
      space_(encoding.Encode(u8" ")) {
  text_.Append(encoding_.Mark());
}

void ChapterWriter::AddLine(const LinePiece& piece) {
  std::string_view bytes = piece.bytes;
  if (text_.Size() == encoding_.Mark().size()) {
    // Nothing but spaces so far: they are trimmed from the chapter's start.
    while (bytes.starts_with(space_)) {
      bytes.remove_prefix(space_.size());
    }
  }
  text_.Append(bytes);
  if (piece.endsLine) {
    text_.Append(lineEnd_);
  }
  hasText_ = hasText_ || !IsBlank(piece.bytes, encoding_);
}

void ChapterWriter::WriteChapter() {
  text_.Append(lineEnd_);
  text_.Append(footer_);
  output_.WriteChapterFile(ChapterFileName(++count_), text_.Pieces());
  text_.Clear();
  text_.Append(encoding_.Mark());
  hasText_ = false;
}

}  // namespace tolvane
