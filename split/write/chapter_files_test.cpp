/*
 * Runs whole scans over novels held in memory and compares every chapter file, name and bytes,
 * with text spelled out by hand. Written repeats one scan in 36 combinations of read size, line
 * limit, block size and writer count; it returns the files of the first and checks the rest
 * against them. So each case tests trimming, line ends and footer, and also that none of them
 * depends on where the text happens to be divided.
 */
#include "split/write/chapter_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "split/scan_chapters.h"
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
  // Copying the host char by char gives one UTF-16 unit for each, which is right only while the
  // host name is ASCII.
  EXPECT_EQ(ChapterFooter(Encoding::Utf16Be()),
            fakes::Utf16Bytes(
                std::u16string(host.begin(), host.end()) + u" 提供最新最全的文字版小说。", true));
  // Big5 has no 说: its readers get the line in traditional characters.
  EXPECT_EQ(ChapterFooter(fakes::Big5()),
            host + fakes::Big5FromUtf16(u" 提供最新最全的文字版小說。"));
}

/// The chapter files of `novel`, cut at its break lines, written with
/// every way of reading and writing it: reads of a few bytes or many,
/// long lines in pieces, blocks of one byte or many, one writer or three.
/// Each way gives the same files; those are returned.
Files Written(const std::string& novel, const Encoding& encoding) {
  ScanSettings settings;
  // Only the kind is passed on, so whether the files start with a mark has to follow from the
  // novel's bytes, not from `encoding`.
  settings.encoding = EncodingChoice{encoding.kind()};
  settings.cut = Cut(Cut::Kind::kBreakLines, std::nullopt);
  Files files;
  bool first = true;
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
    // At a limit of 48 bytes a break line still fits whole (21 characters, 42 bytes in UTF-16),
    // while 60 spaces and the text after them do not.
    for (const std::size_t longest : {std::size_t{48}, std::size_t{1} << 20}) {
      // Blocks of 1 and 7 bytes are no whole number of UTF-16 code units, yet the files must come
      // out the same.
      for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{256} << 10}) {
        for (const std::size_t writers : {1, 3}) {
          fakes::StringSource source(novel, chunk);
          fakes::MemoryOutput output;
          ScanSizes sizes;
          sizes.blockSize = std::max<std::size_t>(chunk, 64);
          sizes.longestWholeLine = longest;
          sizes.chapterBlockSize = block;
          sizes.writers = writers;
          ScanChapters(source, output, settings, fakes::SystemConverters(), sizes);
          // The first combination (reads of 1 byte, lines up to 48, blocks of 1, one writer) sets
          // the files that the other 35 must match.
          if (first) {
            files = output.files;
            first = false;
          }
          EXPECT_EQ(output.files, files)
              << "reads of " << chunk << ", lines up to " << longest << ", blocks of " << block
              << ", " << writers << " writers";
        }
      }
    }
  }
  return files;
}

const std::string kBreak = "=========U===========";  // 21 characters with a U

TEST(ChapterFiles, HoldTheLinesWithCrLfThenAnEmptyLineAndTheFooterTrimmedOnlyAtTheStart) {
  const Encoding gb = fakes::Gb18030();
  // The end of each expected file: the CR LF here is the empty line, so a chapter without lines is
  // `f` alone.
  const std::string f = "\r\n" + ChapterFooter(gb);
  // 70000 bytes take many blocks of 1 or 7 bytes but fit in one of 256 KiB (262144), so both ways
  // of copying are met.
  const std::string large(70000, 'z');
  struct Case {
    const char* what;
    std::string novel;
    Files files;
  } cases[] = {
      {"spaces before the first line, over several pieces; other lines keep theirs",
       std::string(60, ' ') + "a  b  \n  c\r\n" + kBreak,
       {{"单独章节/0001.txt", "a  b  \r\n  c\r\n" + f}}},
      {"a first line of spaces only",
       "   \r\nx\r\n" + kBreak,
       {{"单独章节/0001.txt", "\r\nx\r\n" + f}}},
      {"a first line of spaces only, longer than a line read whole",
       std::string(200, ' ') + "\r\nx\r\n" + kBreak,
       {{"单独章节/0001.txt", "\r\nx\r\n" + f}}},
      {"a tab or an ideographic space is no space",
       "\t a\r\n" + kBreak + "\r\n\xA1\xA1y\r\n" + kBreak,
       {{"单独章节/0001.txt", "\t a\r\n" + f}, {"单独章节/0002.txt", "\xA1\xA1y\r\n" + f}}},
      {"no lines at all",
       kBreak + "\r\n" + kBreak,
       {{"单独章节/0001.txt", f}, {"单独章节/0002.txt", f}}},
      {"LF, lone CR and CR LF become CR LF; a last line without an end gets one",
       "a\nb\rc\r\n\r\rd\r\n" + kBreak + "\r\ne",
       {{"单独章节/0001.txt", "a\r\nb\r\nc\r\n\r\n\r\nd\r\n" + f},
        {"单独章节/0002.txt", "e\r\n" + f}}},
      {"a chapter larger than any block or read",
       "x\r\n" + large + "\r\n" + kBreak,
       {{"单独章节/0001.txt", "x\r\n" + large + "\r\n" + f}}},
      {"a blank last chapter is written nowhere",
       "x\r\n" + kBreak + "\r\n   \r\n\t\r\n\r\n  ",
       {{"单独章节/0001.txt", "x\r\n" + f}}},
  };
  // A chapter closed by a break line gets a file even when it is empty; only the blank text after
  // the last break line gets none. Trimming ends with the first line: its spaces go, but its line
  // end stays, so "   \r\nx" becomes "\r\nx".
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.novel, gb), c.files) << c.what;
  }
}

TEST(ChapterFiles, StartWithTheNovelsMarkAndTrimItsSpacesInEveryEncoding) {
  const Encoding utf8 = Encoding::Utf8(true);
  EXPECT_EQ(Written("\xEF\xBB\xBF  one\r\n" + kBreak + "\r\n" + kBreak + "\r\n x", utf8),
            (Files{{"单独章节/0001.txt",
                    "\xEF\xBB\xBF"
                    "one\r\n\r\n" +
                        ChapterFooter(utf8)},
                   {"单独章节/0002.txt", "\xEF\xBB\xBF\r\n" + ChapterFooter(utf8)},
                   {"单独章节/0003.txt", "\xEF\xBB\xBFx\r\n\r\n" + ChapterFooter(utf8)}}));
  const Encoding le = Encoding::Utf16Le();
  const auto units = [](std::u16string_view text) { return fakes::Utf16Bytes(text, false); };
  // A space is two bytes here, and only the two before "a" go; the one after it stays. The break
  // line is spelled out in UTF-16 because kBreak holds single bytes.
  EXPECT_EQ(Written("\xFF\xFE" + units(u"  a \n") + units(u"=========U===========\r\nb"), le),
            (Files{{"单独章节/0001.txt", "\xFF\xFE" + units(u"a \r\n\r\n") + ChapterFooter(le)},
                   {"单独章节/0002.txt", "\xFF\xFE" + units(u"b\r\n\r\n") + ChapterFooter(le)}}));
}

TEST(ChapterFiles, KeepALoneLastUtf16ByteAndTheLineEndAndFooterOnCodeUnits) {
  // A novel cut off after half a code unit: the byte stays, a zero byte
  // completes its unit, and what follows is whole units again.
  struct Case {
    const char* what;
    Encoding encoding;
    std::string novel;
    // Built with an explicit length, since a plain literal would end at its first zero byte. For
    // the lone "A": 2 bytes of mark, the byte, its zero and 4 bytes of CR LF make 8. The zero
    // follows the lone byte in big-endian too.
    std::string text;  // the file up to the empty line and the footer
  } cases[] = {
      {"little-endian, the lone byte alone", Encoding::Utf16Le(),
       "\xFF\xFE"
       "A",
       std::string("\xFF\xFE"
                   "A\0\r\0\n\0",
                   8)},
      {"little-endian, after whole units", Encoding::Utf16Le(false),
       fakes::Utf16Bytes(u"第一\r\nx", false) + "\x4E",
       fakes::Utf16Bytes(u"第一\r\nx", false) + std::string("\x4E\0\r\0\n\0", 6)},
      {"big-endian", Encoding::Utf16Be(), "\xFE\xFF" + fakes::Utf16Bytes(u"a", true) + "\x7B",
       "\xFE\xFF" + fakes::Utf16Bytes(u"a", true) + std::string("\x7B\0\0\r\0\n", 6)},
      {"whole units get nothing", Encoding::Utf16Le(), "\xFF\xFE" + fakes::Utf16Bytes(u"ab", false),
       "\xFF\xFE" + fakes::Utf16Bytes(u"ab\r\n", false)},
  };
  for (const auto& c : cases) {
    const Files files = Written(c.novel, c.encoding);
    // Without a break line the whole novel is one chapter. The check must stop the test on
    // failure, because begin() of an empty map cannot be dereferenced below.
    ASSERT_EQ(files.size(), 1u) << c.what;
    const std::string& file = files.begin()->second;
    EXPECT_EQ(file, c.text + c.encoding.Encode(u8"\r\n") + ChapterFooter(c.encoding)) << c.what;
    EXPECT_EQ(file.size() % 2, 0u) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
