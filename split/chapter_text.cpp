/*
 * Collects a chapter's bytes in fixed-size blocks, where size_ alone decides the next write
 * position; after Clear, old blocks are simply overwritten.
 */
#include "split/chapter_text.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

void ChapterText::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t block = size_ / kBlockSize;
    const std::size_t offset = size_ % kBlockSize;
    // True only when the kept blocks are used up, as at size_ 1048576 with one block.
    if (block == blocks_.size()) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    }
    const std::size_t count = std::min(bytes.size(), kBlockSize - offset);
    std::memcpy(blocks_[block].get() + offset, bytes.data(), count);
    size_ += count;
    bytes.remove_prefix(count);
  }
}

std::span<const std::string_view> ChapterText::Pieces() {
  pieces_.clear();
  for (std::size_t start = 0; start < size_; start += kBlockSize) {
    // The last piece may be shorter than a block.
    pieces_.emplace_back(blocks_[start / kBlockSize].get(), std::min(kBlockSize, size_ - start));
  }
  return pieces_;
}

}  // namespace tolvane
