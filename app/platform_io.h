#pragma once

// The scanner's input, served by the platform layer.

#include <string>
#include <utility>

#include "platform/platform.h"
#include "split/text/byte_source.h"

namespace tolvane {

/// An open input file as the scanner's byte source.
class InputFileSource : public ByteSource {
 public:
  /// `name` is the file's name, as messages show it.
  InputFileSource(platform::InputFile& file, std::string name)
      : file_(file), name_(std::move(name)) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    return file_.Read(buffer, capacity);
  }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) override {
    return file_.ReadAt(offset, buffer, capacity);
  }
  void Rewind() override { file_.Rewind(); }
  std::string Name() const override { return name_; }

 private:
  platform::InputFile& file_;
  std::string name_;
};

}  // namespace tolvane
