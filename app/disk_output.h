#pragma once

// The scanner's output, served by the platform layer.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "split/file_output.h"

namespace tolvane {

/// Chapter files written to the output folder on the disk, safely: a
/// chapter never goes through a link or into a device, never over the
/// novel, and an earlier chapter file is only ever replaced by a complete
/// one; one that already holds exactly the new text is left as it is. The
/// folder is opened at the first chapter, so that a novel without
/// chapters needs no folder at all; leftovers of a killed run are removed
/// then.
class DiskOutput : public FileOutput {
 public:
  /// Chapters go into `folder`; `novel` is the open input, which no chapter
  /// may replace, and `novelName` names it in messages.
  DiskOutput(std::string folder, const platform::InputFile& novel, std::string novelName)
      : folder_(std::move(folder)), novel_(novel), novelName_(std::move(novelName)) {}

  void WriteChapterFile(const std::string& name, std::span<const std::string_view> pieces) override;

  /// The output folder, open once a chapter has been written.
  platform::OutputFolder& Folder() { return folder_; }

 private:
  /// True when the plain file `name`, as examined, holds exactly `pieces`.
  bool IsAlready(const std::string& name, const platform::EntryFacts& facts,
                 std::span<const std::string_view> pieces);
  void RemoveLeftoverTemporaryFiles();

  platform::OutputFolder folder_;
  const platform::InputFile& novel_;
  std::string novelName_;
  bool opened_ = false;
  std::vector<char> compareBuffer_;
};

}  // namespace tolvane
