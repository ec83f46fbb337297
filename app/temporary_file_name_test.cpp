/*
 * Holds the two temporary-name functions to each other: what one builds the other must recognise,
 * and near misses must be refused.
 */
#include "app/temporary_file_name.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(TemporaryFileName, IsHiddenNeverATxtFileAndRecognisedForEveryChapter) {
  for (const char* chapter : {"0001.txt", "9999.txt", "10000.txt"}) {
    const std::string temporary = TemporaryFileName(chapter);
    EXPECT_TRUE(temporary.starts_with(".")) << temporary;
    EXPECT_FALSE(temporary.ends_with(".txt")) << temporary;
    EXPECT_TRUE(IsTemporaryFileName(temporary)) << temporary;
  }
  EXPECT_EQ(TemporaryFileName("0001.txt"), ".0001.txt.partial");
}

TEST(TemporaryFileName, OnlyItsOwnNamesAreTakenForLeftovers) {
  // ".txt.partial" has the right start and end, but they share one dot, so only the length check
  // refuses it; ".notes.txt.partial" fails on its digits.
  for (const char* other : {"0001.txt", ".0001.txt", "0001.txt.partial", ".txt.partial",
                            ".notes.txt.partial", ".0001.txt.partial.bak", ".keep", "."}) {
    EXPECT_FALSE(IsTemporaryFileName(other)) << other;
  }
}

}  // namespace
}  // namespace tolvane
