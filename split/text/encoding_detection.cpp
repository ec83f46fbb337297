#include "split/text/encoding_detection.h"

#include <cstdint>

namespace tolvane {

namespace {

/// True when `head` reads as UTF-8: it holds at least one complete
/// multi-byte sequence, and fewer than one invalid byte per hundred of them.
/// A stray byte (a mangled download, a mark cut in half) leaves a UTF-8
/// novel UTF-8; GBK text read as UTF-8 breaks on most of its characters,
/// since its lead bytes are followed by anything but continuation bytes.
bool ReadsAsUtf8(std::string_view head) {
  std::uint64_t multiByte = 0;
  std::uint64_t invalid = 0;
  for (std::size_t pos = 0; pos < head.size();) {
    // Plain ASCII is by far the most common run in either encoding, and
    // a Chinese character (lead E1 to EC, which no overlong form or
    // surrogate has, and two continuation bytes) in UTF-8.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(head[at]); };
    if (byte(pos) < 0x80) {
      ++pos;
      continue;
    }
    if (byte(pos) >= 0xE1 && byte(pos) <= 0xEC && pos + 2 < head.size() &&
        (byte(pos + 1) & 0xC0) == 0x80 && (byte(pos + 2) & 0xC0) == 0x80) {
      ++multiByte;
      pos += 3;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(head, pos, /*partialAtEnd=*/true);
    if (length == 0) {
      ++invalid;
      ++pos;
      // Settled once even the rest of `head` as two-byte sequences could
      // not make up for the invalid bytes: GBK text is after a few pages.
      if (invalid * 100 >= multiByte + (head.size() - pos) / 2) return false;
      continue;
    }
    // A sequence cut off by the end of `head` (a truncated download, or
    // the edge of the window) is neither counted nor held against it.
    const bool cutOff = pos + length == head.size() && Utf8SequenceLength(head, pos) == 0;
    multiByte += cutOff ? 0 : 1;
    pos += length;
  }
  return multiByte > 0 && invalid * 100 < multiByte;
}

}  // namespace

Encoding DetectEncoding(std::string_view head, const Gb18030TableSource& gb18030) {
  if (const std::optional<Encoding> marked = Encoding::FromMark(head)) {
    return *marked;
  }
  return ReadsAsUtf8(head) ? Encoding::Utf8(/*withMark=*/false) : Encoding::Gb18030(gb18030());
}

}  // namespace tolvane
