#pragma once

#include "platform/platform.h"

namespace tolvane {

/// True when `facts`, of an entry of the chapter folder, show the novel
/// itself: a plain file of the novel's identity `novel`, whatever its name
/// (a hard link of it, the novel named like a chapter in a folder that the
/// chapter folder leads back to, or the file a link in the novel's place
/// leads to). Neither a chapter file nor the removal of an earlier run's
/// files may take that name from it. A link is not the novel: it is
/// replaced or removed itself, and the novel it leads to stays.
inline bool IsTheNovel(const platform::EntryFacts& facts, const platform::FileIdentity& novel) {
  return facts.kind == platform::EntryKind::kPlainFile && facts.identity == novel;
}

}  // namespace tolvane
