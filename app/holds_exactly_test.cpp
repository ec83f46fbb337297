/*
 * Checks the comparison against matching, differing, longer and shorter sources under several
 * block sizes, and then that an error from reading reaches the caller.
 */
#include "app/holds_exactly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/test_fakes.h"

namespace tolvane {
namespace {

TEST(HoldsExactly, ComparesTheWholeSourceWithThePiecesWhereverBlocksBreak) {
  struct Case {
    // Printed with the chunk and buffer sizes on a failure, since the loops below run many
    // combinations through one EXPECT_EQ.
    const char* what;
    std::string source;
    std::vector<std::string_view> pieces;
    bool same;
  } cases[] = {
      {"one piece", "chapter\r\n", {"chapter\r\n"}, true},
      {"several pieces, empty ones among them", "abcdef", {"ab", "", "cde", "f", ""}, true},
      {"nothing and no pieces", "", {}, true},
      {"nothing and an empty piece", "", {""}, true},
      {"a byte differs at the end", "abcdef", {"abc", "deF"}, false},
      {"a byte differs at the start", "abcdef", {"Abc", "def"}, false},
      {"the source is longer", "abcdefg", {"abc", "def"}, false},
      {"the source is shorter", "abcde", {"abc", "def"}, false},
      {"an empty source", "", {"a"}, false},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {1u, 2u, 5u, 1024u}) {
      // Nine cases, four chunks and three buffers make 108 runs; a buffer of 1 puts a block end
      // after each byte.
      for (const std::size_t bufferSize : {1u, 3u, 4096u}) {
        // Made anew for each run, because a comparison uses the source up.
        fakes::StringSource source(c.source, chunk);
        std::vector<char> buffer(bufferSize);
        EXPECT_EQ(HoldsExactly(source, c.pieces, buffer), c.same)
            << c.what << ", chunk " << chunk << ", buffer " << bufferSize;
      }
    }
  }
}

TEST(HoldsExactly, PassesAReadFailureOn) {
  fakes::StringSource source("abcdef", 2, 2);
  std::vector<char> buffer(16);
  // The same text as the source, so no difference can end the comparison before the failing read.
  const std::string_view pieces[] = {"abcdef"};
  EXPECT_THROW(HoldsExactly(source, pieces, buffer), RunError);
}

}  // namespace
}  // namespace tolvane
