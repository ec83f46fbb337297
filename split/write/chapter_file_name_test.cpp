/*
 * Checks that numbers, chapter names and temporary names convert into each other without loss, and
 * that near misses are refused. The refusals matter as much as the matches, since a recognised
 * temporary name marks a file for removal.
 */
#include "split/write/chapter_file_name.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(ChapterFileName, PadsToFourDigitsAndGrowsBeyond) {
  // The numbers lie on both sides of each change in digit count: padding stops between 999 and
  // 1000, and the name grows longer between 9999 and 10000.
  struct Case {
    std::int64_t chapter;
    const char* name;
  } cases[] = {
      {1, "0001.txt"},        {9, "0009.txt"},      {10, "0010.txt"},     {42, "0042.txt"},
      {99, "0099.txt"},       {100, "0100.txt"},    {999, "0999.txt"},    {1000, "1000.txt"},
      {9999, "9999.txt"},     {10000, "10000.txt"}, {32767, "32767.txt"}, {32768, "32768.txt"},
      {100000, "100000.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChapterFileName(c.chapter), c.name);
    EXPECT_EQ(ChapterNumberOf(c.name), c.chapter) << c.name;
  }
}

TEST(ChapterFileName, NameNumberAndTemporaryNameLeadBackToEachOther) {
  for (const std::int64_t chapter : {1, 7, 999, 1000, 9999, 10000, 32768, 123456}) {
    const std::string name = ChapterFileName(chapter);
    EXPECT_EQ(ChapterNumberOf(name), chapter) << name;
    // Between them these marks use digits, small letters and capitals, and "a" is the shortest
    // mark that is accepted.
    for (const char* run : {"0123456789abcdef", "a", "Z9"}) {
      const std::string temporary = TemporaryFileName(name, run);
      EXPECT_TRUE(temporary.starts_with(".")) << temporary;
      EXPECT_FALSE(temporary.ends_with(".txt")) << temporary;
      EXPECT_EQ(ChapterOfTemporaryFileName(temporary), name) << temporary;
    }
    // What runs before unique temporary names left is still known.
    EXPECT_EQ(ChapterOfTemporaryFileName("." + name + ".partial"), name);
  }
  // Pins the exact spelling, which the round trips above would not notice if writing and reading
  // changed together.
  EXPECT_EQ(TemporaryFileName("0001.txt", "5f3a"), ".0001.txt.5f3a.partial");
}

TEST(ChapterFileName, OtherNamesAreNeitherChaptersNorTheirTemporaryFiles) {
  // Different checks refuse these: "004.txt" has too few digits, "01000.txt" has enough but is
  // formatted back as "1000.txt", and the twenty nines exceed the digit limit before any sum is
  // made.
  for (const char* other : {"1.txt",
                            "4.txt",
                            "04.txt",
                            "004.txt",
                            "00001.txt",
                            "01000.txt",
                            "0000.txt",
                            "-001.txt",
                            "+004.txt",
                            "0001.TXT",
                            "0004.txt ",
                            " 0004.txt",
                            "0001.txt.bak",
                            "abcd.txt",
                            "00a4.txt",
                            "第0004.txt",
                            "99999999999999999999.txt",
                            ".txt",
                            "0001",
                            "",
                            "0004.txt.partial",
                            ".0004.txt.partial"}) {
    EXPECT_EQ(ChapterNumberOf(other), std::nullopt) << other;
  }
  // Some lack the leading dot or the ending. In ".0001.txt.a-b.partial" the dash spoils the run,
  // so it is not cut off, while ".1.txt.partial" is stripped properly but leaves "1.txt", which is
  // no chapter name.
  for (const char* other : {"0001.txt", ".0001.txt", "0001.txt.partial", ".txt.partial",
                            ".notes.txt.partial", ".0001.txt.partial.bak", ".0001.txt..partial",
                            ".0001.txt.a-b.partial", ".1.txt.partial", ".keep", "."}) {
    EXPECT_EQ(ChapterOfTemporaryFileName(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace tolvane
