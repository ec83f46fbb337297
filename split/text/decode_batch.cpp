/*
 * Divide and conquer: a batch converted whole is copied out, any other is split until refused
 * characters stand alone.
 */
#include "split/text/decode_batch.h"

#include <algorithm>

#include "split/text/encoding.h"

namespace tolvane {

void DecodeBatch(const SystemDecoder& decode, std::string_view characters, std::size_t width,
                 char32_t* codes) {
  const std::size_t count = characters.size() / width;
  // The size must match too: one character yielding two code points would shift all later ones
  // into wrong slots.
  if (const std::optional<std::u32string> decoded = decode(characters);
      decoded && decoded->size() == count) {
    std::copy(decoded->begin(), decoded->end(), codes);
    return;
  }
  if (count == 1) {
    *codes = kNoCodePoint;
    return;
  }
  const std::size_t half = count / 2;
  DecodeBatch(decode, characters.substr(0, half * width), width, codes);
  DecodeBatch(decode, characters.substr(half * width), width, codes + half);
}

}  // namespace tolvane
