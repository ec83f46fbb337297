/*
 * Gathers a chapter in memory in the very form its file will have, then hands it to the output in
 * one call. The text starts with the byte-order mark, put there by the constructor and again by
 * WriteChapter for the next chapter, so AddLine can tell from the size alone whether anything has
 * been added yet.
 */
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

std::optional<std::int64_t> ChapterNumberOf(std::string_view name) {
  constexpr std::string_view kSuffix = ".txt";
  constexpr std::size_t kMostDigits = 18;  // any such number fits in 63 bits
  if (!name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(0, name.size() - kSuffix.size());
  if (digits.empty() || digits.size() > kMostDigits ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // Leading zeros vanish in the number, so the name is rebuilt below to compare: "00004.txt" also
  // gives 4, but 4 makes "0004.txt".
  std::int64_t chapter = 0;
  for (const char digit : digits) {
    chapter = chapter * 10 + (digit - '0');
  }
  // Only the name that the writer itself makes for the number: the padding
  // is part of the rule.
  if (chapter < 1 || ChapterFileName(chapter) != name) {
    return std::nullopt;
  }
  return chapter;
}

ChapterWriter::ChapterWriter(FileOutput& output, const Encoding& encoding)
    : output_(output),
      encoding_(encoding),
      lineEnd_(encoding.Encode(u8"\r\n")),
      footer_(ChapterFooter(encoding)),
      space_(encoding.Encode(u8" ")) {
  text_.Append(encoding_.Mark());
}

// A first line of spaces alone still adds its CR LF, which ends the trimming, so the next line
// keeps its indent.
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
  // Cleared only after the write, because the pieces handed over are valid only until the text
  // changes.
  text_.Clear();
  text_.Append(encoding_.Mark());
  hasText_ = false;
}

}  // namespace tolvane
