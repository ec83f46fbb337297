#pragma once

#include <cstdint>

namespace tolvane {

/// Told how a scan's writing of the chapters is getting on, so that a long
/// run can show it. The scan calls it after each block it reads and each
/// chapter it ends, and every tenth of a second while its writers finish:
/// rarely
/// enough that a receiver may look at a clock on every call, but a receiver
/// that draws anything should still draw only now and then.
class ScanProgress {
 public:
  virtual ~ScanProgress() = default;

  /// The scan has read `bytesRead` bytes of the novel so far, on its way
  /// through it that writes the chapters, and written `chapters` chapter
  /// files (created, or found holding their text).
  virtual void Advanced(std::uint64_t bytesRead, std::int64_t chapters) = 0;
};

}  // namespace tolvane
