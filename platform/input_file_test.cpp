// InputFile against a real file: reads at an offset, beside the sequential
// reading.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace tolvane::platform {
namespace {

namespace fs = std::filesystem;

// Holds one file on disk for the length of a test. The path depends only on the seed and the
// test's name, so two alive in one test would share a file.
class NovelFile {
 public:
  explicit NovelFile(const std::string& bytes)
      : path_(fs::temp_directory_path() /
              ("tolvane-input-file-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt")) {
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // an InputFile opens the path.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~NovelFile() { fs::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

std::string BytesAt(const InputFile& file, std::uint64_t offset, std::size_t count) {
  // `count` is only the capacity: the string shrinks to what ReadAt returned, empty at the end.
  std::string bytes(count, '\0');
  bytes.resize(file.ReadAt(offset, bytes.data(), count));
  return bytes;
}

TEST(InputFileTest, ReadAtServesTheBytesAtItsOffsetAndLeavesReadWhereItWas) {
  const NovelFile novel("0123456789");
  // Declared after `novel`, so it closes before the file is removed.
  InputFile file(novel.path());
  char first[4];
  ASSERT_EQ(file.Read(first, 4), 4u);
  EXPECT_EQ(BytesAt(file, 0, 3), "012");
  EXPECT_EQ(BytesAt(file, 7, 10), "789");  // fewer at the end
  EXPECT_EQ(BytesAt(file, 10, 4), "");     // at the end
  EXPECT_EQ(BytesAt(file, 1000, 4), "");   // past it
  char next[4];
  ASSERT_EQ(file.Read(next, 4), 4u);
  EXPECT_EQ(std::string(next, 4), "4567");
  file.Rewind();
  EXPECT_EQ(BytesAt(file, 5, 2), "56");
  ASSERT_EQ(file.Read(next, 4), 4u);
  EXPECT_EQ(std::string(next, 4), "0123");
}

TEST(InputFileTest, ReadsAtOffsetsOnSeveralThreadsEachGetTheirOwnBytes) {
  std::string bytes;
  // The pattern repeats every 23 bytes and 97 % 23 is 5, so neighbouring blocks differ: block 0
  // starts with 'a', block 1 with 'f'.
  for (int i = 0; i < 1 << 16; ++i) bytes += static_cast<char>('a' + i % 23);
  const NovelFile novel(bytes);
  const InputFile file(novel.path());
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&, thread] {
      // Thread 1 takes offsets 97, 485, 873; together the four cover each block once. The last, at
      // 65475, has 61 bytes, and substr clips alike.
      for (std::size_t offset = thread * 97; offset < bytes.size(); offset += 4 * 97) {
        if (BytesAt(file, offset, 97) != bytes.substr(offset, 97)) ++wrong[thread];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tolvane::platform
