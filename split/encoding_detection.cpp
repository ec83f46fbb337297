/*
 * Tells a novel's encoding from its first bytes: a byte-order mark decides first, then valid UTF-8
 * with at least one whole multi-byte character; GB18030 takes the rest, pure ASCII included.
 */
#include "split/encoding_detection.h"

namespace tolvane {

namespace {

bool IsUtf8WithMultiByteSequence(std::string_view head) {
  bool multiByte = false;
  for (std::size_t pos = 0; pos < head.size();) {
    // Plain ASCII is by far the most common run in either encoding.
    if (static_cast<unsigned char>(head[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(head, pos, /*partialAtEnd=*/true);
    if (length == 0) {
      return false;
    }
    // A sequence cut off by the end of head is accepted but proves nothing: ASCII and a last E7
    // give false, ASCII and E7 AC AC true.
    const bool cutOff = pos + length == head.size() && Utf8SequenceLength(head, pos) == 0;
    multiByte = multiByte || !cutOff;
    pos += length;
  }
  return multiByte;
}

}  // namespace

Encoding DetectEncoding(std::string_view head, const Gb18030TableSource& gb18030) {
  if (head.starts_with("\xEF\xBB\xBF")) {
    return Encoding::Utf8(/*withMark=*/true);
  }
  if (head.starts_with("\xFF\xFE")) {
    return Encoding::Utf16Le();
  }
  if (head.starts_with("\xFE\xFF")) {
    return Encoding::Utf16Be();
  }
  if (IsUtf8WithMultiByteSequence(head)) {
    return Encoding::Utf8(/*withMark=*/false);
  }
  // The table is asked for only here, so the other encodings do without it.
  return Encoding::Gb18030(gb18030());
}

}  // namespace tolvane
