// The built program on a real full disk: a 1 MiB tmpfs mounted as the
// output folder. Mounting needs root and the right to mount; where that is
// missing the test says SKIPPED, but under CI=true, as root, it fails, since
// there it should have run.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "tests/program_runs.h"

namespace fs = std::filesystem;

namespace {

using namespace tolvane::program_runs;

/// A working folder whose "单独章节" is a fresh 1 MiB tmpfs, unmounted and
/// removed with the object. `Mounted()` is false, with `Why()`, when the
/// system did not allow the mount.
class WorkingFolderOnASmallDisk {
 public:
  WorkingFolderOnASmallDisk() {
    fs::create_directory(Chapters());
    if (::mount("tolvane-test", Chapters().c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                "size=1m,mode=0755") == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~WorkingFolderOnASmallDisk() {
    if (mounted_) ::umount2(Chapters().c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const fs::path& path() const { return folder_.path(); }
  fs::path Chapters() const { return path() / kOutputFolder; }

 private:
  WorkingFolder folder_;  // removed after the unmount
  bool mounted_ = false;
  std::string why_;
};

/// Three chapters of about 400 KB each: two fit on the disk, the third not.
std::string Novel(char letter) {
  const std::string line = std::string(1000, letter) + "\r\n";
  std::string chapter;
  for (int i = 0; i < 400; ++i) chapter += line;
  return chapter + kBreak + chapter + kBreak + chapter;
}

TEST(FullDisk, FirstAndSecondRunsReportTheFullDiskAndLeaveOnlyWholeChapterFiles) {
  WorkingFolderOnASmallDisk work;
  if (!work.Mounted()) {
    const char* ci = std::getenv("CI");
    if (geteuid() == 0 && ci != nullptr && std::string(ci) == "true") {
      FAIL() << "cannot mount a 1 MiB tmpfs as root: " << work.Why();
    }
    GTEST_SKIP() << "SKIPPED: cannot mount a 1 MiB tmpfs here: " << work.Why();
  }
  // What the chapters are, from a run on a disk with room.
  std::map<std::string, std::string> whole;
  {
    WorkingFolder roomy;
    WriteFile(roomy / "novel.txt", Novel('a'));
    ASSERT_EQ(RunTolvane(roomy.path()).exitStatus, 0);
    whole = FilesIn(roomy.path() / kOutputFolder);
  }

  WriteFile(work.path() / "novel.txt", Novel('a'));
  const RunResult first = RunTolvane(work.path());
  EXPECT_EQ(first.exitStatus, 1);
  // The lowest-numbered chapter that did not fit is reported; with several
  // writers at once it is not always the third, but every one before it
  // is written, and nothing partial stands anywhere.
  const std::size_t at = first.err.find("\": error 28, No space left on device");
  ASSERT_NE(at, std::string::npos) << first.err;
  ASSERT_GE(at, 8u) << first.err;
  const std::string failed = first.err.substr(at - 8, 8);
  EXPECT_TRUE(whole.contains(failed)) << first.err;
  const auto written = FilesIn(work.Chapters());
  for (const auto& [name, bytes] : written) {
    EXPECT_TRUE(whole.contains(name) && whole.at(name) == bytes) << name << ", " << bytes.size();
  }
  EXPECT_LE(written.size(), 2u);  // the disk holds two chapters, never a third's part
  for (const auto& [name, bytes] : whole) {
    EXPECT_TRUE(name >= failed || written.contains(name)) << name;
  }

  // A new edition on the same full disk: not every replacement fits (how
  // many do depends on how much the first run left free), and every
  // chapter file is whole, the earlier one or the new one.
  std::map<std::string, std::string> wholeB;
  {
    WorkingFolder roomy;
    WriteFile(roomy / "novel.txt", Novel('b'));
    ASSERT_EQ(RunTolvane(roomy.path()).exitStatus, 0);
    wholeB = FilesIn(roomy.path() / kOutputFolder);
  }
  WriteFile(work.path() / "novel.txt", Novel('b'));
  const RunResult second = RunTolvane(work.path());
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_NE(second.err.find("error 28, No space left on device"), std::string::npos) << second.err;
  for (const auto& [name, bytes] : FilesIn(work.Chapters())) {
    const bool earlier = written.contains(name) && written.at(name) == bytes;
    const bool replaced = wholeB.contains(name) && wholeB.at(name) == bytes;
    EXPECT_TRUE(earlier || replaced) << name << ", " << bytes.size() << " bytes";
  }
  EXPECT_EQ(ReadFile(work.path() / "novel.txt"), Novel('b'));
}

}  // namespace
