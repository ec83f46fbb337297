#pragma once

// The scanner's input and output, served by the platform layer.

#include <string>
#include <utility>

#include "platform/platform.h"
#include "split/byte_source.h"
#include "split/file_output.h"

namespace tolvane {

/// An open input file as the scanner's byte source.
class InputFileSource : public ByteSource {
 public:
  explicit InputFileSource(platform::InputFile& file) : file_(file) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    return file_.Read(buffer, capacity);
  }
  void Rewind() override { file_.Rewind(); }

 private:
  platform::InputFile& file_;
};

/// Chapter files written to the output folder on the disk.
class DiskOutput : public FileOutput {
 public:
  explicit DiskOutput(std::string folder) : folder_(std::move(folder)) {}
  void WriteChapterFile(const std::string& name,
                        std::span<const std::string_view> pieces) override {
    platform::WriteWholeFile(folder_, name, pieces);
  }

 private:
  std::string folder_;
};

}  // namespace tolvane
