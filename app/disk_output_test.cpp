// DiskOutput against a real folder: what stands at a chapter's name before,
// what is handed over, and what stands there after.

#include "app/disk_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/messages.h"
#include "tests/program_runs.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using program_runs::ReadFile;
using program_runs::WriteFile;

/// A fresh folder holding "novel.txt" and the chapter folder "out".
class Folder {
 public:
  // The novel lies beside the chapter folder, not in it, so Entries() shows its text only where a
  // test has linked it in.
  Folder() {
    fs::create_directory(Out());
    WriteFile(Novel(), "the novel\r\n");
  }
  fs::path Out() const { return path() / "out"; }
  fs::path Novel() const { return path() / "novel.txt"; }
  const fs::path& path() const { return work_.path(); }

  /// Every entry of the chapter folder: a file by its bytes, anything else
  /// as "<link>" or "<folder>".
  std::map<std::string, std::string> Entries() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(Out())) {
      const std::string name = entry.path().filename().string();
      // The link is asked about first because is_directory() and reading both follow links: a link
      // to a file would otherwise be listed by its target's bytes and pass for a chapter file.
      entries[name] = entry.is_symlink()     ? "<link>"
                      : entry.is_directory() ? "<folder>"
                                             : ReadFile(entry.path());
    }
    return entries;
  }

 private:
  program_runs::WorkingFolder work_;
};

/// Writes chapter "0001.txt" as `pieces` through a DiskOutput on `folder`;
/// commits it unless `commit` is false. Returns the outcome, or the error.
struct Written {
  // Empty both for a chapter that was dropped and for one that failed; only `error` tells the two
  // apart.
  std::optional<ChapterFileOutcome> outcome;
  std::string error;
};
// Each call builds its own DiskOutput, so it acts as one whole run, with its own listing of the
// folder and its own mark. The order of the locals matters: the chapter refers to `output`, which
// refers to `novel`, so they must be destroyed in reverse.
Written WriteChapter(const Folder& folder, const std::vector<std::string>& pieces,
                     bool commit = true) {
  platform::InputFile novel(folder.Novel().string());
  DiskOutput output((folder.Out()).string(), novel, "novel.txt");
  try {
    const std::unique_ptr<ChapterFile> file = output.Start("0001.txt");
    for (const std::string& piece : pieces) file->Write(piece);
    // Leaving here destroys the chapter without a Commit(), which is how a chapter is dropped.
    if (!commit) return {};
    return {file->Commit(), ""};
  } catch (const RunError& error) {
    return {std::nullopt, FormatRunError(Language::kEnglish, error)};
  }
}

// Each case prepares the name before the run, so the listing at the first Start() finds it and the
// chapter is compared or replaced; only "nothing there" takes the fresh path.
TEST(DiskOutput, AChapterReplacesWhatStandsAtItsNameWholeOrLeavesAnEqualFileAlone) {
  const std::string text = std::string(300000, 'x') + "\r\nend";
  // The pieces are 100000, 1 and 200004 bytes of a text of 300005. The first and last exceed the
  // 64 KiB compare block, so HoldsNext() needs several reads for them, and the single byte makes
  // the next comparison start at an odd offset.
  const std::vector<std::string> pieces = {text.substr(0, 100000), text.substr(100000, 1),
                                           text.substr(100001)};
  struct Case {
    const char* what;
    void (*prepare)(const Folder&);
    ChapterFileOutcome outcome;
  } cases[] = {
      {"nothing there", [](const Folder&) {}, ChapterFileOutcome::kWritten},
      {"the same text",
       [](const Folder& f) {
         WriteFile(f.Out() / "0001.txt", std::string(300000, 'x') + "\r\nend");
       },
       ChapterFileOutcome::kUnchanged},
      {"the same text but its last byte",
       [](const Folder& f) {
         // The first two pieces match, so 100001 bytes count as the same; the third fails near its
         // end. BeginNewFile() then copies exactly those 100001 bytes, and the whole third piece
         // is written after them.
         WriteFile(f.Out() / "0001.txt", std::string(300000, 'x') + "\r\nenD");
       },
       ChapterFileOutcome::kWritten},
      {"the same text but its first byte",
       [](const Folder& f) {
         // The size is equal but the first piece already differs, so the new file is begun with
         // nothing to copy.
         WriteFile(f.Out() / "0001.txt", "y" + std::string(299999, 'x') + "\r\nend");
       },
       ChapterFileOutcome::kWritten},
      {"the text and one byte more",
       [](const Folder& f) {
         // Every piece matches, and only Commit() sees the difference: 300005 bytes were the same,
         // but the earlier file has 300006. The new file is then made wholly from the copy,
         // without the extra byte.
         WriteFile(f.Out() / "0001.txt", std::string(300000, 'x') + "\r\nend!");
       },
       ChapterFileOutcome::kWritten},
      {"the text but its last byte",
       [](const Folder& f) {
         // The third piece is refused by size before any read: 200004 bytes are offered, but
         // 300004 - 100001 leaves 200003.
         WriteFile(f.Out() / "0001.txt", std::string(300000, 'x') + "\r\nen");
       },
       ChapterFileOutcome::kWritten},
      {"an empty file", [](const Folder& f) { WriteFile(f.Out() / "0001.txt", ""); },
       ChapterFileOutcome::kWritten},
      {"a link to a file elsewhere holding the same text",
       [](const Folder& f) {
         WriteFile(f.path() / "elsewhere", std::string(300000, 'x') + "\r\nend");
         // The target's text is equal on purpose: if the link were followed, the outcome would be
         // kUnchanged and the link would stay.
         fs::create_symlink(f.path() / "elsewhere", f.Out() / "0001.txt");
       },
       ChapterFileOutcome::kWritten},
  };
  for (const Case& c : cases) {
    Folder folder;
    c.prepare(folder);
    // Equal bytes cannot show whether a file was left alone or replaced by a copy; its number can.
    const std::uint64_t before = program_runs::FileNumber(folder.Out() / "0001.txt");
    const Written written = WriteChapter(folder, pieces);
    // A chapter that threw has no outcome and fails here, with its error printed. ASSERT ends the
    // whole test, so the later cases do not run.
    ASSERT_EQ(written.outcome, c.outcome) << c.what << ": " << written.error;
    // Comparing the whole folder also shows that no temporary file is left over and that a link
    // has become a plain file.
    EXPECT_EQ(folder.Entries(), (std::map<std::string, std::string>{{"0001.txt", text}})) << c.what;
    if (c.outcome == ChapterFileOutcome::kUnchanged) {
      EXPECT_EQ(program_runs::FileNumber(folder.Out() / "0001.txt"), before)
          << c.what << ": it was rewritten";
    }
    if (fs::exists(folder.path() / "elsewhere")) {
      EXPECT_EQ(ReadFile(folder.path() / "elsewhere"), text) << c.what;
    }
    EXPECT_EQ(ReadFile(folder.Novel()), "the novel\r\n") << c.what;
  }
}

// Nothing may change under the chapter's name until Commit() succeeds. The cases reach that by
// different ways: a drop before the commit, a commit that fails on a folder, and a refusal in
// Start() when the name is already the novel's.
TEST(DiskOutput, AChapterNotCommittedOrThatCannotTakeItsNameLeavesTheNameAsItWas) {
  struct Case {
    const char* what;
    void (*prepare)(const Folder&);
    bool commit;
    std::map<std::string, std::string> after;
    // Only a part of the message, because the full one may hold the path of the case's own folder.
    const char* error;
  } cases[] = {
      {"dropped, nothing there", [](const Folder&) {}, false, {}, ""},
      {"dropped, an earlier file there",
       [](const Folder& f) { WriteFile(f.Out() / "0001.txt", "earlier"); },
       false,
       {{"0001.txt", "earlier"}},
       ""},
      {"dropped after it differed from the earlier file",
       [](const Folder& f) { WriteFile(f.Out() / "0001.txt", "newer and longer"); },
       false,
       {{"0001.txt", "newer and longer"}},
       ""},
      {"a folder at its name",
       [](const Folder& f) { fs::create_directory(f.Out() / "0001.txt"); },
       true,
       {{"0001.txt", "<folder>"}},
       "/0001.txt\": error 21, Is a directory"},
      {"a hard link to the novel",
       [](const Folder& f) { fs::create_hard_link(f.Novel(), f.Out() / "0001.txt"); },
       true,
       {{"0001.txt", "the novel\r\n"}},
       "it is the novel \"novel.txt\" itself"},
  };
  for (const Case& c : cases) {
    Folder folder;
    c.prepare(folder);
    // Against "earlier" the first piece, "new", already differs, so a new file is begun under a
    // temporary name and must vanish with the drop.
    const Written written = WriteChapter(folder, {"new", "er"}, c.commit);
    EXPECT_EQ(written.outcome, std::nullopt) << c.what;
    EXPECT_NE(written.error.find(c.error), std::string::npos) << c.what << ": " << written.error;
    // The folder case gets as far as a temporary file before its commit throws, so this also
    // checks that a failed commit cleans up after itself.
    EXPECT_EQ(folder.Entries(), c.after) << c.what;
    // A hard link shares the novel's bytes, so writing into the chapter's name would show up here.
    EXPECT_EQ(ReadFile(folder.Novel()), "the novel\r\n") << c.what;
  }
}

TEST(DiskOutput,
     SomethingThatComesToAFreeNameWhileItsChapterIsWrittenIsReplacedUnlessItIsTheNovel) {
  // The folder is listed once, at the first chapter; "0002.txt" is not in
  // that list, so its chapter is written without a look at its name, and
  // what comes there before it is committed must be found all the same.
  struct Case {
    const char* what;
    void (*arrive)(const Folder&);
    // Empty where the commit must throw.
    std::optional<ChapterFileOutcome> outcome;
    std::string at0002;
    const char* error;
  } cases[] = {
      {"nothing", [](const Folder&) {}, ChapterFileOutcome::kWritten, "new text", ""},
      {"a hard link to the novel",
       [](const Folder& f) { fs::create_hard_link(f.Novel(), f.Out() / "0002.txt"); }, std::nullopt,
       "the novel\r\n", "it is the novel \"novel.txt\" itself"},
      {"a link to a file elsewhere",
       [](const Folder& f) {
         // This text differs from the chapter's, so writing through the link would be seen in the
         // check of this file below.
         WriteFile(f.path() / "elsewhere", "not a chapter");
         fs::create_symlink(f.path() / "elsewhere", f.Out() / "0002.txt");
       },
       ChapterFileOutcome::kWritten, "new text", ""},
      {"a file holding the same text",
       [](const Folder& f) { WriteFile(f.Out() / "0002.txt", "new text"); },
       ChapterFileOutcome::kWritten, "new text", ""},
      {"a file holding another text",
       [](const Folder& f) { WriteFile(f.Out() / "0002.txt", "another"); },
       ChapterFileOutcome::kWritten, "new text", ""},
      {"a folder", [](const Folder& f) { fs::create_directory(f.Out() / "0002.txt"); },
       std::nullopt, "<folder>", "/0002.txt\": error 21, Is a directory"},
  };
  for (const Case& c : cases) {
    Folder folder;
    platform::InputFile novel(folder.Novel().string());
    DiskOutput output(folder.Out().string(), novel, "novel.txt");
    std::optional<ChapterFileOutcome> outcome;
    std::string error;
    try {
      // This first chapter, committed with no text, makes the output open and list the folder.
      // Without it, Start("0002.txt") would do the listing itself.
      output.Start("0001.txt")->Commit();
      const std::unique_ptr<ChapterFile> file = output.Start("0002.txt");
      file->Write("new ");
      // By now the new file has been begun and the name judged free, so only CommitIfNew() can
      // notice what arrives. When it declines, Commit() looks at the name, refuses the novel, and
      // otherwise replaces what is there.
      c.arrive(folder);
      file->Write("text");
      outcome = file->Commit();
    } catch (const RunError& failure) {
      error = FormatRunError(Language::kEnglish, failure);
    }
    EXPECT_EQ(outcome, c.outcome) << c.what << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    // The chapter was destroyed on leaving the try block, thrown or not, so a temporary file still
    // listed here would be a real leftover.
    EXPECT_EQ(folder.Entries(),
              (std::map<std::string, std::string>{{"0001.txt", ""}, {"0002.txt", c.at0002}}))
        << c.what;
    EXPECT_EQ(ReadFile(folder.Novel()), "the novel\r\n") << c.what;
    if (fs::exists(folder.path() / "elsewhere")) {
      EXPECT_EQ(ReadFile(folder.path() / "elsewhere"), "not a chapter") << c.what;
    }
  }
}

TEST(DiskOutput, WhatEarlierRunsLeftAtTemporaryNamesIsRemovedAndNothingThereBlocksARun) {
  Folder folder;
  const fs::path out = folder.Out();
  // A temporary name without a run's mark, which the clearing must recognise as well as the marked
  // form below.
  WriteFile(out / ".0001.txt.partial", "half of an old form");
  WriteFile(out / ".0002.txt.0123456789abcdef.partial", "half of a killed run's");
  fs::create_directory(out / ".0001.txt.fedcba9876543210.partial");  // no run makes folders
  fs::create_hard_link(folder.Novel(), out / ".0003.txt.partial");   // nor the novel
  // A leading dot alone does not make a temporary name, so this file must stay.
  WriteFile(out / ".notes", "the user's");
  WriteFile(out / "0002.txt", "an earlier chapter");
  // Start() clears the leftovers before it creates this chapter's own temporary file, so it cannot
  // remove its own work. The folder left at a temporary name for the same chapter is no obstacle,
  // as this run's mark differs.
  const Written written = WriteChapter(folder, {"one"});
  EXPECT_EQ(written.outcome, ChapterFileOutcome::kWritten) << written.error;
  // Just the two half-written files are gone. The earlier "0002.txt" stays although this run
  // writes no such chapter: clearing looks at temporary names only.
  EXPECT_EQ(folder.Entries(),
            (std::map<std::string, std::string>{{".0001.txt.fedcba9876543210.partial", "<folder>"},
                                                {".0003.txt.partial", "the novel\r\n"},
                                                {".notes", "the user's"},
                                                {"0001.txt", "one"},
                                                {"0002.txt", "an earlier chapter"}}));
}

}  // namespace
}  // namespace tolvane
