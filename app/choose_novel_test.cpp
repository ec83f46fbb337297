#include "app/choose_novel.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

using platform::DirectoryEntry;

DirectoryEntry File(std::string name) { return DirectoryEntry{std::move(name), true, false, {}}; }
DirectoryEntry Hidden(std::string name) { return DirectoryEntry{std::move(name), true, true, {}}; }
DirectoryEntry NotAFile(std::string name) {  // a folder, a FIFO, a dangling link ...
  return DirectoryEntry{std::move(name), false, false, {}};
}
DirectoryEntry Unexaminable(std::string name) {
  return DirectoryEntry{name, false, false,
                        RunError(13, "Permission denied", Operation::kExamine, name)};
}

TEST(ChooseNovel, PicksTheSmallestVisiblePlainTxtFile) {
  struct Case {
    const char* what;
    std::vector<DirectoryEntry> entries;
    std::optional<std::string> novel;
  } cases[] = {
      {"the only one", {File("novel.txt")}, "novel.txt"},
      {"the smallest of several", {File("c.txt"), File("b.txt"), File("0.txt")}, "0.txt"},
      {"byte order: capitals first", {File("b.txt"), File("B.TXT")}, "B.TXT"},
      {"any letter case of .txt", {File("novel.TxT")}, "novel.TxT"},
      {"UTF-8 byte order", {File("风起云涌.txt"), File("z.txt")}, "z.txt"},
      {"not another extension", {File("a.txtx"), File("a.tx"), File("a.txt.bak")}, std::nullopt},
      {"not the bare extension", {File(".txt"), File("txt")}, std::nullopt},
      {"not a dot file", {File(".a.txt"), File("b.txt")}, "b.txt"},
      {"not hidden by the system", {Hidden("a.txt"), File("b.txt")}, "b.txt"},
      {"not a folder or a link to one", {NotAFile("0.txt"), NotAFile("x.txt")}, std::nullopt},
      {"nothing at all", {}, std::nullopt},
      {"an unexaminable entry after the novel is no matter",
       {File("a.txt"), Unexaminable("b.txt")},
       "a.txt"},
      {"an unexaminable entry that is not a candidate is no matter",
       {Unexaminable("0.md"), Unexaminable(".0.txt"), File("a.txt")},
       "a.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseNovel(c.entries), c.novel) << c.what;
  }
}

TEST(ChooseNovel, AnEntryThatCannotBeExaminedAndWouldComeFirstIsItsOwnError) {
  const std::vector<DirectoryEntry> entries = {File("b.txt"), Unexaminable("a.txt")};
  try {
    ChooseNovel(entries);
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Number(), 13);
    EXPECT_EQ(error.Path(), "a.txt");
  }
}

}  // namespace
}  // namespace tolvane
