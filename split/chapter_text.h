#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tolvane {

/// The bytes of one chapter as they are collected. They are kept in blocks
/// of a fixed size, so that a chapter of hundreds of megabytes is never
/// moved or copied as it grows and takes little more memory than its
/// length; the blocks are kept for the next chapter.
class ChapterText {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  /// Adds `bytes` at the end.
  void Append(std::string_view bytes);

  /// The number of bytes held.
  std::size_t Size() const { return size_; }

  /// The text, as pieces in order; valid until the next change.
  std::span<const std::string_view> Pieces();

  /// Empties the text, keeping its blocks.
  void Clear() { size_ = 0; }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::string_view> pieces_;
  std::size_t size_ = 0;
};

}  // namespace tolvane
