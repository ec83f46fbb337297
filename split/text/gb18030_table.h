#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "split/text/decode_batch.h"
#include "split/text/encoding.h"

namespace tolvane {

/// The system's GB18030 converter (see SystemDecoder).
using Gb18030Decoder = SystemDecoder;

class Gb18030Table;

/// Hands out the GB18030 table when a novel turns out to need it, so that a
/// run over a novel in another encoding never makes one.
using Gb18030TableSource = std::function<std::shared_ptr<const Gb18030Table>()>;

/// What each GB18030 character is in Unicode, and the way back, as the
/// system's converter tells it. Its tables hold the two-byte characters
/// (lead byte 81-FE, trail 40-7E or 80-FE) and the four-byte ones below
/// 90 30 81 30, which are the characters of the Basic Multilingual Plane
/// that GBK lacks; from 90 30 81 30 on, the four-byte characters run
/// through the planes above it in order, so their code points are computed.
/// Made once per run, and only for a GB18030 novel.
class Gb18030Table {
 public:
  /// Asks `decode` for every character's code point, many characters at a
  /// time. A character it refuses, or makes into other than one code point,
  /// has none (kNoCodePoint).
  static std::shared_ptr<const Gb18030Table> Make(const Gb18030Decoder& decode);

  /// The code point of the two-byte character lead, trail (lead 81-FE,
  /// trail 40-7E or 80-FE).
  char32_t PairCode(unsigned lead, unsigned trail) const {
    return codes_[(lead - 0x81) * kTrails + (trail - 0x40)];
  }

  /// The code point of the four-byte character b1 b2 b3 b4 (b1 and b3
  /// 81-FE, b2 and b4 30-39); kNoCodePoint for the many that stand for none.
  char32_t FourByteCode(unsigned b1, unsigned b2, unsigned b3, unsigned b4) const;

  /// The GB18030 bytes of `code`; empty when it has none here (a code point
  /// the converter never gave, such as a surrogate or anything beyond
  /// U+10FFFF). The first of several characters with the same code point
  /// wins: a two-byte one before a four-byte one.
  std::string BytesOf(char32_t code) const;

 private:
  static constexpr std::size_t kTrails = 0xFE - 0x40 + 1;  // 7F included, never read
  static constexpr std::size_t kPairs = (0xFE - 0x81 + 1) * kTrails;
  /// 81 30 81 30 to 84 31 A4 39.
  static constexpr std::size_t kFourByteBmp = 39420;

  Gb18030Table() = default;

  /// codes_ holds the pairs (kPairs, by lead and trail), then the four-byte
  /// characters below 90 30 81 30 (kFourByteBmp, in order).
  std::vector<char32_t> codes_;
  /// The index in codes_ of the character of each code point of the Basic
  /// Multilingual Plane, plus 1; 0 for none.
  std::vector<std::uint16_t> indexOfBmp_;
  /// The characters of codes_ whose code points lie above that plane (a
  /// few two-byte ones), with their index in codes_.
  std::vector<std::pair<char32_t, std::uint16_t>> aboveBmp_;
};

}  // namespace tolvane
