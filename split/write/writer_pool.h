#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "split/write/file_output.h"

namespace tolvane {

/// Writes chapters through a FileOutput on a few threads of its own, while
/// the scan goes on. The scan hands over each chapter's text in blocks, in
/// chapter order; each chapter is written by one writer, block after block,
/// and different chapters by different writers at once, since a file system
/// creates files faster in parallel than one thread can ask for them. What
/// is handed over and not yet written is bounded by `queueBytes`, so that
/// memory stays small however large a chapter or however slow the disk.
/// Small complete chapters are handed over a few at a time, and their
/// memory goes back to the scan to be used again: the scan, which sets the
/// pace, takes the lock and wakes a writer only now and then.
///
/// When a chapter cannot be written, no further chapter is taken, every
/// chapter numbered before it is still written, and the failure of the
/// lowest-numbered chapter is the one thrown: the same as with one writer.
class WriterPool {
 public:
  static constexpr std::size_t kDefaultQueueBytes = std::size_t{4} << 20;

  /// Starts `writers` threads (at least one).
  WriterPool(FileOutput& output, std::size_t writers, std::size_t queueBytes = kDefaultQueueBytes);

  /// Drops the chapter being handed over and waits for the writers; a
  /// failure then is lost, so call Finish or Stop first.
  ~WriterPool();

  WriterPool(const WriterPool&) = delete;
  WriterPool& operator=(const WriterPool&) = delete;

  /// Adds `bytes` to the text of chapter `number` named `name`: its whole
  /// text, or its next block. The first block of a number begins that
  /// chapter, which must be numbered above every chapter before it; `last`
  /// says the chapter's text is complete. Waits while the queue is full.
  /// Throws the writers' failure once there is one, after every chapter
  /// before the failed one is written. Returns an empty string for the
  /// caller's next block, whose memory is often that of a block written
  /// before, or `bytes`' own: blocks are reused, not allocated afresh.
  std::string Add(std::int64_t number, const std::string& name, std::string bytes, bool last);

  /// Drops the chapter being handed over, if its text is not complete: it
  /// is written nowhere.
  void DropUnfinished();

  /// How often Finish calls its `whileWaiting`.
  static constexpr std::chrono::milliseconds kWaitingTick{100};

  /// Drops the unfinished chapter and waits until every complete one is
  /// written, calling `whileWaiting`, when given, in this thread every
  /// kWaitingTick meanwhile (a caller that shows how far the writers have
  /// got stays alive while a slow disk catches up). Throws the writers'
  /// failure, if there was one: after a scan that failed too, that is the
  /// run's first.
  void Finish(const std::function<void()>& whileWaiting = {});

  /// How many chapter files were written, and how many left unchanged.
  std::int64_t Written() const { return written_; }
  std::int64_t Unchanged() const { return unchanged_; }
  /// Both together, so far: may be asked while the writers work.
  std::int64_t Done() const { return written_ + unchanged_; }

 private:
  struct Chapter {
    std::int64_t number = 0;
    std::string name;
    std::vector<std::string> blocks;  // taken all at once by its writer
    bool complete = false;
    bool dropped = false;
    bool writerWaits = false;      // its writer waits in `more`
    std::condition_variable more;  // its writer waits here for its next block
  };

  /// Text given to Add and not yet in the queue: small complete chapters
  /// wait here, a few at a time, then go with anything else that comes.
  /// Used by the scan's thread alone.
  struct Pending {
    std::int64_t number = 0;
    std::string name;
    std::string bytes;
    bool last = false;
  };

  std::string TakeSpareText();  // by the scan's thread
  /// Puts what is pending in the queue, once there is room for it, without
  /// mutex_ held. Returns a written block, if `spareWanted` and one is kept.
  std::string HandOverPending(bool spareWanted);
  std::shared_ptr<Chapter> NewChapter();           // with mutex_ held
  void Recycle(std::shared_ptr<Chapter> chapter);  // with mutex_ held
  void Work();
  /// Called and returns with `lock` (of mutex_) held.
  /// True when it was written, and the chapter may be reused.
  bool WriteChapter(Chapter& chapter, std::unique_lock<std::mutex>& lock);
  bool Cancelled(const Chapter& chapter) const;                        // with mutex_ held
  void Release(std::size_t bytes);                                     // with mutex_ held
  void ReleaseBlocks(std::vector<std::string>& blocks, bool recycle);  // with mutex_ held
  bool WriterDue() const;  // an idle writer is to be woken; with mutex_ held
  void JoinAll();
  void ThrowFailure();

  FileOutput& output_;
  const std::size_t batchBytes_;  // the most that pending_ may hold
  const std::size_t queueBytes_;  // the queue's own bound: the rest of it
  std::vector<Pending> pending_;
  std::size_t pendingCost_ = 0;  // what pending_ is counted as in the queue
  std::mutex mutex_;
  std::condition_variable work_;                  // idle writers wait here for a chapter
  std::condition_variable space_;                 // the scan waits here for room in the queue
  std::condition_variable ended_;                 // Finish waits here for the writers to end
  std::deque<std::shared_ptr<Chapter>> waiting_;  // complete or not, not yet taken
  std::shared_ptr<Chapter> current_;              // the one being handed over
  std::size_t queued_ = 0;                        // bytes handed over, not yet written
  bool closing_ = false;
  bool scanWaits_ = false;                               // the scan waits in space_
  std::size_t idle_ = 0;                                 // writers waiting in work_
  std::vector<std::string> spare_;                       // written blocks, for reuse
  std::vector<std::shared_ptr<Chapter>> spareChapters_;  // written, for reuse
  std::vector<std::string> writtenTexts_;                // small texts written, for the scan
  std::size_t writtenTextBytes_ = 0;
  std::vector<std::string> takenTexts_;  // the scan's, just taken from writtenTexts_
  std::vector<std::string> spareTexts_;  // the scan's, for its next small chapters
  std::size_t spareTextBytes_ = 0;
  std::exception_ptr failure_;
  std::int64_t failedChapter_ = 0;  // the number of the failure's chapter
  std::atomic<std::int64_t> written_ = 0;
  std::atomic<std::int64_t> unchanged_ = 0;
  std::size_t running_ = 0;  // writers that have not ended
  std::vector<std::thread> threads_;
};

}  // namespace tolvane
