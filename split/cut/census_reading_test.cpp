#include "split/cut/census_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

struct Written {
  const char* name;
  Encoding encoding;
  std::function<std::string(std::u16string_view)> bytes;
};

std::vector<Written> Encodings() {
  return {
      {"GB18030", fakes::Gb18030(), fakes::Gb18030FromUtf16},
      {"UTF-8 with mark", Encoding::Utf8(true),
       [](std::u16string_view t) { return "\xEF\xBB\xBF" + fakes::Utf8FromUtf16(t); }},
      {"UTF-16LE", Encoding::Utf16Le(),
       [](std::u16string_view t) { return "\xFF\xFE" + fakes::Utf16Bytes(t, false); }},
      {"UTF-16BE", Encoding::Utf16Be(),
       [](std::u16string_view t) { return "\xFE\xFF" + fakes::Utf16Bytes(t, true); }},
      // Big5 has no simplified characters, nor U+FEFF: the same novels in
      // the traditional ones, and a blank for U+FEFF. Its long lines of 長
      // (AA F8) are runs of bytes that may each lead or end a character.
      {"Big5", fakes::Big5(),
       [](std::u16string_view t) {
         std::u16string traditional(t);
         for (char16_t& c : traditional) {
           c = c == u'风'    ? u'風'
               : c == u'长'  ? u'長'
               : c == u'说'  ? u'說'
               : c == u'买'  ? u'買'
               : c == 0xFEFF ? u'　'
                             : c;
         }
         const std::string bytes = fakes::Big5FromUtf16(traditional);
         EXPECT_NE(bytes, "(unconvertible)");
         return bytes;
       }},
  };
}

/// The census of `novel` on `threads` threads, read in blocks of `block`
/// bytes (so in stretches of a quarter of that) and reads of at most
/// `reads` bytes.
CutCensus Census(const std::string& novel, const Encoding& encoding, std::size_t longest,
                 std::size_t threads, std::size_t block, std::size_t reads) {
  fakes::StringSource source(novel, reads);
  InputBuffer input(source, block);
  return TakeCensus(input, encoding, longest, threads);
}

/// A novel drawn at random from lines that count in a census: headings of
/// several families whose numbers mostly climb, break lines, named
/// sections, text, blank lines, lines longer than `longest`, and each
/// line's end LF, CR LF or a lone CR. Near a tie between its families and
/// its break lines, so that one line counted wrong shows in the cut.
std::u16string RandomNovel(std::uint32_t seed, std::size_t longest) {
  std::uint32_t state = seed * 2654435761u | 1;
  const auto next = [&state](std::uint32_t below) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % below;
  };
  const char16_t* const digits[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
  std::u16string novel;
  int chapter = 1;
  int item = 1;
  const int lines = 20 + static_cast<int>(next(200));
  for (int line = 0; line < lines; ++line) {
    switch (next(12)) {
      case 0:
        novel.append(u"第").append(digits[(chapter++ - 1) % 9]).append(u"章 风起");
        break;
      case 1:
        novel += std::u16string(digits[(item++ - 1) % 9]) + u". 买米";
        break;
      case 2:
        novel.append(u"Chapter ").append(digits[next(9)]);
        break;
      case 3:
        novel += u"UUUUUUUUUUUUUUUUUUUUU";  // a break line: 21 characters
        break;
      case 4:
        novel += u"番外";
        break;
      case 5:
        novel += u"　　";
        break;
      case 6:
        novel += fakes::Repeat(u"长", static_cast<int>(longest / 2 + next(4)));
        break;
      case 7:
        novel += u"\xFEFF第" + std::u16string(digits[next(9)]) + u"章";
        break;
      default:
        novel += fakes::Repeat(u"他说。", 1 + static_cast<int>(next(6)));
        break;
    }
    const std::uint32_t end = next(4);
    novel += end == 0 ? u"\r\n" : end == 1 ? u"\r" : u"\n";
  }
  if (next(2) == 0) novel.pop_back();  // a last line without its end, or one cut short
  return novel;
}

// Counting on several threads, in stretches read at their offsets, must
// count exactly what one thread reading line by line counts, every tally of
// every family, wherever the stretches, the reads and the long lines fall.
TEST(CensusReadingTest, SeveralThreadsCountAsOneDoes) {
  for (const Written& written : Encodings()) {
    for (const std::size_t longest : {std::size_t{17}, std::size_t{40}, std::size_t{300}}) {
      for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        const std::string novel = written.bytes(RandomNovel(seed, longest));
        const CutCensus one = Census(novel, written.encoding, longest, 1, 64, 7);
        // Each seed its own number of threads and reads, each both stretches.
        const std::size_t threads = seed % 2 == 0 ? 2 : 4;
        const std::size_t reads = seed % 4 < 2 ? 1 : novel.size() + 1;
        for (const std::size_t block : {16, 64}) {
          EXPECT_TRUE(Census(novel, written.encoding, longest, threads, block, reads) == one)
              << written.name << ", longest " << longest << ", seed " << seed << ", " << threads
              << " threads, blocks of " << block << ", reads of " << reads;
        }
      }
    }
  }
}

/// A story collection drawn at random: short titles at the margin or
/// indented, glued behind a mark, paragraphs, runs of blank lines of every
/// length, lines longer than `longest`, so that the titles' layout is near
/// the edge of being the book's, and the blank lines before and after a
/// title fall on either side of a stretch's end.
std::u16string RandomCollection(std::uint32_t seed, std::size_t longest) {
  std::uint32_t state = seed * 2246822519u | 1;
  const auto next = [&state](std::uint32_t below) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % below;
  };
  std::u16string novel;
  const int lines = 20 + static_cast<int>(next(150));
  for (int line = 0; line < lines; ++line) {
    switch (next(10)) {
      case 0:
      case 1:
        novel += u"雪夜山居";
        break;
      case 2:
        novel += u"　　青衫客";
        break;
      case 3:
        novel += u"　　○李生某日遇虎，";
        break;
      case 4:
        novel += fakes::Repeat(u"长", static_cast<int>(longest / 2 + next(4)));
        break;
      case 5:
      case 6:
        novel += u"";
        break;
      default:
        novel += u"　　" + fakes::Repeat(u"他去了山中。", 1 + static_cast<int>(next(9)));
        break;
    }
    novel += next(3) == 0 ? u"\n" : u"\r\n";
  }
  return novel;
}

TEST(CensusReadingTest, SeveralThreadsFindTheTitlesLayoutAsOneDoes) {
  int byLayout = 0;
  for (const Written& written : Encodings()) {
    for (const std::size_t longest : {std::size_t{17}, std::size_t{300}}) {
      for (std::uint32_t seed = 1; seed <= 80; ++seed) {
        const std::string novel = written.bytes(RandomCollection(seed, longest));
        const CutCensus one = Census(novel, written.encoding, longest, 1, 64, 7);
        byLayout += one.Choose().kind == Cut::Kind::kLayoutTitles ? 1 : 0;
        for (const std::size_t threads : {2, 3}) {
          EXPECT_TRUE(Census(novel, written.encoding, longest, threads, 64, 5) == one)
              << written.name << ", longest " << longest << ", seed " << seed << ", " << threads
              << " threads";
        }
      }
    }
  }
  // The draws must reach the family for the comparison to mean anything.
  EXPECT_GT(byLayout, 20);
}

// The edges a stretch may end at: a CR LF split between two stretches, a
// line end as the novel's last unit or none, a lone CR at the very end, a
// UTF-16 novel of an odd length, a line longer than a stretch, nothing.
TEST(CensusReadingTest, StretchEdgesCountAsOneDoes) {
  const std::u16string chapters = u"第1章\r\n正文正文\r\n正文\r\n第2章\r\n正文正文\r\n正文\r\n";
  const std::u16string breaks = u"UUUUUUUUUUUUUUUUUUUUU\r\n正文\r\n";
  const std::u16string edges[] = {
      u"",
      u"\r",
      u"\r\n",
      u"\n\r\r\n\r",
      chapters,
      chapters + u"第3章\r",
      chapters + breaks + chapters,
      fakes::Repeat(u"长", 40) + u"\r\n" + chapters,
      chapters + fakes::Repeat(u"长", 40) + u"\r" + u"\n" + breaks,
      chapters + fakes::Repeat(u"长", 40),
      fakes::Repeat(breaks, 3) + fakes::Repeat(chapters, 2),
  };
  for (const Written& written : Encodings()) {
    for (const std::u16string& edge : edges) {
      for (const std::string& novel : {written.bytes(edge), written.bytes(edge) + "\x0A"}) {
        for (std::size_t longest = 9; longest <= 40; longest += 3) {
          const CutCensus one = Census(novel, written.encoding, longest, 1, 64, 3);
          for (const std::size_t block : {8, 16, 64}) {
            for (const std::size_t reads : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
              EXPECT_TRUE(Census(novel, written.encoding, longest, 3, block, reads) == one)
                  << written.name << ", novel of " << novel.size() << " bytes, longest " << longest
                  << ", blocks of " << block << ", reads of " << reads;
            }
          }
        }
      }
    }
  }
}

// A stretch of nothing but headings holds more of them than a part keeps:
// the rest are counted in order, and the census stays what one thread takes.
TEST(CensusReadingTest, StretchOfOnlyHeadings) {
  std::string novel;
  for (int number = 1; number <= 30000; ++number) {
    novel += std::to_string(number) + "\n";
    if (number % 1000 == 0) novel += "UUUUUUUUUUUUUUUUUUUUU\n正文\n";
  }
  const Encoding utf8 = Encoding::Utf8(false);
  const CutCensus one = Census(novel, utf8, 1 << 20, 1, 1 << 20, 1 << 16);
  ASSERT_EQ(one.Choose().kind, Cut::Kind::kHeadings);
  EXPECT_TRUE(Census(novel, utf8, 1 << 20, 4, 1 << 20, 1 << 16) == one);
  EXPECT_TRUE(Census(novel, utf8, 1 << 20, 4, 1 << 20, 1000) == one);
}

// A failed read is the census's failure, whichever thread was counting.
TEST(CensusReadingTest, FailedReadIsThrown) {
  std::string novel;
  for (int number = 1; number <= 200; ++number)
    novel += "第" + std::to_string(number) + "章\n正文\n";
  fakes::StringSource source(novel, 100, 5);
  InputBuffer input(source, 64);
  EXPECT_THROW(ChooseCut(input, Encoding::Utf8(false), 40, 4), RunError);
}

}  // namespace
}  // namespace tolvane
