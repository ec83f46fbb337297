#pragma once

// The scanner's input and output, served by the platform layer.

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

 private:
  platform::InputFile& file_;
};

/// Chapter files written to the disk.
class DiskOutput : public FileOutput {
 public:
  void WriteWholeFile(const std::string& folder, const std::string& name,
                      std::string_view bytes) override {
    platform::WriteWholeFile(folder, name, bytes);
  }
};

}  // namespace tolvane
