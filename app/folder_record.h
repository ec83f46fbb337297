#pragma once

// The record that the chapter folder keeps of whose chapters it holds, so
// that a run of another novel in the same folder does not destroy them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tolvane {

/// The record's name in the chapter folder: a dot file, which Linux does
/// not list and which the run marks hidden on Windows, so that a reader
/// who opens the folder sees only the chapters. It ends in no ".txt", so
/// that it is never taken for a novel or a chapter.
inline constexpr std::string_view kFolderRecordName = ".tolvane";

/// What tells one first chapter from another: its file's size and a hash of
/// its first kPrintedBytes, as the run hands them to the file (mark, text
/// and footer alike). An updated download of a novel, longer under a new
/// name, has the same first chapter.
struct ChapterPrint {
  static constexpr std::size_t kPrintedBytes = std::size_t{1} << 20;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const ChapterPrint&) const = default;
};

/// Makes a ChapterPrint of bytes handed to it piece by piece.
class ChapterPrinter {
 public:
  void Add(std::string_view bytes);
  /// True once the hashed part is complete: a print with another hash can
  /// be told apart from now on, before the rest arrives.
  bool HashComplete() const { return print_.size >= ChapterPrint::kPrintedBytes; }
  const ChapterPrint& Print() const { return print_; }

 private:
  ChapterPrint print_{0, 0xcbf29ce484222325};  // FNV-1a's offset basis
};

/// The record: the novel whose chapters the folder holds, by its file name
/// (without its folder) and size when they were written, and its first
/// chapter.
struct FolderRecord {
  std::string novel;
  std::uint64_t size = 0;
  ChapterPrint firstChapter;
  bool operator==(const FolderRecord&) const = default;
};

/// The record's file: a few lines of UTF-8, the name with its control
/// characters and "%" written as "%XX".
std::string RecordText(const FolderRecord& record);

/// The record that `text` holds, or nothing when it holds none that this
/// version can read (damaged, or written by another program).
std::optional<FolderRecord> ReadRecord(std::string_view text);

/// The record of the open chapter folder `folder`, or nothing when it has
/// none that this version can read (no plain file of its name, one that may
/// not be read, or a text ReadRecord cannot read). Throws RunError when
/// reading it fails otherwise.
std::optional<FolderRecord> ReadFolderRecord(platform::OutputFolder& folder);

/// True when the record says that the folder holds the chapters of another
/// novel than the one of file name `novel` whose first chapter is `first`:
/// it names another name, and another first chapter.
bool HoldsAnotherNovel(const FolderRecord& record, std::string_view novel,
                       const ChapterPrint& first);

/// True when `name` is the temporary name under which a run writes the
/// record before it takes its own, for any run (what a killed run left).
bool IsRecordTemporaryName(std::string_view name);

}  // namespace tolvane
