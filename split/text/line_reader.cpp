#include "split/text/line_reader.h"

#include <algorithm>
#include <cstring>

#include "split/text/char_steps.h"
#include "split/text/line_ends.h"

namespace tolvane {

InputBuffer::InputBuffer(ByteSource& source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize), buffer_(blockSize) {}

std::string_view InputBuffer::Fill(std::size_t count) {
  while (end_ - begin_ < count && !atEnd_) {
    ReadMore();
  }
  return Unread();
}

void InputBuffer::Rewind() {
  source_.Rewind();
  begin_ = 0;
  end_ = 0;
  base_ = 0;
  atEnd_ = false;
}

bool InputBuffer::ReadMore() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    base_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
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
  SkipMark(input_, encoding);
}

void SkipMark(InputBuffer& input, const Encoding& encoding) {
  const std::string_view mark = encoding.Mark();
  if (!mark.empty() && input.Fill(mark.size()).starts_with(mark)) {
    input.Consume(mark.size());
  }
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
    const std::size_t at = FindCrOrLf(data, scanned_, encoding_);
    if (at == data.size()) {
      scanned_ = data.size() / unit_ * unit_;
      return std::nullopt;
    }
    scanned_ = at;
    if (const std::optional<std::size_t> length = LineEndAt(data, at, encoding_, input_.AtEnd())) {
      return LineEnd{at, *length};
    }
    input_.ReadMore();
  }
}

bool LineReader::TakeLongPiece(std::size_t known, LinePiece& piece) {
  const std::string_view data = input_.Unread();
  const std::size_t cut = CutAtCharBoundary(data.substr(0, known));
  if (cut == 0) {
    return false;
  }
  piece = {data.substr(0, cut), !inLongLine_, false, input_.Position(), 0};
  input_.Consume(cut);
  scanned_ = (known - cut) / unit_ * unit_;
  inLongLine_ = true;
  return true;
}

void LineReader::TakeLine(std::size_t length, std::size_t endLength, LinePiece& piece) {
  piece = {input_.Unread().substr(0, length), !inLongLine_, true, input_.Position(), endLength};
  input_.Consume(length + endLength);
  scanned_ = 0;
  inLongLine_ = false;
}

bool LineReader::NextLine(LinePiece& piece) {
  if (!inLongLine_) {
    // Most lines: one search finds the end of a whole line already read.
    const std::string_view data = input_.Unread();
    const std::size_t at = FindCrOrLf(data, scanned_, encoding_);
    if (at < data.size() && at <= longestWholeLine_) {
      if (const std::optional<std::size_t> length =
              LineEndAt(data, at, encoding_, input_.AtEnd())) {
        TakeLine(at, *length, piece);
        return true;
      }
    }
    scanned_ = at < data.size() ? at : data.size() / unit_ * unit_;
  }
  for (;;) {
    const std::optional<LineEnd> end = FindLineEnd();
    // `known` bytes of the line are read; all of it when `complete`. Until
    // then half a UTF-16 unit at the end may yet be half of its line end.
    const bool complete = end.has_value() || input_.AtEnd();
    const std::size_t unread = input_.Unread().size();
    const std::size_t known = end ? end->at : complete ? unread : unread / unit_ * unit_;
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
