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

/// Fails the chapters in `failing`; the lowest-numbered of them only after
/// a while, so that a later one fails first.
class FailingOutput : public FileOutput {
 public:
  explicit FailingOutput(std::set<std::int64_t> failing) : failing_(std::move(failing)) {}

  std::unique_ptr<ChapterFile> Start(const std::string& name) override {
    const std::int64_t number = *ChapterNumberOf(name);
    if (failing_.contains(number)) {
      if (number == *failing_.begin()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      throw RunError(28, "No space left on device", Operation::kWriteFile, name);
    }
    return memory_.Start(name);
  }

  Files& files() { return memory_.files; }

 private:
  std::set<std::int64_t> failing_;
  fakes::MemoryOutput memory_;
};

TEST(WriterPool, TheLowestNumberedFailureIsReportedAndEveryChapterBeforeItIsWritten) {
  const std::string novel = Novel(60);
  const Files whole = Scan(novel, 1, ChapterFiles::kBlockBytes);
  for (const std::size_t writers : {1, 4}) {
    FailingOutput output({20, 23});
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
  FailingOutput output({2});
  // The whole novel is read once to tell its encoding and cuts; in the
  // second reading, read number 60 fails, long after chapter 2 was handed
  // over.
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

/// Counts the bytes written, and holds every write back a little, as a
/// slow disk would.
class SlowOutput : public FileOutput {
 public:
  std::unique_ptr<ChapterFile> Start(const std::string&) override {
    return std::make_unique<File>(written);
  }
  std::atomic<std::size_t> written{0};

 private:
  class File : public ChapterFile {
   public:
    explicit File(std::atomic<std::size_t>& written) : written_(written) {}
    void Write(std::string_view bytes) override {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      written_ += bytes.size();
    }
    ChapterFileOutcome Commit() override { return ChapterFileOutcome::kWritten; }

   private:
    std::atomic<std::size_t>& written_;
  };
};

TEST(WriterPool, AChapterLargerThanTheQueueIsStreamedAndTheQueueStaysWithinItsBound) {
  constexpr std::size_t kQueue = 64 << 10;
  constexpr std::size_t kBlock = 4000;
  SlowOutput output;
  std::size_t handed = 0;
  std::size_t mostOutstanding = 0;
  {
    WriterPool pool(output, 3, kQueue);
    for (std::int64_t chapter = 1; chapter <= 3; ++chapter) {
      const int blocks = chapter == 2 ? 400 : 2;  // 1.6 MB: 25 times the queue
      for (int i = 0; i < blocks; ++i) {
        pool.Add(chapter, ChapterFileName(chapter), std::string(kBlock, 'x'), i == blocks - 1);
        handed += kBlock;
        mostOutstanding = std::max(mostOutstanding, handed - output.written);
      }
    }
    pool.Finish();
    EXPECT_EQ(pool.Written(), 3);
  }
  EXPECT_EQ(output.written, handed);
  EXPECT_LE(mostOutstanding, kQueue);
  EXPECT_GT(mostOutstanding, kQueue / 2);  // it was full, and waited
}

/// Holds every chapter's commit back until it is let go, as a disk that
/// falls far behind would; gives up after 10 s, so that a test that never
/// lets go fails rather than hangs.
class HeldOutput : public FileOutput {
 public:
  std::unique_ptr<ChapterFile> Start(const std::string&) override {
    return std::make_unique<File>(*this);
  }
  void LetGo() {
    const std::lock_guard lock(mutex_);
    letGo_ = true;
    released_.notify_all();
  }

 private:
  class File : public ChapterFile {
   public:
    explicit File(HeldOutput& output) : output_(output) {}
    void Write(std::string_view) override {}
    ChapterFileOutcome Commit() override {
      std::unique_lock lock(output_.mutex_);
      output_.released_.wait_for(lock, std::chrono::seconds(10), [&] { return output_.letGo_; });
      return ChapterFileOutcome::kWritten;
    }

   private:
    HeldOutput& output_;
  };

  std::mutex mutex_;
  std::condition_variable released_;
  bool letGo_ = false;
};

TEST(WriterPool, FinishCallsBackWhileItWaitsAndTheCountGrowsAsFilesAreDone) {
  HeldOutput output;
  WriterPool pool(output, 2);
  for (std::int64_t chapter = 1; chapter <= 5; ++chapter) {
    pool.Add(chapter, ChapterFileName(chapter), "text", true);
  }
  EXPECT_EQ(pool.Done(), 0);
  int calls = 0;
  std::int64_t doneAtFirstCall = -1;
  pool.Finish([&] {
    if (++calls == 1) {
      doneAtFirstCall = pool.Done();
      output.LetGo();  // only once Finish has called back
    }
  });
  EXPECT_GE(calls, 1);
  EXPECT_EQ(doneAtFirstCall, 0);  // called while every commit was still held
  EXPECT_EQ(pool.Done(), 5);
  EXPECT_EQ(pool.Written(), 5);
}

TEST(WriterPool, SmallChaptersTakeTheirOwnSizeInTheQueueNotAWholeBlock) {
  // With every commit held, the writers keep two chapters and the rest
  // wait in the queue: 300 chapters of 2 KB fit in it, though 300 of the
  // writer's full-size blocks would be many times its bound.
  HeldOutput output;
  ChapterFiles writer(output, fakes::Gb18030(), std::nullopt, 2);
  std::mutex mutex;
  std::condition_variable handed;
  bool allHanded = false;
  std::thread scan([&] {
    for (int chapter = 0; chapter < 300; ++chapter) {
      writer.Begin(chapter + 1);
      writer.Text({std::string(2000, 'x'), true, true});
      writer.End();
    }
    const std::lock_guard lock(mutex);
    allHanded = true;
    handed.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    handed.wait_for(lock, std::chrono::seconds(10), [&] { return allHanded; });
    EXPECT_TRUE(allHanded) << "the scan waited for room while the writers held 2 chapters";
  }
  output.LetGo();
  scan.join();
  writer.Finish();
  EXPECT_EQ(writer.Written(), 300);
}

}  // namespace
}  // namespace tolvane
