#include "split/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tolvane {

namespace {

/// The GB18030 two-byte characters whose code points the program needs:
/// those of its own texts (the footer) and those the rules look at. The
/// full-width forms (row A3) are computed, not listed. Sorted by bytes.
struct GbChar {
  std::uint16_t bytes;
  char32_t code;
};
constexpr std::array<GbChar, 96> kGbTable = {{
    {0x83C9, 0x5169},  // 兩
    {0x95F8, 0x66F8},  // 書
    {0xA1A1, 0x3000},  // ideographic space
    {0xA1A2, 0x3001},  // 、
    {0xA1A3, 0x3002},  // 。
    {0xA1AA, 0x2014},  // —
    {0xA1AB, 0xFF5E},  // ～
    {0xA1B2, 0x3014},  // 〔
    {0xA1B3, 0x3015},  // 〕
    {0xA1B6, 0x300A},  // 《
    {0xA1B7, 0x300B},  // 》
    {0xA1BC, 0x3016},  // 〖
    {0xA1BD, 0x3017},  // 〗
    {0xA1BE, 0x3010},  // 【
    {0xA1BF, 0x3011},  // 】
    {0xA1EE, 0x2606},  // ☆
    {0xA996, 0x3007},  // 〇
    {0xB0C6, 0x634C},  // 捌
    {0xB0CB, 0x516B},  // 八
    {0xB0D9, 0x767E},  // 百
    {0xB0DB, 0x4F70},  // 佰
    {0xB0E6, 0x7248},  // 版
    {0xB1BE, 0x672C},  // 本
    {0xB2BF, 0x90E8},  // 部
    {0xB4F3, 0x5927},  // 大
    {0xB5C4, 0x7684},  // 的
    {0xB5DA, 0x7B2C},  // 第
    {0xB6FE, 0x4E8C},  // 二
    {0xB7A1, 0x8D30},  // 贰
    {0xB7AC, 0x756A},  // 番
    {0xB8D0, 0x611F},  // 感
    {0xB99D, 0x7BC0},  // 節
    {0xB9A9, 0x4F9B},  // 供
    {0xBAF3, 0x540E},  // 后
    {0xBBB0, 0x8BDD},  // 话
    {0xBBD8, 0x56DE},  // 回
    {0xBCAF, 0x96C6},  // 集
    {0xBCC7, 0x8BB0},  // 记
    {0xBCDC, 0x67B6},  // 架
    {0xBD4B, 0x7D42},  // 終
    {0xBD59, 0x7D50},  // 結
    {0xBDDA, 0x8282},  // 节
    {0xBDE1, 0x7ED3},  // 结
    {0xBEC1, 0x7396},  // 玖
    {0xBEC5, 0x4E5D},  // 九
    {0xBED6, 0x5C40},  // 局
    {0xBEED, 0x5377},  // 卷
    {0xC1BD, 0x4E24},  // 两
    {0xC1E3, 0x96F6},  // 零
    {0xC1F9, 0x516D},  // 六
    {0xC295, 0x8072},  // 聲
    {0xC2BD, 0x9646},  // 陆
    {0xC4BB, 0x5E55},  // 幕
    {0xC6AA, 0x7BC7},  // 篇
    {0xC6DF, 0x4E03},  // 七
    {0xC6E2, 0x67D2},  // 柒
    {0xC7A7, 0x5343},  // 千
    {0xC7AA, 0x4EDF},  // 仟
    {0xC7B0, 0x524D},  // 前
    {0xC866, 0x842C},  // 萬
    {0xC8AB, 0x5168},  // 全
    {0xC8FD, 0x4E09},  // 三
    {0xC8FE, 0x53C1},  // 叁
    {0xC9CF, 0x4E0A},  // 上
    {0xC9F9, 0x58F0},  // 声
    {0xCAAE, 0x5341},  // 十
    {0xCAB0, 0x62FE},  // 拾
    {0xCAE9, 0x4E66},  // 书
    {0xCBB5, 0x8BF4},  // 说
    {0xCBC1, 0x8086},  // 肆
    {0xCBC4, 0x56DB},  // 四
    {0xCCE1, 0x63D0},  // 提
    {0xCDE2, 0x5916},  // 外
    {0xCDEA, 0x5B8C},  // 完
    {0xCDF2, 0x4E07},  // 万
    {0xCEB2, 0x5C3E},  // 尾
    {0xCEC4, 0x6587},  // 文
    {0xCEE5, 0x4E94},  // 五
    {0xCEE9, 0x4F0D},  // 伍
    {0xD0A1, 0x5C0F},  // 小
    {0xD0A8, 0x6954},  // 楔
    {0xD0C2, 0x65B0},  // 新
    {0xD0F2, 0x5E8F},  // 序
    {0xD1D4, 0x8A00},  // 言
    {0xD2BB, 0x4E00},  // 一
    {0xD2BC, 0x58F9},  // 壹
    {0xD2FD, 0x5F15},  // 引
    {0xD39B, 0x8A18},  // 記
    {0xD492, 0x8A71},  // 話
    {0xD5C2, 0x7AE0},  // 章
    {0xD5FD, 0x6B63},  // 正
    {0xD6D5, 0x7EC8},  // 终
    {0xD7D3, 0x5B50},  // 子
    {0xD7D6, 0x5B57},  // 字
    {0xD7EE, 0x6700},  // 最
    {0xE1E1, 0x5F8C},  // 後
}};

constexpr bool IsSortedByBytes() {
  for (std::size_t i = 1; i < kGbTable.size(); ++i) {
    if (kGbTable[i - 1].bytes >= kGbTable[i].bytes) return false;
  }
  return true;
}
static_assert(IsSortedByBytes());

/// kGbLeadStart[lead] is the index of the first entry of kGbTable whose lead
/// byte is `lead` or more; so the entries with lead byte `lead` are those
/// from kGbLeadStart[lead] to kGbLeadStart[lead + 1].
constexpr std::array<std::uint8_t, 257> kGbLeadStart = [] {
  std::array<std::uint8_t, 257> start{};
  std::size_t i = 0;
  for (std::size_t lead = 0; lead <= 256; ++lead) {
    while (i < kGbTable.size() && kGbTable[i].bytes >> 8 < lead) ++i;
    start[lead] = static_cast<std::uint8_t>(i);
  }
  return start;
}();

// Goes through unsigned char because plain char may be signed: 0x81 would turn negative and fail
// the range checks.
unsigned Byte(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

bool InRange(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

/// The code point of the GB18030 pair lead, trail, where it is one the
/// program needs.
char32_t GbPairCode(unsigned lead, unsigned trail) {
  if (lead == 0xA3 && InRange(trail, 0xA1, 0xFE)) {
    // Row A3 holds the full-width forms of ASCII, U+FF01 to U+FF5E, in
    // order, but for the yuan sign and the macron.
    if (trail == 0xA4) return 0xFFE5;
    if (trail == 0xFE) return 0xFFE3;
    return 0xFF01 + (trail - 0xA1);
  }
  // Only the few entries with this lead byte are looked at.
  const auto bytes = static_cast<std::uint16_t>(lead << 8 | trail);
  for (std::size_t i = kGbLeadStart[lead]; i < kGbLeadStart[lead + 1]; ++i) {
    if (kGbTable[i].bytes == bytes) {
      return kGbTable[i].code;
    }
  }
  return kNoCodePoint;
}

/// True when the GB18030 pair lead, trail is a Chinese character or a letter:
/// the Han areas of GB2312 and GBK, and the rows of kana, Greek, Cyrillic
/// and pinyin letters. (The full-width letters and digits of row A3 have
/// their code points.)
bool IsGbWordPair(unsigned lead, unsigned trail) {
  if (InRange(lead, 0xB0, 0xF7) && InRange(trail, 0xA1, 0xFE)) return true;  // GB2312 Han
  if (InRange(lead, 0x81, 0xA0)) return true;                                // GBK Han
  if (InRange(lead, 0xAA, 0xFE) && trail <= 0xA0) return true;               // GBK Han
  switch (lead) {
    case 0xA4:
      return InRange(trail, 0xA1, 0xF3);  // hiragana
    case 0xA5:
      return InRange(trail, 0xA1, 0xF6);  // katakana
    case 0xA6:
      return InRange(trail, 0xA1, 0xB8) || InRange(trail, 0xC1, 0xD8);  // Greek
    case 0xA7:
      return InRange(trail, 0xA1, 0xC1) || InRange(trail, 0xD1, 0xF1);  // Cyrillic
    case 0xA8:
      return InRange(trail, 0xA1, 0xBA) || InRange(trail, 0xC5, 0xE9);  // pinyin, bopomofo
    default:
      return false;
  }
}

/// The code point of a GB18030 four-byte character. From 90 30 81 30 on,
/// they run through the planes above the BMP in order, so their code
/// points are computed; below, they are the BMP characters GBK lacks,
/// mostly the rarer Han and other scripts' letters (Hangul among them),
/// whose kind is all the rules need.
char32_t Gb18030FourByteCode(std::string_view bytes) {
  const unsigned b1 = Byte(bytes, 0);
  if (b1 < 0x90) {
    return kOtherWordChar;
  }
  const char32_t index = (b1 - 0x90) * 12600 + (Byte(bytes, 1) - 0x30) * 1260 +
                         (Byte(bytes, 2) - 0x81) * 10 + (Byte(bytes, 3) - 0x30);
  return index <= 0xFFFFF ? 0x10000 + index : kNoCodePoint;
}

TextChar Gb18030CharAt(std::string_view text, std::size_t pos) {
  const unsigned lead = Byte(text, pos);
  const std::size_t left = text.size() - pos;
  if (lead < 0x81 || lead == 0xFF || left < 2) {
    return {1, lead < 0x80 ? char32_t{lead} : kNoCodePoint};
  }
  const unsigned second = Byte(text, pos + 1);
  if (InRange(second, 0x40, 0x7E) || InRange(second, 0x80, 0xFE)) {
    const char32_t code = GbPairCode(lead, second);
    if (code == kNoCodePoint && IsGbWordPair(lead, second)) {
      return {2, kOtherWordChar};
    }
    return {2, code};
  }
  if (InRange(second, 0x30, 0x39) && left >= 4 && InRange(Byte(text, pos + 2), 0x81, 0xFE) &&
      InRange(Byte(text, pos + 3), 0x30, 0x39)) {
    return {4, Gb18030FourByteCode(text.substr(pos, 4))};
  }
  return {1, kNoCodePoint};
}

TextChar Utf8CharAt(std::string_view text, std::size_t pos) {
  const std::size_t length = Utf8SequenceLength(text, pos);
  if (length == 0) {
    return {1, kNoCodePoint};
  }
  const unsigned lead = Byte(text, pos);
  if (length == 1) {
    return {1, char32_t{lead}};
  }
  // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E7
  // AB A0 gives 7, then 0x1EB, then 0x7AE0.
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    code = code << 6 | (Byte(text, pos + i) & 0x3F);
  }
  return {length, code};
}

}  // namespace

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
    if (pos + i >= text.size()) {
      // The bytes before the end have passed their checks by now, so E7 AB gives 2 here, while E0
      // 80 has already failed on its second byte.
      return partialAtEnd ? i : 0;
    }
    const unsigned byte = Byte(text, pos + i);
    if (!InRange(byte, i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) {
      return 0;
    }
  }
  return length;
}

std::string_view Encoding::Mark() const {
  if (!withMark_) {
    return {};
  }
  switch (kind_) {
    case Kind::kUtf8:
      return "\xEF\xBB\xBF";
    case Kind::kUtf16Le:
      return "\xFF\xFE";
    case Kind::kUtf16Be:
      return "\xFE\xFF";
    case Kind::kGb18030:
      break;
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
    case Kind::kUtf16Le:
    case Kind::kUtf16Be:
      break;
  }
  if (pos + 2 > text.size()) {
    return {1, kNoCodePoint};  // an odd last byte
  }
  const char32_t unit = UnitAt(text, pos);
  // A high surrogate joins only a low one that lies wholly inside the text. D83D DE00 gives
  // 0x10000 + 0xF400 + 0x200 = 0x1F600; a surrogate left alone is returned as its own unit, not as
  // kNoCodePoint.
  if (unit >= 0xD800 && unit <= 0xDBFF && pos + 4 <= text.size()) {
    const char32_t low = UnitAt(text, pos + 2);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      return {4, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)};
    }
  }
  return {2, unit};
}

std::string Encoding::Encode(std::u8string_view text) const {
  const std::string_view utf8(reinterpret_cast<const char*>(text.data()), text.size());
  if (kind_ == Kind::kUtf8) {
    return std::string(utf8);
  }
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const TextChar ch = Utf8CharAt(utf8, pos);
    pos += ch.length;
    const char32_t code = ch.code;
    switch (kind_) {
      case Kind::kUtf16Le:
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
        break;
      case Kind::kUtf16Be:
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        break;
      case Kind::kGb18030:
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else {
          const auto* found =
              std::find_if(kGbTable.begin(), kGbTable.end(),
                           [code](const GbChar& entry) { return entry.code == code; });
          if (found == kGbTable.end()) {
            out += '?';  // not in the table: a mistake in the program's own text
          } else {
            out += static_cast<char>(found->bytes >> 8);
            out += static_cast<char>(found->bytes & 0xFF);
          }
        }
        break;
      case Kind::kUtf8:
        break;
    }
  }
  return out;
}

}  // namespace tolvane
