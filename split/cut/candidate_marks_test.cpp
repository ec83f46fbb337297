#include "split/cut/candidate_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

/// What a listing is told of a scan's chapters: each line left as text
/// that it marks, after the number of the chapter it stands in.
class MarkedLines : public ChapterSink {
 public:
  void Begin(std::int64_t number) override { number_ = number; }
  void Title(std::string_view) override {}
  void Text(const LinePiece&) override {}
  void LeftAsText(const LinePiece& piece) override {
    marked += std::to_string(number_) + " " + std::string(piece.bytes) + "\n";
  }
  void End() override {}
  void Drop() override {}
  std::string marked;

 private:
  std::int64_t number_ = 0;
};

const char16_t* const kNumbers[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八"};
const std::u16string kText = u"　　林动抬起头，望着远处的山。\n　　山很远。\n";
const std::u16string kBreak = u"本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．\n";  // 21, with a U

std::u16string Heading(int chapter) {
  std::u16string heading = u"第";
  heading.append(kNumbers[chapter]).append(u"章 风起");
  return heading;
}

// Beside a cut that another way nearly matches, a listing marks under each
// chapter that way's lines that the cut left as text: headings within the
// break lines' chapters, a second family's, titles without numbers beside
// headings, a family's lines within titled stories; never a line that
// agrees with the cut (a heading right under its break line).
TEST(CandidateMarks, MarkTheOtherWaysLinesLeftAsTextUnderTheirChapters) {
  using Marked = std::vector<std::pair<int, std::u16string>>;  // chapter, line
  std::u16string inside;  // break lines, a heading inside each chapter
  std::u16string under;   // the same headings right under the break lines
  std::u16string listed;  // headings, and one list item in each chapter
  std::u16string titled;  // headings, and a title without a number in each chapter
  Marked insideMarks, listedMarks, titledMarks;
  for (int chapter = 0; chapter < 6; ++chapter) {
    const std::u16string heading = Heading(chapter) + u"\n";
    const std::u16string item = std::u16string(kNumbers[chapter]) + u"、标题";
    inside += kBreak + u"\n" + kText + heading + kText;
    under += kBreak + u"\n" + heading + kText + kText;
    listed += heading + kText + item + u"\n" + kText;
    titled += heading + u"\n" + kText + u"\n雪夜访友\n\n" + kText + kText;
    insideMarks.push_back({chapter + 2, Heading(chapter)});  // the first chapter is empty
    listedMarks.push_back({chapter + 1, item});
    titledMarks.push_back({chapter + 1, u"雪夜访友"});
  }
  // Stories under titles without numbers, one of which names a chapter of
  // another book.
  std::u16string stories;
  for (int story = 0; story < 8; ++story) {
    stories += u"雪夜访友\n\n" + kText + u"\n" + kText + u"\n";
    if (story == 5) stories += u"第三回 风起\n\n";
  }
  struct Case {
    const char* what;
    std::u16string novel;
    Cut::Kind cut;
    Marked marked;
  } cases[] = {
      {"cut at break lines, a heading inside each chapter", inside, Cut::Kind::kBreakLines,
       insideMarks},
      {"cut at break lines, each heading its chapter's title", under, Cut::Kind::kBreakLines, {}},
      {"cut at headings, a list item in each chapter", listed, Cut::Kind::kHeadings, listedMarks},
      {"cut at headings, a title without a number in each chapter", titled, Cut::Kind::kHeadings,
       titledMarks},
      {"cut at titles without numbers, a numbered heading in a story",
       stories,
       Cut::Kind::kLayoutTitles,
       {{6, u"第三回 风起"}}},
  };
  for (const Case& c : cases) {
    for (const bool gb18030 : {false, true}) {
      const auto encode = [gb18030](std::u16string_view text) {
        return gb18030 ? fakes::Gb18030FromUtf16(text) : fakes::Utf8FromUtf16(text);
      };
      fakes::StringSource source(encode(c.novel), 1 << 20);
      ChapterScan scan(source, ScanSettings(), fakes::SystemConverters());
      MarkedLines marks;
      EXPECT_EQ(scan.DeliverChapters(marks).cut.kind, c.cut) << c.what;
      std::string wanted;
      for (const auto& [chapter, line] : c.marked) {
        wanted += std::to_string(chapter) + " " + encode(line) + "\n";
      }
      EXPECT_EQ(marks.marked, wanted) << c.what << (gb18030 ? ", GB18030" : ", UTF-8");
    }
  }
}

}  // namespace
}  // namespace tolvane
