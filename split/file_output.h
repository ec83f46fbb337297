#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tolvane {

/// Where finished chapter files go: the output folder on the disk in a run,
/// memory in a test.
class FileOutput {
 public:
  virtual ~FileOutput() = default;

  /// Creates or replaces the chapter file `name` (a bare name such as
  /// "0001.txt") in the output folder; its whole content is `pieces`, one
  /// after the other. A chapter is handed over in pieces so that a huge one
  /// is never copied into one string. Throws RunError when that fails.
  virtual void WriteChapterFile(const std::string& name,
                                std::span<const std::string_view> pieces) = 0;
};

}  // namespace tolvane
