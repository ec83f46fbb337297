/*
 * Checks the names of chapter files, the footer's bytes and the exact contents of the files a
 * ChapterWriter makes. The writer tests run against an output held in memory and compare whole
 * files byte for byte, so a stray space, line end or mark fails them. The expected text takes its
 * footer from ChapterFooter, whose own bytes are pinned by a separate test.
 */
#include "split/chapter_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "split/chapter_footer.h"
#include "split/test_fakes.h"

namespace tolvane {
namespace {

using Files = std::map<std::string, std::string>;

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
    // The way back is checked on the same table, so the two functions cannot drift apart. An empty
    // optional equals no number and fails here too.
    EXPECT_EQ(ChapterNumberOf(c.name), c.chapter) << c.name;
  }
}

TEST(ChapterNumberOf, KnowsOnlyTheNamesTheWriterMakes) {
  // Several of these hold a number that would parse, and fail only because the writer pads
  // differently: "01000.txt" gives 1000, whose name is "1000.txt". The one of twenty digits is
  // turned away by its length, before the number could overflow.
  for (const char* name :
       {"4.txt", "04.txt", "004.txt", "00004.txt", "01000.txt", "0000.txt", "0004.TXT", "0004.txt ",
        " 0004.txt", "+004.txt", "-001.txt", "0004", ".txt", "", "0004.txt.partial",
        ".0004.txt.partial", "00a4.txt", "第0004.txt", "99999999999999999999.txt"}) {
    EXPECT_EQ(ChapterNumberOf(name), std::nullopt) << name;
  }
}

TEST(ChapterFooter, IsTheSameTextInEveryEncoding) {
  const std::string host = TOLVANE_FOOTER_HOST;
  EXPECT_EQ(ChapterFooter(fakes::Gb18030()),
            host +
                " \xCC\xE1\xB9\xA9\xD7\xEE\xD0\xC2\xD7\xEE\xC8\xAB\xB5\xC4\xCE\xC4\xD7\xD6\xB0\xE6"
                "\xD0\xA1\xCB\xB5\xA1\xA3");
  EXPECT_EQ(ChapterFooter(Encoding::Utf8(true)),
            host + fakes::Utf8Bytes(u8" 提供最新最全的文字版小说。"));
  // The host is widened char by char, which gives the right UTF-16 only while it is plain ASCII.
  EXPECT_EQ(ChapterFooter(Encoding::Utf16Be()),
            fakes::Utf16Bytes(
                std::u16string(host.begin(), host.end()) + u" 提供最新最全的文字版小说。", true));
}

/// Writes one chapter of `lines` (each a whole line) and returns its file.
std::string WriteOne(const Encoding& encoding, const std::vector<std::string>& lines) {
  fakes::MemoryOutput output;
  ChapterWriter writer(output, encoding);
  // The two flags say that the piece starts its line and ends it, so each line gets its CR LF.
  for (const auto& line : lines) writer.AddLine({line, true, true});
  writer.WriteChapter();
  // The writer passes the bare name "0001.txt"; the directory in the key comes from the output.
  // at() throws when the file is absent, which fails the test instead of comparing an empty
  // string.
  return output.files.at("单独章节/0001.txt");
}

TEST(ChapterWriter, TrimsOnlyTheSpacesThatStartTheChapter) {
  const Encoding gb = fakes::Gb18030();
  // The CR LF in front of the footer is the empty line that WriteChapter adds, so a chapter
  // without lines is this text alone.
  const std::string f = "\r\n" + ChapterFooter(gb);
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string file;
  } cases[] = {
      {"spaces before the first line", {"  a  b  ", "  c"}, "a  b  \r\n  c\r\n" + f},
      {"a first line of spaces only", {"   ", "x"}, "\r\nx\r\n" + f},
      {"a tab is no space", {"\t a"}, "\t a\r\n" + f},
      {"an ideographic-space indent stays",
       {"\xA1\xA1"
        "a"},
       "\xA1\xA1"
       "a\r\n" +
           f},
      {"no lines at all", {}, f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteOne(gb, c.lines), c.file) << c.what;
  }
  // In UTF-16 a space is two bytes and the text starts with a mark of two bytes. This fails if the
  // trimming compares single bytes, or takes the text for begun because the mark is in it.
  const Encoding le = Encoding::Utf16Le();
  EXPECT_EQ(WriteOne(le, {fakes::Utf16Bytes(u"  a ", false)}),
            "\xFF\xFE" + fakes::Utf16Bytes(u"a \r\n\r\n", false) + ChapterFooter(le));
}

TEST(ChapterWriter, StartsEveryFileWithTheMarkAndNumbersThemInOrder) {
  const Encoding utf8 = Encoding::Utf8(true);
  const std::string f = "\r\n" + ChapterFooter(utf8);
  fakes::MemoryOutput output;
  ChapterWriter writer(output, utf8);
  writer.AddLine({" one", true, true});
  EXPECT_TRUE(writer.HasText());
  writer.WriteChapter();
  EXPECT_FALSE(writer.HasText());
  // Written with no line added since the last file: the writer does not refuse an empty chapter,
  // and it still takes a number.
  writer.WriteChapter();
  // The first piece is trimmed to nothing and ends no line, so the text is still just the mark's
  // three bytes. The space that starts the second piece therefore goes as well, leaving "x".
  writer.AddLine({"  ", true, false});  // a long line in two pieces
  writer.AddLine({" x", false, true});
  writer.WriteChapter();
  EXPECT_EQ(writer.Count(), 3);
  EXPECT_EQ(output.files, (Files{{"单独章节/0001.txt",
                                  "\xEF\xBB\xBF"
                                  "one\r\n" +
                                      f},
                                 {"单独章节/0002.txt", "\xEF\xBB\xBF" + f},
                                 {"单独章节/0003.txt",
                                  "\xEF\xBB\xBF"
                                  "x\r\n" +
                                      f}}));
}

}  // namespace
}  // namespace tolvane
