/*
 * These tests feed RankNovels directory entries built in memory, so no disk is touched and each
 * flag, size and error is chosen freely. Small helpers make one kind of entry each. The first test
 * reduces a ranking to the single name chosen and runs a table of listings, forwards and
 * backwards. The second looks at the whole ranking, with the errors it carries.
 */
#include "app/choose_novel.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

using platform::DirectoryEntry;

// The default size makes entries listed without one tie at 100 bytes, so that natural order alone
// decides between them.
DirectoryEntry File(std::string name, std::uint64_t size = 100) {
  return DirectoryEntry{std::move(name), true, false, {}, size};
}
DirectoryEntry Hidden(std::string name, std::uint64_t size) {
  return DirectoryEntry{std::move(name), true, true, {}, size};
}
DirectoryEntry NotAFile(std::string name) {  // a folder, a FIFO, a dangling link ...
  return DirectoryEntry{std::move(name), false, false, {}, 0};
}
// The name is copied, not moved, since it is needed twice: for the entry and as the path in its
// error. The entry is not flagged a plain file, yet RankNovels must still return it when its name
// qualifies.
DirectoryEntry Unexaminable(std::string name) {
  return DirectoryEntry{name, false, false,
                        RunError(13, "Permission denied", Operation::kExamine, name), 0};
}

/// The novel as the rule ranks it: the first candidate, when it could be
/// examined.
std::optional<std::string> ChooseNovel(const std::vector<DirectoryEntry>& entries) {
  const std::vector<NovelCandidate> ranked = RankNovels(entries);
  // Examined candidates come before the others, so an error at the front means that none could be
  // examined.
  if (ranked.empty() || ranked.front().error) return std::nullopt;
  return ranked.front().name;
}

TEST(ChooseNovel, PicksTheLargestVisiblePlainTxtFileAndAmongEqualSizesTheFirstInNaturalOrder) {
  // Some rows are sized to catch narrow arithmetic. 5'000'000'000 cut to 32 bits is 705'032'704,
  // which would lose to 4'000'000'000, and both 20-digit and 21-digit numbers in the names are
  // past the 64-bit limit of about 1.8e19.
  struct Case {
    const char* what;
    std::vector<DirectoryEntry> entries;
    std::optional<std::string> novel;
  } cases[] = {
      {"the only one", {File("novel.txt")}, "novel.txt"},
      {"a novel and its notes, whatever their names",
       {File("00下载说明.txt", 2'000), File("青石镇的春天.txt", 3'500'000), File("a.txt", 90)},
       "青石镇的春天.txt"},
      {"sizes beyond 32 bits",
       {File("a.txt", 5'000'000'000), File("b.txt", 4'000'000'000)},
       "a.txt"},
      {"equal sizes: digits as numbers", {File("10.txt"), File("9.txt")}, "9.txt"},
      {"equal sizes: numbers inside names",
       {File("第10卷.txt"), File("第2卷.txt"), File("第1卷 下.txt")},
       "第1卷 下.txt"},
      {"equal sizes: numbers past 64 bits",
       {File("v100000000000000000000.txt"), File("v99999999999999999999.txt")},
       "v99999999999999999999.txt"},
      {"equal sizes: letter case ignored", {File("b.txt"), File("B2.txt"), File("a.TXT")}, "a.TXT"},
      {"equal sizes: a shorter name first", {File("ab.txt"), File("a.txt")}, "a.txt"},
      {"equal but for case or leading zeros: byte order",
       {File("a.txt"), File("A.txt"), File("01.txt"), File("1.txt")},
       "01.txt"},
      {"any letter case of .txt", {File("novel.TxT")}, "novel.TxT"},
      {"not another extension",
       {File("a.txtx", 900), File("a.tx", 900), File("a.txt.bak", 900), File("b.txt")},
       "b.txt"},
      {"not the bare extension", {File(".txt"), File("txt")}, std::nullopt},
      {"not a larger dot file", {File(".a.txt", 900), File("b.txt")}, "b.txt"},
      {"not a larger file hidden by the system", {Hidden("a.txt", 900), File("b.txt")}, "b.txt"},
      {"not a folder or a link to one", {NotAFile("0.txt"), NotAFile("x.txt")}, std::nullopt},
      {"nothing at all", {}, std::nullopt},
      {"an unexaminable entry that is not a candidate is no matter",
       {Unexaminable("0.md"), Unexaminable(".0.txt"), File("a.txt")},
       "a.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseNovel(c.entries), c.novel) << c.what;
    // The listing's order never matters.
    std::vector<DirectoryEntry> reversed(c.entries.rbegin(), c.entries.rend());
    EXPECT_EQ(ChooseNovel(reversed), c.novel) << c.what << ", listed the other way round";
  }
}

TEST(ChooseNovel, CandidatesThatCannotBeExaminedComeLastWithTheirErrorsForTheRunToPassOver) {
  const std::vector<DirectoryEntry> entries = {Unexaminable("z.txt"), File("a.txt", 900),
                                               Unexaminable("b.txt"), File("c.txt", 100)};
  const std::vector<NovelCandidate> ranked = RankNovels(entries);
  std::vector<std::string> names;
  for (const NovelCandidate& candidate : ranked) names.push_back(candidate.name);
  // Size orders the first two (900, then 100) and natural order the last two, although "b.txt"
  // would come before "c.txt" by name alone.
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "c.txt", "b.txt", "z.txt"}));
  // Fatal on purpose: the lines below index four elements.
  ASSERT_EQ(ranked.size(), 4u);
  EXPECT_FALSE(ranked[0].error);
  EXPECT_FALSE(ranked[1].error);
  ASSERT_TRUE(ranked[2].error);
  EXPECT_EQ(ranked[2].error->Number(), 13);
  EXPECT_EQ(ranked[2].error->Path(), "b.txt");
}

}  // namespace
}  // namespace tolvane
