// The floor a first run is measured against: a program that does nothing
// but create the same chapter files with the same bytes (open, write,
// close), on one thread or several, as fast as the file system allows.
//   floor_writer THREADS FROM TO [ROUNDS]
// Reads every file of the folder FROM into memory first, then ROUNDS times
// (default 5) makes the folder TO, creates each file there, and removes
// them again. Prints the wall time of each round's making and creating
// (the removal is not timed), then the median.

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

void Create(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Die("open " + path);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) Die("write " + path);
    done += static_cast<std::size_t>(wrote);
  }
  if (close(fd) != 0) Die("close " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: floor_writer THREADS FROM TO [ROUNDS]\n");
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
    // The files in name order, each taken by the next free thread.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      for (std::size_t i; (i = next++) < files.size();) {
        Create((to / files[i].first).string(), files[i].second);
      }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::printf("round %d: %zu files, %.3f s\n", round + 1, files.size(), seconds.back());
  }
  fs::remove_all(to);
  std::sort(seconds.begin(), seconds.end());
  std::printf("median %.3f\n", seconds[seconds.size() / 2]);
  return 0;
}
