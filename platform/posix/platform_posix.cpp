// The platform layer on POSIX systems: a command-line program. The notice
// goes to standard output, errors to standard error; names are UTF-8 bytes
// joined with "/".

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/error_text.h"
#include "platform/posix/terminal_text.h"

namespace tolvane::platform {

namespace {

/// A RunError for system error `number` (an errno) and its text, `action`
/// and `path`.
RunError SystemError(int number, Operation operation, const std::string& path) {
  return RunError(number, ErrorText(number), operation, path);
}

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

/// An open file descriptor, closed when it goes.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    UniqueFd old(std::exchange(fd_, std::exchange(other.fd_, -1)));
    return *this;
  }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  /// Hands the descriptor over to whatever closes it instead.
  int Release() { return std::exchange(fd_, -1); }

  /// Closes it now. Throws RunError naming `path` when closing reports a
  /// failure, which for a written file can be the first sign that its data
  /// did not reach the disk.
  void Close(const std::string& path) {
    if (::close(std::exchange(fd_, -1)) != 0) {
      throw SystemError(errno, Operation::kCloseFile, path);
    }
  }

 private:
  int fd_;
};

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

/// Writes `text` (UTF-8) to standard output or standard error, in the
/// character set of the user's locale. A reader that went away must show as
/// a failed write, never end the process: a broken pipe is ignored as a
/// signal, once for the whole process. Returns 0 or errno.
int WriteStandardStream(int fd, std::string_view text) {
  static const bool brokenPipeIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  static_cast<void>(brokenPipeIgnored);
  return WriteAll(fd, ForTerminal(text));
}

RunError StandardOutputError(int number, Operation operation) {
  return RunError(number, ErrorText(number), operation, "");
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

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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
  throw SystemError(errno, Operation::kExamine, name);
}

void MakeFolder(const std::string& name) {
  if (::mkdir(name.c_str(), 0777) != 0) {
    throw SystemError(errno, Operation::kCreateFolder, name);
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
    throw SystemError(errno, Operation::kListWorkingDirectory, WorkingDirectory());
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
        entry.examineError = SystemError(errno, Operation::kExamine, entry.name);
      }
    }
    entries.push_back(std::move(entry));
  });
  if (readError != 0) {
    throw SystemError(readError, Operation::kListWorkingDirectory, WorkingDirectory());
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

std::string FullPath(const std::string& path) {
  // The folder that holds the entry, as the system resolves it; the entry's
  // own name as given, so that a link is shown as the link it is.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) {
    return path;
  }
  const std::string base = resolved.get();
  if (name.empty()) {
    return base;
  }
  return base == "/" ? "/" + name : base + "/" + name;
}

RunError NotFoundError(Operation operation, const std::string& path) {
  return RunError(ENOENT, ErrorText(ENOENT), operation, path);
}

struct InputFile::Handle {
  UniqueFd fd;
};

InputFile::InputFile(const std::string& name) : name_(name), novel_(true) {
  // Non-blocking, so that a FIFO put in the novel's place cannot hold the
  // run; for a plain file the flag changes nothing.
  UniqueFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    throw SystemError(errno, Operation::kOpenInput, name);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    throw SystemError(errno, Operation::kExamineInput, name);
  }
  if (!S_ISREG(info.st_mode)) {
    throw RunError(Cause::kNotPlainFile, Operation::kReadInput, name);
  }
  handle_ = std::make_unique<Handle>(Handle{std::move(fd)});
  identity_ = IdentityOf(info);
}

InputFile::InputFile(std::string name, std::unique_ptr<Handle> handle, FileIdentity identity)
    : name_(std::move(name)), novel_(false), handle_(std::move(handle)), identity_(identity) {}

InputFile::~InputFile() = default;

std::size_t InputFile::Read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(handle_->fd.get(), buffer, capacity);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      throw SystemError(errno, novel_ ? Operation::kReadInput : Operation::kReadFile, name_);
    }
  }
}

std::size_t InputFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) const {
  for (;;) {
    const ssize_t got = ::pread(handle_->fd.get(), buffer, capacity, static_cast<off_t>(offset));
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      throw SystemError(errno, novel_ ? Operation::kReadInput : Operation::kReadFile, name_);
    }
  }
}

void InputFile::Rewind() {
  if (::lseek(handle_->fd.get(), 0, SEEK_SET) != 0) {
    throw SystemError(errno, novel_ ? Operation::kRewindInput : Operation::kRewindFile, name_);
  }
}

std::uint64_t InputFile::Size() const {
  struct stat info {};
  return ::fstat(handle_->fd.get(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

void InputFile::Close() { handle_->fd.Close(name_); }

// The output folder is held open, and every file in it is reached relative
// to that descriptor: renaming or replacing the folder's name during the run
// cannot send a chapter elsewhere.

struct OutputFolder::Handle {
  UniqueFd fd;
  /// Cleared once the folder's file system has refused a file without a
  /// name (O_TMPFILE), which it then never makes in this run.
  std::atomic<bool> unnamedFiles{true};
};

OutputFolder::OutputFolder(std::string name) : name_(std::move(name)) {}

OutputFolder::~OutputFolder() = default;

void OutputFolder::Open(const std::string& firstFile) {
  // Follows a link: the folder may live elsewhere.
  UniqueFd fd(::open(name_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    throw SystemError(errno, Operation::kCreateFile, PathOf(firstFile));
  }
  handle_ = std::make_unique<Handle>();
  handle_->fd = std::move(fd);
  // A file without a name is linked to its name through /proc; without
  // /proc it could never be named.
  handle_->unnamedFiles = ::access("/proc/self/fd", X_OK) == 0;
}

std::string OutputFolder::PathOf(const std::string& name) const { return name_ + "/" + name; }

std::vector<std::string> OutputFolder::EntryNames() {
  // A descriptor of its own, so that the listing's position is its own too.
  UniqueFd fd(::openat(handle_->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    throw SystemError(errno, Operation::kListFolder, name_);
  }
  const DirHandle dir(::fdopendir(fd.get()));
  if (!dir) {
    throw SystemError(errno, Operation::kListFolder, name_);
  }
  fd.Release();  // closed with the listing
  std::vector<std::string> names;
  const int readError =
      ForEachEntry(dir.get(), [&](const dirent& found) { names.emplace_back(found.d_name); });
  if (readError != 0) {
    throw SystemError(readError, Operation::kListFolder, name_);
  }
  return names;
}

EntryFacts OutputFolder::Examine(const std::string& name) {
  struct stat info {};
  if (::fstatat(handle_->fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      return EntryFacts{};
    }
    throw SystemError(errno, Operation::kExamine, PathOf(name));
  }
  if (S_ISREG(info.st_mode)) {
    return EntryFacts{EntryKind::kPlainFile, IdentityOf(info),
                      static_cast<std::uint64_t>(info.st_size), (info.st_mode & S_IWUSR) == 0};
  }
  const EntryKind kind = S_ISDIR(info.st_mode)   ? EntryKind::kFolder
                         : S_ISLNK(info.st_mode) ? EntryKind::kLink
                                                 : EntryKind::kOther;
  return EntryFacts{kind, {}, 0, false};
}

std::unique_ptr<InputFile> OutputFolder::OpenForReading(const std::string& name,
                                                        const FileIdentity& identity) {
  UniqueFd fd(::openat(handle_->fd.get(), name.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    // Replaced meanwhile (by a link, or by nothing), or not readable: then
    // it is simply replaced, as if it differed.
    if (errno == ELOOP || errno == ENOENT || errno == EACCES || errno == EPERM) {
      return nullptr;
    }
    throw SystemError(errno, Operation::kOpenFile, PathOf(name));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    throw SystemError(errno, Operation::kExamine, PathOf(name));
  }
  if (!S_ISREG(info.st_mode) || IdentityOf(info) != identity) {
    return nullptr;
  }
  return std::unique_ptr<InputFile>(new InputFile(
      PathOf(name), std::make_unique<InputFile::Handle>(InputFile::Handle{std::move(fd)}),
      identity));
}

struct NewFile::Handle {
  UniqueFd fd;
};

std::unique_ptr<NewFile> OutputFolder::Create(const std::string& name,
                                              const std::string& temporaryName) {
  const int folder = handle_->fd.get();
  if (handle_->unnamedFiles) {
    UniqueFd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd) {
      return std::unique_ptr<NewFile>(
          new NewFile(*this, name, temporaryName,
                      std::make_unique<NewFile::Handle>(NewFile::Handle{std::move(fd)}), false));
    }
    // A file system (or a kernel) that makes no file without a name says
    // so in one of these ways; any other error is the folder's own.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      throw SystemError(errno, Operation::kCreateFile, PathOf(name));
    }
    handle_->unnamedFiles = false;
  }
  // Never opens anything that stands at the name already, a link least of all.
  UniqueFd fd(::openat(folder, temporaryName.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd) {
    throw SystemError(errno, Operation::kCreateFile, PathOf(temporaryName));
  }
  return std::unique_ptr<NewFile>(
      new NewFile(*this, name, temporaryName,
                  std::make_unique<NewFile::Handle>(NewFile::Handle{std::move(fd)}), true));
}

void OutputFolder::MarkHidden(const std::string&) {}

void OutputFolder::Remove(const std::string& name) {
  if (::unlinkat(handle_->fd.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
    throw SystemError(errno, Operation::kRemoveFile, PathOf(name));
  }
}

NewFile::NewFile(OutputFolder& folder, std::string name, std::string temporaryName,
                 std::unique_ptr<Handle> handle, bool named)
    : folder_(folder),
      name_(std::move(name)),
      temporaryName_(std::move(temporaryName)),
      handle_(std::move(handle)),
      named_(named) {}

NewFile::~NewFile() {
  // Not committed: a file without a name goes with its descriptor.
  if (named_) {
    ::unlinkat(folder_.handle_->fd.get(), temporaryName_.c_str(), 0);
  }
}

void NewFile::Write(std::string_view bytes) {
  const std::string& shown = named_ ? temporaryName_ : name_;
  if (const int number = WriteAll(handle_->fd.get(), bytes); number != 0) {
    throw SystemError(number, Operation::kWriteFile, folder_.PathOf(shown));
  }
}

void NewFile::Commit() {
  const int folder = folder_.handle_->fd.get();
  if (!named_) {
    // Linked to its name where nothing stands there, as on a first run:
    // the chapter appears whole, at once. Anything standing there is
    // replaced by a rename from the temporary name instead.
    const std::string self = "/proc/self/fd/" + std::to_string(handle_->fd.get());
    if (::linkat(AT_FDCWD, self.c_str(), folder, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      handle_->fd.Close(folder_.PathOf(name_));
      return;
    }
    if (errno != EEXIST) {
      throw SystemError(errno, Operation::kCreateFile, folder_.PathOf(name_));
    }
    if (::linkat(AT_FDCWD, self.c_str(), folder, temporaryName_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      throw SystemError(errno, Operation::kCreateFile, folder_.PathOf(temporaryName_));
    }
    named_ = true;
  }
  if (handle_->fd) {
    handle_->fd.Close(folder_.PathOf(temporaryName_));
  }
  if (::renameat(folder, temporaryName_.c_str(), folder, name_.c_str()) != 0) {
    throw SystemError(errno, Operation::kReplaceFile, folder_.PathOf(name_));
  }
  named_ = false;  // nothing left to remove
}

bool NewFile::CommitIfNew() {
  const int folder = folder_.handle_->fd.get();
  if (!named_) {
    // A link never replaces what stands at its name.
    const std::string self = "/proc/self/fd/" + std::to_string(handle_->fd.get());
    if (::linkat(AT_FDCWD, self.c_str(), folder, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      handle_->fd.Close(folder_.PathOf(name_));
      return true;
    }
    if (errno != EEXIST) {
      throw SystemError(errno, Operation::kCreateFile, folder_.PathOf(name_));
    }
    return false;
  }
  handle_->fd.Close(folder_.PathOf(temporaryName_));
  if (::renameat2(folder, temporaryName_.c_str(), folder, name_.c_str(), RENAME_NOREPLACE) == 0) {
    named_ = false;  // nothing left to remove
    return true;
  }
  // Something stands there, or the file system cannot rename without
  // replacing: either way the caller looks first.
  if (errno == EEXIST || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    return false;
  }
  throw SystemError(errno, Operation::kCreateFile, folder_.PathOf(name_));
}

std::string UserLanguageTag() {
  // The system's own error texts follow the same language; settled here,
  // at start, before any other thread runs.
  UseUserLanguageForErrorTexts();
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

std::optional<RunError> ShowSummary(const std::string& line) {
  if (const int number = WriteStandardStream(STDOUT_FILENO, line + "\n"); number != 0) {
    return StandardOutputError(number, Operation::kWriteSummary);
  }
  return std::nullopt;
}

bool ShowWarning(const std::string&, const std::string& line, const std::string&,
                 const WarningButtons&) {
  // The run's chapters are written; a warning that cannot be shown changes
  // nothing of that.
  WriteStandardStream(STDERR_FILENO, line + "\n");
  return false;
}

// A terminal has --list, which shows the same table.
bool HasPreviewWindow() { return false; }

bool PreviewKeyHeld() { return false; }

bool ShowPreview(PreviewModel&, const PreviewChoices&) { return false; }

// The progress line: redrawn from the line's start, each time clearing what
// the last drawing left to its right, and cleared away at the end, so that
// what follows on the terminal starts on a clean line.

struct ProgressDisplay::View {
  bool shown = false;
};

ProgressDisplay::ProgressDisplay(std::string caption, std::string linePrefix)
    : caption_(std::move(caption)),
      linePrefix_(std::move(linePrefix)),
      view_(std::make_unique<View>()) {}

ProgressDisplay::~ProgressDisplay() { Close(); }

bool ProgressDisplay::Available() const { return ::isatty(STDERR_FILENO) == 1; }

void ProgressDisplay::Show(int /*percent*/, const std::string& text) {
  if (!Available()) {
    return;
  }
  WriteStandardStream(STDERR_FILENO, "\r" + linePrefix_ + text + "\x1b[K");
  view_->shown = true;
}

void ProgressDisplay::Close() {
  if (view_->shown) {
    WriteStandardStream(STDERR_FILENO, "\r\x1b[K");
    view_->shown = false;
  }
}

void ShowInformation(const std::string&, const std::string& text, const std::string&) {
  if (const int number = WriteStandardStream(STDOUT_FILENO, text); number != 0) {
    throw StandardOutputError(number, Operation::kWriteText);
  }
}

void ShowRefusal(const std::string&, const std::string& text) {
  WriteStandardStream(STDERR_FILENO, text);
}

void ShowRunError(const std::string&, const std::string& text) {
  // Nothing more can be done when standard error fails too.
  WriteStandardStream(STDERR_FILENO, text + "\n");
}

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace tolvane::platform
