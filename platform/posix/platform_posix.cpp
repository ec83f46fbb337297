// The platform layer on POSIX systems: a command-line program. The notice
// goes to standard output, errors to standard error; names are UTF-8 bytes
// joined with "/".

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tolvane::platform {

namespace {

/// A RunError for the call that just failed and left its reason in errno.
RunError SystemError(Operation operation, const std::string& path) {
  const int number = errno;
  return RunError(number, std::strerror(number), operation, path);
}

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

/// Closes `fd`; throws RunError when closing reports a failure, which for a
/// written file can be the first sign that its data did not reach the disk.
void CloseOrThrow(int fd, const std::string& path) {
  if (::close(fd) != 0) {
    throw SystemError(Operation::kCloseFile, path);
  }
}

/// Writes all of `bytes` to `fd`, going on after a short write or an
/// interruption. Returns 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return written == 0 ? EIO : errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

/// Writes `text` to standard output or standard error. A reader that went
/// away must show as a failed write, never end the process: a broken pipe
/// is ignored as a signal, once for the whole process. Returns 0 or errno.
int WriteStandardStream(int fd, std::string_view text) {
  static const bool brokenPipeIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  static_cast<void>(brokenPipeIgnored);
  return WriteAll(fd, text);
}

RunError StandardOutputError(int number, Operation operation) {
  return RunError(number, std::strerror(number), operation, "");
}

/// Writes `pieces` to the open file `fd`, then closes it. On failure the
/// file is closed and the error thrown, naming `path`.
void WritePiecesAndClose(int fd, std::span<const std::string_view> pieces,
                         const std::string& path) {
  for (const std::string_view bytes : pieces) {
    if (const int number = WriteAll(fd, bytes); number != 0) {
      ::close(fd);
      errno = number;
      throw SystemError(Operation::kWriteFile, path);
    }
  }
  CloseOrThrow(fd, path);
}

/// Closes a listed directory when the listing ends, however it ends.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

/// Calls `onEntry` for each entry of the open directory `dir` but "." and
/// "..". Returns 0, or the errno of a failed read.
template <typename OnEntry>
int ForEachEntry(DIR* dir, OnEntry onEntry) {
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      return errno;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      onEntry(*entry);
    }
  }
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string SiblingPath(const std::string& path, const std::string& name) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

void RunMainWindow(const std::function<void()>& onLoad) { onLoad(); }

bool EntryExists(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) == 0) {
    return true;
  }
  if (errno == ENOENT) {
    return false;
  }
  throw SystemError(Operation::kExamine, name);
}

void MakeFolder(const std::string& name) {
  if (::mkdir(name.c_str(), 0777) != 0) {
    throw SystemError(Operation::kCreateFolder, name);
  }
}

std::optional<RunError> ShowNotice(const std::string& caption, const std::string& text) {
  // A command line has no box to dismiss: the run goes straight on, so that
  // whoever closes the terminal then still gets every chapter.
  if (const int number = WriteStandardStream(STDOUT_FILENO, caption + "\n" + text + "\n");
      number != 0) {
    return StandardOutputError(number, Operation::kWriteNotice);
  }
  return std::nullopt;
}

std::vector<DirectoryEntry> ListWorkingDirectory() {
  const DirHandle dir(::opendir("."));
  if (!dir) {
    throw SystemError(Operation::kListWorkingDirectory, WorkingDirectory());
  }
  std::vector<DirectoryEntry> entries;
  const int readError = ForEachEntry(dir.get(), [&](const dirent& found) {
    DirectoryEntry entry{found.d_name, false, false, {}};
    // The listing's own type settles folders and the like without a stat of
    // each; a plain file is examined for its size, and a link, or an entry
    // of a file system that does not tell, for what it leads to.
    if (found.d_type == DT_REG || found.d_type == DT_LNK || found.d_type == DT_UNKNOWN) {
      struct stat info {};
      if (::stat(found.d_name, &info) == 0) {
        entry.plainFile = S_ISREG(info.st_mode);
        entry.size = entry.plainFile ? static_cast<std::uint64_t>(info.st_size) : 0;
      } else if (errno != ENOENT) {
        entry.examineError = SystemError(Operation::kExamine, entry.name);
      }
    }
    entries.push_back(std::move(entry));
  });
  if (readError != 0) {
    errno = readError;
    throw SystemError(Operation::kListWorkingDirectory, WorkingDirectory());
  }
  return entries;
}

std::string WorkingDirectory() {
  std::string path(4096, '\0');
  if (::getcwd(path.data(), path.size()) == nullptr) {
    return ".";
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

RunError NotFoundError(Operation operation, const std::string& path) {
  return RunError(ENOENT, std::strerror(ENOENT), operation, path);
}

InputFile::InputFile(const std::string& name) : name_(name), novel_(true), handle_(-1) {
  // Non-blocking, so that a FIFO put in the novel's place cannot hold the
  // run; for a plain file the flag changes nothing.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    throw SystemError(Operation::kOpenInput, name);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const RunError error = SystemError(Operation::kExamineInput, name);
    ::close(fd);
    throw error;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RunError(Cause::kNotPlainFile, Operation::kReadInput, name);
  }
  handle_ = fd;
  identity_ = IdentityOf(info);
}

InputFile::InputFile(std::string name, std::intptr_t handle, FileIdentity identity)
    : name_(std::move(name)), novel_(false), handle_(handle), identity_(identity) {}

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
      throw SystemError(novel_ ? Operation::kReadInput : Operation::kReadFile, name_);
    }
  }
}

void InputFile::Rewind() {
  if (::lseek(static_cast<int>(handle_), 0, SEEK_SET) != 0) {
    throw SystemError(novel_ ? Operation::kRewindInput : Operation::kRewindFile, name_);
  }
}

void InputFile::Close() {
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  CloseOrThrow(fd, name_);
}

// The output folder is held open, and every file in it is reached relative
// to that descriptor: renaming or replacing the folder's name during the run
// cannot send a chapter elsewhere.

OutputFolder::OutputFolder(std::string name) : name_(std::move(name)), handle_(-1) {}

OutputFolder::~OutputFolder() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
  }
}

void OutputFolder::Open(const std::string& firstFile) {
  // Follows a link: the folder may live elsewhere.
  const int fd = ::open(name_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw SystemError(Operation::kCreateFile, PathOf(firstFile));
  }
  handle_ = fd;
}

std::string OutputFolder::PathOf(const std::string& name) const { return name_ + "/" + name; }

std::vector<std::string> OutputFolder::EntryNames() {
  // A descriptor of its own, so that the listing's position is its own too.
  const int fd = ::openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw SystemError(Operation::kListFolder, name_);
  }
  const DirHandle dir(::fdopendir(fd));
  if (!dir) {
    const RunError error = SystemError(Operation::kListFolder, name_);
    ::close(fd);
    throw error;
  }
  std::vector<std::string> names;
  const int readError =
      ForEachEntry(dir.get(), [&](const dirent& found) { names.emplace_back(found.d_name); });
  if (readError != 0) {
    errno = readError;
    throw SystemError(Operation::kListFolder, name_);
  }
  return names;
}

EntryFacts OutputFolder::Examine(const std::string& name) {
  struct stat info {};
  if (::fstatat(static_cast<int>(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      return EntryFacts{};
    }
    throw SystemError(Operation::kExamine, PathOf(name));
  }
  if (S_ISREG(info.st_mode)) {
    return EntryFacts{EntryKind::kPlainFile, IdentityOf(info),
                      static_cast<std::uint64_t>(info.st_size)};
  }
  const EntryKind kind = S_ISDIR(info.st_mode)   ? EntryKind::kFolder
                         : S_ISLNK(info.st_mode) ? EntryKind::kLink
                                                 : EntryKind::kOther;
  return EntryFacts{kind, {}, 0};
}

std::unique_ptr<InputFile> OutputFolder::OpenForReading(const std::string& name,
                                                        const FileIdentity& identity) {
  const int fd = ::openat(static_cast<int>(handle_), name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Replaced meanwhile (by a link, or by nothing), or not readable: then
    // it is simply replaced, as if it differed.
    if (errno == ELOOP || errno == ENOENT || errno == EACCES || errno == EPERM) {
      return nullptr;
    }
    throw SystemError(Operation::kOpenFile, PathOf(name));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const RunError error = SystemError(Operation::kExamine, PathOf(name));
    ::close(fd);
    throw error;
  }
  if (!S_ISREG(info.st_mode) || IdentityOf(info) != identity) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<InputFile>(new InputFile(PathOf(name), fd, identity));
}

namespace {

/// Creates `name` in `folder` as a new file; never opens anything that
/// stands there already, a link least of all. Returns the descriptor, or
/// -1 with errno set.
int CreateExclusively(int folder, const std::string& name) {
  return ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

}  // namespace

bool OutputFolder::CreateNew(const std::string& name, std::span<const std::string_view> pieces) {
  const int folder = static_cast<int>(handle_);
  const int fd = CreateExclusively(folder, name);
  if (fd < 0) {
    if (errno == EEXIST) {
      return false;
    }
    throw SystemError(Operation::kCreateFile, PathOf(name));
  }
  try {
    WritePiecesAndClose(fd, pieces, PathOf(name));
  } catch (const RunError&) {
    ::unlinkat(folder, name.c_str(), 0);  // no partial chapter under its name
    throw;
  }
  return true;
}

void OutputFolder::WriteAndRename(const std::string& temporaryName, const std::string& name,
                                  std::span<const std::string_view> pieces) {
  const int folder = static_cast<int>(handle_);
  const int fd = CreateExclusively(folder, temporaryName);
  if (fd < 0) {
    throw SystemError(Operation::kCreateFile, PathOf(temporaryName));
  }
  try {
    WritePiecesAndClose(fd, pieces, PathOf(temporaryName));
    if (::renameat(folder, temporaryName.c_str(), folder, name.c_str()) != 0) {
      throw SystemError(Operation::kReplaceFile, PathOf(name));
    }
  } catch (const RunError&) {
    ::unlinkat(folder, temporaryName.c_str(), 0);
    throw;
  }
}

void OutputFolder::Remove(const std::string& name) {
  if (::unlinkat(static_cast<int>(handle_), name.c_str(), 0) != 0 && errno != ENOENT) {
    throw SystemError(Operation::kRemoveFile, PathOf(name));
  }
}

std::string UserLanguageTag() {
  // The order in which the C library itself settles the messages' locale.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

bool ShowsTextInBoxes() { return false; }

void ShowInformation(const std::string&, const std::string& text) {
  if (const int number = WriteStandardStream(STDOUT_FILENO, text); number != 0) {
    throw StandardOutputError(number, Operation::kWriteText);
  }
}

void ShowRunOutcome(const std::string& text) {
  if (const int number = WriteStandardStream(STDOUT_FILENO, text); number != 0) {
    throw StandardOutputError(number, Operation::kWriteText);
  }
}

void ShowRefusal(const std::string&, const std::string& text) {
  WriteStandardStream(STDERR_FILENO, text);
}

void ShowRunError(const std::string& caption, const std::string& text) {
  // Nothing more can be done when standard error fails too.
  WriteStandardStream(STDERR_FILENO, caption + ": " + text + "\n");
}

}  // namespace tolvane::platform
