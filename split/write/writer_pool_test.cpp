#include "split/write/writer_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "split/run_error.h"
#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "split/write/chapter_file_name.h"
#include "split/write/chapter_files.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kBreak = "=========U===========\r\n";

/// A novel of `chapters` chapters, every seventh of them large.
std::string Novel(int chapters) {
  std::string novel;
  for (int i = 1; i <= chapters; ++i) {
    const int lines = i % 7 == 0 ? 3000 : 3;
    for (int line = 0; line < lines; ++line) novel += "chapter " + std::to_string(i) + " text\r\n";
    novel += kBreak;
  }
  return novel + "  \r\n";  // a blank tail, written nowhere
}

Files Scan(const std::string& novel, std::size_t writers, std::size_t chapterBlock) {
  fakes::StringSource source(novel, 4096);
  fakes::MemoryOutput output;
  ScanSizes sizes;
  sizes.writers = writers;
  sizes.chapterBlockSize = chapterBlock;
  EXPECT_EQ(ScanChapters(source, output, fakes::SystemConverters(), sizes).chapters, 60);
  return output.files;
}

TEST(WriterPool, SeveralWritersWriteExactlyTheFilesOfOne) {
  const std::string novel = Novel(60);
  const Files one = Scan(novel, 1, ChapterFiles::kBlockBytes);
  ASSERT_EQ(one.size(), 60u);
  for (const std::size_t writers : {2, 4}) {
    for (const std::size_t block : {std::size_t{7}, std::size_t{1000}, ChapterFiles::kBlockBytes}) {
      EXPECT_EQ(Scan(novel, writers, block), one) << writers << " writers, blocks of " << block;
    }
  }
}

/// A gate a test holds: whoever waits at it goes on once the test opens
/// it. Waits give up after 10 s, so that a test that never opens it fails
/// rather than hangs.
class Gate {
 public:
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

/// Fails the chapters in `failing`. The lowest-numbered of them fails only
/// once the highest has failed, when `later` is set: a later chapter's
/// failure comes first.
class FailingOutput : public FileOutput {
 public:
  FailingOutput(std::set<std::int64_t> failing, bool later)
      : failing_(std::move(failing)), later_(later) {}

  std::unique_ptr<ChapterFile> Start(const std::string& name) override {
    const std::int64_t number = *ChapterNumberOf(name);
    if (failing_.contains(number)) {
      if (later_ && number == *failing_.begin()) {
        EXPECT_TRUE(laterFailed_.Wait()) << "the later chapter never failed";
      }
      if (number == *failing_.rbegin()) laterFailed_.Open();
      throw RunError(28, "No space left on device", Operation::kWriteFile, name);
    }
    return memory_.Start(name);
  }

  Files& files() { return memory_.files; }

 private:
  std::set<std::int64_t> failing_;
  bool later_;
  Gate laterFailed_;
  fakes::MemoryOutput memory_;
};

TEST(WriterPool, TheLowestNumberedFailureIsReportedAndEveryChapterBeforeItIsWritten) {
  const std::string novel = Novel(60);
  const Files whole = Scan(novel, 1, ChapterFiles::kBlockBytes);
  for (const std::size_t writers : {1, 4}) {
    // With several writers chapter 23 fails while chapter 20 is being
    // written, and chapter 20 fails after it.
    FailingOutput output({20, 23}, writers > 1);
    fakes::StringSource source(novel, 4096);
    ScanSizes sizes;
    sizes.writers = writers;
    try {
      ScanChapters(source, output, fakes::SystemConverters(), sizes);
      FAIL() << "the failure was not reported";
    } catch (const RunError& error) {
      EXPECT_EQ(error.Path(), "0020.txt") << writers << " writers";
    }
    for (int chapter = 1; chapter < 20; ++chapter) {
      const std::string path = "单独章节/" + ChapterFileName(chapter);
      EXPECT_EQ(output.files()[path], whole.at(path)) << path << ", " << writers << " writers";
    }
    for (const auto& [path, text] : output.files()) {  // later ones, if any, whole
      EXPECT_EQ(text, whole.at(path)) << path << ", " << writers << " writers";
    }
    EXPECT_FALSE(output.files().contains("单独章节/0020.txt"));
    EXPECT_FALSE(output.files().contains("单独章节/0023.txt"));
  }
}

TEST(WriterPool, AReadFailureAfterAWriterFailedReportsTheWriterFailure) {
  const std::string novel = Novel(60);
  FailingOutput output({2}, false);
  // The whole novel is read once to tell its encoding and cuts; in the
  // second reading, read number 60 fails, long after chapter 2 was handed
  // over (a writer's read of its chapter may be the one that fails).
  const int reads = static_cast<int>(novel.size() / 4096) + 2;
  fakes::StringSource source(novel, 4096, /*failAt=*/reads + 60);
  ScanSizes sizes;
  sizes.writers = 3;
  try {
    ScanChapters(source, output, fakes::SystemConverters(), sizes);
    FAIL() << "no failure reported";
  } catch (const RunError& error) {
    // Either the scan stopped at the writer's failure, or the read failed
    // first and the writer's failure, which came before it, replaced it.
    EXPECT_EQ(error.Path(), "0002.txt");
  }
}

TEST(WriterPool, TheScanWaitsWhileTheQueueIsFullAndNoChapterIsLost) {
  // One writer, held at chapter 1 until the scan has queued as much as the
  // queue holds: had the scan not waited then, it would have queued all.
  constexpr std::size_t kQueue = 3;
  constexpr std::int64_t kChapters = 50;
  Gate held;
  std::atomic<std::int64_t> added = 0;
  std::int64_t mostAhead = 0;  // chapters added and not yet begun
  std::vector<std::int64_t> order;
  {
    WriterPool pool(
        1,
        [&](const ChapterRange& chapter, std::vector<char>&) {
          if (chapter.number == 1) {
            EXPECT_TRUE(held.Wait());
          }
          mostAhead = std::max(mostAhead, added - chapter.number);
          order.push_back(chapter.number);
          return ChapterFileOutcome::kWritten;
        },
        kQueue);
    std::thread scan([&] {
      for (std::int64_t chapter = 1; chapter <= kChapters; ++chapter) {
        pool.Add({chapter, 0, 0});
        ++added;
      }
    });
    while (added < static_cast<std::int64_t>(kQueue) + 1) std::this_thread::yield();
    held.Open();
    scan.join();
    pool.Finish();
    EXPECT_EQ(pool.Written(), kChapters);
  }
  EXPECT_LE(mostAhead, static_cast<std::int64_t>(kQueue) + 1);
  ASSERT_EQ(order.size(), std::size_t{kChapters});
  for (std::int64_t i = 0; i < kChapters; ++i) EXPECT_EQ(order[i], i + 1);
}

TEST(WriterPool, FinishCallsBackWhileItWaitsAndTheCountGrowsAsFilesAreDone) {
  Gate held;
  WriterPool pool(2, [&](const ChapterRange&, std::vector<char>&) {
    EXPECT_TRUE(held.Wait());
    return ChapterFileOutcome::kWritten;
  });
  for (std::int64_t chapter = 1; chapter <= 5; ++chapter) pool.Add({chapter, 0, 0});
  EXPECT_EQ(pool.Done(), 0);
  int calls = 0;
  std::int64_t doneAtFirstCall = -1;
  pool.Finish([&] {
    if (++calls == 1) {
      doneAtFirstCall = pool.Done();
      held.Open();  // only once Finish has called back
    }
  });
  EXPECT_GE(calls, 1);
  EXPECT_EQ(doneAtFirstCall, 0);  // called while every chapter was still held
  EXPECT_EQ(pool.Done(), 5);
  EXPECT_EQ(pool.Written(), 5);
}

}  // namespace
}  // namespace tolvane
