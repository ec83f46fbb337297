#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "split/byte_source.h"

namespace tolvane {

/// Cuts the bytes of a ByteSource into lines. CR LF, a lone LF and a lone CR
/// each end a line; a last line without an end is still a line. The input
/// is read in large blocks, so a novel costs few reads however many lines
/// it has, and memory stays bounded by the block size and the longest line.
class LineReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

  explicit LineReader(ByteSource& source, std::size_t blockSize = kDefaultBlockSize);

  /// Sets `line` to the next line without its end and returns true; returns
  /// false when the input is exhausted. `line` stays valid until the next
  /// call. Throws what the source throws.
  bool NextLine(std::string_view& line);

 private:
  /// Moves the unread bytes to the front (growing the buffer when they fill
  /// it) and reads one more block behind them; sets `atEnd_` when the
  /// source has no more.
  void ReadMore();

  ByteSource& source_;
  std::size_t blockSize_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

}  // namespace tolvane
