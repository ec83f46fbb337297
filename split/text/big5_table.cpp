#include "split/text/big5_table.h"

#include <algorithm>

namespace tolvane {

std::shared_ptr<const Big5Table> Big5Table::Make(const Big5Decoder& decode) {
  static_assert(kPairs < 0xFFFF, "indexOfBmp_ holds an index plus 1");
  auto table = std::shared_ptr<Big5Table>(new Big5Table);
  table->codes_.assign(kPairs, kNoCodePoint);

  // One lead's row at a time: rows the converter lacks whole (the
  // user-defined ones, on most systems) cost a few calls each.
  std::string row;
  std::vector<char32_t> rowCodes;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    row.clear();
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (!IsTrail(trail)) continue;
      row += static_cast<char>(lead);
      row += static_cast<char>(trail);
    }
    rowCodes.assign(row.size() / 2, kNoCodePoint);
    DecodeBatch(decode, row, 2, rowCodes.data());
    std::size_t next = 0;
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (!IsTrail(trail)) continue;
      table->codes_[(lead - 0x81) * kTrails + (trail - 0x40)] = rowCodes[next++];
    }
  }

  // The way back: the first character of each code point.
  table->indexOfBmp_.assign(0x10000, 0);
  for (std::size_t index = 0; index < table->codes_.size(); ++index) {
    const char32_t code = table->codes_[index];
    if (code < 0x80) {
      continue;  // ASCII is its own byte; a converter never gives it a pair
    }
    if (code <= 0xFFFF) {
      std::uint16_t& entry = table->indexOfBmp_[code];
      if (entry == 0) entry = static_cast<std::uint16_t>(index + 1);
    } else if (code != kNoCodePoint) {
      table->aboveBmp_.emplace_back(code, static_cast<std::uint16_t>(index));
    }
  }
  std::stable_sort(table->aboveBmp_.begin(), table->aboveBmp_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return table;
}

std::string Big5Table::BytesOf(char32_t code) const {
  if (code < 0x80) {
    return std::string(1, static_cast<char>(code));
  }
  std::size_t index = 0;
  if (code <= 0xFFFF) {
    if (indexOfBmp_[code] == 0) return {};
    index = indexOfBmp_[code] - 1;
  } else {
    const auto entry = std::lower_bound(aboveBmp_.begin(), aboveBmp_.end(), code,
                                        [](const std::pair<char32_t, std::uint16_t>& entry,
                                           char32_t c) { return entry.first < c; });
    if (entry == aboveBmp_.end() || entry->first != code) return {};
    index = entry->second;
  }
  return {static_cast<char>(0x81 + index / kTrails), static_cast<char>(0x40 + index % kTrails)};
}

}  // namespace tolvane
