/*
 * Runs whole scans over novels held in memory and compares the files they write, byte for byte,
 * with the expected ones. This pins down where a novel is cut, how a chapter's text is trimmed and
 * ended, and what the result and the progress calls say. Most tests are tables of novels: a
 * StringSource hands over the bytes in reads of a chosen size, the scan runs, and a MemoryOutput
 * keeps the files by name. Small, odd read sizes repeat the same cases, because the cut must not
 * depend on where a read ends. Some tables include the empty line before the footer in their
 * expected texts and others add it in the loop, so a new case has to follow its own table.
 */
#include "split/scan_chapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "split/cut/line_pattern.h"
#include "split/test_fakes.h"
#include "split/write/chapter_footer.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using Files = std::map<std::string, std::string>;

// The footer alone, in GB18030. The empty line before it is not part of it, which is why the
// expected files spell out "\r\n" + F after a chapter's last line end.
const std::string F(ChapterFooter(fakes::Gb18030()));
// The U stands in the middle, so the marker is found wherever it is in the line. The user rule "U"
// in later tests matches this line too, so the same novels serve both kinds of rule.
const std::string kBreak = "=========U===========";  // 21 characters with a U
const std::string kHan = "\xD5\xC2";                 // 章, two bytes

/// Keeps what a scan foretells of the chapters it will write.
struct Foretelling : ScanProgress {
  // Stays empty until a number is told, which keeps "nothing foretold" apart from a foretold 0,
  // the right answer for an empty novel.
  std::optional<std::int64_t> chapters;
  void Surveyed(std::uint64_t) override {}
  void Advanced(std::uint64_t, std::int64_t) override {}
  void Foretold(std::int64_t told) override { chapters = told; }
};

/// A whole scan, as ScanChapters makes it, that also holds the chapters it
/// foretold, where it did, to those it wrote; returns what it foretold too.
ScanResult ScanForetelling(ByteSource& source, FileOutput& output, const ScanSettings& settings,
                           std::optional<std::int64_t>* foretold = nullptr) {
  // Declared before the scan that is given its address, so it outlives the scan and can still be
  // read afterwards.
  Foretelling foretelling;
  const ScanResult result =
      ChapterScan(source, settings, fakes::SystemConverters()).WriteChapters(output, &foretelling);
  // With a user's rule the scan foretells nothing, and there is then no number to compare. A
  // caller that insists on one must check `foretold` itself.
  if (foretelling.chapters) {
    EXPECT_EQ(*foretelling.chapters, result.chapters) << "foretold";
  }
  // Assigned even when nothing was foretold, so a value left in the caller's variable from an
  // earlier run cannot pass for this run's answer.
  if (foretold != nullptr) *foretold = foretelling.chapters;
  return result;
}

// Scans `input` with default settings, so the encoding is detected and the cut chosen from the
// novel, and returns the files by path. `chunk` limits what one read hands over; the default of 1
// MiB gives a short novel in one piece.
Files Scan(const std::string& input, std::size_t chunk = 1 << 20) {
  fakes::StringSource source(input, chunk);
  fakes::MemoryOutput output;
  ScanForetelling(source, output, ScanSettings());
  return output.files;
}

// The break rule at its edges. A break ends the chapter before it even if that chapter has no
// line, so two breaks and then "x" give three files, the first two just an empty line and the
// footer. The wide space \xA1\xA1 plays two parts: a tail made of it is blank and writes nothing,
// but at the start of a chapter it is kept, where plain spaces are trimmed.
TEST(ScanChapters, WritesEachChapterWithAnEmptyLineAndTheFooter) {
  // `files` is compared as a whole map, so a file too many fails a case just as a wrong text does.
  struct Case {
    const char* what;
    std::string input;
    Files files;
  } cases[] = {
      {"road of one file: A, B, break, C, D, break, E",
       "A\r\nB\r\n" + kBreak + "\r\nC\r\nD\r\n" + kBreak + "\r\nE",
       {{"单独章节/0001.txt", "A\r\nB\r\n\r\n" + F},
        {"单独章节/0002.txt", "C\r\nD\r\n\r\n" + F},
        {"单独章节/0003.txt", "E\r\n\r\n" + F}}},
      {"break first and back to back",
       kBreak + "\r\n" + kBreak + "\r\nx\r\n",
       {{"单独章节/0001.txt", "\r\n" + F},
        {"单独章节/0002.txt", "\r\n" + F},
        {"单独章节/0003.txt", "x\r\n\r\n" + F}}},
      {"each of the four markers breaks",
       "a\r\n" + fakes::Repeat("-", 20) + "U\r\nb\r\n" + fakes::Repeat("-", 20) + "u\r\nc\r\n" +
           fakes::Repeat(kHan, 20) + "\xA3\xD5\r\nd\r\n" + fakes::Repeat(kHan, 20) + "\xA3\xF5\r\n",
       {{"单独章节/0001.txt", "a\r\n\r\n" + F},
        {"单独章节/0002.txt", "b\r\n\r\n" + F},
        {"单独章节/0003.txt", "c\r\n\r\n" + F},
        {"单独章节/0004.txt", "d\r\n\r\n" + F}}},
      {"lines of 20, 21 without marker and 22 characters are text",
       "U" + fakes::Repeat("=", 19) + "\r\n" + fakes::Repeat(kHan, 21) + "\r\n" + "U" +
           fakes::Repeat("=", 21) + "\r\n" + kBreak,
       {{"单独章节/0001.txt", "U" + fakes::Repeat("=", 19) + "\r\n" + fakes::Repeat(kHan, 21) +
                                  "\r\n" + "U" + fakes::Repeat("=", 21) + "\r\n\r\n" + F}}},
      {"21 bytes of 10 Han and a U is text; a 0x55 trail byte is no marker",
       fakes::Repeat(kHan, 10) + "U\r\n" + fakes::Repeat("\x81\x55", 21) + "\r\n" + kBreak,
       {{"单独章节/0001.txt",
         fakes::Repeat(kHan, 10) + "U\r\n" + fakes::Repeat("\x81\x55", 21) + "\r\n\r\n" + F}}},
      {"LF and CR line ends become CR LF",
       "a\nb\rc\r\n" + kBreak + "\n",
       {{"单独章节/0001.txt", "a\r\nb\r\nc\r\n\r\n" + F}}},
      {"bytes that are not GBK pass through",
       "\xFF\x80 \x81\r\n\x81\r\n" + kBreak,
       {{"单独章节/0001.txt", "\xFF\x80 \x81\r\n\x81\r\n\r\n" + F}}},
      {"empty lines are text lines",
       "\r\n\r\n" + kBreak,
       {{"单独章节/0001.txt", "\r\n\r\n\r\n" + F}}},
      {"only the spaces starting the chapter are trimmed",
       "  lead\r\n  second\r\n" + kBreak + "\r\n   \r\nx\r\n" + kBreak + "\r\n\xA1\xA1y\r\n" +
           kBreak,
       {{"单独章节/0001.txt", "lead\r\n  second\r\n\r\n" + F},
        {"单独章节/0002.txt", "\r\nx\r\n\r\n" + F},
        {"单独章节/0003.txt", "\xA1\xA1y\r\n\r\n" + F}}},
      {"empty input writes nothing", "", {}},
      {"input without any break is one chapter",
       "only\r\ntext",
       {{"单独章节/0001.txt", "only\r\ntext\r\n\r\n" + F}}},
      {"a blank tail writes nothing",
       "a\r\n" + kBreak + "\r\n\r\n \t\r\n\xA1\xA1\r\n",
       {{"单独章节/0001.txt", "a\r\n\r\n" + F}}},
      {"a tail with text keeps its blank lines too",
       "a\r\n" + kBreak + "\r\n\r\n \r\nlast\r\n\r\n",
       {{"单独章节/0001.txt", "a\r\n\r\n" + F},
        {"单独章节/0002.txt", "\r\n \r\nlast\r\n\r\n\r\n" + F}}},
  };
  // Each novel is scanned twice and must give the same files. In reads of 3 bytes a CR can be
  // parted from its LF, a two-byte character can be split, and a 21-character break line arrives
  // in seven or more pieces.
  for (const auto& c : cases) {
    EXPECT_EQ(Scan(c.input), c.files) << c.what;
    EXPECT_EQ(Scan(c.input, 3), c.files) << c.what << ", read 3 bytes at a time";
  }
}

// One novel in four Unicode forms must fall into the same three chapters, so length and marker
// have to be judged in characters. The break line is 21 characters in each form, but 63 bytes in
// UTF-8 and 42 in UTF-16.
TEST(ScanChapters, SplitsUtf8AndUtf16NovelsIntoTheSameChaptersInTheirOwnEncoding) {
  // Exactly 21 characters, the wide space and the wide full stops included, with the wide Ｕ as
  // marker. Adding or dropping one character would turn it into text.
  const std::u16string kBreakLine = u"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．";
  // Each piece tests something: the two leading spaces are trimmed, the lone LF and the lone CR
  // become CR LF, the emoji takes a surrogate pair in UTF-16, 正文U has a marker but is far too
  // short to break, and the 21 章 have the length but no marker.
  const std::u16string novel = u"  前言\r\n" + kBreakLine + u"\r\n第一章 😀\n　　正文U\r" +
                               kBreakLine + u"\r\n" + fakes::Repeat(u"章", 21) +
                               u"\r\n尾声\r\n\r\n";
  // These texts already end with the empty line that goes before the footer, so the loop below
  // adds just the mark and the footer. The last one ends in three line ends: that of 尾声, the
  // novel's own blank line, and the added empty line.
  const std::u16string chapters[] = {
      u"前言\r\n\r\n",
      u"第一章 😀\r\n　　正文U\r\n\r\n",
      fakes::Repeat(u"章", 21) + u"\r\n尾声\r\n\r\n\r\n",
  };
  // `encode` is a plain function pointer; the lambdas capture nothing and so convert to it, each
  // fixing the byte order that Utf16Bytes takes as its second argument.
  struct Case {
    const char* what;
    Encoding encoding;
    std::string (*encode)(std::u16string_view);
  } cases[] = {
      {"UTF-8", Encoding::Utf8(false), fakes::Utf8FromUtf16},
      {"UTF-8 with mark", Encoding::Utf8(true), fakes::Utf8FromUtf16},
      {"UTF-16LE", Encoding::Utf16Le(),
       [](std::u16string_view t) { return fakes::Utf16Bytes(t, false); }},
      {"UTF-16BE", Encoding::Utf16Be(),
       [](std::u16string_view t) { return fakes::Utf16Bytes(t, true); }},
  };
  for (const auto& c : cases) {
    // The mark is kept apart from the encoded text because it goes once before the novel and again
    // at the start of each chapter file.
    const std::string mark(c.encoding.Mark());
    Files expected;
    for (int i = 0; i < 3; ++i) {
      // Three zeros and one digit match the four-digit file names up to chapter 9. A table with
      // ten chapters or more would need real padding here.
      expected["单独章节/000" + std::to_string(i + 1) + ".txt"] =
          mark + c.encode(chapters[i]) + ChapterFooter(c.encoding);
    }
    // Three is odd, so reads end inside two-byte UTF-16 units, and sooner or later between the
    // halves of the emoji's surrogate pair.
    for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{3}}) {
      EXPECT_EQ(Scan(mark + c.encode(novel), chunk), expected) << c.what << ", chunk " << chunk;
    }
  }
}

// Covers which lines become headings and how neighbouring ones join. A heading starts a new file
// only once the current chapter holds real text, so "第一卷, blank, 第一章" is one start, while a 书名
// line before the first heading is text and gets a file of its own. The last two cases weigh one
// break line against the headings: two headings lose to it, three win, and the losing kind of line
// is handled as text or, as here, kept in the chapter.
TEST(ScanChapters, ANovelWithoutBreakLinesIsCutAtItsHeadings) {
  // Holds the empty line as well as the footer, so the expected chapters below stop at their last
  // line's own CR LF.
  const std::string f = "\r\n" + ChapterFooter(Encoding::Utf8(false));
  // Turns char8_t literals into std::string bytes, which can then be joined with the ordinary
  // strings in the table.
  const auto u8 = [](std::u8string_view text) { return fakes::Utf8Bytes(text); };
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> chapters;
  } cases[] = {
      {"front matter is a chapter of its own",
       u8(u8"书名\r\n作者：某人\r\n\r\n第一章 风起\r\n正文一\r\n第二章 云涌\r\n正文二"),
       {u8(u8"书名\r\n作者：某人\r\n\r\n"), u8(u8"第一章 风起\r\n正文一\r\n"),
        u8(u8"第二章 云涌\r\n正文二\r\n")}},
      {"a volume heading joins the chapter heading after it",
       u8(u8"第一卷 周文\r\n\r\n第一章 开始\r\n正文\r\n第二章\r\n再来\r\n"),
       {u8(u8"第一卷 周文\r\n\r\n第一章 开始\r\n正文\r\n"), u8(u8"第二章\r\n再来\r\n")}},
      {"a table of contents at the top joins the first chapter",
       u8(u8"目录\r\n第一章 甲\r\n第二章 乙\r\n\r\n第一章 甲\r\n正文\r\n第二章 乙\r\n正文"),
       {u8(u8"目录\r\n"), u8(u8"第一章 甲\r\n第二章 乙\r\n\r\n第一章 甲\r\n正文\r\n"),
        u8(u8"第二章 乙\r\n正文\r\n")}},
      {"blank lines before the first heading stay with it",
       u8(u8"\r\n　　\r\n楔子\r\n正文"),
       {u8(u8"\r\n　　\r\n楔子\r\n正文\r\n")}},
      {"a heading as the last line is a chapter",
       u8(u8"第一章\r\n正文\r\n尾声"),
       {u8(u8"第一章\r\n正文\r\n"), u8(u8"尾声\r\n")}},
      {"consecutive headings before text make one chapter",
       u8(u8"  第一章\r\n第二章\r\n番外篇\r\n正文\r\n\r\n"),
       {u8(u8"第一章\r\n第二章\r\n番外篇\r\n正文\r\n\r\n")}},
      {"sentences that begin like headings are text",
       u8(u8"第一章\r\n第三回合开始了。\r\n第一次见面\r\n第二章\r\n"),
       {u8(u8"第一章\r\n第三回合开始了。\r\n第一次见面\r\n"), u8(u8"第二章\r\n")}},
      {"neither breaks nor headings: one chapter",
       u8(u8"只有正文\r\n没有标题"),
       {u8(u8"只有正文\r\n没有标题\r\n")}},
      {"one break line far down and two headings: break lines cut, headings do not",
       u8(u8"第一章\r\n正文\r\n第二章\r\n正文\r\n") +
           fakes::Repeat(u8(u8"很长的一行正文。") + "\r\n", 200000) +
           u8(u8"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．\r\n后面的正文\r\n"),
       {u8(u8"第一章\r\n正文\r\n第二章\r\n正文\r\n") +
            fakes::Repeat(u8(u8"很长的一行正文。") + "\r\n", 200000),
        u8(u8"后面的正文\r\n")}},
      {"one break line far down and three headings: headings cut, the break is text",
       u8(u8"第一章\r\n正文\r\n第二章\r\n正文\r\n") +
           fakes::Repeat(u8(u8"很长的一行正文。") + "\r\n", 200000) +
           u8(u8"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．\r\n第三章\r\n"),
       {u8(u8"第一章\r\n正文\r\n"),
        u8(u8"第二章\r\n正文\r\n") + fakes::Repeat(u8(u8"很长的一行正文。") + "\r\n", 200000) +
            u8(u8"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．\r\n"),
        u8(u8"第三章\r\n")}},
  };
  // The two long cases hold 200000 lines of 26 bytes, about 5.2 MB, between the first headings and
  // the break line. The right cut can be found only by reading far beyond the first block, since
  // the start of both novels is the same.
  for (const auto& c : cases) {
    Files expected;
    for (std::size_t i = 0; i < c.chapters.size(); ++i) {
      expected["单独章节/000" + std::to_string(i + 1) + ".txt"] = c.chapters[i] + f;
    }
    // Seven is no multiple of the three bytes a Chinese character takes in UTF-8. In the first
    // case a read of 7 bytes holds 书名 and the CR, and the LF comes with the next one.
    for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{7}}) {
      EXPECT_EQ(Scan(c.input, chunk), expected) << c.what << ", chunk " << chunk;
    }
  }
}

// A small novel with front matter and two headings, cut alike in a multi-byte encoding, marked
// UTF-8 and both byte orders of UTF-16. It shows that headings are recognised by character and
// that the text between them keeps its encoding.
TEST(ScanChapters, HeadingsCutInEveryEncoding) {
  const std::u16string novel = u"书名\r\n第一章 风起\r\n正文\r\n第二章 云涌\r\n正文";
  const std::u16string chapters[] = {u"书名\r\n", u"第一章 风起\r\n正文\r\n",
                                     u"第二章 云涌\r\n正文\r\n"};
  struct Case {
    Encoding encoding;
    std::string (*encode)(std::u16string_view);
  } cases[] = {
      {fakes::Gb18030(), fakes::Gb18030FromUtf16},
      {Encoding::Utf8(true), fakes::Utf8FromUtf16},
      {Encoding::Utf16Le(), [](std::u16string_view t) { return fakes::Utf16Bytes(t, false); }},
      {Encoding::Utf16Be(), [](std::u16string_view t) { return fakes::Utf16Bytes(t, true); }},
  };
  for (const auto& c : cases) {
    const std::string mark(c.encoding.Mark());
    Files expected;
    for (int i = 0; i < 3; ++i) {
      // Here the chapters do not include the empty line, so it is added in the novel's encoding:
      // "\r\n" is two bytes in GB18030 and UTF-8 but four in UTF-16.
      expected["单独章节/000" + std::to_string(i + 1) + ".txt"] =
          mark + c.encode(chapters[i]) + c.encode(u"\r\n") + ChapterFooter(c.encoding);
    }
    EXPECT_EQ(Scan(mark + c.encode(novel)), expected) << c.encoding.Mark().size();
  }
}

// The choice of the cut, case by case. Each case gives a novel, the chapters it must fall into and
// the whole Cut the scan must report, so a novel that is split correctly for the wrong reason
// still fails. Many cases differ by one feature from a neighbour, such as a list that runs 1 to 4
// inside a chapter against the same kind of lines standing as the chapters themselves. A change to
// the choice should be checked against both of such a pair.
TEST(ScanChapters, ChoosesOneHeadingFamilyByItsNumberingInEveryEncoding) {
  using Family = HeadingFamily;
  // Break lines have no heading family, so the second member is left empty. The Cut{} used by
  // cases with neither kind of line is different again: one chapter for the whole novel.
  const Cut kBreakLines{Cut::Kind::kBreakLines, {}};
  const auto headings = [](Family family) { return Cut{Cut::Kind::kHeadings, family}; };
  // Takes the Cut by value and returns the changed copy, so it can be wrapped around headings(...)
  // inside the table. It marks a novel whose 节 lines run on under the 回 headings, 第1节 under 第一回
  // and 第2节 under 第二回, and are therefore text.
  const auto pageMarkers = [](Cut cut) {
    cut.sectionsAreText = true;
    return cut;
  };
  // `begin` and `end` count headings, not lines, and `end` is one past the last entry. Both tables
  // of contents that use it have three entries at the top, hence 0 and 3, though in one of them a
  // title line follows each entry.
  const auto contents = [](Cut cut, std::int64_t begin, std::int64_t end) {
    cut.contentsBegin = begin;
    cut.contentsEnd = end;
    return cut;
  };
  // More than a heading's 50 characters.
  const std::u16string kLongSentence = fakes::Repeat(u"他说今天的天气很好我们一起去看看吧", 4);
  // The two wide spaces of the indent count towards the 21, so by length and marker this sentence
  // is a break line. That is its use: once among three headings it must stay text, while after
  // every chapter it must cut.
  const std::u16string kUSentence = u"　　他从抽屉里拿出那个旧U盘，插进了电脑。";  // 21, with a U
  // A chapter's text, too long to read as the titles under the entries of a
  // table of contents; and one that holds a numbered list, its items apart.
  const std::u16string kText = fakes::Repeat(u"文\r\n", 7);
  // A chapter of three lines, longer than the titles under a table's entries.
  const std::u16string kLine = fakes::Repeat(fakes::Repeat(u"文", 34) + u"\r\n", 3);
  // Four numbered items, each with two lines of text after it, so on their own they would look
  // like "1." headings. Placed just before a second 第一章, they tempt the choice to take the two
  // books for sections of the list.
  const std::u16string kList =
      u"要买：\r\n1. 米\r\n文\r\n文\r\n2. 菜\r\n文\r\n文\r\n3. 肉\r\n文\r\n文\r\n4. "
      u"鱼\r\n文\r\n文\r\n";
  // `chapters` leaves out the mark, the empty line and the footer, which depend on the encoding
  // and are added per form. A case must stay below ten chapters, because the loop builds the file
  // names with three fixed zeros.
  struct Case {
    const char* what;
    std::u16string novel;
    std::vector<std::u16string> chapters;
    Cut cut;
  } cases[] = {
      {"prefixes and brackets around 第…章, one family",
       u"书名\r\n正文 第一章 风起\r\n甲\r\n【第二章】云涌\r\n乙\r\n===第3章 大唐男儿===\r\n丙",
       {u"书名\r\n", u"正文 第一章 风起\r\n甲\r\n", u"【第二章】云涌\r\n乙\r\n",
        u"===第3章 大唐男儿===\r\n丙\r\n"},
       headings(Family::kDiUnit)},
      {"English headings; a 第…章 line of dialogue is text",
       u"Chapter 1\r\n他说：\r\n第三章晚点发\r\nChapter Two: 归来\r\n乙\r\nCHAPTER III\r\n丙",
       {u"Chapter 1\r\n他说：\r\n第三章晚点发\r\n", u"Chapter Two: 归来\r\n乙\r\n",
        u"CHAPTER III\r\n丙\r\n"},
       headings(Family::kEnglish)},
      {"1. headings",
       u"1. 开始\r\n甲\r\n2. 继续\r\n乙\r\n3. 结束\r\n丙",
       {u"1. 开始\r\n甲\r\n", u"2. 继续\r\n乙\r\n", u"3. 结束\r\n丙\r\n"},
       headings(Family::kNumberMark)},
      {"一、 headings, a 1、 line inside is text",
       u"一、开始\r\n甲\r\n1、不是标题\r\n二、继续\r\n乙",
       {u"一、开始\r\n甲\r\n1、不是标题\r\n", u"二、继续\r\n乙\r\n"},
       headings(Family::kChineseComma)},
      {"（一） headings",
       u"（一）\r\n甲\r\n（二）\r\n乙",
       {u"（一）\r\n甲\r\n", u"（二）\r\n乙\r\n"},
       headings(Family::kParenthesized)},
      {"☆、 headings",
       u"☆、初见\r\n甲\r\n☆、再见\r\n乙",
       {u"☆、初见\r\n甲\r\n", u"☆、再见\r\n乙\r\n"},
       headings(Family::kStar)},
      {"N章 headings and bare numbers",
       u"一章 开始\r\n甲\r\n二章 继续\r\n乙\r\n001\r\n丙",
       {u"一章 开始\r\n甲\r\n", u"二章 继续\r\n乙\r\n001\r\n丙\r\n"},
       headings(Family::kNumberUnit)},
      {"bare numbers",
       u"001\r\n甲\r\n002 标题\r\n乙\r\n003\r\n丙",
       {u"001\r\n甲\r\n", u"002 标题\r\n乙\r\n", u"003\r\n丙\r\n"},
       headings(Family::kBareNumber)},
      {"a line out of sequence is text",
       u"第十章 甲\r\n正文\r\n第三章讲的是什么，他早就忘了。\r\n第十一章 乙\r\n正文",
       {u"第十章 甲\r\n正文\r\n第三章讲的是什么，他早就忘了。\r\n", u"第十一章 乙\r\n正文\r\n"},
       headings(Family::kDiUnit)},
      {"a missing number still cuts; a sentence that skips one does not",
       u"第一章\r\n甲\r\n第二章\r\n乙\r\n第四章\r\n丁\r\n第五章\r\n戊\r\n第七章说的是什么，我忘了。"
       u"\r\n己",
       {u"第一章\r\n甲\r\n", u"第二章\r\n乙\r\n", u"第四章\r\n丁\r\n",
        u"第五章\r\n戊\r\n第七章说的是什么，我忘了。\r\n己\r\n"},
       headings(Family::kDiUnit)},
      {"after a stray line that skipped ahead, the run goes on where it was",
       u"第一章\r\n甲\r\n第四章\r\n乙\r\n第二章\r\n丙\r\n第三章\r\n丁",
       {u"第一章\r\n甲\r\n", u"第四章\r\n乙\r\n", u"第二章\r\n丙\r\n", u"第三章\r\n丁\r\n"},
       headings(Family::kDiUnit)},
      {"a number far ahead still cuts, as in a copy that lost chapters, its title ending in ！ "
       "too; a sentence does not",
       u"第一章\r\n甲\r\n第二章\r\n乙\r\n第二十章 救命！\r\n丙\r\n第二十一章\r\n丁\r\n"
       u"第九十章说的是什么，我忘了。\r\n戊",
       {u"第一章\r\n甲\r\n", u"第二章\r\n乙\r\n", u"第二十章 救命！\r\n丙\r\n",
        u"第二十一章\r\n丁\r\n第九十章说的是什么，我忘了。\r\n戊\r\n"},
       headings(Family::kDiUnit)},
      {"books one after another, nothing between: 第一章 after a run of three starts the next, "
       "and a list just before it makes the books no sections of the list",
       u"第一章\r\n" + kText + u"第二章\r\n" + kText + u"第三章\r\n" + kList + u"第一章\r\n" +
           kText + u"第二章\r\n" + kText + u"第一章 短的不算\r\n文",
       {u"第一章\r\n" + kText, u"第二章\r\n" + kText, u"第三章\r\n" + kList, u"第一章\r\n" + kText,
        u"第二章\r\n" + kText + u"第一章 短的不算\r\n文\r\n"},
       headings(Family::kDiUnit)},
      {"books of volumes one after another: 第一卷 after 第二卷 starts the next",
       u"第一卷\r\n第一章\r\n" + kText + u"第二章\r\n" + kText + u"第二卷\r\n第三章\r\n" + kText +
           u"第一卷\r\n第一章\r\n" + kText,
       {u"第一卷\r\n第一章\r\n" + kText, u"第二章\r\n" + kText, u"第二卷\r\n第三章\r\n" + kText,
        u"第一卷\r\n第一章\r\n" + kText},
       headings(Family::kDiUnit)},
      {"chapters a few lines long, a second book after them: no table of contents",
       u"第一章\r\n" + kLine + u"第二章\r\n" + kLine + u"第三章\r\n" + kLine + u"第一章\r\n" +
           kLine + u"第二章\r\n" + kLine,
       {u"第一章\r\n" + kLine, u"第二章\r\n" + kLine, u"第三章\r\n" + kLine, u"第一章\r\n" + kLine,
        u"第二章\r\n" + kLine},
       headings(Family::kDiUnit)},
      {"a table of contents in mid-book: the body goes on after it, where it stood",
       u"第一章\r\n" + kText + u"第二章\r\n" + kText + u"第三章\r\n" + kText +
           u"目录\r\n第一章\r\n第二章\r\n第三章\r\n第四章\r\n第五章\r\n\r\n第四章\r\n"
           u"丁\r\n第五章\r\n戊",
       {u"第一章\r\n" + kText, u"第二章\r\n" + kText, u"第三章\r\n" + kText + u"目录\r\n",
        u"第一章\r\n第二章\r\n第三章\r\n第四章\r\n第五章\r\n\r\n第四章\r\n丁\r\n",
        u"第五章\r\n戊\r\n"},
       headings(Family::kDiUnit)},
      {"廿 and 卅 are numerals of twenty and thirty",
       u"第十九回\r\n甲\r\n第廿回\r\n乙\r\n第廿一回\r\n丙\r\n第卅回\r\n丁",
       {u"第十九回\r\n甲\r\n", u"第廿回\r\n乙\r\n", u"第廿一回\r\n丙\r\n", u"第卅回\r\n丁\r\n"},
       headings(Family::kDiUnit)},
      {"a heading glued to its first sentence cuts only as the next in order",
       u"第一回　" + kLongSentence + u"\r\n文\r\n第二回 乙\r\n文\r\n第五回　" + kLongSentence +
           u"\r\n第三回　" + kLongSentence,
       {u"第一回　" + kLongSentence + u"\r\n文\r\n",
        u"第二回 乙\r\n文\r\n第五回　" + kLongSentence + u"\r\n",
        u"第三回　" + kLongSentence + u"\r\n"},
       headings(Family::kDiUnit)},
      {"a sentence of 21 characters with a U does not outweigh the headings",
       u"第一章\r\n甲\r\n" + kUSentence + u"\r\n第二章\r\n乙\r\n第三章\r\n丙",
       {u"第一章\r\n甲\r\n" + kUSentence + u"\r\n", u"第二章\r\n乙\r\n", u"第三章\r\n丙\r\n"},
       headings(Family::kDiUnit)},
      {"a list inside a chapter is text, though it runs 1, 2, 3, 4",
       u"第一章\r\n甲\r\n甲\r\n第二章\r\n要买：\r\n1. 买米\r\n2. 买菜\r\n3. 买肉\r\n4. 买鱼\r\n"
       u"乙\r\n第三章\r\n丙",
       {u"第一章\r\n甲\r\n甲\r\n",
        u"第二章\r\n要买：\r\n1. 买米\r\n2. 买菜\r\n3. 买肉\r\n4. 买鱼\r\n乙\r\n",
        u"第三章\r\n丙\r\n"},
       headings(Family::kDiUnit)},
      {"a list that comes back in every chapter is text, however far apart its items",
       u"第一章\r\n甲\r\n1. 买米\r\n甲\r\n甲\r\n2. 买菜\r\n甲\r\n甲\r\n"
       u"第二章\r\n乙\r\n1. 买米\r\n乙\r\n乙\r\n2. 买菜\r\n乙\r\n乙\r\n"
       u"第三章\r\n丙\r\n1. 买米\r\n丙\r\n丙\r\n2. 买菜\r\n丙",
       {u"第一章\r\n甲\r\n1. 买米\r\n甲\r\n甲\r\n2. 买菜\r\n甲\r\n甲\r\n",
        u"第二章\r\n乙\r\n1. 买米\r\n乙\r\n乙\r\n2. 买菜\r\n乙\r\n乙\r\n",
        u"第三章\r\n丙\r\n1. 买米\r\n丙\r\n丙\r\n2. 买菜\r\n丙\r\n"},
       headings(Family::kDiUnit)},
      {"numbers restart at 1 after a volume heading",
       u"第一卷\r\n第一章\r\n甲\r\n第二章\r\n乙\r\n第二卷 归来\r\n\r\n第一章\r\n丙\r\n第二章\r\n丁",
       {u"第一卷\r\n第一章\r\n甲\r\n", u"第二章\r\n乙\r\n", u"第二卷 归来\r\n\r\n第一章\r\n丙\r\n",
        u"第二章\r\n丁\r\n"},
       headings(Family::kDiUnit)},
      {"a volume and its first chapter on one line",
       u"第一卷 风起 第一章 初见\r\n甲\r\n第二章\r\n乙\r\n第二卷 雷动 第一章 再见\r\n丙",
       {u"第一卷 风起 第一章 初见\r\n甲\r\n", u"第二章\r\n乙\r\n",
        u"第二卷 雷动 第一章 再见\r\n丙\r\n"},
       headings(Family::kDiUnit)},
      {"volume headings join another family, and restart it",
       u"第一卷\r\nChapter 1\r\n甲\r\nChapter 2\r\n乙\r\n第二卷\r\nChapter 1\r\n丙",
       {u"第一卷\r\nChapter 1\r\n甲\r\n", u"Chapter 2\r\n乙\r\n", u"第二卷\r\nChapter 1\r\n丙\r\n"},
       headings(Family::kEnglish)},
      {"a table of contents at the top stays with the front matter",
       u"目录\r\n第一章 甲\r\n第二章 乙\r\n第三章 丙\r\n\r\n第一章 甲\r\n正文\r\n第二章 "
       u"乙\r\n正文\r\n"
       u"第三章 丙\r\n正文",
       {u"目录\r\n第一章 甲\r\n第二章 乙\r\n第三章 丙\r\n\r\n", u"第一章 甲\r\n正文\r\n",
        u"第二章 乙\r\n正文\r\n", u"第三章 丙\r\n正文\r\n"},
       contents(headings(Family::kDiUnit), 0, 3)},
      {"a contents table with the titles under each entry, and volumes without 第",
       u"目录\r\n卷之一\r\n甲\r\n卷之二\r\n乙\r\n卷三\r\n丙\r\n序\r\n文\r\n文\r\n卷之一\r\n甲\r\n"
       u"文\r\n卷之二\r\n乙\r\n卷三\r\n丙",
       {u"目录\r\n卷之一\r\n甲\r\n卷之二\r\n乙\r\n卷三\r\n丙\r\n序\r\n文\r\n文\r\n",
        u"卷之一\r\n甲\r\n文\r\n", u"卷之二\r\n乙\r\n", u"卷三\r\n丙\r\n"},
       contents(headings(Family::kDiUnit), 0, 3)},
      {"a story's title before its 第一回; a new title starts the numbers again",
       u"集名\r\n合影楼 第一回 甲\r\n文\r\n合影楼 第二回 乙\r\n文\r\n夺锦楼 第一回 丙\r\n文\r\n"
       u"夺锦楼 第二回 丁\r\n文\r\n夺锦楼 第一回\r\n文",
       {u"集名\r\n", u"合影楼 第一回 甲\r\n文\r\n", u"合影楼 第二回 乙\r\n文\r\n",
        u"夺锦楼 第一回 丙\r\n文\r\n", u"夺锦楼 第二回 丁\r\n文\r\n夺锦楼 第一回\r\n文\r\n"},
       headings(Family::kDiUnit)},
      {"a contents table whose body has none of its headings is no chapter",
       u"目录\r\n卷一\r\n甲\r\n卷二\r\n乙\r\n卷三\r\n丙\r\n" + fakes::Repeat(u"文\r\n", 120),
       {u"目录\r\n卷一\r\n甲\r\n卷二\r\n乙\r\n卷三\r\n丙\r\n" + fakes::Repeat(u"文\r\n", 120)},
       Cut{}},
      {"three short chapters and a long last one are chapters",
       u"卷一\r\n甲\r\n卷二\r\n乙\r\n卷三\r\n丙\r\n" + fakes::Repeat(u"文\r\n", 20),
       {u"卷一\r\n甲\r\n", u"卷二\r\n乙\r\n", u"卷三\r\n丙\r\n" + fakes::Repeat(u"文\r\n", 20)},
       headings(Family::kDiUnit)},
      {"a 楔子 after a part's last chapter starts the numbers again",
       u"第一章\r\n甲\r\n第二章\r\n乙\r\n楔子\r\n丙\r\n第一章\r\n丁\r\n第二章\r\n戊",
       {u"第一章\r\n甲\r\n", u"第二章\r\n乙\r\n", u"楔子\r\n丙\r\n", u"第一章\r\n丁\r\n",
        u"第二章\r\n戊\r\n"},
       headings(Family::kDiUnit)},
      {"a site's page markers that run on under the chapters are text",
       u"第一回\r\n甲\r\n第1节\r\n文\r\n第二回\r\n乙\r\n第2节\r\n文\r\n第三回\r\n丙\r\n第3节\r\n文",
       {u"第一回\r\n甲\r\n第1节\r\n文\r\n", u"第二回\r\n乙\r\n第2节\r\n文\r\n",
        u"第三回\r\n丙\r\n第3节\r\n文\r\n"},
       pageMarkers(headings(Family::kDiUnit))},
      {"a script's scenes, numbered again under each 第N集, are its episodes' own",
       u"第一集 甲\r\n1．内景\r\n文\r\n文\r\n2．外景\r\n文\r\n文\r\n第二集 "
       u"乙\r\n1．内景\r\n文\r\n文\r\n"
       u"2．外景\r\n文\r\n文",
       {u"第一集 甲\r\n1．内景\r\n文\r\n文\r\n2．外景\r\n文\r\n文\r\n",
        u"第二集 乙\r\n1．内景\r\n文\r\n文\r\n2．外景\r\n文\r\n文\r\n"},
       headings(Family::kDiUnit)},
      {"则 and 段 are chapter words",
       u"第一则 甲\r\n文\r\n第二則 乙\r\n文\r\n第三段 丙\r\n文",
       {u"第一则 甲\r\n文\r\n", u"第二則 乙\r\n文\r\n", u"第三段 丙\r\n文\r\n"},
       headings(Family::kDiUnit)},
      {"a Chinese numeral, a blank and a title; a numeral alone",
       u"书名\r\n九　雪夜\r\n文\r\n一○  十年\r\n文\r\n一一\r\n文",
       {u"书名\r\n", u"九　雪夜\r\n文\r\n", u"一○  十年\r\n文\r\n", u"一一\r\n文\r\n"},
       headings(Family::kChineseBlank)},
      {"numbers that restart under each chapter are its sections",
       u"第一章\r\n一\r\n文\r\n文\r\n二\r\n文\r\n文\r\n三\r\n文\r\n文\r\n第二章\r\n一\r\n文\r\n文\r"
       u"\n"
       u"二\r\n文\r\n文",
       {u"第一章\r\n一\r\n文\r\n文\r\n二\r\n文\r\n文\r\n三\r\n文\r\n文\r\n",
        u"第二章\r\n一\r\n文\r\n文\r\n二\r\n文\r\n文\r\n"},
       headings(Family::kDiUnit)},
      {"a heading said twice is cut at its first line",
       u"1.第1章 甲\r\n第1章 甲\r\n文\r\n2、第2章 乙\r\n第2章 乙\r\n文",
       {u"1.第1章 甲\r\n第1章 甲\r\n文\r\n", u"2、第2章 乙\r\n第2章 乙\r\n文\r\n"},
       headings(Family::kDiUnit)},
      {"site forms: NO.12",
       u"NO.1 甲\r\n文\r\nNo.2 乙\r\n文",
       {u"NO.1 甲\r\n文\r\n", u"No.2 乙\r\n文\r\n"},
       headings(Family::kEnglish)},
      {"site forms: 12|【12】",
       u"1|【1】 甲\r\n文\r\n2|【2】 乙\r\n文",
       {u"1|【1】 甲\r\n文\r\n", u"2|【2】 乙\r\n文\r\n"},
       headings(Family::kBareNumber)},
      {"named sections join the book's family",
       u"楔子\r\n甲\r\n1. 开始\r\n乙\r\n2. 继续\r\n丙\r\n番外一 小师妹\r\n丁",
       {u"楔子\r\n甲\r\n", u"1. 开始\r\n乙\r\n", u"2. 继续\r\n丙\r\n", u"番外一 小师妹\r\n丁\r\n"},
       headings(Family::kNumberMark)},
      {"a break line after every chapter: cut at the breaks, headings are text",
       u"第一章\r\n甲\r\n" + kUSentence + u"\r\n第二章\r\n乙\r\n" + kUSentence +
           u"\r\n第三章\r\n丙",
       {u"第一章\r\n甲\r\n", u"第二章\r\n乙\r\n", u"第三章\r\n丙\r\n"},
       kBreakLines},
      {"a break line after every chapter of sections: cut at the breaks",
       u"第一章\r\n第一节\r\n甲\r\n第二节\r\n甲\r\n第三节\r\n甲\r\n" + kUSentence +
           u"\r\n第二章\r\n第一节\r\n乙\r\n第二节\r\n乙\r\n第三节\r\n乙\r\n" + kUSentence +
           u"\r\n第三章\r\n丙",
       {u"第一章\r\n第一节\r\n甲\r\n第二节\r\n甲\r\n第三节\r\n甲\r\n",
        u"第二章\r\n第一节\r\n乙\r\n第二节\r\n乙\r\n第三节\r\n乙\r\n", u"第三章\r\n丙\r\n"},
       kBreakLines},
      {"sections alone are the chapters they weigh against the break lines",
       u"第一节\r\n甲\r\n第二节\r\n乙\r\n" + kUSentence + u"\r\n第三节\r\n丙",
       {u"第一节\r\n甲\r\n", u"第二节\r\n乙\r\n" + kUSentence + u"\r\n", u"第三节\r\n丙\r\n"},
       headings(Family::kDiUnit)},
      {"one heading and no break line: cut at it",
       u"书名\r\n第一章\r\n甲",
       {u"书名\r\n", u"第一章\r\n甲\r\n"},
       headings(Family::kDiUnit)},
      {"only named sections",
       u"楔子\r\n甲\r\n尾声\r\n乙",
       {u"楔子\r\n甲\r\n", u"尾声\r\n乙\r\n"},
       Cut{Cut::Kind::kHeadings, {}}},
      {"neither breaks nor headings", u"甲\r\n乙", {u"甲\r\n乙\r\n"}, Cut{}},
  };
  // The encodings each novel is run in, with the converter that makes its bytes. The converters
  // are given text without a mark; the loop puts the form's own mark in front.
  struct Form {
    const char* what;
    Encoding encoding;
    std::string (*encode)(std::u16string_view);
  } forms[] = {
      {"GB18030", fakes::Gb18030(), fakes::Gb18030FromUtf16},
      {"UTF-8", Encoding::Utf8(false), fakes::Utf8FromUtf16},
      {"UTF-8 with mark", Encoding::Utf8(true), fakes::Utf8FromUtf16},
      {"UTF-16LE", Encoding::Utf16Le(),
       [](std::u16string_view t) { return fakes::Utf16Bytes(t, false); }},
      {"UTF-16BE", Encoding::Utf16Be(),
       [](std::u16string_view t) { return fakes::Utf16Bytes(t, true); }},
      // Big5 has no simplified characters: it runs the cases written in
      // characters it has, named (a few lines tell no encoding apart).
      {"Big5", fakes::Big5(), fakes::Big5FromUtf16},
  };
  // Every novel is scanned in every form that can hold it, and the expected chapters and Cut are
  // the same throughout, so no choice may rest on byte lengths or on one encoding's values.
  for (const auto& c : cases) {
    for (const auto& form : forms) {
      const bool big5 = form.encoding.kind() == Encoding::Kind::kBig5;
      // The converter answers with this exact text when the novel has a character Big5 lacks, so
      // the case is passed over in this form and still runs in the others.
      if (big5 && form.encode(c.novel) == "(unconvertible)") continue;
      const std::string mark(form.encoding.Mark());
      Files expected;
      for (std::size_t i = 0; i < c.chapters.size(); ++i) {
        // The empty line goes through the converter like the rest: in UTF-16 it must be two whole
        // units in the right byte order.
        expected["单独章节/000" + std::to_string(i + 1) + ".txt"] =
            mark + form.encode(c.chapters[i]) + form.encode(u"\r\n") + ChapterFooter(form.encoding);
      }
      // Reads of 5 bytes end in the middle of UTF-16 units and of Chinese characters in the other
      // forms, and cut most headings into several pieces.
      fakes::StringSource source(mark + form.encode(c.novel), 5);
      fakes::MemoryOutput output;
      ScanSettings settings;
      // Only Big5 is named. The other forms leave the setting empty, so these short novels also
      // put detection to the test.
      if (big5) settings.encoding = EncodingChoice{Encoding::Kind::kBig5};
      std::optional<std::int64_t> foretold;
      // Asks for the foretold number as well, because ScanForetelling by itself compares it only
      // when there is one. The check at the end of the loop fails if no number was told.
      const ScanResult result = ScanForetelling(source, output, settings, &foretold);
      EXPECT_EQ(output.files, expected) << c.what << ", " << form.what;
      // Compares the whole Cut, with its family, its table of contents and whether sections are
      // text, and not just the kind.
      EXPECT_EQ(result.cut, c.cut) << c.what << ", " << form.what;
      EXPECT_EQ(result.chapters, static_cast<std::int64_t>(c.chapters.size()));
      // The total a long run's progress shows, told before the first chapter.
      EXPECT_EQ(foretold, result.chapters) << c.what << ", " << form.what;
    }
  }
}

// Text is counted without line ends, break lines and trimmed spaces. In the first case "ab" and
// 100 Han characters make 2 + 200 = 202 bytes and 2 + 100 = 102 characters, and chapter 2 is the
// largest with 200 bytes. A heading does count: 第一章 is 6 bytes and "xy" 2, giving 8 bytes and 5
// characters. With no chapters, the largest chapter's number is 0.
TEST(ScanChapters, ReportsHowTheNovelWasCutAndHowMuchTextItsChaptersHold) {
  const std::string han100 = fakes::Repeat(kHan, 100);  // 100 characters, 200 bytes
  struct Case {
    const char* what;
    std::string input;
    Cut cut;
    std::int64_t chapters;
    std::uint64_t textBytes;
    std::uint64_t largestChapterBytes;
    std::int64_t largestChapter;
    std::uint64_t characters;
  } cases[] = {
      {"break lines, the break itself no text", "ab\r\n" + kBreak + "\r\n" + han100 + "\r\n",
       Cut{Cut::Kind::kBreakLines, {}}, 2, 202, 200, 2, 102},
      {"the first of equal chapters is the largest", "ab\r\n" + kBreak + "\r\ncd\r\n",
       Cut{Cut::Kind::kBreakLines, {}}, 2, 4, 2, 1, 4},
      {"headings, kept as text", "\xB5\xDA\xD2\xBB\xD5\xC2\r\nxy\r\n",  // 第一章
       Cut{Cut::Kind::kHeadings, HeadingFamily::kDiUnit}, 1, 8, 8, 1, 5},
      {"neither: one chapter", han100 + "\r\n" + han100, Cut{}, 1, 400, 400, 1, 200},
      {"a leading space trimmed", "  a\r\n", Cut{}, 1, 1, 1, 1, 1},
      {"characters counted only past the long novel's mark",
       fakes::Repeat(han100 + "\r\n", 2000) + kBreak + "\r\nz\r\n", Cut{Cut::Kind::kBreakLines, {}},
       2, 400001, 400000, 1, kLongNovelCharacters + 1},
      {"nothing", "", Cut{}, 0, 0, 0, 0, 0},
  };
  // Checks each field by itself, so a failure names the figure that is off. For the long novel the
  // bytes are exact, 2000 × 200 + 1 = 400001, while the character count is held to one more than
  // kLongNovelCharacters.
  for (const Case& c : cases) {
    fakes::StringSource source(c.input);
    fakes::MemoryOutput output;
    const ScanResult result = ScanChapters(source, output, fakes::SystemConverters());
    // Holds for every case here, including the novels of plain ASCII and the empty one: where
    // nothing in the bytes points to another encoding, GB18030 is reported.
    EXPECT_EQ(result.encoding, fakes::Gb18030()) << c.what;
    EXPECT_EQ(result.cut, c.cut) << c.what;
    EXPECT_EQ(result.chapters, c.chapters) << c.what;
    EXPECT_EQ(result.textBytes, c.textBytes) << c.what;
    EXPECT_EQ(result.largestChapterBytes, c.largestChapterBytes) << c.what;
    EXPECT_EQ(result.largestChapter, c.largestChapter) << c.what;
    EXPECT_EQ(result.characters, c.characters) << c.what;
  }
}

// 32767 is the largest signed 16-bit number, so a count or a file name kept in such a type would
// go wrong right after it. The names also grow from four digits to five on the way, and must not
// be cut short.
TEST(ScanChapters, NumbersChaptersPast32767) {
  std::string input;
  // Each "t" line is closed by its own break and nothing follows the last break, so there are
  // exactly 40000 chapters and no tail.
  for (int i = 0; i < 40000; ++i) input += "t\r\n" + kBreak + "\r\n";
  fakes::StringSource source(input);
  fakes::MemoryOutput output;
  EXPECT_EQ(ScanChapters(source, output, fakes::SystemConverters()).chapters, 40000);
  // As many files as chapters means that no two chapters were given the same name. It is checked
  // before operator[] is used below, since that would add an entry for a missing name and change
  // the size.
  EXPECT_EQ(output.files.size(), 40000u);
  EXPECT_EQ(output.files.count("单独章节/32767.txt"), 1u);
  EXPECT_EQ(output.files.count("单独章节/32768.txt"), 1u);
  EXPECT_EQ(output.files["单独章节/40000.txt"], "t\r\n\r\n" + F);
}

// Three chapters, of which the second cannot be written. The scan must throw, name the file that
// failed, keep chapter 1 and leave no chapter 3.
TEST(ScanChapters, AFailedWriteEndsTheScanAndKeepsEarlierChapters) {
  fakes::StringSource source("one\r\n" + kBreak + "\r\ntwo\r\n" + kBreak + "\r\nthree\r\n" +
                             kBreak);
  fakes::MemoryOutput output(/*failAt=*/2);
  try {
    ScanChapters(source, output, fakes::SystemConverters());
    // Reached only if no exception came. FAIL records the failure and returns from the test, so
    // the handler below deals with the scan's own error alone.
    FAIL() << "the failed write was not reported";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Path(), "单独章节/0002.txt");
  }
  // Comparing the whole map shows that the failed chapter left no entry and that nothing after it
  // was written.
  EXPECT_EQ(output.files, (Files{{"单独章节/0001.txt", "one\r\n\r\n" + F}}));
}

TEST(ScanChapters, AFailedReadEndsTheScanAndKeepsEarlierChapters) {
  // The novel (3 MB) is read once through before any chapter is written,
  // then again for the chapters, by the scan and by the writers. A read
  // that fails past its first MiB fails the first reading, or, once the
  // novel has been rewound for the second, chapter 2 whoever reads it.
  const std::string longChapter = fakes::Repeat(std::string(99, 'x') + "\r\n", 30000);
  // `rewinds` says after how many rewinds of the source the failure takes effect, which picks the
  // reading it falls in: 0 hits the one that chooses the cut, 1 the one that writes the chapters.
  struct Case {
    const char* what;
    int rewinds;
    Files files;
  } cases[] = {
      {"before any chapter is written", 0, {}},
      {"in chapter 2", 1, {{"单独章节/0001.txt", "one\r\n\r\n" + F}}},
  };
  for (const auto& c : cases) {
    // "one" and the break line with their line ends take 5 + 23 = 28 bytes, so chapter 2 starts at
    // byte 28 and runs for 3,030,000 bytes. The first MiB ends well inside it, and chapter 1 lies
    // wholly before the failure.
    fakes::StringSource source("one\r\n" + kBreak + "\r\n" + longChapter + kBreak, 1 << 20);
    source.FailFrom(1 << 20, c.rewinds);
    fakes::MemoryOutput output;
    EXPECT_THROW(ScanChapters(source, output, fakes::SystemConverters()), RunError) << c.what;
    EXPECT_EQ(output.files, c.files) << c.what;
  }
}

// Settings with the user's own rule: `kind` decides whether a line that matches `pattern` is a
// heading or a break. No heading family is given, as families belong to the built-in rule. Copies
// of the settings share the one compiled pattern, which is const.
ScanSettings UserRule(Cut::Kind kind, const std::string& pattern) {
  ScanSettings settings;
  settings.cut = Cut{kind, std::nullopt, std::make_shared<const LinePattern>(pattern)};
  // Without a footer the empty line before it goes too, so files written with these settings hold
  // the chapter's lines and nothing more.
  settings.footer.kind = FooterChoice::Kind::kNone;
  return settings;
}

/// Records what the scan tells of its progress: bytes read and chapters
/// written, or -1 for the reading that chooses the cut.
struct ProgressRecord : ScanProgress {
  // The calls in the order they came. As the number of chapters written is never negative, -1 in
  // the second place tells a call from the first reading apart from one made while writing.
  std::vector<std::pair<std::uint64_t, std::int64_t>> calls;
  std::optional<std::int64_t> foretold;  // the chapters in all, where told
  // The total may come once at most, and only before any call that reports writing; it may also
  // come before there was any call at all. A number told later would be of no use to a progress
  // display that has already started on the chapters.
  void Foretold(std::int64_t chapters) override {
    EXPECT_FALSE(foretold.has_value()) << "told twice";
    EXPECT_TRUE(calls.empty() || calls.back().second < 0) << "told once writing began";
    foretold = chapters;
  }
  void Surveyed(std::uint64_t bytesRead) override { calls.emplace_back(bytesRead, -1); }
  void Advanced(std::uint64_t bytesRead, std::int64_t chapters) override {
    calls.emplace_back(bytesRead, chapters);
  }
};

// The novel has three chapters of 100 three-byte lines, each with a 23-byte break line: 3 × 323 =
// 969 bytes, or about five blocks of 200. That is enough to see the steps within both readings,
// with the program's rule and with the user's.
TEST(ChapterScan, TellsItsProgressThroughBothReadings) {
  std::string input;
  for (int i = 0; i < 3; ++i) input += fakes::Repeat("t\r\n", 100) + kBreak + "\r\n";
  const ScanSettings userRule = UserRule(Cut::Kind::kUserBreaks, "U");
  const struct Case {
    const char* what;
    ScanSettings settings;
    bool chooses;  // reads the novel once before writing it
  } cases[] = {{"the program's own rules", ScanSettings(), true},
               {"the user's rule, read through for what it costs", userRule, true}};
  for (const Case& c : cases) {
    fakes::StringSource source(input, /*chunk=*/200);
    fakes::MemoryOutput output;
    ProgressRecord progress;
    // Sets the block, the longest whole line and the detection bytes to 200 each; the other sizes
    // keep their defaults, so one writer and one counter run. The 21-character break lines fit in
    // 200 bytes, as a line that a rule looks at must.
    ChapterScan scan(source, c.settings, fakes::SystemConverters(), ScanSizes{200, 200, 200});
    scan.WriteChapters(output, &progress);
    // The first call with a chapter count of 0 or more marks where writing begins. Calls before it
    // belong to the reading that settles the cut, the rest to the reading that delivers the
    // chapters.
    const auto writing = std::find_if(progress.calls.begin(), progress.calls.end(),
                                      [](const auto& call) { return call.second >= 0; });
    // Block by block through each reading (the first told after the start,
    // read when the scan was made, and a block), never backwards, each to
    // its end, and the chapters after each one ends.
    const std::vector<std::pair<std::uint64_t, std::int64_t>> readings[] = {
        {progress.calls.begin(), writing}, {writing, progress.calls.end()}};
    // The loop below skips an empty reading, so a first reading that was never reported would go
    // unnoticed without this check.
    ASSERT_EQ(readings[0].empty(), !c.chooses) << c.what;
    for (const auto& reading : readings) {
      if (reading.empty()) continue;
      EXPECT_LE(reading.front().first, 400u) << c.what;
      // Compares each call with the one before it: the bytes never go back and grow by one block
      // of 200 at most, and the chapters never drop. Two calls may report the same bytes, as when
      // a chapter ends within a block.
      for (std::size_t i = 1; i < reading.size(); ++i) {
        EXPECT_GE(reading[i].first, reading[i - 1].first) << c.what << i;
        EXPECT_LE(reading[i].first, reading[i - 1].first + 200) << c.what << i;
        EXPECT_GE(reading[i].second, reading[i - 1].second) << c.what << i;
      }
      EXPECT_EQ(reading.back().first, input.size()) << c.what;
    }
    // Has to stop the test if it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(readings[1].empty()) << c.what;
    EXPECT_EQ(readings[1].back().second, 3) << c.what;
  }
}

// The number told before writing must follow the writer's own rules. Breaks count even when they
// end an empty chapter, so two breaks and a line make 3. A tail counts only if it has text: 3000
// breaks and then "z" make 3001, but with a blank line they stay 3000. Headings with nothing but
// blank lines between them count once, so 第一卷, 第一章 and 第二章 make 2.
TEST(ChapterScan, ForetellsHowManyChaptersItWritesWhereTheReadingThatChoosesTheCutCanTell) {
  const std::string b = kBreak + "\r\n";
  const std::string di = "\xB5\xDA";  // 第
  // Counted in many stretches on several threads (a stretch holds a few
  // lines where the longest whole line is short).
  const std::string many = fakes::Repeat("x\r\n" + b, 3000);
  struct Case {
    const char* what;
    std::string novel;
    std::optional<std::int64_t> foretold;
    ScanSettings settings = {};
  } cases[] = {
      {"text after the last break", "a\r\n" + b + "b\r\n", 2},
      {"breaks in a row end empty chapters", b + b + "a\r\n", 3},
      {"only blank lines after the last break", "a\r\n" + b + "\r\n \t\r\n", 1},
      {"nothing after the last break", "a\r\n" + b, 1},
      {"a line too long to be read whole after it", "a\r\n" + b + std::string(300, 'x'), 2},
      {"no break: the whole novel", "a\r\nb\r\n", 1},
      {"blank lines alone", "\r\n  \r\n", 0},
      {"nothing at all", "", 0},
      {"many stretches, text at the end", many + "z\r\n", 3001},
      {"many stretches, a blank line at the end", many + "\r\n", 3000},
      {"headings", di + "\xD2\xBB\xD5\xC2\r\na\r\n" + di + "\xB6\xFE\xD5\xC2\r\nb\r\n",
       2},  // 第一章, 第二章
      {"headings joined while a chapter holds nothing else",
       "\xB5\xDA\xD2\xBB\xBE\xED\r\n\r\n" + di + "\xD2\xBB\xD5\xC2\r\na\r\n" + di +
           "\xB6\xFE\xD5\xC2\r\nb\r\n",
       2},  // 第一卷, 第一章, 第二章
      // The user's rule is read only as the chapters are written.
      {"a user's rule", "a\r\n" + b + "b\r\n", std::nullopt, UserRule(Cut::Kind::kUserBreaks, "U")},
  };
  for (const Case& c : cases) {
    // One counting thread and then four must give the same answer. With several, a stretch's count
    // has to be joined with its neighbours', and whether the tail is blank is known only at the
    // last one.
    for (const std::size_t counters : {1, 4}) {
      fakes::StringSource source(c.novel, 300);
      fakes::MemoryOutput output;
      ProgressRecord progress;
      // Whole lines of up to 250 bytes keep the stretches small, and make the tail of 300 x too
      // long to be held whole; it still has to count as text. Sizes not named here keep their
      // defaults.
      ChapterScan scan(source, c.settings, fakes::SystemConverters(),
                       ScanSizes{.blockSize = 1000, .longestWholeLine = 250, .counters = counters});
      const ScanResult result = scan.WriteChapters(output, &progress);
      // Compares the optionals themselves, so the case with a user's rule fails if any number is
      // told, and the others fail if none is.
      EXPECT_EQ(progress.foretold, c.foretold) << c.what << ", " << counters << " counters";
      if (c.foretold) {
        EXPECT_EQ(result.chapters, *c.foretold) << c.what;
      }
    }
  }
}

// What a user's pattern is shown is not what is written. " \t# x" followed by a wide space matches
// "^#.*x$" because the blanks at both ends are hidden from the pattern, yet the file loses only
// the leading space and keeps the tab and the wide space. The pattern counts characters:
// "^第.{2}章$" takes 第一二章 but not 第一章, although 一 is two bytes in GB18030. Two breaks in a row leave
// an empty file, as there is no footer.
TEST(ScanChapters, AUserRuleReplacesTheBuiltInOneAndSeesOnlyShortWholeLines) {
  using Kind = Cut::Kind;
  const std::string longLine = "#" + std::string(199, 'x');  // 200 characters
  struct Case {
    const char* what;
    ScanSettings settings;
    std::string input;
    std::vector<std::string> chapters;
  } cases[] = {
      {"a heading starts a chapter and is kept; break lines are text now",
       UserRule(Kind::kUserHeadings, "^#"),
       "intro\r\n# one\r\n" + kBreak + "\r\ntext\r\n# two\r\n",
       {"intro\r\n", "# one\r\n" + kBreak + "\r\ntext\r\n", "# two\r\n"}},
      {"headings and blank lines in a row join one chapter",
       UserRule(Kind::kUserHeadings, "^#"),
       "# vol\r\n\r\n# one\r\na\r\n# two\r\nb\r\n",
       {"# vol\r\n\r\n# one\r\na\r\n", "# two\r\nb\r\n"}},
      {"the blanks at a line's ends are not matched",
       UserRule(Kind::kUserHeadings, "^#.*x$"),
       "a\r\n \t# x \xA1\xA1\r\nb\r\n",
       {"a\r\n", "\t# x \xA1\xA1\r\nb\r\n"}},
      {"a break ends the chapter before it and is written nowhere",
       UserRule(Kind::kUserBreaks, "^-{3,}$"),
       "a\r\n---\r\nb\r\n-----\r\n---\r\nc\r\n",
       {"a\r\n", "b\r\n", "", "c\r\n"}},
      {"200 characters may match, 201 never do",
       UserRule(Kind::kUserHeadings, "^#"),
       "a\r\n" + longLine + "\r\nb\r\n" + longLine + "x\r\nc\r\n",
       {"a\r\n", longLine + "\r\nb\r\n" + longLine + "x\r\nc\r\n"}},
      {"Chinese characters, not bytes, in GB18030",
       UserRule(Kind::kUserBreaks, "^第.{2}章$"),
       "a\r\n\xB5\xDA\xD2\xBB\xB6\xFE\xD5\xC2\r\nb\r\n\xB5\xDA\xD2\xBB\xD5\xC2\r\n",
       {"a\r\n", "b\r\n\xB5\xDA\xD2\xBB\xD5\xC2\r\n"}},
  };
  for (const auto& c : cases) {
    fakes::StringSource source(c.input);
    fakes::MemoryOutput output;
    ScanChapters(source, output, c.settings, fakes::SystemConverters());
    // Only the texts are compared. The map is sorted by file name, and with names of equal length
    // that is the order of the chapters.
    std::vector<std::string> chapters;
    for (const auto& [name, text] : output.files) chapters.push_back(text);
    EXPECT_EQ(chapters, c.chapters) << c.what;
  }
}

// "#short" has 6 bytes and fits the limit of 8, so it starts chapter 2. "#longer line" has 12, so
// it is text, and its pieces must come out joined again in the same file, without a line end
// between them.
TEST(ScanChapters, ALineTooLongToHoldWholeNeverMatchesHoweverTheReadsFall) {
  // With whole lines of at most 8 bytes, a longer one comes in pieces, and
  // no piece of it is a heading, though its first piece would match.
  ScanSizes sizes;
  // The scan asks for 3 bytes at a time and the source hands over 2 at most, so the limit on whole
  // lines is larger than any single read, and even "#short" has to be put together from several.
  sizes.blockSize = 3;
  sizes.longestWholeLine = 8;
  fakes::StringSource source("a\r\n#short\r\nb\r\n#longer line\r\nc\r\n", 2);
  fakes::MemoryOutput output;
  ScanChapters(source, output, UserRule(Cut::Kind::kUserHeadings, "^#"), fakes::SystemConverters(),
               sizes);
  EXPECT_EQ(output.files, (Files{{"单独章节/0001.txt", "a\r\n"},
                                 {"单独章节/0002.txt", "#short\r\nb\r\n#longer line\r\nc\r\n"}}));
}

TEST(ScanChapters, TheUsersFooterIsWrittenInTheNovelsEncodingOrRefused) {
  ScanSettings settings;
  // The text is UTF-8 here and is converted to the novel's encoding. The wide ＵＲＬ shows this: its
  // letters become the two-byte forms \xA3\xD5, \xA3\xD2 and \xA3\xCC.
  settings.footer = {FooterChoice::Kind::kUserText, "全文 ＵＲＬ"};
  {
    fakes::StringSource source("\xD5\xC2\r\n");
    fakes::MemoryOutput output;
    ScanChapters(source, output, settings, fakes::SystemConverters());
    // The chapter's line, the empty line, then the footer with no line end of its own after it.
    EXPECT_EQ(output.files, (Files{{"单独章节/0001.txt",
                                    "\xD5\xC2\r\n\r\n\xC8\xAB\xCE\xC4 \xA3\xD5\xA3\xD2\xA3\xCC"}}));
  }
  // A private-use character that the system's GB18030 table has no bytes
  // for (its standard character took its place).
  settings.footer.text = "全文 \uE78D";
  fakes::StringSource source("\xD5\xC2\r\n");
  // Constructing the scan is enough to throw. There is no output at this point, so a footer that
  // cannot be encoded is refused before any file could be written.
  EXPECT_THROW(ChapterScan(source, settings, fakes::SystemConverters()), UnencodableCharacter);
}

}  // namespace
}  // namespace tolvane
