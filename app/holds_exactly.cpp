/*
 * Compares a stream with a list of pieces stretch by stretch, so that block ends and piece ends
 * may fall anywhere.
 */
#include "app/holds_exactly.h"

#include <algorithm>
#include <cstddef>

namespace tolvane {

bool HoldsExactly(ByteSource& source, std::span<const std::string_view> pieces,
                  std::span<char> buffer) {
  std::size_t piece = 0;
  std::size_t offset = 0;  // into pieces[piece]
  const auto skipFinishedPieces = [&] {
    while (piece < pieces.size() && offset == pieces[piece].size()) {
      ++piece;
      offset = 0;
    }
  };
  for (;;) {
    const std::size_t got = source.Read(buffer.data(), buffer.size());
    // Needed on the first pass, for pieces that are empty from the start: with {""} and an empty
    // source, `piece` becomes 1 before the test below and the result is true.
    skipFinishedPieces();
    if (got == 0) {
      return piece == pieces.size();
    }
    std::string_view bytes(buffer.data(), got);
    while (!bytes.empty()) {
      if (piece == pieces.size()) {
        return false;  // the source goes on
      }
      // The longest stretch inside both the block and the piece. It is at least 1, as finished
      // pieces are already skipped, so the loop moves on.
      const std::size_t count = std::min(bytes.size(), pieces[piece].size() - offset);
      if (bytes.substr(0, count) != pieces[piece].substr(offset, count)) {
        return false;
      }
      bytes.remove_prefix(count);
      offset += count;
      skipFinishedPieces();
    }
  }
}

}  // namespace tolvane
