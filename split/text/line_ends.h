#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "split/text/encoding.h"

namespace tolvane {

// Where lines end, for every reader of the novel's lines. The code units
// CR LF, LF and a lone CR each end a line, in UTF-16 counted in two-byte
// steps from the first byte after the mark. Every LF or CR unit ends a line
// wherever it stands, so any stretch of the input that starts after a line
// end can be cut into lines on its own, exactly as a reading from the start
// would cut it.

/// How many bytes the line end at `pos` of `data` (a unit boundary with a
/// whole unit after it) takes: one unit for LF, two for CR LF, one for a CR
/// that the next unit shows alone, 0 where the unit is neither CR nor LF.
/// Nothing when `data` does not tell yet: a CR that no whole unit follows,
/// unless `atEnd` says that `data` ends where the input does (then the CR is
/// alone).
inline std::optional<std::size_t> LineEndAt(std::string_view data, std::size_t pos,
                                            const Encoding& encoding, bool atEnd) {
  const std::size_t unit = encoding.UnitSize();
  const auto code = [&](std::size_t at) -> char32_t {
    return unit == 1 ? static_cast<unsigned char>(data[at]) : encoding.UnitAt(data, at);
  };
  const char32_t here = code(pos);
  if (here == '\n') return unit;
  if (here != '\r') return 0;
  if (pos + 2 * unit <= data.size()) return code(pos + unit) == '\n' ? 2 * unit : unit;
  if (atEnd) return unit;
  return std::nullopt;
}

/// The position of the first CR or LF code unit of `data` at or after
/// `from` (both on unit boundaries), or data.size() when there is none.
std::size_t FindCrOrLf(std::string_view data, std::size_t from, const Encoding& encoding);

/// The lines of a stretch of the input that starts at a line start and
/// ends just after a line end or at the input's end, without their ends.
/// A last line without an end is still a line.
class LineSpan {
 public:
  LineSpan(std::string_view lines, const Encoding& encoding) : lines_(lines), encoding_(encoding) {}

  /// Sets `line` to the next line and returns true; false after the last.
  bool Next(std::string_view& line);

  /// Where the next line starts.
  std::size_t Position() const { return pos_; }

 private:
  std::string_view lines_;
  const Encoding& encoding_;
  std::size_t pos_ = 0;
};

}  // namespace tolvane
