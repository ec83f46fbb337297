#include "split/write/chapter_files.h"

#include <algorithm>
#include <utility>

#include "split/write/chapter_file_name.h"

namespace tolvane {

ChapterFiles::ChapterFiles(FileOutput& output, const Encoding& encoding,
                           std::optional<std::string> footer, std::size_t writers,
                           std::size_t blockBytes)
    : encoding_(encoding),
      lineEnd_(encoding.Encode(u8"\r\n")),
      footer_(std::move(footer)),
      blockBytes_(blockBytes),
      writers_(output, writers) {}

void ChapterFiles::Begin(std::int64_t number) {
  number_ = number;
  Append(encoding_.Mark());
  textBytes_ = 0;
}

void ChapterFiles::Text(const LinePiece& piece) {
  Append(piece.bytes);
  textBytes_ += piece.bytes.size();
  if (piece.endsLine) {
    // Only the novel's last line can end in half a UTF-16 code unit: that
    // byte is kept as it is, and a zero byte completes its unit, so that
    // the line end and the footer after it stay on code units.
    if (textBytes_ % encoding_.UnitSize() != 0) {
      Append(std::string_view("\0", 1));
      ++textBytes_;
    }
    Append(lineEnd_);
    textBytes_ += lineEnd_.size();
  }
}

void ChapterFiles::End() {
  if (footer_) {
    Append(lineEnd_);
    Append(*footer_);
  }
  HandOver(true);
}

void ChapterFiles::Drop() {
  block_.clear();
  writers_.DropUnfinished();
}

void ChapterFiles::Finish(const std::function<void()>& whileWaiting) {
  writers_.Finish(whileWaiting);
}

void ChapterFiles::Append(std::string_view bytes) {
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

void ChapterFiles::HandOver(bool last) {
  block_ = writers_.Add(number_, ChapterFileName(number_), std::move(block_), last);
}

}  // namespace tolvane
