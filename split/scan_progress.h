#pragma once

#include <cstdint>

namespace tolvane {

/// Told how a scan is getting on, so that a long run can show it. The scan
/// calls it after each block it reads and each chapter it ends, and every
/// tenth of a second while its writers finish: rarely enough that a
/// receiver may look at a clock on every call, but a receiver that draws
/// anything should still draw only now and then.
class ScanProgress {
 public:
  virtual ~ScanProgress() = default;

  /// The scan has read `bytesRead` bytes of the novel on the way through it
  /// that chooses how it is cut, before any chapter is written; all of it
  /// at that reading's end. A scan that follows the user's own rule skips
  /// that reading, and never calls this.
  virtual void Surveyed(std::uint64_t bytesRead) = 0;

  /// The scan has read `bytesRead` bytes of the novel so far, on its way
  /// through it that writes the chapters, and written `chapters` chapter
  /// files (created, or found holding their text).
  virtual void Advanced(std::uint64_t bytesRead, std::int64_t chapters) = 0;

  /// The reading that chooses the cut has told how many chapters the cut
  /// makes: `chapters` in all. Called once, before the first chapter, and
  /// only where that reading was made (not for a user's rule) and could
  /// tell (see CutCensus::ChaptersOf).
  virtual void Foretold(std::int64_t chapters) { static_cast<void>(chapters); }
};

}  // namespace tolvane
