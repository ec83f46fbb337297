// The built program under injected system-call failures (fault_library.cpp,
// preloaded): for every call it makes of each kind, a run in which that
// call fails. Every such run must end as a reported failure (exit status 1
// and a message) or, where the failure can be retried, with exactly the
// files of an undisturbed run; the novel always stays as it was, and every
// file under a chapter's name is whole: the new chapter or the earlier one.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/program_runs.h"

namespace fs = std::filesystem;

namespace {

using namespace tolvane::program_runs;

struct FaultRunResult {
  RunResult run;
  bool faultStruck;
};

/// Runs the program in `dir` with `fault` ("write:3:EIO", or "" for none);
/// with `noTmpfile`, as on a file system that makes no file without a name.
FaultRunResult RunWithFault(const fs::path& dir, const std::string& fault, bool noTmpfile = false) {
  const WorkingFolder reports;
  const fs::path report = reports / "struck";
  Environment environment = kEnglishUser;
  environment.insert({
      {"LD_PRELOAD", TOLVANE_FAULT_LIBRARY},
      {"TOLVANE_FAULT", fault},
      {"TOLVANE_FAULT_REPORT", report.string()},
      // A sanitizer build's runtime accepts a preloaded library before it.
      {"ASAN_OPTIONS", "verify_asan_link_order=0"},
  });
  if (noTmpfile) environment.insert({"TOLVANE_FAULT_NO_TMPFILE", "1"});
  const RunResult run = RunProgram(dir, Program{.environment = environment});
  return {run, fs::exists(report)};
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
    {"second run over an earlier, longer edition, after a killed run",
     [](const fs::path& work) {
       WriteFile(work / "novel.txt", Novel("old"));
       fs::create_directory(work / kOutputFolder);
       for (const char* name : {"0001.txt", "0002.txt", "0003.txt", "0004.txt", "0005.txt"}) {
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
       ASSERT_EQ(RunTolvane(work).exitStatus, 0);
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
    {"link", {"EIO", "ENOSPC"}},
    {"unlink", {"EIO"}},
    {"stat", {"EIO"}},
    {"mkdir", {"EIO", "ENOSPC"}},
    {"opendir", {"EIO"}},
    {"readdir", {"EIO"}},
};

/// The chapter file that `message` names ("... \"单独章节/0002.txt\": ..."),
/// or "" when it names none (the novel, a temporary file, the folder).
std::string ChapterNamed(const std::string& message) {
  const std::string folder = "单独章节/";
  const std::size_t at = message.find("\"" + folder);
  if (at == std::string::npos) return "";
  const std::size_t start = at + 1 + folder.size();
  const std::size_t end = message.find('"', start);
  const std::string name = message.substr(start, end - start);
  return !name.empty() && name[0] >= '0' && name[0] <= '9' ? name : "";
}

TEST(FaultInjection, EveryFailedCallIsReportedOrRetriedAndNoFileIsLeftHalfWritten) {
  if (!fs::exists(TOLVANE_FAULT_LIBRARY)) {
    FAIL() << "the fault library was not built: " << TOLVANE_FAULT_LIBRARY;
  }
  int struck = 0;
  for (const bool noTmpfile : {false, true}) {
    for (const Scenario& scenario : kScenarios) {
      // What an undisturbed run leaves, and what stands before any run.
      WorkingFolder clean;
      scenario.prepare(clean.path());
      const auto earlier = FilesIn(clean.path() / kOutputFolder);
      const RunResult cleanRun = RunWithFault(clean.path(), "", noTmpfile).run;
      ASSERT_EQ(cleanRun.exitStatus, 0) << scenario.name << ": " << cleanRun.err;
      const auto expected = FilesIn(clean.path() / kOutputFolder);
      ASSERT_EQ(expected.size(), 3u) << scenario.name;  // the leftovers are gone

      for (const FaultKind& fault : kFaults) {
        for (const char* kind : fault.kinds) {
          for (int nth = 1; nth < 500; ++nth) {
            const std::string faultRule =
                std::string(fault.call) + ":" + std::to_string(nth) + ":" + kind;
            const std::string what =
                std::string(scenario.name) + ", " + faultRule + (noTmpfile ? ", no O_TMPFILE" : "");
            WorkingFolder work;
            scenario.prepare(work.path());
            const auto [run, faultStruck] = RunWithFault(work.path(), faultRule, noTmpfile);
            if (!faultStruck) {
              EXPECT_EQ(run.exitStatus, 0) << what << ": " << run.err;
              break;  // past the last such call
            }
            ++struck;
            EXPECT_EQ(ReadFile(work.path() / "novel.txt"), Novel("new")) << what;
            const auto after = FilesIn(work.path() / kOutputFolder);
            if (run.exitStatus == 0) {
              // A leftover that could not be removed stays, and is no failure.
              auto withoutLeftovers = after;
              std::erase_if(withoutLeftovers, [&](const auto& entry) {
                return entry.first.starts_with(".") && earlier.contains(entry.first) &&
                       earlier.at(entry.first) == entry.second;
              });
              EXPECT_EQ(withoutLeftovers, expected) << what;
              EXPECT_EQ(run.err, "") << what;
              continue;
            }
            EXPECT_EQ(run.exitStatus, 1) << what << ": " << run.err;
            EXPECT_NE(std::string_view(kind), "short") << what << ": a short transfer is no error";
            EXPECT_TRUE(run.err.starts_with("tolvane: ") && run.err.ends_with("\n"))
                << what << ": " << run.err;
            // A chapter is named as the user knows it, never by the
            // temporary name this run writes it at first (a killed run's
            // leftover that fails is named as it is, and so is the
            // folder's record).
            for (std::size_t at = 0;
                 (at = run.err.find("\"单独章节/.", at)) != std::string::npos;) {
              const std::size_t start = at + std::string("\"单独章节/").size();
              const std::string name = run.err.substr(start, run.err.find('"', start) - start);
              EXPECT_TRUE(earlier.contains(name) || name == kFolderRecord)
                  << what << ": " << run.err;
              at = start;
            }
            for (const auto& [name, bytes] : after) {
              const bool isNew = expected.contains(name) && expected.at(name) == bytes;
              const bool isEarlier = earlier.contains(name) && earlier.at(name) == bytes;
              EXPECT_TRUE(isNew || isEarlier)
                  << what << ": " << name << " is neither the new file nor the earlier one ("
                  << bytes.size() << " bytes); " << run.err;
            }
            // Whatever the writers did at once, the chapter reported is the
            // first that failed: every one before it is written.
            const std::string failed = ChapterNamed(run.err);
            for (const auto& [name, bytes] : expected) {
              if (!failed.empty() && name < failed) {
                EXPECT_TRUE(after.contains(name) && after.at(name) == bytes)
                    << what << ": " << name << " is not written, though " << failed
                    << " is the failure reported: " << run.err;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(struck, 200);  // the library did reach the program's calls
}

/// A novel whose chapters take several writes each.
std::string LargeNovel() {
  std::string novel;
  for (const char letter : {'a', 'b', 'c', 'd'}) {
    for (int i = 0; i < 700; ++i) novel += std::string(999, letter) + "\r\n";
    novel += kBreak;
  }
  return novel;
}

TEST(FaultInjection, AFirstRunKilledAnywhereLeavesNoPartChapterAndTheNextRunMakesTheFolderRight) {
  WorkingFolder clean;
  WriteFile(clean.path() / "novel.txt", LargeNovel());
  ASSERT_EQ(RunWithFault(clean.path(), "").run.exitStatus, 0);
  const auto expected = FilesIn(clean.path() / kOutputFolder);
  ASSERT_EQ(expected.size(), 4u);
  int killed = 0;
  for (const bool noTmpfile : {false, true}) {
    for (const char* call : {"write", "link", "rename", "close"}) {
      for (int nth = 1; nth < 200; ++nth) {
        const std::string what = std::string(call) + ":" + std::to_string(nth) + ":kill" +
                                 (noTmpfile ? ", no O_TMPFILE" : "");
        WorkingFolder work;
        WriteFile(work.path() / "novel.txt", LargeNovel());
        const auto [run, faultStruck] =
            RunWithFault(work.path(), what.substr(0, what.find(',')), noTmpfile);
        if (!faultStruck) break;
        ++killed;
        EXPECT_EQ(run.exitStatus, 128 + SIGKILL) << what;
        for (const auto& [name, bytes] : FilesIn(work.path() / kOutputFolder)) {
          if (name.starts_with(".")) continue;  // a temporary file, the next run's to remove
          EXPECT_TRUE(expected.contains(name) && expected.at(name) == bytes)
              << what << ": " << name << " holds " << bytes.size() << " bytes";
        }
        const RunResult next = RunWithFault(work.path(), "", noTmpfile).run;
        EXPECT_EQ(next.exitStatus, 0) << what << ": " << next.err;
        EXPECT_EQ(FilesIn(work.path() / kOutputFolder), expected) << what;
      }
    }
  }
  EXPECT_GT(killed, 20);
}

}  // namespace
