/*
 * Drains a LineReader over an in-memory source into a list of owned strings and compares it with
 * the expected lines, for many pairings of chunk and block size. A separate test checks that a
 * read error reaches the caller.
 */
#include "split/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/test_fakes.h"

namespace tolvane {
namespace {

std::vector<std::string> ReadLines(const std::string& input, std::size_t chunk,
                                   std::size_t blockSize) {
  fakes::StringSource source(input, chunk);
  LineReader reader(source, blockSize);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.NextLine(line)) {
    // Copied at once, because the view is valid only until the next NextLine call.
    lines.emplace_back(line);
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, EndsLinesAtCrLfLfAndCrWhereverBlocksBreak) {
  struct Case {
    const char* what;
    std::string input;
    Lines lines;
  } cases[] = {
      {"empty input", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines", "\r\n\n\r", {"", "", ""}},
      {"CR then CR LF is two lines", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"only a CR", "\r", {""}},
      {"long line", std::string(100, 'x') + "\r\ny", {std::string(100, 'x'), "y"}},
      {"NUL and high bytes pass", std::string("a\0b\xFF\r\n", 6), {std::string("a\0b\xFF", 4)}},
  };
  // Every chunk size, with a tiny block, puts a read boundary between the
  // CR and LF of some CR LF at least once.
  for (const auto& c : cases) {
    for (std::size_t chunk : {1, 2, 3, 7, 1 << 20}) {
      // Blocks of 1, 4 and 16 bytes are shorter than the 100-character line, so the buffer has to
      // grow to hold it; 1 << 20 exceeds even the longest input, 103 bytes.
      for (std::size_t block : {1, 4, 16, 1 << 20}) {
        EXPECT_EQ(ReadLines(c.input, chunk, block), c.lines)
            << c.what << ", chunk " << chunk << ", block " << block;
      }
    }
  }
}

TEST(LineReader, PassesReadFailuresOn) {
  fakes::StringSource source("a\r\nb\r\n", 1, 3);
  LineReader reader(source, 1);
  std::string_view line;
  // Loops because the failure may come only after some lines were returned; reaching the end
  // without a throw fails the test.
  EXPECT_THROW(while (reader.NextLine(line)){}, RunError);
}

}  // namespace
}  // namespace tolvane
