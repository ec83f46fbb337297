// The disk side of chapter writing: which way each chapter file is written.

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
    throw RunError(0, "it is the novel \"" + novelName_ + "\" itself, which is left as it is",
                   "cannot replace chapter file", folder_.PathOf(name));
  }
  // Anything else (an earlier chapter, a link, a FIFO, a device; a folder
  // makes the rename fail) is replaced whole, or not at all.
  folder_.WriteAndRename(TemporaryFileName(name), name, pieces);
}

void DiskOutput::RemoveLeftoverTemporaryFiles() {
  for (const std::string& entry : folder_.EntryNames()) {
    if (IsTemporaryFileName(entry)) {
      folder_.Remove(entry);
    }
  }
}

}  // namespace tolvane
