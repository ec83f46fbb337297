#include "split/text/gb18030_table.h"

#include <algorithm>

namespace tolvane {

namespace {

/// The index of b1 b2 b3 b4 among all four-byte characters, counted from
/// 81 30 81 30.
std::size_t FourByteIndex(unsigned b1, unsigned b2, unsigned b3, unsigned b4) {
  return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
}

/// Writes the four-byte character that is number `index` from 81 30 81 30
/// on to `bytes`.
void WriteFourByteCharacter(std::size_t index, char* bytes) {
  bytes[3] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  bytes[2] = static_cast<char>(0x81 + index % 126);
  index /= 126;
  bytes[1] = static_cast<char>(0x30 + index % 10);
  bytes[0] = static_cast<char>(0x81 + index / 10);
}

std::string FourByteCharacter(std::size_t index) {
  std::string bytes(4, '\0');
  WriteFourByteCharacter(index, bytes.data());
  return bytes;
}

/// The first four-byte character above the Basic Multilingual Plane,
/// 90 30 81 30, is U+10000.
constexpr std::size_t kFirstAboveBmp = (0x90 - 0x81) * 12600;

/// DecodeBatch in batches of a size that keeps the few characters a
/// converter refuses cheap to find.
void DecodeEach(const Gb18030Decoder& decode, std::string_view characters, std::size_t width,
                char32_t* codes) {
  constexpr std::size_t kBatch = 1024;
  for (std::size_t first = 0; first * width < characters.size(); first += kBatch) {
    DecodeBatch(decode, characters.substr(first * width, kBatch * width), width, codes + first);
  }
}

}  // namespace

std::shared_ptr<const Gb18030Table> Gb18030Table::Make(const Gb18030Decoder& decode) {
  static_assert(kPairs + kFourByteBmp < 0xFFFF, "indexOfBmp_ holds an index plus 1");
  auto table = std::shared_ptr<Gb18030Table>(new Gb18030Table);
  table->codes_.assign(kPairs + kFourByteBmp, kNoCodePoint);

  std::string pairs;
  pairs.reserve(kPairs * 2);
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
      pairs.append(pair, 2);
    }
  }
  std::vector<char32_t> pairCodes(pairs.size() / 2);
  DecodeEach(decode, pairs, 2, pairCodes.data());
  // The trail byte 7F has a slot of its own, which keeps PairCode a plain
  // index; it stays kNoCodePoint.
  std::size_t next = 0;
  for (std::size_t slot = 0; slot < kPairs; ++slot) {
    if (slot % kTrails != 0x7F - 0x40) table->codes_[slot] = pairCodes[next++];
  }

  std::string fourBytes(kFourByteBmp * 4, '\0');
  for (std::size_t index = 0; index < kFourByteBmp; ++index) {
    WriteFourByteCharacter(index, fourBytes.data() + 4 * index);
  }
  DecodeEach(decode, fourBytes, 4, table->codes_.data() + kPairs);

  // The way back: the first character of each code point.
  table->indexOfBmp_.assign(0x10000, 0);
  for (std::size_t index = 0; index < table->codes_.size(); ++index) {
    const char32_t code = table->codes_[index];
    if (code <= 0xFFFF) {
      std::uint16_t& entry = table->indexOfBmp_[code];
      if (entry == 0) entry = static_cast<std::uint16_t>(index + 1);
    } else if (code != kNoCodePoint) {
      table->aboveBmp_.emplace_back(code, static_cast<std::uint16_t>(index));
    }
  }
  return table;
}

char32_t Gb18030Table::FourByteCode(unsigned b1, unsigned b2, unsigned b3, unsigned b4) const {
  const std::size_t index = FourByteIndex(b1, b2, b3, b4);
  if (index < kFourByteBmp) {
    return codes_[kPairs + index];
  }
  if (index < kFirstAboveBmp) {
    return kNoCodePoint;  // between 84 31 A5 30 and 8F 39 FE 39: none
  }
  const std::size_t code = 0x10000 + (index - kFirstAboveBmp);
  return code <= 0x10FFFF ? static_cast<char32_t>(code) : kNoCodePoint;
}

std::string Gb18030Table::BytesOf(char32_t code) const {
  if (code < 0x80) {
    return std::string(1, static_cast<char>(code));
  }
  std::size_t index = 0;
  if (code <= 0xFFFF) {
    if (indexOfBmp_[code] == 0) return {};
    index = indexOfBmp_[code] - 1;
  } else {
    const auto entry = std::find_if(aboveBmp_.begin(), aboveBmp_.end(),
                                    [code](const std::pair<char32_t, std::uint16_t>& candidate) {
                                      return candidate.first == code;
                                    });
    if (entry != aboveBmp_.end()) {
      index = entry->second;
    } else if (code <= 0x10FFFF) {
      return FourByteCharacter(kFirstAboveBmp + (code - 0x10000));
    } else {
      return {};
    }
  }
  if (index >= kPairs) {
    return FourByteCharacter(index - kPairs);
  }
  return {static_cast<char>(0x81 + index / kTrails), static_cast<char>(0x40 + index % kTrails)};
}

}  // namespace tolvane
