#include "split/line_reader.h"

#include <cstring>

namespace tolvane {

LineReader::LineReader(ByteSource& source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize), buffer_(blockSize) {}

bool LineReader::NextLine(std::string_view& line) {
  std::size_t scan = begin_;
  for (;;) {
    while (scan < end_ && buffer_[scan] != '\n' && buffer_[scan] != '\r') {
      ++scan;
    }
    // A CR at the very end of the buffer may be the first half of CR LF:
    // only the next byte tells, so read on before deciding.
    const bool needMore = scan == end_ || (buffer_[scan] == '\r' && scan + 1 == end_);
    if (needMore && !atEnd_) {
      const std::size_t scanned = scan - begin_;
      ReadMore();
      scan = begin_ + scanned;
      continue;
    }
    if (scan == end_) {  // end of input: the last line may lack its end
      if (begin_ == end_) {
        return false;
      }
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    line = std::string_view(buffer_.data() + begin_, scan - begin_);
    const bool crLf = buffer_[scan] == '\r' && scan + 1 < end_ && buffer_[scan + 1] == '\n';
    begin_ = scan + (crLf ? 2 : 1);
    return true;
  }
}

void LineReader::ReadMore() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < blockSize_) {
    buffer_.resize(end_ + blockSize_);  // a line longer than a block
  }
  const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    atEnd_ = true;
  }
  end_ += got;
}

}  // namespace tolvane
