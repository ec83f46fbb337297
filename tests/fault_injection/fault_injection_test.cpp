// The built program under injected system-call failures (fault_library.cpp,
// preloaded): for every call it makes of each kind, a run in which that
// call fails. Every such run must end as a reported failure (exit status 1
// and a message) or, where the failure can be retried, with exactly the
// files of an undisturbed run; the novel always stays as it was, and every
// file under a chapter's name is whole: the new chapter or the earlier one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program_runs.h"

namespace fs = std::filesystem;

namespace {

using namespace tolvane::program_runs;

struct FaultRunResult {
  int exitStatus;  // 128 + the signal when a signal ended it
  std::string out;
  std::string err;
  bool faultStruck;
};

/// Runs the program in `dir` with `fault` ("write:3:EIO", or "" for none).
FaultRunResult RunWithFault(const fs::path& dir, const std::string& fault) {
  const fs::path base = fs::temp_directory_path() / ("tolvane-fault-" + std::to_string(getpid()));
  const fs::path out = base.string() + ".out";
  const fs::path err = base.string() + ".err";
  const fs::path report = base.string() + ".struck";
  fs::remove(report);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || outFd < 0 || errFd < 0 || dup2(in, 0) < 0 || dup2(outFd, 1) < 0 ||
        dup2(errFd, 2) < 0 || chdir(dir.c_str()) != 0) {
      _exit(127);
    }
    setenv("LD_PRELOAD", TOLVANE_FAULT_LIBRARY, 1);
    setenv("TOLVANE_FAULT", fault.c_str(), 1);
    setenv("TOLVANE_FAULT_REPORT", report.c_str(), 1);
    // A sanitizer build's runtime accepts a preloaded library before it.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    alarm(60);  // a hung run ends, and shows as killed by SIGALRM
    execl(TOLVANE_PROGRAM, TOLVANE_PROGRAM, nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  FaultRunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                        ReadFile(out), ReadFile(err), fs::exists(report)};
  fs::remove(out);
  fs::remove(err);
  fs::remove(report);
  return result;
}

std::string Novel(const std::string& edition) {
  return edition + " one\r\n" + std::string(3000, 'a') + "\r\n" + kBreak + edition + " two\r\n" +
         kBreak + edition + " three\r\n" + std::string(70000, 'c') + "\r\n";
}

/// A working folder as a run finds it.
struct Scenario {
  const char* name;
  void (*prepare)(const fs::path& work);
};

const Scenario kScenarios[] = {
    {"first run", [](const fs::path& work) { WriteFile(work / "novel.txt", Novel("new")); }},
    {"second run over an earlier edition, after a killed run",
     [](const fs::path& work) {
       WriteFile(work / "novel.txt", Novel("old"));
       fs::create_directory(work / kOutputFolder);
       for (const char* name : {"0001.txt", "0002.txt", "0003.txt"}) {
         WriteFile(work / kOutputFolder / name, std::string("earlier ") + name + "\r\n");
       }
       WriteFile(work / kOutputFolder / ".0004.txt.partial", "half a chapter");
       WriteFile(work / "novel.txt", Novel("new"));
     }},
    {"second run over the same edition, one chapter changed by hand",
     [](const fs::path& work) {
       // Made by an undisturbed run, so that the chapters are compared and
       // left as they are, but for the one that is replaced.
       WriteFile(work / "novel.txt", Novel("new"));
       const std::string command =
           "cd '" + work.string() + "' && '" TOLVANE_PROGRAM "' </dev/null >/dev/null 2>&1";
       ASSERT_EQ(std::system(command.c_str()), 0);
       std::string second = ReadFile(work / kOutputFolder / "0002.txt");
       second[0] = 'N';
       WriteFile(work / kOutputFolder / "0002.txt", second);
     }},
};

struct FaultKind {
  const char* call;
  std::vector<const char*> kinds;
};

const FaultKind kFaults[] = {
    {"open", {"EIO", "ENOSPC", "EINTR"}},
    {"read", {"EIO", "EINTR", "short"}},
    {"write", {"EIO", "ENOSPC", "EINTR", "short"}},
    {"close", {"EIO", "ENOSPC", "EINTR"}},
    {"rename", {"EIO", "ENOSPC"}},
    {"unlink", {"EIO"}},
    {"stat", {"EIO"}},
    {"mkdir", {"EIO", "ENOSPC"}},
    {"opendir", {"EIO"}},
    {"readdir", {"EIO"}},
};

TEST(FaultInjection, EveryFailedCallIsReportedOrRetriedAndNoFileIsLeftHalfWritten) {
  if (!fs::exists(TOLVANE_FAULT_LIBRARY)) {
    FAIL() << "the fault library was not built: " << TOLVANE_FAULT_LIBRARY;
  }
  int struck = 0;
  for (const Scenario& scenario : kScenarios) {
    // What an undisturbed run leaves, and what stands before any run.
    WorkingFolder clean;
    scenario.prepare(clean.path());
    const auto earlier = FilesIn(clean.path() / kOutputFolder);
    const FaultRunResult cleanRun = RunWithFault(clean.path(), "");
    ASSERT_EQ(cleanRun.exitStatus, 0) << scenario.name << ": " << cleanRun.err;
    const auto expected = FilesIn(clean.path() / kOutputFolder);
    ASSERT_EQ(expected.size(), 3u) << scenario.name;  // the leftover is gone

    for (const FaultKind& fault : kFaults) {
      for (const char* kind : fault.kinds) {
        for (int nth = 1; nth < 500; ++nth) {
          const std::string faultRule =
              std::string(fault.call) + ":" + std::to_string(nth) + ":" + kind;
          const std::string what = std::string(scenario.name) + ", " + faultRule;
          WorkingFolder work;
          scenario.prepare(work.path());
          const FaultRunResult run = RunWithFault(work.path(), faultRule);
          if (!run.faultStruck) {
            EXPECT_EQ(run.exitStatus, 0) << what << ": " << run.err;
            break;  // past the last such call
          }
          ++struck;
          EXPECT_EQ(ReadFile(work.path() / "novel.txt"), Novel("new")) << what;
          const auto after = FilesIn(work.path() / kOutputFolder);
          if (run.exitStatus == 0) {
            EXPECT_EQ(after, expected) << what;
            EXPECT_EQ(run.err, "") << what;
            continue;
          }
          EXPECT_EQ(run.exitStatus, 1) << what << ": " << run.err;
          EXPECT_NE(std::string_view(kind), "short") << what << ": a short transfer is no error";
          EXPECT_TRUE(run.err.starts_with("Tolvane: ") && run.err.ends_with("\n"))
              << what << ": " << run.err;
          for (const auto& [name, bytes] : after) {
            const bool isNew = expected.contains(name) && expected.at(name) == bytes;
            const bool isEarlier = earlier.contains(name) && earlier.at(name) == bytes;
            EXPECT_TRUE(isNew || isEarlier)
                << what << ": " << name << " is neither the new file nor the earlier one ("
                << bytes.size() << " bytes); " << run.err;
          }
        }
      }
    }
  }
  EXPECT_GT(struck, 100);  // the library did reach the program's calls
}

}  // namespace
