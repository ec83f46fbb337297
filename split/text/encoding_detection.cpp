#include "split/text/encoding_detection.h"

#include <algorithm>
#include <cstdint>

#include "split/text/char_steps.h"
#include "split/text/common_characters.h"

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

/// True for a UTF-16 code unit that text holds: the characters of every
/// script and symbol block, and the line ends and tabs among the controls.
/// Not: other controls and NUL, private use, non-characters, and
/// surrogates (whose pairs are judged apart).
bool IsTextUnit(char32_t unit) {
  if (unit < 0x20) return unit == '\t' || unit == '\n' || unit == '\r' || unit == '\f';
  if (unit >= 0x7F && unit < 0xA0) return false;
  if (unit >= 0xE000 && unit <= 0xF8FF) return false;
  return unit != 0xFFFE && unit != 0xFFFF;
}

/// How many of the characters of `text`, read in `encoding`, are common
/// ones.
std::size_t CountCommon(std::string_view text, const Encoding& encoding) {
  return char_steps::WithSteps(encoding, [&]<typename Steps>(Steps) {
    std::size_t common = 0;
    for (std::size_t pos = 0; pos < text.size();) {
      const TextChar ch = Steps::CharAt(encoding, text, pos);
      common += IsCommonCharacter(ch.code) ? 1 : 0;
      pos += ch.length;
    }
    return common;
  });
}

/// GB18030 or Big5, by which reading of `head` makes sense of more of it.
Encoding ChineseEightBit(std::string_view head, const SystemTables& tables) {
  Encoding gb18030 = Encoding::Gb18030(tables.gb18030());
  // A few hundred KiB of text settle it: thousands of characters.
  constexpr std::size_t kSample = std::size_t{256} << 10;
  const std::string_view sample = head.substr(0, kSample);
  const bool anyHigh = std::any_of(sample.begin(), sample.end(), [](char byte) {
    return static_cast<unsigned char>(byte) >= 0x80;
  });
  if (!anyHigh || !tables.big5) {
    return gb18030;
  }
  Encoding big5 = Encoding::Big5(tables.big5());
  return CountCommon(sample, big5) > CountCommon(sample, gb18030) ? big5 : gb18030;
}

/// The line ends (CR and LF) among `head`'s code units, read in either
/// byte order: a UTF-16 novel has hundreds of them in its own order, and
/// next to none in the other, where CR and LF read as 0D00 and 0A00.
struct LineEndUnits {
  std::uint64_t littleEndian = 0;
  std::uint64_t bigEndian = 0;
};

LineEndUnits CountLineEndUnits(std::string_view head) {
  LineEndUnits ends;
  const auto isEnd = [](char byte) { return byte == '\r' || byte == '\n'; };
  for (std::size_t unit = 0; unit < head.size() / 2; ++unit) {
    const char first = head[2 * unit];
    const char second = head[2 * unit + 1];
    ends.littleEndian += isEnd(first) && second == '\0' ? 1 : 0;
    ends.bigEndian += first == '\0' && isEnd(second) ? 1 : 0;
  }
  return ends;
}

}  // namespace

std::optional<Encoding> Utf16ByText(std::string_view head) {
  const std::size_t units = head.size() / 2;
  const LineEndUnits ends = CountLineEndUnits(head);
  if (ends.littleEndian == ends.bigEndian) {
    return std::nullopt;  // none at all, or no order to tell
  }
  const Encoding encoding =
      ends.bigEndian > ends.littleEndian ? Encoding::Utf16Be(false) : Encoding::Utf16Le(false);
  std::uint64_t strange = 0;
  for (std::size_t pos = 0; pos + 2 <= units * 2;) {
    const char32_t unit = encoding.UnitAt(head, pos);
    if (unit >= 0xD800 && unit <= 0xDBFF && pos + 4 <= units * 2) {
      const char32_t low = encoding.UnitAt(head, pos + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        pos += 4;
        continue;
      }
    }
    // A high surrogate whose low one lies beyond `head` is cut off, not
    // strange.
    const bool cutOff = unit >= 0xD800 && unit <= 0xDBFF && pos + 2 == units * 2;
    strange += (unit >= 0xD800 && unit <= 0xDFFF && !cutOff) || !IsTextUnit(unit) ? 1 : 0;
    pos += 2;
  }
  if (strange * 50 >= units) {
    return std::nullopt;
  }
  return encoding;
}

Encoding DetectEncoding(std::string_view head, const SystemTables& tables) {
  if (const std::optional<Encoding> marked = Encoding::FromMark(head)) {
    return *marked;
  }
  if (const std::optional<Encoding> utf16 = Utf16ByText(head)) {
    return *utf16;
  }
  return ReadsAsUtf8(head) ? Encoding::Utf8(/*withMark=*/false) : ChineseEightBit(head, tables);
}

Encoding ChosenEncoding(std::string_view head, const EncodingChoice& choice,
                        const SystemTables& tables) {
  if (choice.anyByteOrder) {
    if (const std::optional<Encoding> marked = Encoding::FromMark(head);
        marked && marked->UnitSize() == 2) {
      return *marked;
    }
    const LineEndUnits ends = CountLineEndUnits(head);
    return ends.bigEndian > ends.littleEndian ? Encoding::Utf16Be(false) : Encoding::Utf16Le(false);
  }
  switch (choice.kind) {
    case Encoding::Kind::kGb18030:
      return Encoding::Gb18030(tables.gb18030());
    case Encoding::Kind::kBig5:
      return Encoding::Big5(tables.big5());
    default:
      return Encoding::OfKind(choice.kind, head);
  }
}

}  // namespace tolvane
