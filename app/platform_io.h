#pragma once

// The scanner's input, served by the platform layer.

#include "platform/platform.h"
#include "split/text/byte_source.h"

namespace tolvane {

/// An open input file as the scanner's byte source.
class InputFileSource : public ByteSource {
 public:
  explicit InputFileSource(platform::InputFile& file) : file_(file) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    return file_.Read(buffer, capacity);
  }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) override {
    return file_.ReadAt(offset, buffer, capacity);
  }
  void Rewind() override { file_.Rewind(); }

 private:
  platform::InputFile& file_;
};

}  // namespace tolvane
