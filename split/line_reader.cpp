#include "split/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "split/char_steps.h"

namespace tolvane {

InputBuffer::InputBuffer(ByteSource& source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize), buffer_(blockSize) {}

std::string_view InputBuffer::Fill(std::size_t count) {
  while (end_ - begin_ < count && !atEnd_) {
    ReadMore();
  }
  return Unread();
}

// The buffer keeps its size. A LineReader already running on this buffer is not told, so its
// scanned_ and inLongLine_ would no longer fit; a new one has to be made, which also skips the
// mark again.
void InputBuffer::Rewind() {
  source_.Rewind();
  begin_ = 0;
  end_ = 0;
  atEnd_ = false;
}

bool InputBuffer::ReadMore() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // A full block must fit behind the unread bytes: with a block of 16 and 10 bytes unread, 6 are
  // free, so the buffer grows to 26.
  if (buffer_.size() - end_ < blockSize_) {
    buffer_.resize(end_ + blockSize_);
  }
  const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
  end_ += got;
  atEnd_ = got == 0;
  return got > 0;
}

LineReader::LineReader(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine)
    : input_(input),
      encoding_(encoding),
      unit_(encoding.UnitSize()),
      longestWholeLine_(longestWholeLine) {
  const std::string_view mark = encoding.Mark();
  if (!mark.empty() && input_.Fill(mark.size()).starts_with(mark)) {
    input_.Consume(mark.size());
  }
}

namespace {

/// True when one of the eight bytes of `word` is CR or LF.
bool HoldsCrOrLf(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  const std::uint64_t lf = word ^ (kOnes * '\n');
  const std::uint64_t cr = word ^ (kOnes * '\r');
  return (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
}

/// The first position from `pos` on, in steps of eight bytes, whose eight
/// bytes hold a CR or LF byte; or the last such step that fits in `data`.
std::size_t SkipToCrOrLf(std::string_view data, std::size_t pos) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; pos + 16 <= data.size(); pos += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data.data() + pos));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) {
      return (mask & 0xFF) != 0 ? pos : pos + 8;
    }
  }
#endif
  for (std::uint64_t word; pos + sizeof word <= data.size(); pos += sizeof word) {
    std::memcpy(&word, data.data() + pos, sizeof word);
    if (HoldsCrOrLf(word)) {
      break;
    }
  }
  return pos;
}

/// The first CR or LF code unit of UTF-16 `data` at or after `from`, many
/// bytes at a time: a CR or LF byte is often half of another unit (U+4E0A
/// 上 ends in 0A), so each hit is checked unit by unit.
template <typename Steps>
std::size_t FindUtf16CrOrLf(std::string_view data, std::size_t from) {
  std::size_t pos = from;
  for (;;) {
    pos = SkipToCrOrLf(data, pos);
    // The units of the eight bytes that hold such a byte, or of the last.
    const std::size_t end = std::min(pos + 8, data.size());
    for (; pos + 2 <= end; pos += 2) {
      const unsigned unit = Steps::Unit(data, pos);
      if (unit == '\n' || unit == '\r') {
        return pos;
      }
    }
    if (pos + 2 > data.size()) {
      return data.size();
    }
  }
}

}  // namespace

std::size_t LineReader::FindCrOrLf(std::string_view data, std::size_t from) const {
  if (unit_ == 1) {
    // The search for line ends is most of the work of reading a novel, so
    // it is left to memchr, which looks at many bytes at a time: in windows,
    // so that a novel whose lines end in CR alone is not searched to the
    // end of the buffer for an LF at every line.
    constexpr std::size_t kWindow = 512;
    for (std::size_t pos = from; pos < data.size(); pos += kWindow) {
      const char* window = data.data() + pos;
      const std::size_t size = std::min(kWindow, data.size() - pos);
      const void* lf = std::memchr(window, '\n', size);
      const std::size_t beforeLf =
          lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - window) : size;
      if (const void* cr = std::memchr(window, '\r', beforeLf)) {
        return pos + static_cast<std::size_t>(static_cast<const char*>(cr) - window);
      }
      if (lf) {
        return pos + beforeLf;
      }
    }
    return data.size();
  }
  if (encoding_.kind() == Encoding::Kind::kUtf16Le) {
    return FindUtf16CrOrLf<char_steps::Utf16<false>>(data, from);
  }
  return FindUtf16CrOrLf<char_steps::Utf16<true>>(data, from);
}

std::size_t LineReader::CutAtCharBoundary(std::string_view data) const {
  // The first boundary with less than a whole character's room after it.
  const std::size_t room = encoding_.MaxCharBytes();
  if (data.size() < room) {
    return 0;
  }
  return char_steps::WithSteps(encoding_, [&]<typename Steps>(Steps) {
    return char_steps::BoundaryAfter<Steps>(data, data.size() - room);
  });
}

std::optional<LineReader::LineEnd> LineReader::FindLineEnd() {
  for (;;) {
    const std::string_view data = input_.Unread();
    const std::size_t at = FindCrOrLf(data, scanned_);
    if (at == data.size()) {
      scanned_ = data.size() / unit_ * unit_;
      return std::nullopt;
    }
    scanned_ = at;
    if (encoding_.UnitAt(data, at) == '\n') {
      return LineEnd{at, unit_};
    }
    const bool nextUnitRead = at + 2 * unit_ <= data.size();
    if (!nextUnitRead && !input_.AtEnd()) {
      input_.ReadMore();
      continue;
    }
    const bool crLf = nextUnitRead && encoding_.UnitAt(data, at + unit_) == '\n';
    return LineEnd{at, (crLf ? 2 : 1) * unit_};
  }
}

bool LineReader::TakeLongPiece(std::size_t known, LinePiece& piece) {
  const std::string_view data = input_.Unread();
  const std::size_t cut = CutAtCharBoundary(data.substr(0, known));
  if (cut == 0) {
    return false;
  }
  piece = {data.substr(0, cut), !inLongLine_, false};
  input_.Consume(cut);
  // The bytes between the cut and `known` were already searched: with 48 known and a cut at 45,
  // the next search starts at 3.
  scanned_ = (known - cut) / unit_ * unit_;
  inLongLine_ = true;
  return true;
}

void LineReader::TakeLine(std::size_t length, std::size_t endLength, LinePiece& piece) {
  piece = {input_.Unread().substr(0, length), !inLongLine_, true};
  input_.Consume(length + endLength);
  scanned_ = 0;
  inLongLine_ = false;
}

bool LineReader::NextLine(LinePiece& piece) {
  for (;;) {
    const std::optional<LineEnd> end = FindLineEnd();
    // `known` bytes of the line are read; all of it when `complete`.
    const bool complete = end.has_value() || input_.AtEnd();
    const std::size_t known = end ? end->at : input_.Unread().size();
    if (!end && complete && known == 0 && !inLongLine_) {
      return false;
    }
    // A line longer than longestWholeLine_ always comes in pieces, wherever
    // the blocks happen to end, so that what a line is taken for never
    // depends on how it was read. Once its end is read, the rest of it is
    // its last piece.
    const bool restOfLongLine = inLongLine_ && complete;
    if (!restOfLongLine && known > longestWholeLine_ && TakeLongPiece(known, piece)) {
      return true;
    }
    if (complete) {
      TakeLine(known, end ? end->length : 0, piece);
      return true;
    }
    input_.ReadMore();
  }
}

}  // namespace tolvane
