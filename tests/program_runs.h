#pragma once

// What the tests that work on real files share: files read and written
// whole, the state of a folder, a fresh working folder, and runs of the
// built program. The program is started with fork and exec, never through
// a shell, so that no path or argument is ever parsed: a temporary folder
// whose name holds a quote works like any other. TOLVANE_PROGRAM is the
// built program's path.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::program_runs {

namespace fs = std::filesystem;

inline const fs::path kOutputFolder = fs::u8path("单独章节");

/// A chapter-break line: 21 characters with a U.
inline const std::string kBreak = "=========U===========\r\n";

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);

/// The name of the record that a chapter folder keeps of its novel. It is
/// no chapter, and FilesIn and FilesBelow leave it out, as a reader of the
/// chapters never sees it; the tests of the record read it by its name.
inline const std::string kFolderRecord = ".tolvane";

/// Every entry of `folder` by name with its bytes, but the folder's record;
/// empty when it is missing.
std::map<std::string, std::string> FilesIn(const fs::path& folder);

/// Every regular file below `root`, by path relative to it, with its bytes,
/// but the chapter folders' records.
std::map<std::string, std::string> FilesBelow(const fs::path& root);

/// The file number (inode) of the entry at `path`, a link itself rather
/// than what it leads to; 0 when nothing stands there. The same number
/// before and after shows that a file was left alone, not written anew.
std::uint64_t FileNumber(const fs::path& path);

/// A fresh, empty folder in the temporary folder, removed with the object.
class WorkingFolder {
 public:
  WorkingFolder();
  ~WorkingFolder() { fs::remove_all(path_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / fs::u8path(name); }

 private:
  fs::path path_;
};

/// Where a run's standard output goes.
enum class Output {
  kCaptured,    // a file, read into RunResult::out
  kFullDisk,    // /dev/full: every write fails for want of space
  kClosed,      // no standard output at all
  kBrokenPipe,  // a pipe whose reader has gone
};

/// Changes to the tests' own environment: a variable's new value, or
/// kUnset to remove it.
using Environment = std::map<std::string, std::optional<std::string>>;
inline constexpr std::nullopt_t kUnset = std::nullopt;

/// The changes a run is given by default: a user of the untranslated texts,
/// whatever the tests' own locale.
inline const Environment kEnglishUser = {{"LC_ALL", "C"}};

/// One run of a program: what it is given besides its working folder.
struct Program {
  std::vector<std::string> arguments = {};  // after the program's name
  Environment environment = kEnglishUser;
  /// Standard input's bytes; without them standard input is /dev/null.
  std::optional<std::string> input = {};
  Output output = Output::kCaptured;
  std::string path = TOLVANE_PROGRAM;
};

struct RunResult {
  int exitStatus;  // 128 + the signal when a signal ended the run
  std::string out;
  std::string err;
};

/// Runs `program` in `dir` and waits for its end. A run that hangs is ended
/// by SIGALRM after 60 s (exit status 142).
RunResult RunProgram(const fs::path& dir, const Program& program);

/// Runs the built program in `dir` with `arguments`, standard input
/// /dev/null and its output captured.
inline RunResult RunTolvane(const fs::path& dir, std::vector<std::string> arguments = {}) {
  return RunProgram(dir, Program{.arguments = std::move(arguments)});
}

/// Where a run on a terminal writes its standard error.
enum class ErrorOutput {
  kTerminal,  // the terminal, like its standard output
  kPipe,      // a pipe, read by TerminalRun::Errors
};

/// The built program started in `dir` on a terminal of its own (a
/// pseudo-terminal), by default as an English user, for the tests of what it
/// does there. Killed, if it still runs, with the object.
class TerminalRun {
 public:
  explicit TerminalRun(const fs::path& dir, std::vector<std::string> arguments = {},
                       ErrorOutput errorOutput = ErrorOutput::kTerminal,
                       const Environment& environment = kEnglishUser);
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  /// What the program writes to the terminal, read until it closes (the
  /// program ended) or 10 s pass with nothing new.
  std::string ReadAll();
  /// The program's exit status, as RunResult's, once it has ended; nothing
  /// when it still runs after `timeoutMs`.
  std::optional<int> Wait(int timeoutMs);
  /// With ErrorOutput::kPipe: what the program wrote to its standard error,
  /// read until it has closed it.
  std::string Errors();

 private:
  pid_t child_ = -1;
  int terminal_ = -1;
  int errors_ = -1;  // the reading end of the standard error pipe
};

/// A folder of compiled locales, for LOCPATH: Chinese ones, in UTF-8, in
/// GB18030 and in GB2312 (a character set that lacks characters the
/// program shows), and no other, whatever this machine has installed.
class ChineseLocales {
 public:
  ChineseLocales();
  std::string Path() const { return folder_.path().string(); }
  /// Empty when every locale was made and the C library's Chinese texts are
  /// there; else why not.
  const std::string& Why() const { return why_; }

 private:
  WorkingFolder folder_;
  std::string why_;
};

}  // namespace tolvane::program_runs
