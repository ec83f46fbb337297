#pragma once

// A novel held in memory, read as a run reads its file: the benchmarks
// that time the scan alone use it, so that no read of the disk is timed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "split/text/byte_source.h"

class MemorySource : public tolvane::ByteSource {
 public:
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t count = std::min(capacity, bytes_.size() - at_);
    bytes_.copy(buffer, count, at_);
    at_ += count;
    return count;
  }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) override {
    if (offset >= bytes_.size()) return 0;
    return bytes_.copy(buffer, capacity, offset);
  }
  void Rewind() override { at_ = 0; }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

/// The whole file `path`, read into memory before anything is timed.
inline std::string ReadWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
