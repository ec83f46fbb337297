#include "split/writer_pool.h"

#include <algorithm>
#include <utility>

namespace tolvane {

namespace {

/// What a block is counted as in the queue: its memory, and something for
/// the chapter itself, so that countless empty chapters are bounded too.
std::size_t Cost(const std::string& block) { return block.capacity() + 256; }

/// How many written blocks are kept for reuse, and the largest kept.
constexpr std::size_t kSpareBlocks = 8;
constexpr std::size_t kLargestSpare = std::size_t{512} << 10;

}  // namespace

WriterPool::WriterPool(FileOutput& output, std::size_t writers, std::size_t queueBytes)
    : output_(output), queueBytes_(queueBytes) {
  const std::size_t count = std::max<std::size_t>(writers, 1);
  threads_.reserve(count);
  try {
    for (std::size_t i = 0; i < count; ++i) {
      threads_.emplace_back([this] { Work(); });
      const std::lock_guard lock(mutex_);
      ++running_;
    }
  } catch (...) {
    JoinAll();  // a thread that cannot be started: the run cannot go on
    throw;
  }
}

WriterPool::~WriterPool() {
  DropUnfinished();
  JoinAll();
}

std::string WriterPool::Add(std::int64_t number, const std::string& name, std::string bytes,
                            bool last) {
  std::unique_lock lock(mutex_);
  const std::size_t cost = Cost(bytes);
  space_.wait(lock, [&] { return failure_ || queued_ == 0 || queued_ + cost <= queueBytes_; });
  if (failure_) {
    lock.unlock();
    Finish();
  }
  // Each wakes only the one writer that has something new to do: a new
  // chapter an idle writer, a block the writer of its chapter.
  const bool begun = !current_ || current_->number != number;
  if (begun) {
    current_ = std::make_shared<Chapter>();
    current_->number = number;
    current_->name = name;
    waiting_.push_back(current_);
  }
  const std::shared_ptr<Chapter> chapter = current_;
  queued_ += cost;
  chapter->blocks.push_back(std::move(bytes));
  chapter->complete = last;
  if (last) {
    current_.reset();
  }
  std::string spare;
  if (!spare_.empty()) {
    spare = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  if (begun) {
    work_.notify_one();
  } else {
    chapter->more.notify_one();
  }
  return spare;
}

void WriterPool::DropUnfinished() {
  std::shared_ptr<Chapter> chapter;
  {
    const std::lock_guard lock(mutex_);
    if (!current_) {
      return;
    }
    current_->dropped = true;
    chapter = std::move(current_);
  }
  chapter->more.notify_all();
}

void WriterPool::Finish(const std::function<void()>& whileWaiting) {
  DropUnfinished();
  {
    std::unique_lock lock(mutex_);
    closing_ = true;
    work_.notify_all();
    while (running_ > 0) {
      if (!whileWaiting) {
        ended_.wait(lock, [&] { return running_ == 0; });
        break;
      }
      ended_.wait_for(lock, kWaitingTick, [&] { return running_ == 0; });
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
  JoinAll();
  ThrowFailure();
}

void WriterPool::JoinAll() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) {
      thread.join();
    }
  }
}

void WriterPool::ThrowFailure() {
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

bool WriterPool::Cancelled(const Chapter& chapter) const {
  return failure_ && chapter.number > failedChapter_;
}

void WriterPool::Release(std::size_t bytes) {
  queued_ -= bytes;
  space_.notify_all();
}

void WriterPool::Recycle(std::string& block) {
  if (spare_.size() < kSpareBlocks && block.capacity() <= kLargestSpare) {
    block.clear();
    spare_.push_back(std::move(block));
  }
}

void WriterPool::Work() {
  for (;;) {
    std::shared_ptr<Chapter> chapter;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return !waiting_.empty() || closing_; });
      if (waiting_.empty()) {
        --running_;
        ended_.notify_all();
        return;
      }
      chapter = std::move(waiting_.front());
      waiting_.pop_front();
    }
    WriteChapter(*chapter);
  }
}

void WriterPool::WriteChapter(Chapter& chapter) {
  std::unique_ptr<ChapterFile> file;
  try {
    for (;;) {
      std::string block;
      {
        std::unique_lock lock(mutex_);
        chapter.more.wait(lock, [&] {
          return !chapter.blocks.empty() || chapter.complete || chapter.dropped ||
                 Cancelled(chapter);
        });
        if (chapter.blocks.empty() || chapter.dropped || Cancelled(chapter)) {
          // Complete, or to be written nowhere: what is left goes unwritten.
          const bool commit = chapter.complete && chapter.blocks.empty() && !Cancelled(chapter);
          for (const std::string& left : chapter.blocks) Release(Cost(left));
          chapter.blocks.clear();
          if (!commit) {
            return;  // the file, if begun, is thrown away with `file`
          }
          lock.unlock();
          if (!file) {
            file = output_.Start(chapter.name);
          }
          const ChapterFileOutcome outcome = file->Commit();
          lock.lock();
          ++(outcome == ChapterFileOutcome::kWritten ? written_ : unchanged_);
          return;
        }
        block = std::move(chapter.blocks.front());
        chapter.blocks.pop_front();
      }
      if (!file) {
        file = output_.Start(chapter.name);
      }
      file->Write(block);
      const std::lock_guard lock(mutex_);
      Release(Cost(block));
      Recycle(block);
    }
  } catch (...) {
    file.reset();                         // nothing of the failed chapter under its name
    std::shared_ptr<Chapter> handedOver;  // its writer may wait for blocks that now never come
    {
      const std::lock_guard lock(mutex_);
      handedOver = current_;
      for (const std::string& left : chapter.blocks) Release(Cost(left));
      chapter.blocks.clear();
      chapter.dropped = true;
      if (!failure_ || chapter.number < failedChapter_) {
        failure_ = std::current_exception();
        failedChapter_ = chapter.number;
      }
      space_.notify_all();
    }
    if (handedOver) {
      handedOver->more.notify_all();
    }
  }
}

}  // namespace tolvane
