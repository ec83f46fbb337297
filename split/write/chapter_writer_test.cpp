#include "split/write/chapter_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "split/test_fakes.h"
#include "split/write/chapter_footer.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using Files = std::map<std::string, std::string>;

TEST(ChapterFooter, IsTheSameTextInEveryEncoding) {
  const std::string host = TOLVANE_FOOTER_HOST;
  EXPECT_EQ(ChapterFooter(fakes::Gb18030()),
            host +
                " \xCC\xE1\xB9\xA9\xD7\xEE\xD0\xC2\xD7\xEE\xC8\xAB\xB5\xC4\xCE\xC4\xD7\xD6\xB0\xE6"
                "\xD0\xA1\xCB\xB5\xA1\xA3");
  EXPECT_EQ(ChapterFooter(Encoding::Utf8(true)),
            host + fakes::Utf8Bytes(u8" 提供最新最全的文字版小说。"));
  EXPECT_EQ(ChapterFooter(Encoding::Utf16Be()),
            fakes::Utf16Bytes(
                std::u16string(host.begin(), host.end()) + u" 提供最新最全的文字版小说。", true));
  // Big5 has no 说: its readers get the line in traditional characters.
  EXPECT_EQ(ChapterFooter(fakes::Big5()),
            host + fakes::Big5FromUtf16(u" 提供最新最全的文字版小說。"));
}

/// Writes one chapter of `lines` (each a whole line) and returns its file.
/// Handed to its writer in blocks of every size, it is the same file.
std::string WriteOne(const Encoding& encoding, const std::vector<std::string>& lines) {
  std::string file;
  for (const std::size_t block : {std::size_t{1}, std::size_t{2}, ChapterWriter::kBlockBytes}) {
    fakes::MemoryOutput output;
    ChapterWriter writer(output, encoding, 2, block);
    for (const auto& line : lines) writer.AddLine({line, true, true});
    writer.WriteChapter();
    writer.Finish();
    const std::string written = output.files.at("单独章节/0001.txt");
    EXPECT_TRUE(file.empty() || written == file) << "blocks of " << block;
    file = written;
  }
  return file;
}

TEST(ChapterWriter, TrimsOnlyTheSpacesThatStartTheChapter) {
  const Encoding gb = fakes::Gb18030();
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
  const Encoding le = Encoding::Utf16Le();
  EXPECT_EQ(WriteOne(le, {fakes::Utf16Bytes(u"  a ", false)}),
            "\xFF\xFE" + fakes::Utf16Bytes(u"a \r\n\r\n", false) + ChapterFooter(le));
}

TEST(ChapterWriter, KeepsALoneLastUtf16ByteAndTheLineEndAndFooterOnCodeUnits) {
  // A novel cut off after half a code unit: the byte stays, a zero byte
  // completes its unit, and what follows is whole units again.
  struct Case {
    const char* what;
    Encoding encoding;
    std::vector<std::string> lines;
    std::string text;  // the file up to the empty line and the footer
  } cases[] = {
      {"little-endian, the lone byte alone",
       Encoding::Utf16Le(),
       {"A"},
       std::string("\xFF\xFE"
                   "A\0\r\0\n\0",
                   8)},
      {"little-endian, after whole units",
       Encoding::Utf16Le(false),
       {fakes::Utf16Bytes(u"第一", false), fakes::Utf16Bytes(u"x", false) + "\x4E"},
       fakes::Utf16Bytes(u"第一\r\nx", false) + std::string("\x4E\0\r\0\n\0", 6)},
      {"big-endian",
       Encoding::Utf16Be(),
       {fakes::Utf16Bytes(u"a", true) + "\x7B"},
       "\xFE\xFF" + fakes::Utf16Bytes(u"a", true) + std::string("\x7B\0\0\r\0\n", 6)},
      {"whole units get nothing",
       Encoding::Utf16Le(),
       {fakes::Utf16Bytes(u"ab", false)},
       "\xFF\xFE" + fakes::Utf16Bytes(u"ab\r\n", false)},
  };
  for (const auto& c : cases) {
    const std::string file = WriteOne(c.encoding, c.lines);
    EXPECT_EQ(file, c.text + c.encoding.Encode(u8"\r\n") + ChapterFooter(c.encoding)) << c.what;
    EXPECT_EQ(file.size() % 2, 0u) << c.what;
  }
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
  writer.WriteChapter();
  writer.AddLine({"  ", true, false});  // a long line in two pieces
  writer.AddLine({" x", false, true});
  writer.WriteChapter();
  writer.Finish();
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

TEST(ChapterWriter, StreamsAChapterInBlocksAndDropsTheUnfinishedOneWithoutAFile) {
  const Encoding gb = fakes::Gb18030();
  const std::string f = "\r\n" + ChapterFooter(gb);
  // Spaces that start the chapter run over several pieces and blocks.
  fakes::MemoryOutput output;
  ChapterWriter writer(output, gb, 3, 4);
  writer.AddLine({"   ", true, false});
  writer.AddLine({"   ", false, false});
  writer.AddLine({"  x  y", false, true});
  const std::string large(3 << 20, 'z');  // larger than the writers' queue
  writer.AddLine({large, true, true});
  writer.WriteChapter();
  // A blank last chapter, larger than a block, handed over in part.
  for (int i = 0; i < 100; ++i) writer.AddLine({"    ", true, true});
  EXPECT_FALSE(writer.HasText());
  writer.Finish();
  EXPECT_EQ(writer.Written(), 1);
  EXPECT_EQ(output.files, (Files{{"单独章节/0001.txt", "x  y\r\n" + large + "\r\n" + f}}));
}

}  // namespace
}  // namespace tolvane
