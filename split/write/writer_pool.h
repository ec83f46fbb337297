#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "split/write/file_output.h"

namespace tolvane {

/// A chapter as the scan hands it to the writers: its number and where its
/// text stands in the novel, [begin, end). The writer reads that text
/// itself, so that what waits in the queue is a few bytes a chapter,
/// however large the chapter.
struct ChapterRange {
  std::int64_t number = 0;
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

/// Writes chapters on a few threads of its own, while the scan goes on:
/// each chapter by one writer, different chapters by different writers at
/// once, since a file system creates files faster in parallel than one
/// thread can ask for them. One lock guards one queue of chapters, bounded
/// by `queueChapters`; the scan waits while it is full.
///
/// When a chapter cannot be written, no chapter numbered after it is begun,
/// every chapter numbered before it is still written, and the failure of
/// the lowest-numbered chapter is the one thrown: the same as with one
/// writer.
class WriterPool {
 public:
  /// Writes one chapter on a writer's thread and says what became of its
  /// file; throws RunError when it cannot. `buffer` is that writer's own,
  /// kept from one chapter to the next.
  using Writer =
      std::function<ChapterFileOutcome(const ChapterRange& chapter, std::vector<char>& buffer)>;

  static constexpr std::size_t kDefaultQueueChapters = 1024;

  /// Starts `writers` threads (at least one), each writing with `write`.
  WriterPool(std::size_t writers, Writer write, std::size_t queueChapters = kDefaultQueueChapters);

  /// Waits for the writers to end; a failure then is lost, so call Finish
  /// first.
  ~WriterPool();

  WriterPool(const WriterPool&) = delete;
  WriterPool& operator=(const WriterPool&) = delete;

  /// Queues `chapter`, numbered above every chapter before it; waits while
  /// the queue is full. Throws the writers' failure once there is one.
  void Add(const ChapterRange& chapter);

  /// How often Finish calls its `whileWaiting`.
  static constexpr std::chrono::milliseconds kWaitingTick{100};

  /// Waits until every chapter queued is written (or, after a failure,
  /// every one numbered before it), calling `whileWaiting`, when given, in
  /// this thread every kWaitingTick meanwhile (a caller that shows how far
  /// the writers have got stays alive while a slow disk catches up).
  /// Throws the writers' failure, if there was one: after a scan that
  /// failed too, that is the run's first.
  void Finish(const std::function<void()>& whileWaiting = {});

  /// How many chapter files were written, and how many left unchanged.
  std::int64_t Written() const;
  std::int64_t Unchanged() const;
  /// Both together, so far: may be asked while the writers work.
  std::int64_t Done() const;

 private:
  void Work();
  void Close();  // no more chapters: the writers end once the queue is empty

  Writer write_;
  std::size_t queueChapters_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // writers wait for chapters, the scan for room
  std::deque<ChapterRange> queue_;
  bool closing_ = false;
  std::size_t running_ = 0;  // writers that have not ended
  std::exception_ptr failure_;
  std::int64_t failedChapter_ = 0;  // the number of the failure's chapter
  std::int64_t written_ = 0;
  std::int64_t unchanged_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace tolvane
