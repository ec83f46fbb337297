// Times what a run does before its first chapter is written: the novel is
// read from memory once to choose how it is cut, as a run without the
// user's own rule does (the scan's own steps: its encoding told from its
// start, then every line counted by ChooseCut on THREADS threads, 4 unless
// given), and nothing is written.
//   pre_read_only NOVEL [ROUNDS [THREADS]]
// Prints the cut's kind and the CPU and wall time per round.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench/memory_source.h"
#include "platform/platform.h"
#include "split/cut/census_reading.h"
#include "split/text/encoding_detection.h"
#include "split/text/gb18030_table.h"
#include "split/text/line_reader.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pre_read_only NOVEL [ROUNDS [THREADS]]\n");
    return 2;
  }
  const std::string novel = ReadWholeFile(argv[1]);
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::size_t threads = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 4;
  for (int round = 0; round < rounds; ++round) {
    MemorySource source(novel);
    const std::clock_t start = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    tolvane::InputBuffer buffer(source);
    const tolvane::Encoding encoding = tolvane::DetectEncoding(
        buffer.Fill(tolvane::kDetectionBytes).substr(0, tolvane::kDetectionBytes),
        {[] { return tolvane::Gb18030Table::Make(tolvane::platform::DecodeGb18030); },
         [] { return tolvane::Big5Table::Make(tolvane::platform::DecodeBig5); }});
    const tolvane::Cut cut =
        tolvane::ChooseCut(buffer, encoding, tolvane::InputBuffer::kDefaultBlockSize, threads);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("cut kind %d, %.3f s CPU, %.3f s wall\n", static_cast<int>(cut.kind), seconds,
                wall);
  }
  return 0;
}
