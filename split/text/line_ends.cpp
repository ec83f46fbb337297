#include "split/text/line_ends.h"

#include "split/text/byte_search.h"
#include "split/text/char_steps.h"

namespace tolvane {

namespace {

/// The first CR or LF code unit of UTF-16 `data` at or after `from`: a CR
/// or LF byte is often half of another unit (U+4E0A 上 ends in 0A), so the
/// unit of each such byte is checked.
template <typename Steps>
std::size_t FindUtf16CrOrLf(std::string_view data, std::size_t from) {
  for (std::size_t pos = from;;) {
    const std::size_t unit = byte_search::FindCrOrLf(data, pos) / 2 * 2;
    if (unit + 2 > data.size()) {
      return data.size();
    }
    const unsigned code = Steps::Unit(data, unit);
    if (code == '\n' || code == '\r') {
      return unit;
    }
    pos = unit + 2;
  }
}

}  // namespace

std::size_t FindCrOrLf(std::string_view data, std::size_t from, const Encoding& encoding) {
  switch (encoding.kind()) {
    case Encoding::Kind::kUtf16Le:
      return FindUtf16CrOrLf<char_steps::Utf16<false>>(data, from);
    case Encoding::Kind::kUtf16Be:
      return FindUtf16CrOrLf<char_steps::Utf16<true>>(data, from);
    default:
      return byte_search::FindCrOrLf(data, from);
  }
}

bool LineSpan::Next(std::string_view& line) {
  if (pos_ >= lines_.size()) {
    return false;
  }
  const std::size_t at = FindCrOrLf(lines_, pos_, encoding_);
  line = lines_.substr(pos_, at - pos_);
  pos_ = at == lines_.size() ? at : at + *LineEndAt(lines_, at, encoding_, /*atEnd=*/true);
  return true;
}

}  // namespace tolvane
