// The platform layer on POSIX systems: a command-line program. The notice
// goes to standard output, errors to standard error; names are UTF-8 bytes
// joined with "/".

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/platform.h"

namespace tolvane::platform {

namespace {

/// A RunError for the call that just failed and left its reason in errno.
RunError SystemError(const std::string& action, const std::string& path) {
  const int number = errno;
  return RunError(number, std::strerror(number), action, path);
}

bool EndsWithTxt(const std::string& name) {
  constexpr std::string_view kSuffix = ".txt";
  if (name.size() <= kSuffix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const char c = name[name.size() - kSuffix.size() + i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kSuffix[i]) {
      return false;
    }
  }
  return true;
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);  // follows links
}

std::string WorkingDirectory() {
  std::string path(4096, '\0');
  if (::getcwd(path.data(), path.size()) == nullptr) {
    return ".";
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

/// Closes `fd`; throws RunError when closing reports a failure, which for a
/// written file can be the first sign that its data did not reach the disk.
void CloseOrThrow(int fd, const std::string& path) {
  if (::close(fd) != 0) {
    throw SystemError("cannot close file", path);
  }
}

}  // namespace

void RunMainWindow(const std::function<void()>& onLoad) { onLoad(); }

bool EntryExists(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

void MakeFolder(const std::string& name) {
  if (::mkdir(name.c_str(), 0777) != 0) {
    throw SystemError("cannot create folder", name);
  }
}

void ShowNotice(const std::string& caption, const std::string& text) {
  std::cout << caption << "\n" << text << std::endl;
  if (::isatty(STDIN_FILENO) == 1) {
    std::cout << "[按 Enter 继续 / press Enter to continue]" << std::flush;
    std::string ignored;
    std::getline(std::cin, ignored);
  }
}

std::string FirstTxtFile() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) {
    throw SystemError("cannot list the working directory", WorkingDirectory());
  }
  std::string first;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      break;
    }
    const std::string name = entry->d_name;
    if (name[0] != '.' && EndsWithTxt(name) && (first.empty() || name < first) &&
        IsRegularFile(name)) {
      first = name;
    }
  }
  const int readError = errno;
  ::closedir(dir);
  if (readError != 0) {
    errno = readError;
    throw SystemError("cannot list the working directory", WorkingDirectory());
  }
  if (first.empty()) {
    throw RunError(ENOENT, std::strerror(ENOENT), "no \"*.txt\" file in", WorkingDirectory());
  }
  return first;
}

InputFile::InputFile(const std::string& name) : name_(name), handle_(-1) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw SystemError("cannot open input file", name);
  }
  handle_ = fd;
}

InputFile::~InputFile() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
  }
}

std::size_t InputFile::Read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, capacity);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      throw SystemError("cannot read input file", name_);
    }
  }
}

void InputFile::Rewind() {
  if (::lseek(static_cast<int>(handle_), 0, SEEK_SET) != 0) {
    throw SystemError("cannot go back to the start of input file", name_);
  }
}

void InputFile::Close() {
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  CloseOrThrow(fd, name_);
}

void WriteWholeFile(const std::string& folder, const std::string& name,
                    std::span<const std::string_view> pieces) {
  const std::string path = folder + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    throw SystemError("cannot create file", path);
  }
  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        if (written == 0) {
          errno = EIO;
        }
        const RunError error = SystemError("cannot write file", path);
        ::close(fd);
        throw error;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  CloseOrThrow(fd, path);
}

void ShowInformation(const std::string& text) { std::cout << text << std::flush; }

void ShowRefusal(const std::string& text) { std::cerr << text << std::flush; }

void ReportRunError(const RunError& error) {
  std::cout << std::flush;
  std::cerr << "Tolvane: " << FormatRunError(error) << std::endl;
}

}  // namespace tolvane::platform
