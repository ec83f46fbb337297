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

/// The system's Big5 converter (see SystemDecoder).
using Big5Decoder = SystemDecoder;

class Big5Table;

/// Hands out the Big5 table when a novel may need it, so that a run over a
/// novel in UTF-8 or UTF-16 never makes one.
using Big5TableSource = std::function<std::shared_ptr<const Big5Table>()>;

/// What each Big5 character is in Unicode, and the way back, as the
/// system's converter tells it. Big5 has only two-byte characters beside
/// ASCII: a lead byte 81-FE (the standard set A1-F9, the Hong Kong
/// supplement down to 87, and the user-defined rows) and a trail byte 40-7E
/// or A1-FE. Which of them are characters, and which code points they
/// are, only the converter says: its tables are the system's, and they
/// differ between systems in the supplement's rows. Made once per run.
class Big5Table {
 public:
  /// Asks `decode` for every character's code point, many characters at a
  /// time. A character it refuses, or makes into other than one code point
  /// (a few of the supplement's stand for a letter and an accent), has
  /// none (kNoCodePoint).
  static std::shared_ptr<const Big5Table> Make(const Big5Decoder& decode);

  /// True for a byte that may lead a character: 81-FE.
  static bool IsLead(unsigned byte) { return byte >= 0x81 && byte <= 0xFE; }
  /// True for a byte that may end one: 40-7E or A1-FE.
  static bool IsTrail(unsigned byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
  }

  /// The code point of the character lead, trail (IsLead(lead),
  /// IsTrail(trail)).
  char32_t PairCode(unsigned lead, unsigned trail) const {
    return codes_[(lead - 0x81) * kTrails + (trail - 0x40)];
  }

  /// The Big5 bytes of `code`; empty when it has none here. The first of
  /// several characters with the same code point wins.
  std::string BytesOf(char32_t code) const;

 private:
  static constexpr std::size_t kTrails = 0xFE - 0x40 + 1;  // 7F-A0 included, never read
  static constexpr std::size_t kPairs = (0xFE - 0x81 + 1) * kTrails;

  Big5Table() = default;

  /// The code point of each pair, by lead and trail.
  std::vector<char32_t> codes_;
  /// The index in codes_ of the character of each code point of the Basic
  /// Multilingual Plane, plus 1; 0 for none.
  std::vector<std::uint16_t> indexOfBmp_;
  /// The characters above that plane (the supplement has many), sorted by
  /// code point, with their index in codes_.
  std::vector<std::pair<char32_t, std::uint16_t>> aboveBmp_;
};

}  // namespace tolvane
