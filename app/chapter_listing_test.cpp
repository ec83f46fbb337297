/*
 * Checks the row that ChapterListing makes from one chapter file, and that it stays the same
 * however the bytes are divided. ListedIn feeds the bytes through Start, Write and Commit and
 * returns the table, which each case compares whole, spacing included.
 */
#include "app/chapter_listing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

/// The table for one chapter file `bytes`, handed over in pieces cut at
/// `cut` (and at every multiple of it).
std::string ListedIn(const Encoding& encoding, const std::string& bytes, std::size_t cut) {
  ChapterListing listing(encoding);
  const std::unique_ptr<ChapterFile> file = listing.Start("0001.txt");
  for (std::size_t pos = 0; pos < bytes.size(); pos += cut) {
    file->Write(std::string_view(bytes).substr(pos, cut));
  }
  // The row is added only on commit, which also reads the bytes held back from the last piece.
  file->Commit();
  return listing.Table();
}

TEST(ChapterListing, CountsTheLinesCharactersAndTitlesTheFirstLineWithTextWhereverPiecesEnd) {
  // 40 characters of title, and more.
  const std::u16string longLine = u"第一章" + std::u16string(40, u'长');
  // In the first case the count of 12 is 8 for the title line, its three blanks included, and 4
  // for the line after it.
  struct Case {
    const char* what;
    Encoding encoding;
    std::string bytes;
    std::string row;
  } cases[] = {
      {"GB18030: blank first line, blanks trimmed, footer not counted", fakes::Gb18030(),
       fakes::Gb18030FromUtf16(u"\r\n\u3000第一章 风起\u3000\r\n他来了。\r\n\r\nfooter"),
       "     1  0001.txt           12  第一章 风起\n"},
      {"UTF-8 with its mark, no footer", Encoding::Utf8(true),
       "\xEF\xBB\xBF" + fakes::Utf8FromUtf16(u"  😀 a\r\nb\r\n"),
       "     1  0001.txt            6  😀 a\n"},
      {"UTF-16LE: a title of at most 40 characters", Encoding::Utf16Le(),
       "\xFF\xFE" + fakes::Utf16Bytes(longLine + u"\r\n\r\nfooter", false),
       "     1  0001.txt           43  " + fakes::Utf8FromUtf16(longLine.substr(0, 40)) + "\n"},
      {"UTF-16BE: control characters escaped", Encoding::Utf16Be(),
       "\xFE\xFF" + fakes::Utf16Bytes(u"a\u001bb\r\n", true),
       "     1  0001.txt            3  a\\x1bb\n"},
      {"no text at all", fakes::Gb18030(), "\r\nfooter", "     1  0001.txt            0  \n"},
  };
  for (const auto& c : cases) {
    // A cut of 1 splits the mark and every character of several bytes; the largest cut hands over
    // everything at once.
    for (std::size_t cut = 1; cut <= c.bytes.size(); ++cut) {
      EXPECT_EQ(ListedIn(c.encoding, c.bytes, cut), c.row) << c.what << ", cut " << cut;
    }
  }
}

}  // namespace
}  // namespace tolvane
