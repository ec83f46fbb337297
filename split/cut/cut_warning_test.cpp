/*
 * Checks the choice of warning at two depths. The first test fills a ScanResult by hand from a
 * table, so that a row can sit exactly on a limit without a novel of that size. The second builds
 * short novels in memory, runs them through ScanChapters and judges what comes back, which shows
 * that the counts WarningAbout relies on are really gathered. Both put the row's description in
 * the failure message.
 */
#include "split/cut/cut_warning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

// These two lie one character apart: the rows expect a novel of exactly kLongNovelCharacters to
// count as short still, and one character more to make it long.
constexpr std::uint64_t kLong = kLongNovelCharacters + 1;
constexpr std::uint64_t kShort = kLongNovelCharacters;

// Many rows come in pairs around a limit: with a median of 50000 bytes, a largest chapter of
// 500001 warns and one of 500000 does not. That pair is cut at headings because at break lines
// both would be more than half of 900000 and give kUneven first. The last row meets two conditions
// at once and so pins the order of the checks.
TEST(WarningAbout, TellsTheFirstThingWrongOrDoubtfulAboutACut) {
  struct Case {
    const char* what;
    Cut::Kind cut;
    std::int64_t chapters;
    std::uint64_t textBytes;
    std::uint64_t largestChapterBytes;
    std::uint64_t medianChapterBytes;
    std::uint64_t characters;
    // The rows are filled by position, so a new field belongs after these; a row that stops early
    // expects no warning.
    std::int64_t headingLines = 0;
    std::int64_t headingsLeft = 0;
    // WarningAbout asks only whether a rival is set, not which kind or family it has.
    std::optional<Cut> rival = std::nullopt;
    CutWarning warning = CutWarning::kNone;
  } cases[] = {
      {"many even chapters", Cut::Kind::kBreakLines, 300, 900000, 4000, 3000, kLong},
      {"one chapter", Cut::Kind::kBreakLines, 1, 900000, 900000, 900000, kLong, 0, 0, std::nullopt,
       CutWarning::kOneChapter},
      {"no break, no heading", Cut::Kind::kWhole, 1, 900000, 900000, 900000, kLong, 0, 0,
       std::nullopt, CutWarning::kOneChapter},
      {"no chapter", Cut::Kind::kBreakLines, 0, 0, 0, 0, kLong, 0, 0, std::nullopt,
       CutWarning::kNoChapter},
      {"one chapter past half", Cut::Kind::kBreakLines, 3, 900000, 450001, 300000, kLong, 0, 0,
       std::nullopt, CutWarning::kUneven},
      {"one chapter at exactly half", Cut::Kind::kBreakLines, 3, 900000, 450000, 300000, kLong},
      {"headings are not judged uneven", Cut::Kind::kHeadings, 3, 900000, 800000, 50000, kLong},
      {"a short story of one chapter", Cut::Kind::kWhole, 1, 300000, 300000, 300000, kShort},
      {"a short book of one chapter that holds headings (卷一 卷二 ...)", Cut::Kind::kWhole, 1,
       90000, 90000, 90000, kShort, 2, 0, std::nullopt, CutWarning::kOneChapterShort},
      {"one heading is a title, not a book's chapters", Cut::Kind::kWhole, 1, 90000, 90000, 90000,
       kShort, 1},
      {"a short story without chapters", Cut::Kind::kBreakLines, 0, 0, 0, 0, 0},
      {"a short story, uneven", Cut::Kind::kBreakLines, 2, 300000, 290000, 10000, kShort},
      {"one chapter more than ten times the median", Cut::Kind::kHeadings, 5, 900000, 500001, 50000,
       kLong, 5, 0, std::nullopt, CutWarning::kLargeChapter},
      {"one chapter exactly ten times the median", Cut::Kind::kHeadings, 5, 900000, 500000, 50000,
       kLong},
      {"large chapters of a short book, or of few chapters", Cut::Kind::kHeadings, 4, 900000,
       800000, 1000, kLong},
      {"many of the family's headings left as text", Cut::Kind::kHeadings, 40, 900000, 30000, 20000,
       kLong, 50, 10, std::nullopt, CutWarning::kHeadingsLeft},
      {"a few left, of many chapters", Cut::Kind::kHeadings, 41, 900000, 30000, 20000, kLong, 51,
       10},
      {"nine left", Cut::Kind::kHeadings, 20, 900000, 30000, 20000, kLong, 29, 9},
      {"a second family nearly as strong", Cut::Kind::kHeadings, 40, 900000, 30000, 20000, kLong,
       80, 0, Cut{Cut::Kind::kHeadings, HeadingFamily::kNumberMark}, CutWarning::kRival},
      {"cut at titles found by layout", Cut::Kind::kLayoutTitles, 40, 900000, 30000, 20000, kShort,
       0, 0, std::nullopt, CutWarning::kLayoutTitles},
      {"cut at titles, a family of headings nearly as strong", Cut::Kind::kLayoutTitles, 40, 900000,
       30000, 20000, kShort, 40, 0, Cut{Cut::Kind::kHeadings, HeadingFamily::kDiUnit},
       CutWarning::kRival},
      {"cut at break lines, headings nearly as strong", Cut::Kind::kBreakLines, 40, 900000, 30000,
       20000, kLong, 40, 0, Cut{Cut::Kind::kHeadings, HeadingFamily::kDiUnit}, CutWarning::kRival},
      {"uneven comes first", Cut::Kind::kBreakLines, 3, 900000, 450001, 300000, kLong, 40, 0,
       Cut{Cut::Kind::kHeadings, HeadingFamily::kDiUnit}, CutWarning::kUneven},
  };
  for (const Case& c : cases) {
    ScanResult result;
    result.cut.kind = c.cut;
    // The family completes a cut at headings, but WarningAbout reads only the cut's kind, so the
    // choice of kDiUnit sways no row.
    if (c.cut == Cut::Kind::kHeadings) result.cut.family = HeadingFamily::kDiUnit;
    result.chapters = c.chapters;
    result.textBytes = c.textBytes;
    result.largestChapterBytes = c.largestChapterBytes;
    result.medianChapterBytes = c.medianChapterBytes;
    result.characters = c.characters;
    result.doubts.headingLines = c.headingLines;
    result.doubts.rival = c.rival;
    result.headingsLeftAsText = c.headingsLeft;
    EXPECT_EQ(WarningAbout(result), c.warning) << c.what;
  }
}

// What the census and the scan see of a doubtful cut reaches the warning.
TEST(WarningAbout, TellsWhatTheScanOfANovelFoundDoubtful) {
  const std::u16string text = u"　　他从抽屉里拿出那个旧本子，翻了几页。\r\n";
  std::u16string pages;   // each chapter's second page repeats its heading
  std::u16string rivals;  // each chapter holds one item of a list as well
  const char16_t* const numbers[] = {u"一", u"二", u"三", u"四", u"五",   u"六",
                                     u"七", u"八", u"九", u"十", u"十一", u"十二"};
  // Twelve chapters, because kHeadingsLeft needs at least ten lines left as text: one repeat in
  // each gives twelve, and 4 * 12 = 48 is well over the 12 chapters.
  for (int i = 0; i < 12; ++i) {
    const std::u16string heading = std::u16string(u"第") + numbers[i] + u"章";
    // The second page says the same number again, which is neither the next of the run nor a skip
    // ahead, so HeadingSequence::Fits refuses it.
    pages += heading + u"\r\n" + text + text + heading + u"　（二）\r\n" + text + text;
    // The list items count 一 to 十二 in step with the chapters, one to each, so both families have
    // twelve lines in unbroken order.
    rivals +=
        heading + u"\r\n" + text + text + std::u16string(numbers[i]) + u"、标题\r\n" + text + text;
  }
  // The three entries give the two or more heading lines that kOneChapterShort asks for; the 120
  // lines of 22 characters after them add only 2640 characters, and the row expects the novel to
  // count as short.
  std::u16string contents = u"目录\r\n第一章 甲\r\n第二章 乙\r\n第三章 丙\r\n";
  for (int i = 0; i < 120; ++i) contents += text;
  struct Case {
    const char* what;
    std::u16string novel;
    CutWarning warning;
  } cases[] = {
      {"a site's pages repeat each chapter's heading", pages, CutWarning::kHeadingsLeft},
      {"a list as strong as the chapters", rivals, CutWarning::kRival},
      {"a table of contents and one chapter", contents, CutWarning::kOneChapterShort},
  };
  for (const Case& c : cases) {
    // These Chinese characters take three bytes in UTF-8 and two in GB18030, so the byte counts
    // differ between the passes while the warning must not.
    for (const bool gb18030 : {false, true}) {
      const std::string bytes =
          gb18030 ? fakes::Gb18030FromUtf16(c.novel) : fakes::Utf8FromUtf16(c.novel);
      fakes::StringSource source(bytes, 1 << 20);
      fakes::MemoryOutput output;
      const ScanResult result = ScanChapters(source, output, fakes::SystemConverters());
      EXPECT_EQ(WarningAbout(result), c.warning) << c.what << (gb18030 ? ", GB18030" : "");
    }
  }
}

}  // namespace
}  // namespace tolvane
