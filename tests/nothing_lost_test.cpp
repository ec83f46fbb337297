// The built program in the layouts where a run could lose what the user did
// not ask it to: the novel standing at a name of the chapter folder, a file
// the user marked read-only.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/program_runs.h"

namespace fs = std::filesystem;

namespace {

using namespace tolvane::program_runs;

const std::string kNovel = "one\r\n" + kBreak + "two\r\n" + kBreak + "three\r\n";

/// True when `text` holds `part`.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(NothingLost, TheNovelAtAStaleChapterNameStaysAndTheRestOfThoseNamesGo) {
  // Each layout puts the novel, or a name of it, at a chapter name above
  // this run's three chapters: removing that name would lose the novel or
  // a name the user gave it. Beside it, an earlier run's 0098.txt, which
  // goes as always.
  struct Case {
    const char* what;
    const char* novel;      // the name the run finds the novel by
    const char* staleName;  // where the novel stands in the chapter folder
    void (*prepare)(const WorkingFolder& work, const std::string& novel, const std::string& stale);
  } cases[] = {
      {"the chapter folder a link back to the novel's, the novel named like a chapter", "0099.txt",
       "0099.txt",
       [](const WorkingFolder& work, const std::string& novel, const std::string&) {
         WriteFile(work / novel, kNovel);
         fs::create_directory_symlink(".", work / "单独章节");
       }},
      {"the same, the novel named like a five-digit chapter", "10000.txt", "10000.txt",
       [](const WorkingFolder& work, const std::string& novel, const std::string&) {
         WriteFile(work / novel, kNovel);
         fs::create_directory_symlink(".", work / "单独章节");
       }},
      {"the novel a link to a file in the chapter folder", "novel.txt", "0099.txt",
       [](const WorkingFolder& work, const std::string& novel, const std::string& stale) {
         fs::create_directory(work / "单独章节");
         WriteFile(work / "单独章节" / stale, kNovel);
         fs::create_symlink(fs::u8path("单独章节") / stale, work / novel);
       }},
      {"a hard link of the novel at a stale name", "novel.txt", "0099.txt",
       [](const WorkingFolder& work, const std::string& novel, const std::string& stale) {
         WriteFile(work / novel, kNovel);
         fs::create_directory(work / "单独章节");
         fs::create_hard_link(work / novel, work / "单独章节" / stale);
       }},
      {"a hard link of the novel, through a chapter folder that is a link", "novel.txt", "0099.txt",
       [](const WorkingFolder& work, const std::string& novel, const std::string& stale) {
         WriteFile(work / novel, kNovel);
         fs::create_directory(work / "chapters");
         fs::create_directory_symlink("chapters", work / "单独章节");
         fs::create_hard_link(work / novel, work / "chapters" / stale);
       }},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    c.prepare(work, c.novel, c.staleName);
    WriteFile(work / "单独章节/0098.txt", "an earlier, longer run\r\n");
    const fs::path stale = work / "单独章节" / c.staleName;

    const RunResult list = RunTolvane(work.path(), {"--list"});
    EXPECT_EQ(list.exitStatus, 0) << c.what << ": " << list.err;
    EXPECT_TRUE(Holds(list.out,
                      "remove 1 chapter file that an earlier, longer run left: "
                      "0098.txt\n"))
        << c.what << ": " << list.out;

    const RunResult run = RunTolvane(work.path());
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.what;
    EXPECT_TRUE(Holds(run.out, "chapters 3, written 3, unchanged 0, removed 1."))
        << c.what << ": " << run.out;
    EXPECT_EQ(ReadFile(work / c.novel), kNovel) << c.what;
    EXPECT_EQ(ReadFile(stale), kNovel) << c.what;
    EXPECT_FALSE(fs::exists(work / "单独章节/0098.txt")) << c.what;
    EXPECT_TRUE(fs::exists(work / "单独章节/0003.txt")) << c.what;
  }
}

/// Who runs the program: the tests' own user, or, when that is root, whom
/// the system denies what a read-only file forbids.
enum class User { kSelf, kWithoutRoot };

/// `program` run as `user`; nothing when that cannot be (no setpriv), with
/// the reason in `why`.
std::optional<Program> AsUser(User user, Program program, std::string& why) {
  if (user == User::kSelf || geteuid() != 0) {
    return program;
  }
  if (access("/usr/bin/setpriv", X_OK) != 0) {
    why = "no /usr/bin/setpriv to run the program as user nobody";
    return std::nullopt;
  }
  program.arguments.insert(program.arguments.begin(),
                           {"--reuid=65534", "--regid=65534", "--clear-groups", program.path});
  program.path = "/usr/bin/setpriv";
  return program;
}

/// Lets anyone into `work` and its chapter folder, and read what is there,
/// so that a user without root rights can run there; read-only files stay
/// so.
void OpenToEveryone(const WorkingFolder& work) {
  for (const fs::path& folder : {work.path(), work / "单独章节"}) {
    fs::permissions(folder, fs::perms::all, fs::perm_options::add);
  }
}

TEST(NothingLost, AChapterFileMarkedReadOnlyIsAnErrorThatNamesItAndStaysAsItWas) {
  // The mark is the user's "do not touch": their edits of a chapter, or a
  // chapter of an earlier run kept on purpose. Root may write anything, so
  // the program keeps to the mark itself; a user without root rights would
  // replace it by a rename all the same, which needs only the folder's
  // rights.
  const std::string kEdited = "one, as the user wrote it\r\n";
  struct Case {
    const char* what;
    const char* readOnly;  // the file marked read-only, in the chapter folder
    const char* before;    // what it holds
    bool fails;
  } cases[] = {
      {"a chapter of this run, edited", "0002.txt", kEdited.c_str(), true},
      {"a chapter an earlier, longer run left", "0005.txt", kEdited.c_str(), true},
      {"a chapter that already holds this run's text", "0002.txt", nullptr, false},
  };
  for (const User user : {User::kSelf, User::kWithoutRoot}) {
    for (const Case& c : cases) {
      const std::string what =
          std::string(c.what) + (user == User::kSelf ? "" : ", run without root rights");
      WorkingFolder work;
      WriteFile(work / "novel.txt", kNovel);
      std::string why;
      const std::optional<Program> run = AsUser(user, Program{}, why);
      if (!run) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") FAIL() << what << ": " << why;
        std::cout << "SKIPPED: " << what << ": " << why << "\n";
        continue;
      }
      ASSERT_EQ(RunTolvane(work.path()).exitStatus, 0);  // every chapter there, as it should be
      WriteFile(work / "单独章节/0004.txt", "an earlier, longer run\r\n");
      const fs::path marked = work / "单独章节" / c.readOnly;
      if (c.before != nullptr) WriteFile(marked, c.before);
      const std::string held = ReadFile(marked);
      fs::permissions(marked,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      OpenToEveryone(work);
      const auto before = FilesIn(work / "单独章节");

      if (std::string(c.readOnly) == "0005.txt") {  // the preview tells what the run will meet
        const RunResult list = RunTolvane(work.path(), {"--list"});
        EXPECT_TRUE(Holds(list.out,
                          "A run would write the chapters, then fail and remove "
                          "nothing: cannot remove file \"单独章节/0005.txt\": it is "
                          "read-only"))
            << what << ": " << list.out;
      }
      const RunResult result = RunProgram(work.path(), *run);
      EXPECT_EQ(ReadFile(marked), held) << what;
      EXPECT_EQ(fs::status(marked).permissions() & fs::perms::owner_write, fs::perms::none) << what;
      if (!c.fails) {
        EXPECT_EQ(result.exitStatus, 0) << what << ": " << result.err;
        EXPECT_TRUE(Holds(result.out, "unchanged 3, removed 1.")) << what << ": " << result.out;
        continue;
      }
      EXPECT_EQ(result.exitStatus, 1) << what;
      EXPECT_TRUE(Holds(result.err, "\"单独章节/" + std::string(c.readOnly) +
                                        "\": it is read-only and is left as it is"))
          << what << ": " << result.err;
      // A run that fails removes nothing: the earlier run's 0004.txt stays.
      EXPECT_EQ(ReadFile(work / "单独章节/0004.txt"), "an earlier, longer run\r\n") << what;
      EXPECT_EQ(FilesIn(work / "单独章节"), before) << what;
    }
  }
}

/// A novel of `chapters` chapters, each "<first> <n>", cut at break lines.
std::string NovelOf(const std::string& first, int chapters) {
  std::string novel;
  for (int i = 1; i <= chapters; ++i) {
    novel += first + " " + std::to_string(i) + "\r\n" + kBreak;
  }
  return novel;
}

TEST(NothingLost, AnotherNovelsChaptersStopTheRunBeforeAnythingIsWrittenAndTheSameNovelGoesOn) {
  // The folder first holds the chapters of 书名 1-22章.txt; then a second
  // novel comes into the same folder, or the same one edited or renamed.
  const std::string kFirst = "书名 1-22章.txt";
  const std::string kFirstNovel = NovelOf("第一卷", 22);
  struct Case {
    const char* what;
    std::string novel;  // the name of the second run's novel
    std::string text;
    bool removeFirst;  // the first novel's file goes, as after a new download
    bool stops;
    bool withRecord = true;  // false: the folder from an older version, without one
  } cases[] = {
      {"a second novel beside the first, named", "other.txt", NovelOf("别的书", 200), false, true},
      {"a second novel in the first one's place", "other.txt", NovelOf("别的书", 3), true, true},
      {"a second novel whose first chapter is more than a MiB", "other.txt",
       std::string(3 << 20, 'x') + "\r\n" + kBreak + NovelOf("别的书", 3), true, true},
      {"the same novel edited", kFirst, NovelOf("第一卷", 20) + "后记\r\n", false, false},
      {"the same novel, updated and renamed", "书名 1-30章.txt", NovelOf("第一卷", 30), true,
       false},
      {"a folder an older version made: as before", "other.txt", NovelOf("别的书", 3), true, false,
       false},
  };
  for (const Case& c : cases) {
    WorkingFolder work;
    WriteFile(work / kFirst, kFirstNovel);
    ASSERT_EQ(RunTolvane(work.path(), {kFirst}).exitStatus, 0) << c.what;
    const fs::path record = work / "单独章节" / kFolderRecord;
    ASSERT_TRUE(fs::exists(record)) << c.what;
    if (!c.withRecord) fs::remove(record);
    if (c.removeFirst) fs::remove(work / kFirst);
    WriteFile(work / c.novel, c.text);
    const auto before = FilesIn(work / "单独章节");
    const std::string recordBefore = c.withRecord ? ReadFile(record) : "";

    const RunResult run = RunTolvane(work.path(), {c.novel});
    if (c.stops) {
      EXPECT_EQ(run.exitStatus, 1) << c.what;
      EXPECT_TRUE(Holds(run.err,
                        "the folder \"单独章节\" holds the chapters of another novel, "
                        "\"" +
                            kFirst + "\" (" + std::to_string(kFirstNovel.size()) +
                            " bytes), which this run would destroy, so nothing was "
                            "written. Move or rename that folder, then run again"))
          << c.what << ": " << run.err;
      EXPECT_TRUE(Holds(run.err, c.novel)) << c.what;
      EXPECT_EQ(FilesIn(work / "单独章节"), before) << c.what;
      EXPECT_EQ(ReadFile(record), recordBefore) << c.what;
      std::vector<std::string> left;  // no temporary file either
      for (const auto& entry : fs::directory_iterator(work / "单独章节")) {
        left.push_back(entry.path().filename().string());
      }
      EXPECT_EQ(left.size(), before.size() + 1) << c.what;
      continue;
    }
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.err;
    EXPECT_TRUE(Holds(ReadFile(record), "novel: " + c.novel + "\n")) << c.what;
    // The folder is now this novel's: its next run goes on too.
    EXPECT_EQ(RunTolvane(work.path(), {c.novel}).exitStatus, 0) << c.what;
  }
}

}  // namespace
