#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/folder_record.h"
#include "split/run_error.h"
#include "split/write/file_output.h"

namespace tolvane {

/// The chapter files of one novel going to a folder that may hold another
/// novel's: `inner` writes them, and this decides, before any of them is
/// committed, whether the folder's record (see FolderRecord) allows it.
/// The folder is the novel's when it has no record (an older version made
/// it: as before, the run goes on), when the record names the novel's own
/// name (the same novel, perhaps edited), or when this run's first chapter
/// is the one the record holds (the same novel under a new name, such as a
/// longer download). Otherwise no chapter file is committed and the run
/// fails with OtherNovelsChapters. Where the name decides, nothing waits;
/// otherwise every other chapter waits to be committed until the first
/// chapter's text is complete (or, past ChapterPrint::kPrintedBytes,
/// differs). Chapters may be written from several threads at once.
class FolderOwnerCheck : public FileOutput {
 public:
  /// Reads the folder's record, when there is one: called once, at the first
  /// chapter, once `inner` has opened the folder for it.
  using RecordReader = std::function<std::optional<FolderRecord>()>;

  /// `novel` is the novel's file name, `size` its size, `shownNovel` and
  /// `folder` as the error names them.
  FolderOwnerCheck(FileOutput& inner, RecordReader readRecord, std::string novel,
                   std::uint64_t size, std::string shownNovel, std::string folder);

  std::unique_ptr<ChapterFile> Start(const std::string& name) override;

  /// The record the folder is to keep of this run's chapters, once the first
  /// chapter is committed; nothing before.
  std::optional<FolderRecord> Record() const;

 private:
  class FirstChapter;
  class LaterChapter;
  enum class Verdict { kUnread, kPending, kOwn, kOther, kAbandoned };

  void Decide(Verdict verdict);
  Verdict AwaitVerdict();
  Verdict CurrentVerdict();
  RunError OtherNovelsError() const;

  FileOutput& inner_;
  RecordReader readRecord_;
  std::string novel_;
  std::uint64_t size_;
  std::string shownNovel_;
  std::string folder_;
  mutable std::mutex mutex_;
  std::condition_variable decided_;
  Verdict verdict_ = Verdict::kUnread;
  std::optional<FolderRecord> record_;      // the folder's, as read
  std::optional<ChapterPrint> firstPrint_;  // this run's, once committed
};

}  // namespace tolvane
