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
  EXPECT_NE(first.err.find("\"单独章节/0003.txt\": error 28, No space left on device"),
            std::string::npos)
      << first.err;
  const auto written = FilesIn(work.Chapters());
  ASSERT_EQ(written.size(), 2u);  // no partial third chapter
  EXPECT_EQ(written.at("0001.txt"), whole.at("0001.txt"));
  EXPECT_EQ(written.at("0002.txt"), whole.at("0002.txt"));

  // A new edition on the same full disk: the first replacement cannot be
  // written whole, so the earlier chapters stay, whole, and nothing else.
  WriteFile(work.path() / "novel.txt", Novel('b'));
  const RunResult second = RunTolvane(work.path());
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_NE(second.err.find("error 28, No space left on device"), std::string::npos) << second.err;
  EXPECT_EQ(FilesIn(work.Chapters()), written);
  EXPECT_EQ(ReadFile(work.path() / "novel.txt"), Novel('b'));
}

}  // namespace
