#pragma once

// What the tests that run the built program share: files read and written
// whole, the state of a folder, a fresh working folder, and one run of the
// program. TOLVANE_PROGRAM is the built program's path.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tolvane::program_runs {

namespace fs = std::filesystem;

inline const fs::path kOutputFolder = fs::u8path("单独章节");

/// A chapter-break line: 21 characters with a U.
inline const std::string kBreak = "=========U===========\r\n";

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/// Every entry of `folder` by name with its bytes; empty when it is missing.
inline std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

/// Every regular file below `root`, by path relative to it, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && !entry.is_symlink()) {
      files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
    }
  }
  return files;
}

/// A fresh, empty working folder, removed with the object.
class WorkingFolder {
 public:
  WorkingFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolvane-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~WorkingFolder() { fs::remove_all(path_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / fs::u8path(name); }

 private:
  fs::path path_;
};

struct RunResult {
  int exitStatus;
  std::string out;
  std::string err;
};

/// The environment a run is given by default: a user of the untranslated
/// texts, whatever the tests' own locale.
inline const std::string kEnglishUser = "LC_ALL=C";

/// Runs the program in `dir` with `arguments` (already shell-safe), with no
/// terminal on standard input; `stdoutTo` is the shell's redirection of its
/// standard output, to a file of the test's by default; `environment` is
/// what `env` is given before the program (variables to set, or "-u NAME"
/// to unset). A run that hangs is killed after 60 s (exit status 124).
inline RunResult RunTolvane(const fs::path& dir, const std::string& arguments = "",
                            const std::string& stdoutTo = "",
                            const std::string& environment = kEnglishUser) {
  const fs::path outFile = fs::temp_directory_path() / ("tolvane-out-" + std::to_string(getpid()));
  const fs::path errFile = outFile.string() + ".err";
  const std::string out = stdoutTo.empty() ? ">'" + outFile.string() + "'" : stdoutTo;
  const std::string command = "cd '" + dir.string() + "' && env " + environment +
                              " timeout 60 '" TOLVANE_PROGRAM "' " + arguments + " </dev/null " +
                              out + " 2>'" + errFile.string() + "'";
  const int status = std::system(command.c_str());
  RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outFile),
                   ReadFile(errFile)};
  fs::remove(outFile);
  fs::remove(errFile);
  return result;
}

}  // namespace tolvane::program_runs
