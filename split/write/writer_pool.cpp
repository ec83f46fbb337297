/*
 * Hands chapter ranges from the scan's thread through a bounded queue to writer threads, which
 * call `write_` outside the lock. One mutex guards the queue, counts and failure, and one
 * condition variable serves the adder, the writers and Finish, so notify_all is used: a single
 * wake-up could reach the wrong waiter.
 */
#include "split/write/writer_pool.h"

#include <algorithm>
#include <utility>

namespace tolvane {

WriterPool::WriterPool(std::size_t writers, Writer write, std::size_t queueChapters)
    : write_(std::move(write)), queueChapters_(std::max<std::size_t>(queueChapters, 1)) {
  const std::size_t count = std::max<std::size_t>(writers, 1);
  threads_.reserve(count);
  try {
    for (std::size_t i = 0; i < count; ++i) {
      {
        // Counted before the thread starts, since Work takes one off when it ends and Finish waits
        // for zero.
        const std::lock_guard lock(mutex_);
        ++running_;
      }
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (...) {
        const std::lock_guard lock(mutex_);
        --running_;
        throw;
      }
    }
  } catch (...) {
    Close();  // a thread that cannot be started: the run cannot go on
    throw;
  }
}

WriterPool::~WriterPool() {
  {
    const std::lock_guard lock(mutex_);
    queue_.clear();  // not finished: what waits is written nowhere
  }
  Close();
}

void WriterPool::Add(const ChapterRange& chapter) {
  std::unique_lock lock(mutex_);
  // A failure also ends the wait, so the scan is not held up by a full queue.
  changed_.wait(lock, [&] { return failure_ || queue_.size() < queueChapters_; });
  if (failure_) {
    std::rethrow_exception(failure_);
  }
  queue_.push_back(chapter);
  lock.unlock();
  changed_.notify_all();
}

void WriterPool::Finish(const std::function<void()>& whileWaiting) {
  {
    std::unique_lock lock(mutex_);
    closing_ = true;
    changed_.notify_all();
    const auto ended = [&] { return running_ == 0; };
    while (!ended()) {
      if (!whileWaiting) {
        changed_.wait(lock, ended);
        break;
      }
      changed_.wait_for(lock, kWaitingTick, ended);
      // Unlocked so that the writers can go on and the callback may call Done, which takes the
      // same mutex.
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
  Close();
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

void WriterPool::Close() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) {
    // Close runs again in the destructor after Finish; threads already joined are skipped.
    if (thread.joinable()) {
      thread.join();
    }
  }
}

std::int64_t WriterPool::Written() const {
  const std::lock_guard lock(mutex_);
  return written_;
}

std::int64_t WriterPool::Unchanged() const {
  const std::lock_guard lock(mutex_);
  return unchanged_;
}

std::int64_t WriterPool::Done() const {
  const std::lock_guard lock(mutex_);
  return written_ + unchanged_;
}

void WriterPool::Work() {
  std::vector<char> buffer;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty() || closing_; });
    if (queue_.empty()) {
      break;
    }
    const ChapterRange chapter = queue_.front();
    queue_.pop_front();
    // Earlier chapters are still written, and an earlier failure replaces a later one: if 7 fails
    // and then 5, Finish throws that of 5.
    if (failure_ && chapter.number > failedChapter_) {
      continue;  // after the failed chapter: written nowhere
    }
    lock.unlock();
    changed_.notify_all();  // room in the queue
    std::exception_ptr failure;
    ChapterFileOutcome outcome = ChapterFileOutcome::kWritten;
    try {
      outcome = write_(chapter, buffer);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (!failure) {
      ++(outcome == ChapterFileOutcome::kWritten ? written_ : unchanged_);
    } else if (!failure_ || chapter.number < failedChapter_) {
      failure_ = failure;
      failedChapter_ = chapter.number;
      changed_.notify_all();  // the scan stops adding
    }
  }
  --running_;
  lock.unlock();
  changed_.notify_all();
}

}  // namespace tolvane
