#pragma once

#include <cstddef>
#include <string_view>

#include "split/text/encoding.h"

namespace tolvane {

// Where lines end, for every reader of the novel's lines. The code units
// CR LF, LF and a lone CR each end a line, in UTF-16 counted in two-byte
// steps from the first byte after the mark. Every LF or CR unit ends a line
// wherever it stands, so any stretch of the input that starts after a line
// end can be cut into lines on its own, exactly as a reading from the start
// would cut it.

/// True when the code unit at `pos` of `data` is LF.
inline bool IsLfAt(std::string_view data, std::size_t pos, const Encoding& encoding) {
  return encoding.UnitSize() == 1 ? data[pos] == '\n' : encoding.UnitAt(data, pos) == '\n';
}

/// The position of the first CR or LF code unit of `data` at or after
/// `from` (both on unit boundaries), or data.size() when there is none.
std::size_t FindCrOrLf(std::string_view data, std::size_t from, const Encoding& encoding);

/// How far the line ends of `data` (which starts at a line start) are told
/// by `data` alone: the position just after its last line end, 0 when it
/// tells none. A CR as its last unit tells nothing yet: only the next unit
/// tells a lone CR from the start of CR LF.
std::size_t AfterLastLineEnd(std::string_view data, const Encoding& encoding);

/// The lines of a stretch of the input that starts at a line start and
/// ends just after a line end or at the input's end, without their ends.
/// A last line without an end is still a line.
class LineSpan {
 public:
  LineSpan(std::string_view lines, const Encoding& encoding)
      : lines_(lines), encoding_(encoding), unit_(encoding.UnitSize()) {}

  /// Sets `line` to the next line and returns true; false after the last.
  bool Next(std::string_view& line);

  /// Where the next line starts.
  std::size_t Position() const { return pos_; }

 private:
  std::string_view lines_;
  const Encoding& encoding_;
  std::size_t unit_;
  std::size_t pos_ = 0;
};

}  // namespace tolvane
