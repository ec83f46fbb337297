#include "fuzz/reference_novel.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "split/text/common_characters.h"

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

/// UTF-8 when the head holds a whole multi-byte character and fewer bytes
/// that begin none than one per hundred of them; a character cut off by the
/// end of the head counts as neither.
bool LooksLikeUtf8(std::string_view head) {
  std::uint64_t multiByte = 0;
  std::uint64_t invalid = 0;
  std::size_t pos = 0;
  while (pos < head.size()) {
    const std::size_t length = Utf8LengthFromLead(ByteAt(head, pos));
    if (length == 1) {
      ++pos;
      continue;
    }
    const std::size_t present = length == 0 ? 0 : std::min(length, head.size() - pos);
    if (length == 0 || !Utf8PrefixValid(head, pos, length, present)) {
      ++invalid;
      ++pos;
      continue;
    }
    if (present == length) ++multiByte;
    pos += present;
  }
  return multiByte > 0 && invalid * 100 < multiByte;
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

bool IsBig5Lead(unsigned byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsBig5Trail(unsigned byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

Char Big5Char(std::string_view text, std::size_t pos) {
  const unsigned lead = ByteAt(text, pos);
  if (lead < 0x80) return {1, FromCodePoint(lead)};
  if (!IsBig5Lead(lead) || text.size() - pos < 2 || !IsBig5Trail(ByteAt(text, pos + 1))) {
    return {1, What::kOther};
  }
  const unsigned pair = lead << 8 | ByteAt(text, pos + 1);
  if (pair == 0xA140) return {2, What::kBlank};
  if (pair == 0xA2E3 || pair == 0xA2FD) return {2, What::kMarker};
  return {2, What::kOther};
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
    case Kind::kBig5:
      return Big5Char(text, pos);
    case Kind::kUtf16Le:
    case Kind::kUtf16Be:
      break;
  }
  return Utf16Char(text, pos, kind);
}

bool IsUtf16(Kind kind) { return kind == Kind::kUtf16Le || kind == Kind::kUtf16Be; }

/// ASCII and BMP text given in UTF-8, in the encoding; in GB18030 and Big5
/// only ASCII.
std::string Encode(std::string_view utf8, Kind kind) {
  if (kind == Kind::kUtf8) return std::string(utf8);
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = Utf8CharLength(utf8, pos);
    std::uint32_t code = ByteAt(utf8, pos) & (0xFFu >> (length == 1 ? 1 : length + 1));
    for (std::size_t i = 1; i < length; ++i) code = code << 6 | (ByteAt(utf8, pos + i) & 0x3F);
    pos += length;
    if (kind == Kind::kGb18030 || kind == Kind::kBig5) {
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

/// The GB18030 two-byte characters the rules look at, with their code
/// points: blanks, decoration, 第 and the units, numerals (廿 卅 卌 and the
/// traditional 貳 參 陸 too), the first words
/// of headings and the named sections, the marks that end a sentence and
/// the leaders of a table of contents.
struct GbCode {
  unsigned bytes;
  std::uint32_t code;
};
constexpr GbCode kGbCodes[] = {
    {0x83C9, 0x5169}, {0x8474, 0x5247}, {0x8563, 0x534C}, {0x85A2, 0x53C3}, {0x95F8, 0x66F8},
    {0xA1A1, 0x3000}, {0xA1A2, 0x3001}, {0xA1A3, 0x3002}, {0xA1A4, 0x00B7}, {0xA1AA, 0x2014},
    {0xA1AB, 0xFF5E}, {0xA1AD, 0x2026}, {0xA1AE, 0x2018}, {0xA1AF, 0x2019}, {0xA1B0, 0x201C},
    {0xA1B1, 0x201D}, {0xA1B2, 0x3014}, {0xA1B3, 0x3015}, {0xA1B6, 0x300A}, {0xA1B7, 0x300B},
    {0xA1B8, 0x300C}, {0xA1B9, 0x300D}, {0xA1BA, 0x300E}, {0xA1BB, 0x300F}, {0xA1BC, 0x3016},
    {0xA1BD, 0x3017}, {0xA1BE, 0x3010}, {0xA1BF, 0x3011}, {0xA1EE, 0x2606}, {0xA1EF, 0x2605},
    {0xA1F0, 0x25CB}, {0xA1F1, 0x25CF}, {0xA1F2, 0x25CE}, {0xA1F3, 0x25C7}, {0xA1F4, 0x25C6},
    {0xA1F5, 0x25A1}, {0xA1F6, 0x25A0}, {0xA1F7, 0x25B3}, {0xA1F8, 0x25B2}, {0xA845, 0x2025},
    {0xA88B, 0x25BC}, {0xA88C, 0x25BD}, {0xA996, 0x3007}, {0xB0C6, 0x634C}, {0xB0CB, 0x516B},
    {0xB0D9, 0x767E}, {0xB0DB, 0x4F70}, {0xB1BE, 0x672C}, {0xB2BF, 0x90E8}, {0xB4F3, 0x5927},
    {0xB5DA, 0x7B2C}, {0xB6CE, 0x6BB5}, {0xB6FE, 0x4E8C}, {0xB7A1, 0x8D30}, {0xB7AC, 0x756A},
    {0xB8D0, 0x611F}, {0xB99D, 0x7BC0}, {0xBAF3, 0x540E}, {0xBBB0, 0x8BDD}, {0xBBD8, 0x56DE},
    {0xBCAF, 0x96C6}, {0xBCC7, 0x8BB0}, {0xBCDC, 0x67B6}, {0xBD4B, 0x7D42}, {0xBD59, 0x7D50},
    {0xBDDA, 0x8282}, {0xBDE1, 0x7ED3}, {0xBEC1, 0x7396}, {0xBEC5, 0x4E5D}, {0xBED6, 0x5C40},
    {0xBEED, 0x5377}, {0xC1BD, 0x4E24}, {0xC1E3, 0x96F6}, {0xC1F9, 0x516D}, {0xC295, 0x8072},
    {0xC2BD, 0x9646}, {0xC4BB, 0x5E55}, {0xC6AA, 0x7BC7}, {0xC6DF, 0x4E03}, {0xC6E2, 0x67D2},
    {0xC7A7, 0x5343}, {0xC7AA, 0x4EDF}, {0xC7B0, 0x524D}, {0xC866, 0x842C}, {0xC8FD, 0x4E09},
    {0xC8FE, 0x53C1}, {0xC9CF, 0x4E0A}, {0xC9F9, 0x58F0}, {0xCAAE, 0x5341}, {0xCAB0, 0x62FE},
    {0xCAE9, 0x4E66}, {0xCBC1, 0x8086}, {0xCBC4, 0x56DB}, {0xCDE2, 0x5916}, {0xCDEA, 0x5B8C},
    {0xCDF2, 0x4E07}, {0xCEB2, 0x5C3E}, {0xCEC4, 0x6587}, {0xCEE5, 0x4E94}, {0xCEE9, 0x4F0D},
    {0xD0A8, 0x6954}, {0xD0C2, 0x65B0}, {0xD0F2, 0x5E8F}, {0xD1D4, 0x8A00}, {0xD2BB, 0x4E00},
    {0xD2BC, 0x58F9}, {0xD2FD, 0x5F15}, {0xD39B, 0x8A18}, {0xD492, 0x8A71}, {0xD4F2, 0x5219},
    {0xD5C2, 0x7AE0}, {0xD5FD, 0x6B63}, {0xD6AE, 0x4E4B}, {0xD6D5, 0x7EC8}, {0xD7D3, 0x5B50},
    {0xD7EE, 0x6700}, {0xD8A5, 0x5EFF}, {0xD8A6, 0x5345}, {0xD945, 0x8CB3}, {0xE1E1, 0x5F8C},
    {0xEA91, 0x9678},
};

std::uint32_t GbCodePoint(std::string_view bytes) {
  const unsigned lead = ByteAt(bytes, 0);
  if (bytes.size() == 1) return lead < 0x80 ? lead : kInvalid;
  if (bytes.size() == 4) return kUnknown;
  const unsigned trail = ByteAt(bytes, 1);
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
    // The full-width forms of ASCII, in ASCII's order, with two exceptions.
    if (trail == 0xA4) return 0xFFE5;
    if (trail == 0xFE) return 0xFFE3;
    return 0xFF01 + (trail - 0xA1);
  }
  for (const GbCode& entry : kGbCodes) {
    if (entry.bytes == (lead << 8 | trail)) return entry.code;
  }
  // GB2312's rows of Chinese characters, B0 to F7, less the five unused
  // places at the end of row D7.
  const bool gb2312Chinese = lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE &&
                             !(lead == 0xD7 && trail >= 0xFA);
  return gb2312Chinese ? kChinese : kUnknown;
}

/// The code point the system's converter gives the one character `bytes`
/// of `decode`'s encoding, kUnknown when it gives none or several.
std::uint32_t SystemCodePoint(std::optional<std::u32string> (*decode)(std::string_view),
                              std::string_view bytes) {
  const std::optional<std::u32string> codes = decode(bytes);
  return codes && codes->size() == 1 ? (*codes)[0] : kUnknown;
}

std::uint32_t Big5CodePoint(std::string_view bytes) {
  if (bytes.size() == 1) return ByteAt(bytes, 0) < 0x80 ? ByteAt(bytes, 0) : kInvalid;
  return SystemCodePoint(platform::DecodeBig5, bytes);
}

/// How many characters of `head`, read as `kind` (GB18030 or Big5), are
/// common ones, each asked of the system's converter on its own.
std::size_t CommonCharacters(std::string_view head, Kind kind) {
  std::size_t common = 0;
  for (std::size_t pos = 0; pos < head.size();) {
    const std::size_t length = CharAt(head, pos, kind).length;
    const std::string_view bytes = head.substr(pos, length);
    pos += length;
    if (length == 1) continue;  // ASCII is common to neither
    const std::uint32_t code = kind == Kind::kBig5
                                   ? Big5CodePoint(bytes)
                                   : SystemCodePoint(platform::DecodeGb18030, bytes);
    common += code != kUnknown && IsCommonCharacter(code) ? 1 : 0;
  }
  return common;
}

/// UTF-16 without a mark: the byte order in which more units are CR or LF,
/// when under one unit in fifty read so is no text.
std::optional<Kind> Utf16WithoutMark(std::string_view head) {
  const std::size_t units = head.size() / 2;
  std::size_t little = 0;
  std::size_t big = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t le = Utf16Unit(head, 2 * i, Kind::kUtf16Le);
    const std::uint32_t be = Utf16Unit(head, 2 * i, Kind::kUtf16Be);
    little += le == '\r' || le == '\n' ? 1 : 0;
    big += be == '\r' || be == '\n' ? 1 : 0;
  }
  if (little == big) return std::nullopt;
  const Kind kind = big > little ? Kind::kUtf16Be : Kind::kUtf16Le;
  std::size_t strange = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t unit = Utf16Unit(head, 2 * i, kind);
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    if (high && i + 1 < units) {
      const std::uint32_t next = Utf16Unit(head, 2 * i + 2, kind);
      if (next >= 0xDC00 && next < 0xE000) {
        ++i;
        continue;
      }
    }
    if (high && i + 1 == units) continue;  // its pair cut off by the end
    const bool control =
        (unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r' && unit != '\f') ||
        (unit >= 0x7F && unit < 0xA0);
    if (control || (unit >= 0xD800 && unit < 0xE000) || (unit >= 0xE000 && unit < 0xF900) ||
        unit == 0xFFFE || unit == 0xFFFF) {
      ++strange;
    }
  }
  if (strange * 50 >= units) return std::nullopt;
  return kind;
}

}  // namespace

std::vector<std::uint32_t> CodePoints(std::string_view line, Kind kind) {
  std::vector<std::uint32_t> codes;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t length = CharAt(line, pos, kind).length;
    const std::string_view bytes = line.substr(pos, length);
    pos += length;
    std::uint32_t code = kInvalid;
    switch (kind) {
      case Kind::kGb18030:
        code = GbCodePoint(bytes);
        break;
      case Kind::kBig5:
        code = Big5CodePoint(bytes);
        break;
      case Kind::kUtf8:
        if (length > 1 || ByteAt(bytes, 0) < 0x80) {
          code = ByteAt(bytes, 0) & (0xFFu >> (length == 1 ? 1 : length + 1));
          for (std::size_t i = 1; i < length; ++i) code = code << 6 | (ByteAt(bytes, i) & 0x3F);
        }
        break;
      case Kind::kUtf16Le:
      case Kind::kUtf16Be:
        if (length == 2) {
          code = Utf16Unit(bytes, 0, kind);
        } else if (length == 4) {
          code = 0x10000 + ((Utf16Unit(bytes, 0, kind) - 0xD800) << 10) +
                 (Utf16Unit(bytes, 2, kind) - 0xDC00);
        }
        break;
    }
    codes.push_back(code);
  }
  return codes;
}

Novel ReadNovel(std::string_view input, std::size_t detectionBytes) {
  const std::string_view head = input.substr(0, detectionBytes);
  Novel novel{Kind::kGb18030, "", {}};
  if (head.starts_with("\xEF\xBB\xBF")) {
    novel = {Kind::kUtf8, "\xEF\xBB\xBF", {}};
  } else if (head.starts_with("\xFF\xFE")) {
    novel = {Kind::kUtf16Le, "\xFF\xFE", {}};
  } else if (head.starts_with("\xFE\xFF")) {
    novel = {Kind::kUtf16Be, "\xFE\xFF", {}};
  } else if (const std::optional<Kind> utf16 = Utf16WithoutMark(head)) {
    novel.kind = *utf16;
  } else if (LooksLikeUtf8(head)) {
    novel.kind = Kind::kUtf8;
  } else {
    // The scan weighs its first 256 KiB; the fuzzer's novels are shorter.
    const std::string_view sample = head.substr(0, std::size_t{256} << 10);
    if (CommonCharacters(sample, Kind::kBig5) > CommonCharacters(sample, Kind::kGb18030)) {
      novel.kind = Kind::kBig5;
    }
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
  // In Big5 the traditional form, "提供最新最全的文字版小說。".
  constexpr std::string_view kBig5Text =
      "\xB4\xA3\xA8\xD1\xB3\xCC\xB7\x73\xB3\xCC\xA5\xFE\xAA\xBA\xA4\xE5\xA6\x72\xAA\xA9"
      "\xA4\x70\xBB\xA1\xA1\x43";
  const std::string start = Encode(std::string(host) + " ", kind);
  if (kind == Kind::kBig5) return start + std::string(kBig5Text);
  return start + (kind == Kind::kGb18030 ? std::string(kGbText) : Encode(kUtf8Text, kind));
}

}  // namespace tolvane::reference
