/*
 * Wraps the chapter files of another output and holds back their commits until it is known whose
 * folder this is. The verdict, shared under one mutex, starts unread, becomes pending or own when
 * the first Start to get that far reads the record, and once settled never changes. The first
 * chapter hashes its text as it passes and settles a pending verdict; later chapters write freely
 * but wait in Commit. After the first commit, Record gives what the folder should remember.
 */
#include "app/folder_owner_check.h"

#include <string_view>
#include <utility>

#include "split/write/chapter_file_name.h"

namespace tolvane {

/// The first chapter: printed as its text arrives, and what decides.
class FolderOwnerCheck::FirstChapter : public ChapterFile {
 public:
  FirstChapter(FolderOwnerCheck& check, std::unique_ptr<ChapterFile> file)
      : check_(check), file_(std::move(file)) {}

  // Runs also when a write threw and the file was dropped. Without this, later chapters would wait
  // for ever on a pending verdict; where one is already settled, Decide ignores the call.
  ~FirstChapter() override {
    if (!committed_) {
      check_.Decide(Verdict::kAbandoned);  // written nowhere: nothing waits for it
    }
  }

  void Write(std::string_view bytes) override {
    const bool wasComplete = printer_.HashComplete();
    printer_.Add(bytes);
    // True at most once, at the write that completes the hashed part. The hash can no longer
    // change, so a mismatch is settled here without waiting for the end of the text. A match stays
    // pending until Commit, when the full size is known too.
    if (!wasComplete && printer_.HashComplete() && check_.CurrentVerdict() == Verdict::kPending &&
        !CouldBeTheRecords()) {
      check_.Decide(Verdict::kOther);
    }
    if (check_.CurrentVerdict() == Verdict::kOther) {
      throw check_.OtherNovelsError();
    }
    file_->Write(bytes);
  }

  ChapterFileOutcome Commit() override {
    if (check_.CurrentVerdict() == Verdict::kPending) {
      check_.Decide(HoldsAnotherNovel(*check_.record_, check_.novel_, printer_.Print())
                        ? Verdict::kOther
                        : Verdict::kOwn);
    }
    if (check_.CurrentVerdict() == Verdict::kOther) {
      throw check_.OtherNovelsError();
    }
    const ChapterFileOutcome outcome = file_->Commit();
    // Set only after the inner commit returns. If that throws, firstPrint_ stays empty too, and
    // Record describes no chapter that failed to reach the folder.
    committed_ = true;
    const std::lock_guard lock(check_.mutex_);
    check_.firstPrint_ = printer_.Print();
    return outcome;
  }

 private:
  /// With the printed part complete: whether the rest may still make this
  /// chapter the record's.
  bool CouldBeTheRecords() const {
    // This chapter is already at least kPrintedBytes long, so a shorter recorded one cannot be the
    // same.
    const ChapterPrint& recorded = check_.record_->firstChapter;
    return recorded.size >= ChapterPrint::kPrintedBytes && recorded.hash == printer_.Print().hash;
  }

  FolderOwnerCheck& check_;
  std::unique_ptr<ChapterFile> file_;
  ChapterPrinter printer_;
  bool committed_ = false;
};

/// Any later chapter while the first decides: committed only once it has.
class FolderOwnerCheck::LaterChapter : public ChapterFile {
 public:
  LaterChapter(FolderOwnerCheck& check, std::unique_ptr<ChapterFile> file)
      : check_(check), file_(std::move(file)) {}

  void Write(std::string_view bytes) override { file_->Write(bytes); }

  ChapterFileOutcome Commit() override {
    switch (check_.AwaitVerdict()) {
      case Verdict::kOther:
        throw check_.OtherNovelsError();
      case Verdict::kAbandoned:
        // The first chapter failed, and its failure is the run's.
        throw RunError(Cause::kUnexpected, Operation::kCreateFile, ChapterFileName(1),
                       "it could not be written");
      // Only kOwn gets here: AwaitVerdict does not return while pending, and Start has left
      // kUnread behind before it makes a LaterChapter.
      default:
        return file_->Commit();
    }
  }

 private:
  FolderOwnerCheck& check_;
  std::unique_ptr<ChapterFile> file_;
};

FolderOwnerCheck::FolderOwnerCheck(FileOutput& inner, RecordReader readRecord, std::string novel,
                                   std::uint64_t size, std::string shownNovel, std::string folder)
    : inner_(inner),
      readRecord_(std::move(readRecord)),
      novel_(std::move(novel)),
      size_(size),
      shownNovel_(std::move(shownNovel)),
      folder_(std::move(folder)) {}

std::unique_ptr<ChapterFile> FolderOwnerCheck::Start(const std::string& name) {
  const bool first = name == ChapterFileName(1);
  std::unique_ptr<ChapterFile> file;
  Verdict verdict;
  try {
    // Must come before the record is read, since the reader relies on the folder that the inner
    // output opens.
    file = inner_.Start(name);
    const std::lock_guard lock(mutex_);
    // Read under the lock, so that chapters starting together read it once and the rest see the
    // result. If the reader throws, the verdict stays unread.
    if (verdict_ == Verdict::kUnread) {
      record_ = readRecord_();
      verdict_ = !record_ || record_->novel == novel_ ? Verdict::kOwn : Verdict::kPending;
    }
    verdict = verdict_;
  } catch (...) {
    // Unwinding has already released the lock taken above, so Decide can take it again.
    if (first) {
      Decide(Verdict::kAbandoned);  // the first chapter fails: nothing may wait for it
    }
    throw;
  }
  // Wrapped even when the folder is known to be the novel's own, because Record needs the print of
  // this chapter.
  if (first) {
    return std::make_unique<FirstChapter>(*this, std::move(file));
  }
  if (verdict == Verdict::kOwn) {
    return file;
  }
  return std::make_unique<LaterChapter>(*this, std::move(file));
}

std::optional<FolderRecord> FolderOwnerCheck::Record() const {
  const std::lock_guard lock(mutex_);
  if (!firstPrint_) {
    return std::nullopt;
  }
  // Carries this run's name and size, so a novel recognised under a new name is recorded under
  // that one from then on.
  return FolderRecord{novel_, size_, *firstPrint_};
}

void FolderOwnerCheck::Decide(Verdict verdict) {
  {
    const std::lock_guard lock(mutex_);
    // An unread verdict may be settled too: the first chapter can fail before the record is read.
    if (verdict_ != Verdict::kPending && verdict_ != Verdict::kUnread) {
      return;  // decided once, for good
    }
    verdict_ = verdict;
  }
  decided_.notify_all();
}

FolderOwnerCheck::Verdict FolderOwnerCheck::AwaitVerdict() {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping and after each wake-up, so a verdict given earlier is
  // not missed.
  decided_.wait(lock, [this] { return verdict_ != Verdict::kPending; });
  return verdict_;
}

FolderOwnerCheck::Verdict FolderOwnerCheck::CurrentVerdict() {
  const std::lock_guard lock(mutex_);
  return verdict_;
}

// Call only after seeing kOther. That verdict is reached only from kPending, which Start sets only
// with a record in hand, so record_ holds a value and is no longer written.
RunError FolderOwnerCheck::OtherNovelsError() const {
  // The detail carries the other novel, its size and the folder, apart.
  std::string detail = record_->novel;
  detail += '\0';
  detail += std::to_string(record_->size);
  detail += '\0';
  detail += folder_;
  return RunError(Cause::kOtherNovelsChapters, Operation::kSplitNovel, shownNovel_, detail);
}

}  // namespace tolvane
