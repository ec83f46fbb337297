#include "fuzz/reference_novel.h"

#include <algorithm>
#include <cstdint>

namespace tolvane::reference {

namespace {

unsigned ByteAt(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

// ---- UTF-8 ----------------------------------------------------------------

/// The number of bytes a UTF-8 sequence with this lead byte takes, 0 for a
/// byte that leads none.
std::size_t Utf8LengthFromLead(unsigned lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

/// Whether the `present` bytes at `pos` (all of a `length`-byte sequence, or
/// its start) can be, or be the start of, a valid character. Computed from
/// the code points the sequence can still reach rather than from byte
/// ranges: every completion lies between the one padded with 80 and the one
/// padded with BF.
bool Utf8PrefixValid(std::string_view text, std::size_t pos, std::size_t length,
                     std::size_t present) {
  std::uint32_t low = ByteAt(text, pos) & (0xFFu >> (length + 1));
  std::uint32_t high = low;
  for (std::size_t i = 1; i < length; ++i) {
    if (i < present) {
      const unsigned byte = ByteAt(text, pos + i);
      if ((byte & 0xC0) != 0x80) return false;
      low = low << 6 | (byte & 0x3F);
      high = high << 6 | (byte & 0x3F);
    } else {
      low = low << 6;
      high = high << 6 | 0x3F;
    }
  }
  const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  const std::uint32_t most = length == 2 ? 0x7FF : length == 3 ? 0xFFFF : 0x10FFFF;
  if (high < least || low > most) return false;
  // Surrogates are no characters: the range must reach beyond them.
  return !(low >= 0xD800 && high <= 0xDFFF);
}

/// The length of the whole valid UTF-8 character at `pos`, 0 when there is
/// none (the byte then stands for itself).
std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  const std::size_t length = Utf8LengthFromLead(ByteAt(text, pos));
  if (length <= 1 || pos + length > text.size()) return length == 1 ? 1 : 0;
  return Utf8PrefixValid(text, pos, length, length) ? length : 0;
}

bool LooksLikeUtf8(std::string_view head) {
  bool multiByte = false;
  std::size_t pos = 0;
  while (pos < head.size()) {
    const std::size_t length = Utf8LengthFromLead(ByteAt(head, pos));
    if (length == 0) return false;
    if (length == 1) {
      ++pos;
      continue;
    }
    const std::size_t present = std::min(length, head.size() - pos);
    if (!Utf8PrefixValid(head, pos, length, present)) return false;
    if (present == length) multiByte = true;
    pos += present;
  }
  return multiByte;
}

// ---- characters -----------------------------------------------------------

enum class What { kOther, kSpace, kBlank, kMarker };

struct Char {
  std::size_t length;
  What what;
};

What FromCodePoint(std::uint32_t code) {
  if (code == 0x20) return What::kSpace;
  if (code == 0x09 || code == 0x3000) return What::kBlank;
  if (code == 'U' || code == 'u' || code == 0xFF35 || code == 0xFF55) return What::kMarker;
  return What::kOther;
}

Char GbChar(std::string_view text, std::size_t pos) {
  const unsigned lead = ByteAt(text, pos);
  const std::size_t left = text.size() - pos;
  if (lead < 0x80) return {1, FromCodePoint(lead)};
  if (lead == 0x80 || lead == 0xFF || left < 2) return {1, What::kOther};
  const unsigned second = ByteAt(text, pos + 1);
  if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) {
    // Of the two-byte characters only three matter here: the ideographic
    // space and the full-width U and u.
    const unsigned pair = lead << 8 | second;
    if (pair == 0xA1A1) return {2, What::kBlank};
    if (pair == 0xA3D5 || pair == 0xA3F5) return {2, What::kMarker};
    return {2, What::kOther};
  }
  if (second >= 0x30 && second <= 0x39 && left >= 4) {
    const unsigned third = ByteAt(text, pos + 2);
    const unsigned fourth = ByteAt(text, pos + 3);
    if (third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39) {
      return {4, What::kOther};
    }
  }
  return {1, What::kOther};
}

Char Utf8Char(std::string_view text, std::size_t pos) {
  const std::size_t length = Utf8CharLength(text, pos);
  if (length == 0) return {1, What::kOther};
  std::uint32_t code = ByteAt(text, pos) & (0xFFu >> (length == 1 ? 1 : length + 1));
  for (std::size_t i = 1; i < length; ++i) code = code << 6 | (ByteAt(text, pos + i) & 0x3F);
  return {length, FromCodePoint(code)};
}

std::uint32_t Utf16Unit(std::string_view text, std::size_t pos, Kind kind) {
  const std::uint32_t first = ByteAt(text, pos);
  const std::uint32_t second = ByteAt(text, pos + 1);
  return kind == Kind::kUtf16Le ? second << 8 | first : first << 8 | second;
}

Char Utf16Char(std::string_view text, std::size_t pos, Kind kind) {
  if (text.size() - pos < 2) return {1, What::kOther};
  const std::uint32_t unit = Utf16Unit(text, pos, kind);
  if (unit >= 0xD800 && unit < 0xDC00 && text.size() - pos >= 4) {
    const std::uint32_t next = Utf16Unit(text, pos + 2, kind);
    if (next >= 0xDC00 && next < 0xE000) return {4, What::kOther};
  }
  return {2, FromCodePoint(unit)};
}

Char CharAt(std::string_view text, std::size_t pos, Kind kind) {
  switch (kind) {
    case Kind::kGb18030:
      return GbChar(text, pos);
    case Kind::kUtf8:
      return Utf8Char(text, pos);
    case Kind::kUtf16Le:
    case Kind::kUtf16Be:
      break;
  }
  return Utf16Char(text, pos, kind);
}

bool IsUtf16(Kind kind) { return kind == Kind::kUtf16Le || kind == Kind::kUtf16Be; }

/// ASCII and BMP text given in UTF-8, in the encoding; in GB18030 only
/// ASCII.
std::string Encode(std::string_view utf8, Kind kind) {
  if (kind == Kind::kUtf8) return std::string(utf8);
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = Utf8CharLength(utf8, pos);
    std::uint32_t code = ByteAt(utf8, pos) & (0xFFu >> (length == 1 ? 1 : length + 1));
    for (std::size_t i = 1; i < length; ++i) code = code << 6 | (ByteAt(utf8, pos + i) & 0x3F);
    pos += length;
    if (kind == Kind::kGb18030) {
      out += static_cast<char>(code);  // only ever asked for ASCII
      continue;
    }
    const char high = static_cast<char>(code >> 8);
    const char low = static_cast<char>(code & 0xFF);
    out += kind == Kind::kUtf16Le ? low : high;
    out += kind == Kind::kUtf16Le ? high : low;
  }
  return out;
}

}  // namespace

Novel ReadNovel(std::string_view input, std::size_t detectionBytes) {
  const std::string_view head = input.substr(0, detectionBytes);
  Novel novel{Kind::kGb18030, "", {}};
  if (head.starts_with("\xEF\xBB\xBF")) {
    novel = {Kind::kUtf8, "\xEF\xBB\xBF", {}};
  } else if (head.starts_with("\xFF\xFE")) {
    novel = {Kind::kUtf16Le, "\xFF\xFE", {}};
  } else if (head.starts_with("\xFE\xFF")) {
    novel = {Kind::kUtf16Be, "\xFE\xFF", {}};
  } else if (LooksLikeUtf8(head)) {
    novel.kind = Kind::kUtf8;
  }
  const std::string_view text = input.substr(novel.mark.size());
  const std::size_t unit = IsUtf16(novel.kind) ? 2 : 1;
  auto unitAt = [&](std::size_t pos) -> std::uint32_t {
    return unit == 1 ? ByteAt(text, pos) : Utf16Unit(text, pos, novel.kind);
  };
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos + unit <= text.size()) {
    const std::uint32_t code = unitAt(pos);
    if (code != '\r' && code != '\n') {
      pos += unit;
      continue;
    }
    novel.lines.emplace_back(text.substr(start, pos - start));
    const bool crLf = code == '\r' && pos + 2 * unit <= text.size() && unitAt(pos + unit) == '\n';
    pos += crLf ? 2 * unit : unit;
    start = pos;
  }
  if (start < text.size()) {
    novel.lines.emplace_back(text.substr(start));  // the last line, without an end
  }
  return novel;
}

bool IsBreak(std::string_view line, Kind kind) {
  std::size_t count = 0;
  bool marker = false;
  for (std::size_t pos = 0; pos < line.size(); ++count) {
    const Char ch = CharAt(line, pos, kind);
    marker = marker || ch.what == What::kMarker;
    pos += ch.length;
  }
  return count == 21 && marker;
}

bool IsBlank(std::string_view line, Kind kind) {
  for (std::size_t pos = 0; pos < line.size();) {
    const Char ch = CharAt(line, pos, kind);
    if (ch.what != What::kSpace && ch.what != What::kBlank) return false;
    pos += ch.length;
  }
  return true;
}

std::string WithoutLeadingSpaces(std::string_view line, Kind kind) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    const Char ch = CharAt(line, pos, kind);
    if (ch.what != What::kSpace) break;
    pos += ch.length;
  }
  return std::string(line.substr(pos));
}

std::string LineEnd(Kind kind) { return Encode("\r\n", kind); }

std::string Footer(std::string_view host, Kind kind) {
  // "提供最新最全的文字版小说。", spelled out for GB18030 byte by byte.
  constexpr std::string_view kUtf8Text =
      "\xE6\x8F\x90\xE4\xBE\x9B\xE6\x9C\x80\xE6\x96\xB0\xE6\x9C\x80\xE5\x85\xA8\xE7\x9A\x84"
      "\xE6\x96\x87\xE5\xAD\x97\xE7\x89\x88\xE5\xB0\x8F\xE8\xAF\xB4\xE3\x80\x82";
  constexpr std::string_view kGbText =
      "\xCC\xE1\xB9\xA9\xD7\xEE\xD0\xC2\xD7\xEE\xC8\xAB\xB5\xC4\xCE\xC4\xD7\xD6\xB0\xE6\xD0\xA1"
      "\xCB\xB5\xA1\xA3";
  const std::string start = Encode(std::string(host) + " ", kind);
  return start + (kind == Kind::kGb18030 ? std::string(kGbText) : Encode(kUtf8Text, kind));
}

}  // namespace tolvane::reference
