#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "split/text/byte_source.h"
#include "split/text/encoding.h"

namespace tolvane {

/// The input read in large blocks: what has been read and not yet used.
/// A novel costs few reads however many lines it has.
class InputBuffer {
 public:
  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

  explicit InputBuffer(ByteSource& source, std::size_t blockSize = kDefaultBlockSize);

  /// The bytes read and not yet consumed. Valid until the next ReadMore.
  std::string_view Unread() const { return {buffer_.data() + begin_, end_ - begin_}; }

  /// Reads on until at least `count` bytes are unread or the input has
  /// ended; returns Unread().
  std::string_view Fill(std::size_t count);

  /// Reads one more block behind the unread bytes (moving them to the front
  /// first); false when the input had nothing more. Throws what the source
  /// throws.
  bool ReadMore();

  /// True once a read has found the end of the input.
  bool AtEnd() const { return atEnd_; }

  /// Marks the first `count` unread bytes as used.
  void Consume(std::size_t count) { begin_ += count; }

  /// Where the first unread byte stands in the input, counted from its
  /// first byte.
  std::uint64_t Position() const { return base_ + begin_; }

  /// The source it reads, for reads at an offset beside it.
  ByteSource& Source() const { return source_; }

  /// Bytes asked of the source per read.
  std::size_t BlockSize() const { return blockSize_; }

  /// Forgets what was read and goes back to the start of the input.
  void Rewind();

 private:
  ByteSource& source_;
  std::size_t blockSize_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::uint64_t base_ = 0;  // where buffer_[0] stands in the input
  bool atEnd_ = false;
};

/// Uses up the byte-order mark at the start of the input, when it has the
/// one `encoding` is marked with: the mark is no part of the first line.
void SkipMark(InputBuffer& input, const Encoding& encoding);

/// A line, or a part of a line too long to be held whole.
struct LinePiece {
  std::string_view bytes;     // without the line end
  bool startsLine = true;     // the first piece of its line
  bool endsLine = true;       // the last piece of its line
  std::uint64_t offset = 0;   // where `bytes` start in the input
  std::size_t endLength = 0;  // the bytes of the line end after them (CR LF, LF, CR), if any
  bool WholeLine() const { return startsLine && endsLine; }
  /// Where in the input the next piece starts.
  std::uint64_t Next() const { return offset + bytes.size() + endLength; }
};

/// Cuts the input into lines in the novel's encoding. The code units CR LF,
/// LF and a lone CR each end a line (in UTF-16 counted in two-byte steps
/// from the first byte after the mark); a last line without an end is still
/// a line. A byte-order mark at the start is no part of the first line.
///
/// A line of up to `longestWholeLine` bytes comes as one piece. A longer one
/// (text, since no rule looks at such lines) always comes in pieces cut at
/// character boundaries, however the blocks fell, so that memory stays
/// bounded by the block size however long a line is.
class LineReader {
 public:
  LineReader(InputBuffer& input, const Encoding& encoding,
             std::size_t longestWholeLine = InputBuffer::kDefaultBlockSize);

  /// True when a line of `length` bytes comes as one piece: it is no longer
  /// than `longestWholeLine`, or too short to be cut at all.
  static bool ComesWhole(std::size_t length, std::size_t longestWholeLine,
                         const Encoding& encoding) {
    return length <= longestWholeLine || length < encoding.MaxCharBytes();
  }

  /// Sets `piece` to the next piece and returns true; false when the input
  /// is exhausted. `piece` stays valid until the next call. Throws what the
  /// source throws.
  bool NextLine(LinePiece& piece);

 private:
  /// Where a line ends in the unread bytes, and how many bytes its end
  /// (CR LF, LF or CR) takes.
  struct LineEnd {
    std::size_t at;
    std::size_t length;
  };

  /// The first line end in the unread bytes; nothing when they hold none.
  /// Reads on only where a CR is their last unit, since only the next unit
  /// tells a CR from the start of CR LF. Remembers how far it looked, so
  /// that no byte is searched twice.
  std::optional<LineEnd> FindLineEnd();

  /// Hands out a piece of the overlong line whose first `known` bytes are
  /// unread: as much of them as ends on a character boundary. False when
  /// they are too few to cut.
  bool TakeLongPiece(std::size_t known, LinePiece& piece);

  /// Hands out the first `length` unread bytes as the last piece of their
  /// line (the whole line, unless long pieces of it went before) and uses
  /// up the `endLength` bytes of its line end too.
  void TakeLine(std::size_t length, std::size_t endLength, LinePiece& piece);

  /// The longest start of `data` that ends on a character boundary and
  /// leaves at least one whole character's room at its end.
  std::size_t CutAtCharBoundary(std::string_view data) const;

  InputBuffer& input_;
  Encoding encoding_;
  std::size_t unit_;
  std::size_t longestWholeLine_;
  std::size_t scanned_ = 0;  // the unread bytes before this hold no line end
  bool inLongLine_ = false;  // pieces of the current line were handed out
};

}  // namespace tolvane
