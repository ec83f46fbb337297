// The floor a first run is measured against: a program that does nothing
// but create the same chapter files with the same bytes (open, write,
// close), on one thread or several, as fast as the file system allows.
//   floor_writer [--unnamed] THREADS FROM TO [ROUNDS]
// Reads every file of the folder FROM into memory first, then ROUNDS times
// (default 5) makes the folder TO, creates each file there, and removes
// them again. Prints the wall time of each round's making and creating
// (the removal is not timed), then the median.
// With --unnamed each file is made as Tolvane makes a chapter that must
// not be seen before it is complete: a file without a name (O_TMPFILE),
// written, then linked to its name and closed. That is the file system's
// own price of never showing a torn file, beside the plain floor.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "floor_writer: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) Die("write " + path);
    done += static_cast<std::size_t>(wrote);
  }
}

void Create(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Die("open " + path);
  WriteAll(fd, bytes, path);
  if (close(fd) != 0) Die("close " + path);
}

// As Tolvane does: linked by the open file itself where that is allowed,
// else through its /proc name.
void CreateUnnamed(int folder, const std::string& name, const std::string& bytes) {
  const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) Die("open an unnamed file for " + name);
  WriteAll(fd, bytes, name);
  if (linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) != 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      Die("link " + name);
    }
  }
  if (close(fd) != 0) Die("close " + name);
}

}  // namespace

int main(int argc, char** argv) {
  const bool unnamed = argc > 1 && std::strcmp(argv[1], "--unnamed") == 0;
  if (unnamed) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: floor_writer [--unnamed] THREADS FROM TO [ROUNDS]\n");
    return 2;
  }
  const unsigned threads = std::max(1, std::atoi(argv[1]));
  const fs::path from = argv[2];
  const fs::path to = argv[3];
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;

  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  for (const auto& entry : fs::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(entry.path().filename().string(), bytes.str());
  }
  std::sort(files.begin(), files.end());

  std::vector<double> seconds;
  for (int round = 0; round < rounds; ++round) {
    fs::remove_all(to);
    const auto start = std::chrono::steady_clock::now();
    if (mkdir(to.c_str(), 0777) != 0) Die("mkdir " + to.string());
    const int folder = unnamed ? open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (unnamed && folder < 0) Die("open " + to.string());
    // The files in name order, each taken by the next free thread.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      for (std::size_t i; (i = next++) < files.size();) {
        if (unnamed) {
          CreateUnnamed(folder, files[i].first, files[i].second);
        } else {
          Create((to / files[i].first).string(), files[i].second);
        }
      }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    if (unnamed) close(folder);
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::printf("round %d: %zu files, %.3f s\n", round + 1, files.size(), seconds.back());
  }
  fs::remove_all(to);
  std::sort(seconds.begin(), seconds.end());
  std::printf("median %.3f\n", seconds[seconds.size() / 2]);
  return 0;
}
