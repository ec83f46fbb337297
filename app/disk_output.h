#pragma once

// The scanner's output, served by the platform layer.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"
#include "split/write/file_output.h"

namespace tolvane {

/// Chapter files written to the output folder on the disk, safely: a
/// chapter never goes through a link or into a device, never over the
/// novel, and it appears under its name only complete, in place of the
/// earlier file; one that already holds exactly the new text is left as it
/// is, found by comparing as the text arrives. The folder, which the run
/// has made before its notice, is opened and listed at the first chapter,
/// and what killed runs left at temporary names is removed then; a chapter
/// whose name was not in that list is written without a look at its name.
/// Chapters may be written from several threads at once.
class DiskOutput : public FileOutput {
 public:
  /// Chapters go into `folder`; `novel` is the open input, which no chapter
  /// may replace, and `novelName` names it in messages.
  DiskOutput(std::string folder, const platform::InputFile& novel, std::string novelName);

  std::unique_ptr<ChapterFile> Start(const std::string& name) override;

  /// The output folder, open once a chapter has been written.
  platform::OutputFolder& Folder() { return folder_; }

  /// Writes `bytes` to the file `name` in the open folder, hidden (see
  /// OutputFolder::MarkHidden), as safely as a chapter: it takes its name
  /// only complete. Throws RunError when that fails.
  void WriteHiddenFile(const std::string& name, std::string_view bytes);

 private:
  class Chapter;

  void OpenFolder(const std::string& firstFile);
  void RemoveLeftoverTemporaryFiles(const std::vector<std::string>& entries);
  /// True when something had `name` (in any case) as the folder was opened.
  bool StoodThere(const std::string& name) const;
  static std::string FoldedName(std::string name);

  platform::OutputFolder folder_;
  const platform::InputFile& novel_;
  std::string novelName_;
  std::string run_;  ///< this run's mark in temporary names
  std::mutex openMutex_;
  std::atomic<bool> opened_ = false;  ///< set once the folder is open and listed
  /// The folder's entries when it was opened, folded (FoldedName): made
  /// once, before opened_ is set, and only read after.
  std::unordered_set<std::string> present_;
};

}  // namespace tolvane
