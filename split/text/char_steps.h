#pragma once

// Stepping over the characters of a text in one encoding, with loops the
// compiler can see through: the hot loops of the scan (counting the
// characters of a line, telling a blank or a marker, cutting a long line)
// look at nearly every byte of the novel, and a call per character through
// Encoding::CharAt is most of their cost. Each step type gives exactly the
// lengths CharAt gives, and a few byte tests that need no code point.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "split/text/big5_table.h"
#include "split/text/byte_search.h"
#include "split/text/encoding.h"
#include "split/text/gb18030_table.h"

namespace tolvane::char_steps {

inline unsigned ByteAt(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

struct Gb18030 {
  /// encoding.CharAt(text, pos), with a character of one or two bytes told
  /// inline.
  static TextChar CharAt(const Encoding& encoding, std::string_view text, std::size_t pos) {
    const unsigned lead = ByteAt(text, pos);
    if (lead < 0x80) return {1, char32_t{lead}};
    if (lead != 0xFF && lead != 0x80 && pos + 1 < text.size()) {
      const unsigned trail = ByteAt(text, pos + 1);
      if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE)) {
        return {2, encoding.Gb18030Characters()->PairCode(lead, trail)};
      }
    }
    return encoding.CharAt(text, pos);
  }
  /// CharAt(text, pos).length.
  static std::size_t Length(std::string_view text, std::size_t pos) {
    const unsigned lead = ByteAt(text, pos);
    const std::size_t left = text.size() - pos;
    if (lead < 0x81 || lead == 0xFF || left < 2) return 1;
    const unsigned second = ByteAt(text, pos + 1);
    if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) return 2;
    if (second >= 0x30 && second <= 0x39 && left >= 4) {
      const unsigned third = ByteAt(text, pos + 2);
      const unsigned fourth = ByteAt(text, pos + 3);
      if (third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39) return 4;
    }
    return 1;
  }
  /// True when a character always starts at `pos`, whatever comes before:
  /// the byte is part of no longer character (a byte below 0x40 but the
  /// digits, DEL or FF), and it is a character of one byte.
  static bool AlwaysStartsOne(std::string_view text, std::size_t pos) {
    const unsigned byte = ByteAt(text, pos);
    return (byte < 0x40 && (byte < 0x30 || byte > 0x39)) || byte == 0x7F || byte == 0xFF;
  }
  /// The length of the blank character (space, tab, U+3000) at `pos`, or 0.
  static std::size_t BlankLength(std::string_view text, std::size_t pos) {
    const unsigned byte = ByteAt(text, pos);
    if (byte == ' ' || byte == '\t') return 1;
    return byte == 0xA1 && pos + 1 < text.size() && ByteAt(text, pos + 1) == 0xA1 ? 2 : 0;
  }
  /// True when the character of `length` bytes at `pos` is U, u, Ｕ or ｕ.
  static bool IsMarker(std::string_view text, std::size_t pos, std::size_t length) {
    const unsigned byte = ByteAt(text, pos);
    if (length == 1) return byte == 'U' || byte == 'u';
    if (length != 2 || byte != 0xA3) return false;
    const unsigned trail = ByteAt(text, pos + 1);
    return trail == 0xD5 || trail == 0xF5;
  }
  /// True when `text` may hold a marker: its bytes are in it at all.
  static bool MayHoldMarker(std::string_view text) {
    return byte_search::FindByteOrSequence(text, 'U', 'u', "\xA3\xD5", "\xA3\xF5") < text.size();
  }
  /// True when a character surely starts at `pos`, whatever came before.
  static bool SurelyStartsAt(std::string_view text, std::size_t pos) {
    return pos == 0 || AlwaysStartsOne(text, pos) || AlwaysStartsOne(text, pos - 1);
  }
  /// A character boundary at or before `pos` from which the characters up
  /// to `pos` are few to step over, or none. Chinese text is runs of bytes
  /// 81 to FE that hold no boundary a byte tells by itself: such a run
  /// starts on a boundary unless a digit comes before it (a digit may be
  /// the second byte of four), and from there its characters are pairs.
  static std::optional<std::size_t> BoundaryNear(std::string_view text, std::size_t pos) {
    const unsigned byte = ByteAt(text, pos);
    if (byte < 0x81 || byte == 0xFF) return std::nullopt;
    const std::size_t run = byte_search::StartOfHighRun(text, pos);
    if (run > 0) {
      const unsigned before = ByteAt(text, run - 1);
      if (before >= 0x30 && before <= 0x39) return std::nullopt;
    }
    return run + (pos - run) / 2 * 2;
  }
};

struct Big5 {
  /// encoding.CharAt(text, pos), told inline: Big5 has no longer
  /// characters than two bytes.
  static TextChar CharAt(const Encoding& encoding, std::string_view text, std::size_t pos) {
    const unsigned lead = ByteAt(text, pos);
    if (lead < 0x80) return {1, char32_t{lead}};
    if (Big5Table::IsLead(lead) && pos + 1 < text.size()) {
      const unsigned trail = ByteAt(text, pos + 1);
      if (Big5Table::IsTrail(trail)) {
        return {2, encoding.Big5Characters()->PairCode(lead, trail)};
      }
    }
    return {1, kNoCodePoint};
  }
  /// CharAt(text, pos).length.
  static std::size_t Length(std::string_view text, std::size_t pos) {
    return Big5Table::IsLead(ByteAt(text, pos)) && pos + 1 < text.size() &&
                   Big5Table::IsTrail(ByteAt(text, pos + 1))
               ? 2
               : 1;
  }
  /// The length of the blank character (space, tab, U+3000) at `pos`, or 0.
  static std::size_t BlankLength(std::string_view text, std::size_t pos) {
    const unsigned byte = ByteAt(text, pos);
    if (byte == ' ' || byte == '\t') return 1;
    return byte == 0xA1 && pos + 1 < text.size() && ByteAt(text, pos + 1) == 0x40 ? 2 : 0;
  }
  /// True when the character of `length` bytes at `pos` is U, u, Ｕ or ｕ.
  static bool IsMarker(std::string_view text, std::size_t pos, std::size_t length) {
    const unsigned byte = ByteAt(text, pos);
    if (length == 1) return byte == 'U' || byte == 'u';
    if (length != 2 || byte != 0xA2) return false;
    const unsigned trail = ByteAt(text, pos + 1);
    return trail == 0xE3 || trail == 0xFD;
  }
  static bool MayHoldMarker(std::string_view text) {
    return byte_search::FindByteOrSequence(text, 'U', 'u', "\xA2\xE3", "\xA2\xFD") < text.size();
  }
  /// True when a character surely starts at `pos`, whatever came before:
  /// the byte before cannot lead one, or the byte at `pos` cannot end one.
  static bool SurelyStartsAt(std::string_view text, std::size_t pos) {
    return pos == 0 || !Big5Table::IsLead(ByteAt(text, pos - 1)) ||
           !Big5Table::IsTrail(ByteAt(text, pos));
  }
  /// A character boundary at or before `pos` from which the characters up
  /// to `pos` are few to step over, or none. Where no boundary is sure, the
  /// bytes are a run of A1 to FE, each of which may lead or end a
  /// character: the run starts on a boundary (or one byte after it, behind
  /// a lead 81 to A0 that no trail can be), and from there its characters
  /// are pairs.
  static std::optional<std::size_t> BoundaryNear(std::string_view text, std::size_t pos) {
    const unsigned byte = ByteAt(text, pos);
    if (byte < 0xA1 || byte == 0xFF) return std::nullopt;
    std::size_t run = byte_search::StartOfHighRun(text, pos, 0xA1);
    if (run > 0 && Big5Table::IsLead(ByteAt(text, run - 1))) ++run;
    if (run > pos) return std::nullopt;
    return run + (pos - run) / 2 * 2;
  }
};

struct Utf8 {
  /// encoding.CharAt(text, pos), with ASCII and the three bytes of a
  /// Chinese character (leads E1 to EC, which no overlong form or surrogate
  /// has) decoded inline.
  static TextChar CharAt(const Encoding& encoding, std::string_view text, std::size_t pos) {
    const unsigned lead = ByteAt(text, pos);
    if (lead < 0x80) return {1, char32_t{lead}};
    if (lead >= 0xE1 && lead <= 0xEC && pos + 2 < text.size()) {
      const unsigned second = ByteAt(text, pos + 1);
      const unsigned third = ByteAt(text, pos + 2);
      if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80) {
        return {3, char32_t{(lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F)}};
      }
    }
    return encoding.CharAt(text, pos);
  }
  static std::size_t Length(std::string_view text, std::size_t pos) {
    const unsigned lead = ByteAt(text, pos);
    if (lead < 0x80) return 1;
    // The common case of Chinese text, checked here; the rest as strictly
    // as everywhere else.
    if (lead >= 0xE1 && lead <= 0xEC && pos + 2 < text.size() &&
        (ByteAt(text, pos + 1) & 0xC0) == 0x80 && (ByteAt(text, pos + 2) & 0xC0) == 0x80) {
      return 3;
    }
    const std::size_t length = Utf8SequenceLength(text, pos);
    return length == 0 ? 1 : length;
  }
  /// True when a character always starts at `pos`: no byte but a
  /// continuation byte (10xxxxxx) ever belongs to the character before.
  static bool AlwaysStarts(std::string_view text, std::size_t pos) {
    return (ByteAt(text, pos) & 0xC0) != 0x80;
  }
  static std::size_t BlankLength(std::string_view text, std::size_t pos) {
    const unsigned byte = ByteAt(text, pos);
    if (byte == ' ' || byte == '\t') return 1;
    return byte == 0xE3 && pos + 2 < text.size() && ByteAt(text, pos + 1) == 0x80 &&
                   ByteAt(text, pos + 2) == 0x80
               ? 3
               : 0;
  }
  static bool IsMarker(std::string_view text, std::size_t pos, std::size_t length) {
    if (length == 1) return text[pos] == 'U' || text[pos] == 'u';
    return length == 3 &&
           (text.substr(pos, 3) == "\xEF\xBC\xB5" || text.substr(pos, 3) == "\xEF\xBD\x95");
  }
  static bool MayHoldMarker(std::string_view text) {
    return byte_search::FindByteOrSequence(text, 'U', 'u', "\xEF\xBC\xB5", "\xEF\xBD\x95") <
           text.size();
  }
  static bool SurelyStartsAt(std::string_view text, std::size_t pos) {
    return pos == 0 || AlwaysStarts(text, pos);
  }
};

/// UTF-16 in either byte order.
template <bool kBigEndian>
struct Utf16 {
  static unsigned Unit(std::string_view text, std::size_t pos) {
    constexpr std::size_t kHigh = kBigEndian ? 0 : 1;
    return ByteAt(text, pos + kHigh) << 8 | ByteAt(text, pos + 1 - kHigh);
  }
  /// encoding.CharAt(text, pos), with a unit that is no surrogate told
  /// inline.
  static TextChar CharAt(const Encoding& encoding, std::string_view text, std::size_t pos) {
    if (pos + 2 <= text.size()) {
      const unsigned unit = Unit(text, pos);
      if (unit < 0xD800 || unit > 0xDFFF) return {2, char32_t{unit}};
    }
    return encoding.CharAt(text, pos);
  }
  static bool IsHigh(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
  static bool IsLow(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

  static std::size_t Length(std::string_view text, std::size_t pos) {
    if (pos + 2 > text.size()) return 1;  // an odd last byte
    if (IsHigh(Unit(text, pos)) && pos + 4 <= text.size() && IsLow(Unit(text, pos + 2))) return 4;
    return 2;
  }
  static std::size_t BlankLength(std::string_view text, std::size_t pos) {
    if (pos + 2 > text.size()) return 0;
    const unsigned unit = Unit(text, pos);
    return unit == ' ' || unit == '\t' || unit == 0x3000 ? 2 : 0;
  }
  static bool IsMarker(std::string_view text, std::size_t pos, std::size_t length) {
    if (length != 2) return false;
    const unsigned unit = Unit(text, pos);
    return unit == 'U' || unit == 'u' || unit == 0xFF35 || unit == 0xFF55;
  }
  static bool MayHoldMarker(std::string_view text) {
    return byte_search::FindAnyOf(text, 0, 'U', 'u', '5') < text.size();
  }
  /// Characters start on even bytes only; one starts wherever the unit
  /// before is no high surrogate, since none can reach over it.
  static bool SurelyStartsAt(std::string_view text, std::size_t pos) {
    return pos % 2 == 0 && (pos == 0 || !IsHigh(Unit(text, pos - 2)));
  }
};

/// The first character boundary after `after` in `text` (as CharAt steps
/// from its start), or text.size() when none is. Found from a boundary a
/// little before `after` when there surely is one, so that a cut near the
/// end of a long text costs a few steps, not one per character before.
template <typename Steps>
std::size_t BoundaryAfter(std::string_view text, std::size_t after) {
  constexpr std::size_t kLookBack = 64;
  std::size_t pos = 0;
  for (std::size_t back = after;; --back) {
    if (Steps::SurelyStartsAt(text, back)) {
      pos = back;
      break;
    }
    if (back == 0 || after - back == kLookBack) {
      if constexpr (requires { Steps::BoundaryNear(text, after); }) {
        pos = Steps::BoundaryNear(text, after).value_or(0);
      }
      break;
    }
  }
  while (pos <= after && pos < text.size()) pos += Steps::Length(text, pos);
  return std::min(pos, text.size());
}

/// Calls `f` with the step type of `encoding` (an object of it), and
/// returns what it returns: one choice per call, none per character.
template <typename F>
decltype(auto) WithSteps(const Encoding& encoding, F&& f) {
  switch (encoding.kind()) {
    case Encoding::Kind::kGb18030:
      return f(Gb18030{});
    case Encoding::Kind::kUtf8:
      return f(Utf8{});
    case Encoding::Kind::kBig5:
      return f(Big5{});
    case Encoding::Kind::kUtf16Le:
      return f(Utf16<false>{});
    case Encoding::Kind::kUtf16Be:
      break;
  }
  return f(Utf16<true>{});
}

}  // namespace tolvane::char_steps
