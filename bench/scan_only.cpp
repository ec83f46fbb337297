// Times the scan alone: the novel is read from memory and cut into
// chapters exactly as in a run, but the chapters' bytes go nowhere, so
// that the figure is the scan's own work, without the file system's.
//   scan_only NOVEL [ROUNDS]
// Prints the chapters found and the CPU time per round.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/memory_source.h"
#include "platform/platform.h"
#include "split/scan_chapters.h"

namespace {

class NoOutput : public tolvane::FileOutput {
 public:
  std::unique_ptr<tolvane::ChapterFile> Start(const std::string&) override {
    return std::make_unique<File>();
  }

 private:
  class File : public tolvane::ChapterFile {
   public:
    void Write(std::string_view) override {}
    tolvane::ChapterFileOutcome Commit() override { return tolvane::ChapterFileOutcome::kWritten; }
  };
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scan_only NOVEL [ROUNDS]\n");
    return 2;
  }
  const std::string novel = ReadWholeFile(argv[1]);
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  for (int round = 0; round < rounds; ++round) {
    MemorySource source(novel);
    NoOutput output;
    const std::clock_t start = std::clock();
    const tolvane::ScanResult result = tolvane::ScanChapters(
        source, output,
        {[] { return tolvane::Gb18030Table::Make(tolvane::platform::DecodeGb18030); },
         [] { return tolvane::Big5Table::Make(tolvane::platform::DecodeBig5); }});
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("%lld chapters, %.3f s CPU\n", static_cast<long long>(result.chapters), seconds);
  }
  return 0;
}
