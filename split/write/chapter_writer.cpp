#include "split/write/chapter_writer.h"

#include <algorithm>
#include <utility>

#include "split/cut/chapter_break.h"
#include "split/write/chapter_file_name.h"
#include "split/write/chapter_footer.h"

namespace tolvane {

ChapterWriter::ChapterWriter(FileOutput& output, const Encoding& encoding, std::size_t writers,
                             std::size_t blockBytes)
    : ChapterWriter(output, encoding, ChapterFooter(encoding), writers, blockBytes) {}

ChapterWriter::ChapterWriter(FileOutput& output, const Encoding& encoding,
                             std::optional<std::string> footer, std::size_t writers,
                             std::size_t blockBytes)
    : encoding_(encoding),
      lineEnd_(encoding.Encode(u8"\r\n")),
      footer_(std::move(footer)),
      space_(encoding.Encode(u8" ")),
      blockBytes_(blockBytes),
      writers_(output, writers) {
  Append(encoding_.Mark());
}

void ChapterWriter::AddLine(const LinePiece& piece) {
  std::string_view bytes = piece.bytes;
  if (chapterBytes_ == encoding_.Mark().size()) {
    // Nothing but spaces so far: they are trimmed from the chapter's start.
    while (bytes.starts_with(space_)) {
      bytes.remove_prefix(space_.size());
    }
  }
  Append(bytes);
  chapterTextBytes_ += bytes.size();
  for (std::size_t pos = 0; pos < bytes.size() && characters_ <= kLongNovelCharacters;
       ++characters_) {
    pos += encoding_.CharAt(bytes, pos).length;
  }
  if (piece.endsLine) {
    // Only the novel's last line can end in half a UTF-16 code unit: that
    // byte is kept as it is, and a zero byte completes its unit, so that
    // the line end and the footer after it stay on code units.
    if ((chapterBytes_ - encoding_.Mark().size()) % encoding_.UnitSize() != 0) {
      Append(std::string_view("\0", 1));
    }
    Append(lineEnd_);
  }
  hasText_ = hasText_ || !IsBlank(piece.bytes, encoding_);
}

void ChapterWriter::WriteChapter() {
  // The novel's own text: without the mark, the line ends and the footer.
  textBytes_ += chapterTextBytes_;
  if (largestChapter_ == 0 || chapterTextBytes_ > largestChapterBytes_) {
    largestChapterBytes_ = chapterTextBytes_;
    largestChapter_ = count_ + 1;
  }
  chapterTextBytes_ = 0;
  if (footer_) {
    Append(lineEnd_);
    Append(*footer_);
  }
  ++count_;
  HandOver(true);
  chapterBytes_ = 0;
  hasText_ = false;
  Append(encoding_.Mark());
}

void ChapterWriter::Finish(const std::function<void()>& whileWaiting) {
  writers_.Finish(whileWaiting);
}

void ChapterWriter::Append(std::string_view bytes) {
  chapterBytes_ += bytes.size();
  // Every block has the same size, however long the piece: the writers
  // hand the blocks back for reuse, and none is ever allocated afresh.
  while (!bytes.empty()) {
    if (block_.capacity() < blockBytes_) {
      block_.reserve(blockBytes_);
    }
    const std::size_t take = std::min(bytes.size(), blockBytes_ - block_.size());
    block_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (block_.size() >= blockBytes_) {
      HandOver(false);
    }
  }
}

void ChapterWriter::HandOver(bool last) {
  const std::int64_t number = count_ + (last ? 0 : 1);
  block_ = writers_.Add(number, ChapterFileName(number), std::move(block_), last);
}

}  // namespace tolvane
