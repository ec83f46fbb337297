/*
 * Reads and writes characters by switching on the encoding's kind. Reading goes through CharAt,
 * which hands each position to a helper that checks the byte structure and, for GB18030 and Big5,
 * asks the shared table for the code point. Writing goes the other way: Encode walks UTF-8 text
 * with the same UTF-8 reader and appends each code point in the target form. Bytes that form no
 * character come back with length 1 and kNoCodePoint, so a loop that adds the length to its
 * position moves on.
 */
#include "split/text/encoding.h"

#include <array>

#include "split/text/big5_table.h"
#include "split/text/gb18030_table.h"

namespace tolvane {

namespace {

// Goes through unsigned char because plain char may be signed: E4 would turn negative and miss the
// range tests below.
unsigned Byte(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

bool InRange(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

TextChar Utf8CharAt(std::string_view text, std::size_t pos) {
  const std::size_t length = Utf8SequenceLength(text, pos);
  if (length == 0) {
    return {1, kNoCodePoint};
  }
  const unsigned lead = Byte(text, pos);
  if (length == 1) {
    return {1, char32_t{lead}};
  }
  // The mask keeps the lead's payload bits, 0x0F for length 3. E4 B8 AD gives 4, then 0x138, then
  // 0x4E2D.
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    code = code << 6 | (Byte(text, pos + i) & 0x3F);
  }
  return {length, code};
}

// Expects a unit below 0x10000, as only two bytes are written.
void AppendUnit(std::string& out, char32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

void AppendUtf16(std::string& out, char32_t code, bool bigEndian) {
  if (code < 0x10000) {
    AppendUnit(out, code, bigEndian);
    return;
  }
  // Splits the 20 bits above 0x10000 into two tens: U+1F600 leaves 0xF600, whose halves 0x3D and
  // 0x200 give D83D DE00.
  AppendUnit(out, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
  AppendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
}

}  // namespace

// Reads the lead unchecked, so `pos` must lie inside `text`.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos, bool partialAtEnd) {
  const unsigned lead = Byte(text, pos);
  if (lead < 0x80) {
    return 1;
  }
  // The second byte's range depends on the lead; this is what rules out
  // overlong forms, surrogates and code points above U+10FFFF.
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;  // 80-C1 and F5-FF begin no sequence
  }
  for (std::size_t i = 1; i < length; ++i) {
    // With E4 B8 at the very end, i is 2 here: the result is 2 when partial sequences count,
    // otherwise 0.
    if (pos + i >= text.size()) {
      return partialAtEnd ? i : 0;
    }
    const unsigned byte = Byte(text, pos + i);
    // Only the second byte has the narrowed range; later ones may be anything from 80 to BF.
    if (!InRange(byte, i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) {
      return 0;
    }
  }
  return length;
}

Encoding Encoding::Gb18030(std::shared_ptr<const Gb18030Table> table) {
  return Encoding(Kind::kGb18030, false, std::move(table));
}

TextChar Encoding::Gb18030CharAt(std::string_view text, std::size_t pos) const {
  const unsigned lead = Byte(text, pos);
  if (lead < 0x80) {
    return {1, char32_t{lead}};
  }
  const std::size_t left = text.size() - pos;
  if (lead == 0x80 || lead == 0xFF || left < 2) {
    return {1, kNoCodePoint};
  }
  const unsigned second = Byte(text, pos + 1);
  // The second byte decides the length: these ranges mean a pair, 30 to 39 a four-byte form. They
  // don't overlap, so the order of the tests is free.
  if (InRange(second, 0x40, 0x7E) || InRange(second, 0x80, 0xFE)) {
    return {2, gb18030_->PairCode(lead, second)};
  }
  if (InRange(second, 0x30, 0x39) && left >= 4) {
    const unsigned third = Byte(text, pos + 2);
    const unsigned fourth = Byte(text, pos + 3);
    if (InRange(third, 0x81, 0xFE) && InRange(fourth, 0x30, 0x39)) {
      return {4, gb18030_->FourByteCode(lead, second, third, fourth)};
    }
  }
  // Only the lead is consumed, so an ASCII byte after a broken lead is still read as itself; a
  // line end there is not swallowed.
  return {1, kNoCodePoint};
}

Encoding Encoding::Big5(std::shared_ptr<const Big5Table> table) {
  // The nullptr fills the GB18030 slot, so that the table lands in the Big5 one.
  return Encoding(Kind::kBig5, false, nullptr, std::move(table));
}

TextChar Encoding::Big5CharAt(std::string_view text, std::size_t pos) const {
  const unsigned lead = Byte(text, pos);
  if (lead < 0x80) {
    return {1, char32_t{lead}};
  }
  // The bounds test must come before the trail is read, as a lead may be the last byte.
  if (Big5Table::IsLead(lead) && pos + 1 < text.size() && Big5Table::IsTrail(Byte(text, pos + 1))) {
    return {2, big5_->PairCode(lead, Byte(text, pos + 1))};
  }
  return {1, kNoCodePoint};
}

namespace {

/// The byte-order marks, the one place that knows them.
struct MarkOf {
  Encoding::Kind kind;
  std::string_view bytes;
};
constexpr std::array<MarkOf, 3> kMarks = {{
    {Encoding::Kind::kUtf8, "\xEF\xBB\xBF"},
    {Encoding::Kind::kUtf16Le, "\xFF\xFE"},
    {Encoding::Kind::kUtf16Be, "\xFE\xFF"},
}};

std::string_view MarkBytes(Encoding::Kind kind) {
  for (const MarkOf& mark : kMarks) {
    if (mark.kind == kind) return mark.bytes;
  }
  return {};  // GB18030 and Big5 have none
}

}  // namespace

std::optional<Encoding> Encoding::FromMark(std::string_view head) {
  for (const MarkOf& mark : kMarks) {
    if (head.starts_with(mark.bytes)) {
      // No table is needed, since only UTF-8 and UTF-16 have marks.
      return Encoding(mark.kind, true);
    }
  }
  return std::nullopt;
}

Encoding Encoding::OfKind(Kind kind, std::string_view head,
                          std::shared_ptr<const Gb18030Table> gb18030,
                          std::shared_ptr<const Big5Table> big5) {
  if (kind == Kind::kGb18030) {
    return Gb18030(std::move(gb18030));
  }
  if (kind == Kind::kBig5) {
    return Big5(std::move(big5));
  }
  const std::string_view mark = MarkBytes(kind);
  return Encoding(kind, !mark.empty() && head.starts_with(mark));
}

std::string_view Encoding::Mark() const {
  return withMark_ ? MarkBytes(kind_) : std::string_view();
}

std::string_view Encoding::Name() const {
  switch (kind_) {
    case Kind::kGb18030:
      return "GB18030";
    case Kind::kUtf8:
      return "UTF-8";
    case Kind::kUtf16Le:
      return "UTF-16LE";
    case Kind::kUtf16Be:
      return "UTF-16BE";
    case Kind::kBig5:
      return "Big5";
  }
  return {};
}

char32_t Encoding::UnitAt(std::string_view text, std::size_t pos) const {
  switch (kind_) {
    case Kind::kUtf16Le:
      return Byte(text, pos) | Byte(text, pos + 1) << 8;
    case Kind::kUtf16Be:
      return Byte(text, pos) << 8 | Byte(text, pos + 1);
    case Kind::kGb18030:
    case Kind::kUtf8:
    case Kind::kBig5:
      break;
  }
  return Byte(text, pos);
}

TextChar Encoding::CharAt(std::string_view text, std::size_t pos) const {
  switch (kind_) {
    case Kind::kGb18030:
      return Gb18030CharAt(text, pos);
    case Kind::kUtf8:
      return Utf8CharAt(text, pos);
    case Kind::kBig5:
      return Big5CharAt(text, pos);
    case Kind::kUtf16Le:
    case Kind::kUtf16Be:
      break;
  }
  // Guards UnitAt, which reads two bytes without checking.
  if (pos + 2 > text.size()) {
    return {1, kNoCodePoint};  // an odd last byte
  }
  const char32_t unit = UnitAt(text, pos);
  if (unit >= 0xD800 && unit <= 0xDBFF && pos + 4 <= text.size()) {
    const char32_t low = UnitAt(text, pos + 2);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      // The inverse of AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, U+1F600.
      return {4, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)};
    }
  }
  // A surrogate without its partner ends up here too and is returned as its own code, not as
  // kNoCodePoint.
  return {2, unit};
}

std::string Encoding::Encode(std::u8string_view text) const {
  const std::string_view utf8(reinterpret_cast<const char*>(text.data()), text.size());
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const TextChar ch = Utf8CharAt(utf8, pos);
    pos += ch.length;
    const char32_t code = ch.code;
    // `pos` has already moved past the character, hence the step back to find its bytes.
    const std::string_view bytes = utf8.substr(pos - ch.length, ch.length);
    if (code == kNoCodePoint) {
      throw UnencodableCharacter(std::string(bytes), code, Name());
    }
    switch (kind_) {
      case Kind::kUtf8:
        // The reader has just validated these bytes, so they can be copied unchanged.
        out.append(bytes);
        break;
      case Kind::kUtf16Le:
      case Kind::kUtf16Be:
        AppendUtf16(out, code, kind_ == Kind::kUtf16Be);
        break;
      case Kind::kGb18030: {
        const std::string gb = gb18030_->BytesOf(code);
        // An empty result is the table's sign that it has no bytes for the code; throwing drops
        // the partial output with it.
        if (gb.empty()) {
          throw UnencodableCharacter(std::string(bytes), code, Name());
        }
        out += gb;
        break;
      }
      case Kind::kBig5: {
        const std::string big5 = big5_->BytesOf(code);
        if (big5.empty()) {
          throw UnencodableCharacter(std::string(bytes), code, Name());
        }
        out += big5;
        break;
      }
    }
  }
  return out;
}

}  // namespace tolvane
