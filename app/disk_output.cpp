// The disk side of chapter writing: how each chapter file is written, or
// found unchanged and left alone.

#include "app/disk_output.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "app/folder_record.h"
#include "app/the_novel.h"
#include "split/write/chapter_file_name.h"

namespace tolvane {

namespace {

/// A mark that no earlier run has used: 16 hexadecimal digits, drawn from
/// the system's randomness and the clock.
std::string NewRunMark() {
  std::uint64_t value =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  try {
    std::random_device random;
    value ^= (std::uint64_t{random()} << 32) ^ random();
  } catch (const std::exception&) {
    // No randomness to be had: the clocks alone still differ between runs.
  }
  constexpr const char* kHex = "0123456789abcdef";
  std::string mark(16, '0');
  for (char& digit : mark) {
    digit = kHex[value & 0xF];
    value >>= 4;
  }
  return mark;
}

}  // namespace

/// One chapter file. While an earlier file of the same name holds exactly
/// the text so far, nothing is written: the text is compared with it as it
/// arrives. At the first difference a new file is begun, with the part
/// that was the same copied from the earlier file.
class DiskOutput::Chapter : public ChapterFile {
 public:
  Chapter(DiskOutput& output, std::string name) : output_(output), name_(std::move(name)) {
    if (!output_.StoodThere(name_)) {
      // Nothing had the name when the folder was listed, as on a first
      // run: nothing to compare or to look at. The commit then replaces
      // nothing, and looks only should something have come meanwhile.
      fresh_ = true;
      BeginNewFile();
      return;
    }
    platform::OutputFolder& folder = output_.folder_;
    const platform::EntryFacts facts = folder.Examine(name_);
    RefuseTheNovel(facts);
    readOnly_ = facts.readOnly;
    if (facts.kind == platform::EntryKind::kPlainFile) {
      earlier_ = folder.OpenForReading(name_, facts.identity);
      earlierSize_ = facts.size;
    }
    if (!earlier_) {
      // Anything else (nothing, a link, a FIFO, a device; a folder makes
      // the commit fail) is replaced whole, or not at all.
      BeginNewFile();
    }
  }

  void Write(std::string_view bytes) override {
    if (earlier_ && HoldsNext(bytes)) {
      same_ += bytes.size();
      return;
    }
    if (earlier_) {
      BeginNewFile();
    }
    AsChapter([&] { file_->Write(bytes); });
  }

  ChapterFileOutcome Commit() override {
    if (earlier_ && same_ == earlierSize_) {
      earlier_->Close();
      return ChapterFileOutcome::kUnchanged;  // a second run leaves it alone
    }
    if (earlier_) {
      BeginNewFile();
    }
    if (fresh_ && AsChapter([&] { return file_->CommitIfNew(); })) {
      return ChapterFileOutcome::kWritten;
    }
    if (fresh_) {
      // Something has come to the name since the folder was listed: it is
      // replaced as an earlier entry would be, but never when it is the
      // novel or marked read-only. (Had it held this very text, it is
      // replaced all the same: the new file is already written.)
      const platform::EntryFacts facts = output_.folder_.Examine(name_);
      RefuseTheNovel(facts);
      RefuseReadOnly(facts.readOnly);
    }
    AsChapter([&] { file_->Commit(); });
    return ChapterFileOutcome::kWritten;
  }

 private:
  /// Throws when `facts` show the novel itself at the chapter's name:
  /// replacing it would take the novel's name away, or, through a hard
  /// link, lose a name the user gave it.
  void RefuseTheNovel(const platform::EntryFacts& facts) const {
    if (IsTheNovel(facts, output_.novel_.Identity())) {
      throw RunError(Cause::kIsTheNovel, Operation::kReplaceChapterFile,
                     output_.folder_.PathOf(name_), output_.novelName_);
    }
  }

  /// Throws when the earlier file, which the new text would replace, is
  /// marked read-only: the user's sign that it is to stay as it is, which
  /// the system itself may not enforce (for root, or since a rename needs
  /// only the folder's permission). One that holds the new text already is
  /// left alone, and no error.
  void RefuseReadOnly(bool readOnly) const {
    if (readOnly) {
      throw RunError(Cause::kReadOnly, Operation::kReplaceChapterFile,
                     output_.folder_.PathOf(name_));
    }
  }

  /// Does `step`, and reports a failure at the chapter's temporary name
  /// (where the system has no files without a name, and on Windows) as one
  /// of the chapter file the user knows: that name is the program's own.
  template <typename Step>
  auto AsChapter(Step step) const -> decltype(step()) {
    try {
      return step();
    } catch (const RunError& error) {
      const platform::OutputFolder& folder = output_.folder_;
      if (error.Path() != folder.PathOf(TemporaryFileName(name_, output_.run_))) {
        throw;
      }
      if (error.Why() == Cause::kSystem) {
        throw RunError(error.Number(), error.Text(), error.What(), folder.PathOf(name_));
      }
      throw RunError(error.Why(), error.What(), folder.PathOf(name_), error.Text());
    }
  }

  /// True when the earlier file's next bytes are `bytes`; it is read on.
  bool HoldsNext(std::string_view bytes) {
    if (bytes.size() > earlierSize_ - same_) {
      return false;
    }
    constexpr std::size_t kCompareBlock = std::size_t{64} << 10;
    buffer_.resize(std::min(kCompareBlock, std::max<std::size_t>(bytes.size(), 1)));
    while (!bytes.empty()) {
      const std::size_t got =
          earlier_->Read(buffer_.data(), std::min(buffer_.size(), bytes.size()));
      if (got == 0 || std::string_view(buffer_.data(), got) != bytes.substr(0, got)) {
        return false;
      }
      bytes.remove_prefix(got);
    }
    return true;
  }

  /// Begins the new file; the part of the earlier file that held the same
  /// text so far is copied into it, and the earlier file is let go.
  void BeginNewFile() {
    RefuseReadOnly(readOnly_);
    platform::OutputFolder& folder = output_.folder_;
    const std::string temporary = TemporaryFileName(name_, output_.run_);
    file_ = AsChapter([&] { return folder.Create(name_, temporary); });
    if (!earlier_) {
      return;
    }
    earlier_->Rewind();
    buffer_.resize(std::size_t{64} << 10);
    for (std::uint64_t left = same_; left > 0;) {
      const std::size_t got = earlier_->Read(
          buffer_.data(), static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), left)));
      if (got == 0) {
        throw RunError(Cause::kUnexpected, Operation::kReadFile, folder.PathOf(name_),
                       "it was shortened while it was read");
      }
      AsChapter([&] { file_->Write(std::string_view(buffer_.data(), got)); });
      left -= got;
    }
    earlier_->Close();
    earlier_.reset();
  }

  DiskOutput& output_;
  std::string name_;
  bool fresh_ = false;                            // nothing had its name when the folder was listed
  bool readOnly_ = false;                         // the earlier file is marked read-only
  std::unique_ptr<platform::InputFile> earlier_;  // while it holds the same text
  std::uint64_t earlierSize_ = 0;
  std::uint64_t same_ = 0;  // bytes of the text found the same in it
  std::unique_ptr<platform::NewFile> file_;
  std::vector<char> buffer_;
};

DiskOutput::DiskOutput(std::string folder, const platform::InputFile& novel, std::string novelName)
    : folder_(std::move(folder)),
      novel_(novel),
      novelName_(std::move(novelName)),
      run_(NewRunMark()) {}

std::unique_ptr<ChapterFile> DiskOutput::Start(const std::string& name) {
  OpenFolder(name);
  return std::make_unique<Chapter>(*this, name);
}

void DiskOutput::OpenFolder(const std::string& firstFile) {
  // Every chapter comes here; only the first needs the lock, and the
  // writers would otherwise queue for it.
  if (opened_.load(std::memory_order_acquire)) {
    return;
  }
  const std::lock_guard lock(openMutex_);
  if (!opened_.load(std::memory_order_relaxed)) {
    folder_.Open(firstFile);
    const std::vector<std::string> entries = folder_.EntryNames();
    present_.reserve(entries.size());
    for (const std::string& entry : entries) {
      present_.insert(FoldedName(entry));
    }
    RemoveLeftoverTemporaryFiles(entries);
    opened_.store(true, std::memory_order_release);
  }
}

void DiskOutput::WriteHiddenFile(const std::string& name, std::string_view bytes) {
  const std::string temporary = TemporaryFileName(name, run_);
  try {
    const std::unique_ptr<platform::NewFile> file = folder_.Create(name, temporary);
    file->Write(bytes);
    file->Commit();
  } catch (const RunError& error) {
    // Named as the file the user may know, never by its temporary name.
    if (error.Path() != folder_.PathOf(temporary)) {
      throw;
    }
    if (error.Why() == Cause::kSystem) {
      throw RunError(error.Number(), error.Text(), error.What(), folder_.PathOf(name));
    }
    throw RunError(error.Why(), error.What(), folder_.PathOf(name), error.Text());
  }
  folder_.MarkHidden(name);
}

std::string DiskOutput::FoldedName(std::string name) {
  // Folded as a file system that ignores case may fold it: two names that
  // differ in case count as one, which errs on the side of looking.
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return name;
}

bool DiskOutput::StoodThere(const std::string& name) const {
  return present_.contains(FoldedName(name));
}

void DiskOutput::RemoveLeftoverTemporaryFiles(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    if (!ChapterOfTemporaryFileName(entry) && !IsRecordTemporaryName(entry)) {
      continue;
    }
    // Only files are ever left there by a run, and never the novel. What
    // cannot be removed is left: this run's own names differ from it.
    const platform::EntryFacts facts = folder_.Examine(entry);
    if (facts.kind == platform::EntryKind::kFolder ||
        (facts.kind == platform::EntryKind::kPlainFile && facts.identity == novel_.Identity())) {
      continue;
    }
    try {
      folder_.Remove(entry);
    } catch (const RunError&) {
    }
  }
}

}  // namespace tolvane
