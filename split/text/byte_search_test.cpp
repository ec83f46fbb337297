/*
 * Checks the byte searches against plain loops that look at one position after another, so the
 * expected answer comes from code simple enough to trust by reading. The test builds a text of
 * filler, plants a short byte string in it, and asks both sides for the first hit. Both must
 * return the text's size when there is none.
 */
#include "split/text/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tolvane {
namespace {

std::size_t NaiveFindAnyOf(std::string_view text, std::size_t from, std::string_view bytes) {
  for (std::size_t pos = from; pos < text.size(); ++pos) {
    if (bytes.find(text[pos]) != std::string_view::npos) return pos;
  }
  return text.size();
}

// The earliest position wins, whether a byte or a sequence matches there. A sequence cut off by
// the text's end is no hit, since starts_with is false when fewer bytes are left.
std::size_t NaiveFindByteOrSequence(std::string_view text, std::string_view bytes,
                                    std::string_view one, std::string_view other) {
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const std::string_view rest = text.substr(pos);
    if (bytes.find(text[pos]) != std::string_view::npos || rest.starts_with(one) ||
        rest.starts_with(other)) {
      return pos;
    }
  }
  return text.size();
}

// Every length around the sixteen-byte steps, with what is sought at every
// place (or at none): the first of the block, its last, across two blocks,
// and cut off by the text's end.
TEST(ByteSearch, FindsTheFirstHitWhereverItLiesAndNothingPastTheEnd) {
  struct Plant {
    const char* what;
    std::string bytes;
  } plants[] = {
      {"LF", "\n"},
      {"CR", "\r"},
      {"a byte of the set", "u"},
      {"a two-byte sequence", "\xA3\xD5"},
      {"a three-byte sequence", "\xEF\xBD\x95"},
      {"a sequence's first bytes only", "\xEF\xBD"},
      {"a near miss", "\xA3\xD4"},
  };
  for (const Plant& plant : plants) {
    for (std::size_t size = 0; size <= 70; ++size) {
      for (std::size_t at = 0; at <= size; ++at) {
        // Filler that holds none of the bytes sought, but their neighbours.
        std::string text(size, '\xA3');
        // The filler alternates A3 and 'v', so A3, which begins the two-byte sequences, keeps
        // turning up without a valid second byte.
        for (std::size_t i = 1; i < size; i += 2) text[i] = 'v';
        const std::string planted = text.substr(0, at) + plant.bytes;
        // Overwrites filler and keeps the length at `size`: with size 3, at 2 and a two-byte
        // plant, only its first byte stays. The min keeps substr's start within the text, which
        // would otherwise throw.
        text = (planted + text.substr(std::min(size, planted.size()))).substr(0, size);
        for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{17}}) {
          // A start equal to `size` is still tried and must give `size`.
          if (from > size) continue;
          ASSERT_EQ(byte_search::FindCrOrLf(text, from), NaiveFindAnyOf(text, from, "\r\n"))
              << plant.what << ", size " << size << " at " << at << " from " << from;
          ASSERT_EQ(byte_search::FindAnyOf(text, from, 'U', 'u', '5'),
                    NaiveFindAnyOf(text, from, "Uu5"))
              << plant.what << ", size " << size << " at " << at << " from " << from;
        }
        ASSERT_EQ(byte_search::FindByteOrSequence(text, 'U', 'u', "\xA3\xD5", "\xA3\xF5"),
                  NaiveFindByteOrSequence(text, "Uu", "\xA3\xD5", "\xA3\xF5"))
            << plant.what << ", size " << size << " at " << at;
        ASSERT_EQ(byte_search::FindByteOrSequence(text, 'U', 'u', "\xEF\xBC\xB5", "\xEF\xBD\x95"),
                  NaiveFindByteOrSequence(text, "Uu", "\xEF\xBC\xB5", "\xEF\xBD\x95"))
            << plant.what << ", size " << size << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace tolvane
