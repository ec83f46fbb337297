/*
 * Checks how a chapter's number and text become a file. Two tests run tables of inputs and
 * expected results through the naming and trimming functions by themselves. The last sends two
 * chapters through AppendTxt into a fake output and compares the paths and contents it recorded.
 */
#include "split/append_txt.h"

#include <gtest/gtest.h>

#include "split/test_fakes.h"

namespace tolvane {
namespace {

// The cases sit on both sides of each change in digit count: 999 still gets a zero, 1000 gets
// none, and 10000 must not be cut to four.
TEST(ChapterFileName, PadsToFourDigitsAndGrowsBeyond) {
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
  }
}

TEST(TrimSpaces, RemovesOnlyAsciiSpacesAtBothEnds) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"  a  b  ", "a  b"},
      {"a\r\n  b", "a\r\n  b"},  // spaces inside stay
      {" \r\n", "\r\n"},         // CR LF is no space
      {"\t a", "\t a"},          // a tab is no space
      {"\xA1\xA1"
       "a",
       "\xA1\xA1"
       "a"},  // an ideographic-space indent stays
  };
  for (const auto& c : cases) {
    // Prints the input with its control bytes escaped, so a failing CR LF or tab case can be
    // recognised.
    EXPECT_EQ(TrimSpaces(c.text), c.trimmed) << ::testing::PrintToString(std::string(c.text));
  }
}

TEST(AppendTxt, WritesTheTrimmedTextToTheNumberedFileInTheOutputFolder) {
  fakes::MemoryOutput output;
  AppendTxt(output, 42, "  first\r\n  second\r\n\r\nfooter");
  AppendTxt(output, 7, "\r\nfooter");
  // Comparing the whole map also catches a file too many.
  EXPECT_EQ(output.files, (std::map<std::string, std::string>{
                              {"单独章节/0042.txt", "first\r\n  second\r\n\r\nfooter"},
                              {"单独章节/0007.txt", "\r\nfooter"},
                          }));
}

}  // namespace
}  // namespace tolvane
