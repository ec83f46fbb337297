#pragma once

#include <string>
#include <string_view>

namespace tolvane {

/// Where finished chapter files go: the disk in a run, memory in a test.
class FileOutput {
 public:
  virtual ~FileOutput() = default;

  /// Creates or empties `folder`/`name` and writes `bytes` as its whole
  /// content. Throws RunError when that fails.
  virtual void WriteWholeFile(const std::string& folder, const std::string& name,
                              std::string_view bytes) = 0;
};

}  // namespace tolvane
