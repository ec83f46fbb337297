/*
 * Runs whole scans over novels held in memory, with a ChapterListing as the sink, and compares the
 * printed table. The first test varies encoding, read size and line limit, none of which may
 * change a row. The second checks the lines shown under a row when the caller supplies a wording
 * for them.
 */
#include "app/chapter_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

/// The table --list shows for `novel`, cut at its break lines, read in
/// reads of `chunk` bytes with lines of more than `longest` bytes in pieces.
std::string ListedIn(const Encoding& encoding, const std::string& novel, std::size_t chunk,
                     std::size_t longest) {
  fakes::StringSource source(novel, chunk);
  ScanSettings settings;
  // The encoding is named, so the result does not hang on detection in novels of a few bytes.
  settings.encoding = EncodingChoice{encoding.kind()};
  // Break lines alone divide the novel here; a line such as "第一章 风起" serves as a title without
  // cutting anything.
  settings.cut = Cut(Cut::Kind::kBreakLines, std::nullopt);
  ScanSizes sizes;
  sizes.longestWholeLine = longest;
  ChapterScan scan(source, settings, fakes::SystemConverters(), sizes);
  std::string table;
  ChapterListing listing(scan.encoding(),
                         [&](const ListedChapter& row) { table += ListingRow(row); });
  const ScanResult result = scan.DeliverChapters(listing);
  // The scan's own count of chapters must agree with the rows handed on.
  EXPECT_EQ(result.chapters, listing.Count());
  return table;
}

// In the first row of the table, 12 is 8 characters for the title line with its two wide blanks,
// plus 4 for the next line. The blank line and the line ends add nothing.
TEST(ChapterListing, CountsTheLinesCharactersAndTitlesTheFirstLineWithTextHoweverItIsRead) {
  // 40 characters of title, and more.
  const std::u16string longLine = u"第一章" + std::u16string(40, u'长');
  const auto le = [](std::u16string_view text) { return fakes::Utf16Bytes(text, false); };
  struct Case {
    const char* what;
    Encoding encoding;
    std::string novel;
    std::string rows;
  } cases[] = {
      {"GB18030: blank first line, blanks trimmed, the break line not counted", fakes::Gb18030(),
       fakes::Gb18030FromUtf16(
           u"\r\n\u3000第一章 风起\u3000\r\n他来了。\r\n=========U===========\r\nb"),
       "     1  0001.txt           12  第一章 风起\n"
       "     2  0002.txt            1  b\n"},
      {"UTF-8 with its mark; the spaces that start a chapter are no characters of it",
       Encoding::Utf8(true), "\xEF\xBB\xBF" + fakes::Utf8FromUtf16(u"  😀 a\nb\r\n"),
       "     1  0001.txt            4  😀 a\n"},
      {"UTF-16LE: a title of at most 40 characters, no blank at its end", Encoding::Utf16Le(),
       "\xFF\xFE" +
           le(longLine + u"\r\n=========U===========\r\n" + std::u16string(39, u'x') + u"  yz"),
       "     1  0001.txt           43  " + fakes::Utf8FromUtf16(longLine.substr(0, 40)) + "\n" +
           "     2  0002.txt           43  " + std::string(39, 'x') + "\n"},
      {"UTF-16BE: control characters escaped", Encoding::Utf16Be(),
       "\xFE\xFF" + fakes::Utf16Bytes(u"a\u001bb\r\n", true),
       "     1  0001.txt            3  a\\x1bb\n"},
      {"a line too long to come whole: every character counted", fakes::Gb18030(),
       std::string(200, 'x') + "\r\n",
       "     1  0001.txt          200  " + std::string(40, 'x') + "\n"},
      {"no text at all, and a blank tail that is no chapter", fakes::Gb18030(),
       "=========U===========\r\n  \r\n", "     1  0001.txt            0  \n"},
  };
  for (const auto& c : cases) {
    // Reads of 1 and 3 bytes split characters and line ends between them; the largest takes each
    // novel in one read.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      // At 96 bytes, the line of 200 letters is the one that exceeds the limit and comes in
      // pieces; its count must still be 200.
      for (const std::size_t longest : {std::size_t{96}, std::size_t{1} << 20}) {
        EXPECT_EQ(ListedIn(c.encoding, c.novel, chunk, longest), c.rows)
            << c.what << ", reads of " << chunk << ", lines up to " << longest;
      }
    }
  }
}

// The lines shaped as the cut's headings that it left as text are shown
// under their chapter's row, a few at most, as the caller words them.
TEST(ChapterListing, MarksTheLinesShapedAsHeadingsThatWereLeftAsText) {
  // Has 15 characters without its line end and a heading below has 5, so the first chapter counts
  // 5 + 2 * 15 = 35, and the second 55 with the stray heading.
  const std::u16string text = u"　　他从抽屉里拿出那个旧本子。\r\n";
  std::u16string body;
  // 120 lines make 1800 characters; the contents above them add 2 + 6 + 3 * 5 = 23, which gives
  // the 1823 expected. The fourth heading is counted there though it is not shown.
  for (int line = 0; line < 120; ++line) body += text;
  struct Case {
    const char* what;
    std::u16string novel;
    std::string rows;
  } cases[] = {
      {"cut at headings: one out of order",
       u"第一章 甲\r\n" + text + text + u"第二章 乙\r\n" + text + text + u"第一章 甲\r\n" + text +
           u"第三章 丙\r\n" + text,
       "     1  0001.txt           35  第一章 甲\n"
       "     2  0002.txt           55  第二章 乙\n"
       "! 第一章 甲\n"
       "     3  0003.txt           20  第三章 丙\n"},
      {"cut nowhere (a table of contents whose body has none of its headings): the first "
       "three, their blanks dropped",
       u"目录\r\n　第一章 甲\r\n第二章 乙\r\n第三章 丙\r\n第四章 丁\r\n" + body,
       "     1  0001.txt         1823  目录\n"
       "! 第一章 甲\n"
       "! 第二章 乙\n"
       "! 第三章 丙\n"},
  };
  for (const Case& c : cases) {
    fakes::StringSource source(fakes::Utf8FromUtf16(c.novel), 1 << 20);
    // Default settings name neither encoding nor cut, so the scan settles both.
    ChapterScan scan(source, ScanSettings(), fakes::SystemConverters());
    std::string table;
    // The wording must end its own line, because ListingRow appends each mark as it is.
    ChapterListing listing(
        scan.encoding(), [&](const ListedChapter& row) { table += ListingRow(row); },
        [](std::string_view shown) { return "! " + std::string(shown) + "\n"; });
    scan.DeliverChapters(listing);
    EXPECT_EQ(table, c.rows) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
