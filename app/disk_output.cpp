// The disk side of chapter writing: which way each chapter file is written.

#include "app/disk_output.h"

#include <numeric>

#include "app/holds_exactly.h"
#include "app/platform_io.h"
#include "app/temporary_file_name.h"

namespace tolvane {

void DiskOutput::WriteChapterFile(const std::string& name,
                                  std::span<const std::string_view> pieces) {
  if (!opened_) {
    folder_.Open(name);
    opened_ = true;
    RemoveLeftoverTemporaryFiles();
  }
  // Where nothing stands yet, as on every first run, the file is simply
  // created: one system call, and never over anything.
  if (folder_.CreateNew(name, pieces)) {
    return;
  }
  const platform::EntryFacts facts = folder_.Examine(name);
  if (facts.kind == platform::EntryKind::kPlainFile && facts.identity == novel_.Identity()) {
    // Replacing it would take the novel's name away, or, through a hard
    // link, lose a name the user gave it.
    throw RunError(Cause::kIsTheNovel, Operation::kReplaceChapterFile, folder_.PathOf(name),
                   novelName_);
  }
  if (facts.kind == platform::EntryKind::kPlainFile && IsAlready(name, facts, pieces)) {
    return;  // a second run over the same novel leaves its chapters alone
  }
  // Anything else (an earlier chapter, a link, a FIFO, a device; a folder
  // makes the rename fail) is replaced whole, or not at all.
  folder_.WriteAndRename(TemporaryFileName(name), name, pieces);
}

bool DiskOutput::IsAlready(const std::string& name, const platform::EntryFacts& facts,
                           std::span<const std::string_view> pieces) {
  const std::uint64_t size =
      std::accumulate(pieces.begin(), pieces.end(), std::uint64_t{0},
                      [](std::uint64_t sum, std::string_view piece) { return sum + piece.size(); });
  if (facts.size != size) {
    return false;
  }
  const std::unique_ptr<platform::InputFile> file = folder_.OpenForReading(name, facts.identity);
  if (!file) {
    return false;
  }
  constexpr std::size_t kCompareBlock = std::size_t{256} << 10;
  compareBuffer_.resize(kCompareBlock);
  InputFileSource source(*file);
  const bool same = HoldsExactly(source, pieces, compareBuffer_);
  file->Close();
  return same;
}

void DiskOutput::RemoveLeftoverTemporaryFiles() {
  for (const std::string& entry : folder_.EntryNames()) {
    if (IsTemporaryFileName(entry)) {
      folder_.Remove(entry);
    }
  }
}

}  // namespace tolvane
