/*
 * Runs programs by fork and exec for the tests, with their output in files or on a
 * pseudo-terminal, and reads folders into maps that a test can compare. Either way an Exec is
 * built first, the child calls its Start and does not come back, and StatusOf turns the waitpid
 * status into one number. RunProgram waits for the end, then reads the output files from a
 * WorkingFolder of its own. TerminalRun lives on beside its child, and child_ tells the destructor
 * whether Wait has already collected it.
 */
#include "tests/program_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace tolvane::program_runs {

// A missing file gives the same empty string as an empty one.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before a run starts.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != kFolderRecord) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
  }
  return files;
}

std::map<std::string, std::string> FilesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // is_regular_file follows links, so a link to a file has to be ruled out on its own.
    if (entry.is_regular_file() && !entry.is_symlink() &&
        entry.path().filename() != kFolderRecord) {
      files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
    }
  }
  return files;
}

std::uint64_t FileNumber(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

WorkingFolder::WorkingFolder() {
  std::string pattern = (fs::temp_directory_path() / "tolvane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a folder like " + pattern);
  }
  path_ = pattern;
}

namespace {

/// A program's name, arguments and environment, made before the fork, so
/// that the child needs nothing but calls that are safe there.
class Exec {
 public:
  Exec(const std::string& path, const std::vector<std::string>& arguments,
       const Environment& environment) {
    arguments_.push_back(path);
    arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
    // An inherited variable that the test changes is left out here and added below only if it has
    // a value: with LC_ALL set to C, an inherited LC_ALL=de_DE goes and LC_ALL=C comes in; with
    // kUnset nothing does.
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      if (!environment.contains(std::string(text.substr(0, text.find('='))))) {
        environment_.emplace_back(text);
      }
    }
    for (const auto& [name, value] : environment) {
      if (value) environment_.push_back(name + "=" + *value);
    }
    // Pointers are taken once both lists are complete, since a growing vector moves its strings
    // and would leave them dangling. execve needs the null at the end of each list.
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    for (std::string& entry : environment_) envp_.push_back(entry.data());
    envp_.push_back(nullptr);
  }
  Exec(const Exec&) = delete;
  Exec& operator=(const Exec&) = delete;

  /// In the child: moves to `dir` and becomes the program, its signals as
  /// a shell would leave them; a hung run ends by SIGALRM.
  [[noreturn]] void Start(const char* dir) {
    if (chdir(dir) == 0) {
      // Ignored signals and a pending alarm both outlast execve, so SIGPIPE is reset here and the
      // 60 s count against the program.
      signal(SIGPIPE, SIG_DFL);
      alarm(60);
      execve(argv_[0], argv_.data(), envp_.data());
    }
    // Reached only when chdir or execve failed. _exit skips the exit handlers and unflushed
    // buffers that the fork copied from the test.
    _exit(127);
  }

 private:
  std::vector<std::string> arguments_;  // the program's path first
  std::vector<std::string> environment_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

int StatusOf(int status) {
  // waitpid is called without WUNTRACED, so a child that did not exit was ended by a signal:
  // SIGKILL, 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal to the test only interrupts the wait; another error gives -1, which no ended
    // program can.
    if (errno != EINTR) return -1;
  }
  return StatusOf(status);
}

/// `path` opened for the child, closed in the test on exec.
int Open(const fs::path& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  return fd;
}

}  // namespace

RunResult RunProgram(const fs::path& dir, const Program& program) {
  const WorkingFolder files;  // the run's standard input, output and error
  const fs::path in = program.input ? files.path() / "in" : fs::path("/dev/null");
  if (program.input) WriteFile(in, *program.input);
  const fs::path out = files.path() / "out";
  const fs::path err = files.path() / "err";
  Exec exec(program.path, program.arguments, program.environment);
  const std::string dirName = dir.string();

  // -1 marks a stream that is not open; for kClosed it stays, and the child closes its standard
  // output.
  int fds[3] = {Open(in, O_RDONLY), -1, Open(err, O_WRONLY | O_CREAT | O_TRUNC)};
  switch (program.output) {
    case Output::kCaptured:
      fds[1] = Open(out, O_WRONLY | O_CREAT | O_TRUNC);
      break;
    case Output::kFullDisk:
      fds[1] = Open("/dev/full", O_WRONLY);
      break;
    case Output::kClosed:
      break;
    case Output::kBrokenPipe: {
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
      close(ends[0]);
      fds[1] = ends[1];
      break;
    }
  }
  const pid_t child = fork();
  if (child == 0) {
    for (int target = 0; target < 3; ++target) {
      if (fds[target] < 0) {
        close(target);
        continue;
      }
      // dup2 onto itself would keep the close-on-exec flag.
      const bool moved = fds[target] == target ? fcntl(target, F_SETFD, 0) == 0
                                               : dup2(fds[target], target) == target;
      if (!moved) _exit(127);
    }
    exec.Start(dirName.c_str());
  }
  for (const int fd : fds) {
    if (fd >= 0) close(fd);
  }
  if (child < 0) throw std::runtime_error("cannot fork");
  const int status = WaitFor(child);
  return {status, program.output == Output::kCaptured ? ReadFile(out) : "", ReadFile(err)};
}

TerminalRun::TerminalRun(const fs::path& dir, std::vector<std::string> arguments,
                         ErrorOutput errorOutput, const Environment& environment) {
  Exec exec(TOLVANE_PROGRAM, arguments, environment);
  const std::string dirName = dir.string();
  int ends[2] = {-1, -1};
  if (errorOutput == ErrorOutput::kPipe && pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make a pipe");
  }
  // forkpty makes the terminal the child's standard input, output and error; only kPipe then
  // replaces the last.
  child_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
  if (child_ == 0) {
    if (ends[1] >= 0 && dup2(ends[1], 2) != 2) _exit(127);
    exec.Start(dirName.c_str());
  }
  // While the test held the writing end, Errors would never see the pipe end.
  if (ends[1] >= 0) close(ends[1]);
  errors_ = ends[0];
  if (child_ < 0) throw std::runtime_error("cannot start the program on a terminal");
}

TerminalRun::~TerminalRun() {
  // Wait sets child_ to -1 once it has collected the child. kill with -1 would signal every
  // process the test may signal, so this check must stay.
  if (child_ > 0) {
    kill(child_, SIGKILL);
    WaitFor(child_);
  }
  if (terminal_ >= 0) close(terminal_);
  if (errors_ >= 0) close(errors_);
}

namespace {

/// Appends what `fd` gives to `seen` until `done` says so, `fd` closes or
/// `idleMs` pass with nothing new.
template <typename Done>
void ReadInto(int fd, std::string& seen, int idleMs, Done done) {
  while (!done(seen)) {
    pollfd ready{fd, POLLIN, 0};
    char buffer[4096];
    // The time limit starts anew with each piece read, so a program that keeps writing is not cut
    // off. A closed other end also makes poll return 1, and read then ends the loop.
    if (poll(&ready, 1, idleMs) != 1) return;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return;  // a terminal says EIO once the program has closed it
    seen.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::string TerminalRun::ReadAll() {
  std::string seen;
  ReadInto(terminal_, seen, 10000, [](const std::string&) { return false; });
  return seen;
}

std::string TerminalRun::Errors() {
  std::string seen;
  if (errors_ >= 0) {
    ReadInto(errors_, seen, 60000, [](const std::string&) { return false; });
  }
  return seen;
}

std::optional<int> TerminalRun::Wait(int timeoutMs) {
  // Looks at once, then about every 10 ms: a timeoutMs of 25 gives looks at 0, 10, 20 and 30, and
  // 0 gives a single one.
  for (int waited = 0;; waited += 10) {
    int status = 0;
    const pid_t ended = waitpid(child_, &status, WNOHANG);
    if (ended == child_) {
      child_ = -1;
      return StatusOf(status);
    }
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (waited >= timeoutMs) return std::nullopt;
    usleep(10000);
  }
}

ChineseLocales::ChineseLocales() {
  for (const char* charset : {"UTF-8", "GB18030", "GB2312"}) {
    const std::string name = std::string("zh_CN.") + charset;
    // A path, never a bare name: that would go into the machine's own
    // locale archive.
    const std::string output = (folder_ / name).string();
    const RunResult made = RunProgram(
        folder_.path(),
        {.arguments = {"-i", "zh_CN", "-f", charset, output}, .path = "/usr/bin/localedef"});
    // The locale's folder decides, not localedef's exit status; reasons add up in why_, so one
    // failure does not hide the next.
    if (!fs::exists(folder_ / name / "LC_MESSAGES")) {
      why_ += "localedef makes no " + name + ": " + made.err;
    }
  }
  // The C library's own texts in Chinese, which strerror reads.
  if (!fs::exists("/usr/share/locale/zh_CN/LC_MESSAGES/libc.mo")) {
    why_ += "no Chinese texts of the C library (libc-l10n)";
  }
}

}  // namespace tolvane::program_runs
