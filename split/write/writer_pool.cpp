#include "split/write/writer_pool.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tolvane {

namespace {

/// What a block is counted as in the queue: the memory it holds, with its
/// place in its chapter's list.
std::size_t Cost(const std::string& block) { return block.capacity() + sizeof(std::string); }

/// What a chapter itself holds until it is written, whatever its text: its
/// name, its list of blocks and what tells its writer of more, so that
/// countless small or empty chapters are bounded too.
constexpr std::size_t kChapterCost = 1024;

/// How many written blocks are kept for reuse, and the smallest and
/// largest kept: a small chapter's text, made to its size, is not worth
/// keeping for the blocks of a large one.
constexpr std::size_t kSpareBlocks = 8;
constexpr std::size_t kSmallestSpare = std::size_t{64} << 10;
constexpr std::size_t kLargestSpare = std::size_t{512} << 10;

/// An idle writer is woken only once this many chapters wait, or this much
/// of the queue is taken: woken for each small chapter, writers cost the
/// scan a wake-up each, and do little more than go back to sleep.
constexpr std::size_t kWakeChapters = 8;
constexpr std::size_t kWakeBytes = std::size_t{256} << 10;

/// Small complete chapters are handed over together, up to this many or
/// an eighth of the queue's bytes at the most: each turn of the lock the
/// scan takes is one a writer may be waiting for, and waking it costs the
/// scan more than the chapter's own handing over.
constexpr std::size_t kBatchChapters = 16;
constexpr std::size_t kBatchBytes = std::size_t{128} << 10;

/// What the writers hand back to the scan, for the next small chapters:
/// memory freed in one thread and taken in another would have the two
/// wait for each other's allocator. At most this many chapter records,
/// and texts of this many bytes in all.
constexpr std::size_t kSpareChapters = 64;
constexpr std::size_t kSpareTextBytes = std::size_t{512} << 10;

}  // namespace

WriterPool::WriterPool(FileOutput& output, std::size_t writers, std::size_t queueBytes)
    : output_(output),
      batchBytes_(std::min(kBatchBytes, queueBytes / 8)),
      queueBytes_(queueBytes - batchBytes_) {
  pending_.reserve(kBatchChapters + 1);  // a batch, then what ends it
  writtenTexts_.reserve(kSpareChapters);
  takenTexts_.reserve(kSpareChapters);
  spareTexts_.reserve(kSpareChapters);
  spare_.reserve(kSpareBlocks);  // so that keeping a block never fails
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
  try {
    HandOverPending(false);  // complete chapters, written as every other
  } catch (...) {
    // The writers failed: the failure is lost here, as documented.
  }
  DropUnfinished();
  JoinAll();
}

std::string WriterPool::Add(std::int64_t number, const std::string& name, std::string bytes,
                            bool last) {
  std::string back;  // for the caller's next block
  const bool copied = bytes.size() <= bytes.capacity() / 2;
  if (copied) {
    // Text that fills at most half its memory (a small chapter, a large
    // one's small end): copied into memory near its size, so that the
    // queue holds many such texts, and the block goes back to the caller.
    back.swap(bytes);
    bytes = TakeSpareText();
    bytes.assign(back);
    back.clear();
  }
  // current_ and pending_ are changed by this thread alone: they may be
  // read without the lock here.
  const bool begun = !current_ || current_->number != number;
  const std::size_t cost = Cost(bytes) + (begun ? kChapterCost : 0);
  // A small complete chapter waits for a few more, so that the scan takes
  // the lock, and wakes a writer, only now and then; anything else goes
  // to the writers at once.
  const bool batched = !current_ && last && cost < batchBytes_;
  if (batched && (pending_.size() == kBatchChapters || pendingCost_ + cost > batchBytes_)) {
    HandOverPending(false);
  }
  pending_.push_back(Pending{number, name, std::move(bytes), last});
  pendingCost_ += cost;
  if (!batched && copied) {
    HandOverPending(false);
  } else if (!batched) {
    back = HandOverPending(true);
  }
  return back;
}

std::string WriterPool::TakeSpareText() {
  std::string text;
  if (!spareTexts_.empty()) {
    text = std::move(spareTexts_.back());
    spareTexts_.pop_back();
    spareTextBytes_ -= text.capacity();
  }
  return text;
}

std::string WriterPool::HandOverPending(bool spareWanted) {
  std::string spare;
  if (pending_.empty()) {
    return spare;
  }
  std::unique_lock lock(mutex_);
  const auto room = [&] {
    return failure_ || queued_ == 0 || queued_ + pendingCost_ <= queueBytes_;
  };
  if (!room()) {
    work_.notify_all();  // the queue is full: every writer to work
    scanWaits_ = true;
    space_.wait(lock, room);
    scanWaits_ = false;
  }
  if (failure_) {
    // Numbered after every chapter in the queue, the failed one too: they
    // are written nowhere.
    pending_.clear();
    pendingCost_ = 0;
    lock.unlock();
    Finish();
  }
  // The chapter being handed over, when what is pending goes on with it
  // (a block alone, then): its writer may wait for it. Held here, since
  // once it is written it may be gone before it is woken.
  std::shared_ptr<Chapter> continued;
  if (current_ && current_->writerWaits) {
    continued = current_;
  }
  bool begunOrEnded = false;
  for (Pending& handed : pending_) {
    if (!current_ || current_->number != handed.number) {
      current_ = NewChapter();
      current_->number = handed.number;
      current_->name.swap(handed.name);
      waiting_.push_back(current_);
      begunOrEnded = true;
    }
    current_->blocks.push_back(std::move(handed.bytes));
    if (handed.last) {
      current_->complete = true;
      current_.reset();
      begunOrEnded = true;
    }
  }
  queued_ += pendingCost_;
  pending_.clear();
  pendingCost_ = 0;
  // A block that goes on with a chapter already handed over needs no
  // writer but that chapter's.
  const bool wakeAWriter = !continued && begunOrEnded && WriterDue();
  if (spareWanted && !spare_.empty()) {
    spare = std::move(spare_.back());
    spare_.pop_back();
  }
  // The texts written meanwhile, for the next chapters, as many as the
  // writers might keep; the rest are let go here, where they were made.
  takenTexts_.swap(writtenTexts_);  // each keeps the other's room
  writtenTextBytes_ = 0;
  // Woken once the lock is let go, so that the writer does not wake only
  // to wait for it.
  lock.unlock();
  if (continued) {
    continued->more.notify_one();
  } else if (wakeAWriter) {
    work_.notify_one();
  }
  for (std::string& text : takenTexts_) {
    if (spareTexts_.size() < kSpareChapters &&
        spareTextBytes_ + text.capacity() <= kSpareTextBytes) {
      spareTextBytes_ += text.capacity();
      spareTexts_.push_back(std::move(text));
    }
  }
  takenTexts_.clear();
  return spare;
}

std::shared_ptr<WriterPool::Chapter> WriterPool::NewChapter() {
  if (spareChapters_.empty()) {
    return std::make_shared<Chapter>();
  }
  std::shared_ptr<Chapter> chapter = std::move(spareChapters_.back());
  spareChapters_.pop_back();
  return chapter;
}

bool WriterPool::WriterDue() const {
  // A chapter not yet complete is a large one: worth a writer at once.
  return idle_ > 0 && !waiting_.empty() &&
         (waiting_.size() >= kWakeChapters || queued_ >= kWakeBytes || !waiting_.back()->complete);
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
  HandOverPending(false);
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
  if (scanWaits_) {
    space_.notify_one();
  }
}

void WriterPool::ReleaseBlocks(std::vector<std::string>& blocks, bool recycle) {
  for (std::string& block : blocks) {
    Release(Cost(block));
    if (!recycle) {
      continue;
    }
    if (block.capacity() >= kSmallestSpare) {
      if (spare_.size() < kSpareBlocks && block.capacity() <= kLargestSpare) {
        block.clear();
        spare_.push_back(std::move(block));
      }
    } else if (writtenTexts_.size() < kSpareChapters &&
               writtenTextBytes_ + block.capacity() <= kSpareTextBytes) {
      writtenTextBytes_ += block.capacity();
      block.clear();
      writtenTexts_.push_back(std::move(block));
    }
  }
  blocks.clear();
}

void WriterPool::Recycle(std::shared_ptr<Chapter> chapter) {
  if (spareChapters_.size() < kSpareChapters) {
    chapter->blocks.clear();
    chapter->complete = false;
    chapter->dropped = false;
    chapter->writerWaits = false;
    spareChapters_.push_back(std::move(chapter));
  }
}

void WriterPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (waiting_.empty() && !closing_) {
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
    if (waiting_.empty()) {
      --running_;
      ended_.notify_all();
      return;
    }
    std::shared_ptr<Chapter> chapter = std::move(waiting_.front());
    waiting_.pop_front();
    if (WriterDue()) {
      work_.notify_one();  // plenty left: another idle writer shares it
    }
    if (WriteChapter(*chapter, lock)) {
      Recycle(std::move(chapter));
    }
  }
}

bool WriterPool::WriteChapter(Chapter& chapter, std::unique_lock<std::mutex>& lock) {
  std::unique_ptr<ChapterFile> file;
  std::vector<std::string> taken;  // blocks being written, still counted in the queue
  try {
    for (;;) {
      while (chapter.blocks.empty() && !chapter.complete && !chapter.dropped &&
             !Cancelled(chapter)) {
        chapter.writerWaits = true;
        chapter.more.wait(lock);
        chapter.writerWaits = false;
      }
      if (chapter.dropped || Cancelled(chapter)) {
        // To be written nowhere: what is left goes unwritten, and the
        // file, if begun, is thrown away.
        ReleaseBlocks(chapter.blocks, false);
        Release(kChapterCost);
        lock.unlock();
        file.reset();
        lock.lock();
        return false;
      }
      // Every block there is, at once: one turn of the lock for all.
      taken.swap(chapter.blocks);
      const bool complete = chapter.complete;
      lock.unlock();
      for (const std::string& block : taken) {
        if (!file) {
          file = output_.Start(chapter.name);
        }
        file->Write(block);
      }
      std::optional<ChapterFileOutcome> outcome;
      if (complete) {
        if (!file) {
          file = output_.Start(chapter.name);
        }
        outcome = file->Commit();
        file.reset();
      }
      lock.lock();
      ReleaseBlocks(taken, true);
      if (outcome) {
        Release(kChapterCost);
        ++(*outcome == ChapterFileOutcome::kWritten ? written_ : unchanged_);
        return true;
      }
    }
  } catch (...) {
    if (lock.owns_lock()) {
      lock.unlock();
    }
    file.reset();  // nothing of the failed chapter under its name
    lock.lock();
    ReleaseBlocks(taken, false);
    ReleaseBlocks(chapter.blocks, false);
    Release(kChapterCost);
    chapter.dropped = true;
    if (!failure_ || chapter.number < failedChapter_) {
      failure_ = std::current_exception();
      failedChapter_ = chapter.number;
    }
    space_.notify_all();
    // The chapter being handed over may be cancelled now: its writer may
    // wait for blocks that never come.
    if (current_) {
      current_->more.notify_all();
    }
  }
  return false;
}

}  // namespace tolvane
