/*
 * Checks how a novel with no chapter numbers is cut at its titles, on three levels that build on
 * each other. The first test reads one encoded line into its shape, indent and flags. The second
 * feeds such lines to a reader, which settles a title once it knows what comes next. The last two
 * scan whole novels held in memory and compare the chapter files written, the footer of each
 * included. The expected chapters are written out by hand, so a change to a threshold or a rule
 * shows up as a cut that moved, appeared or went away.
 */
#include "split/cut/layout_titles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "split/write/chapter_file_name.h"
#include "split/write/chapter_footer.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using Shape = LayoutLine::Shape;

// Each row is judged without neighbours, so a title here is still a candidate that the lines
// around it may overrule. Length is one of the rules: the row of 24 characters is a title, and the
// same row with a 25th character is text that runs on. How a line ends is another: a full stop,
// comma or colon makes even a short line text, as with 我明白了。 against 风起云涌.
TEST(ReadLayoutLine, TellsTitlesFromTextByTheirOwnCharacters) {
  // An aggregate filled by position, so the order of its members matters to the rows. A row that
  // sets runsOn has to spell out byShape before it, even for text, where byShape is masked out
  // below.
  struct Case {
    std::u16string line;
    // Rows give the shape, the indent and, for a numbered heading, whether it goes on from an
    // earlier one: 第一章 leaves that false, 第二章 sets it. An indent is a sum of widths: one space
    // gives 1, two ideographic spaces give 12, two tabs and a space give 23.
    LayoutLine expected;
    bool byShape = true;  // for a title line: one by its shape alone too
    bool runsOn = false;  // for a line of text
  } cases[] = {
      {u"雪夜访友", {Shape::kTitle, 0}},
      {u"　　青衫客", {Shape::kTitle, 12}},
      {u" 理水", {Shape::kTitle, 1}},
      {u"\t\t 山居", {Shape::kTitle, 23}},
      {u"狗·猫·鼠", {Shape::kTitle, 0}},
      {u"阿长与《山海经》", {Shape::kTitle, 0}},
      {u"孔　乙　己〔１〕", {Shape::kTitle, 0}},  // a note mark after the title
      {u"彷徨 幸福的家庭——拟许钦文", {Shape::kTitle, 0}},
      {u"一二三四五六七八九十一二三四五六七八九十一二三四", {Shape::kTitle, 0}},  // 24
      {u"一二三四五六七八九十一二三四五六七八九十一二三四五", {Shape::kText, 0}, true, true},
      {u"　　我明白了。", {Shape::kText, 12}},  // a sentence
      {u"他说，", {Shape::kText, 0}},           // broken off
      {u"风起云涌", {Shape::kTitle, 0}},
      {u"有诗曰：", {Shape::kText, 0}},  // introduces a verse
      {u"“是的”", {Shape::kText, 0}},    // speech
      {u"——拟许钦文", {Shape::kText, 0}},
      {u"（原文开头残缺三页）", {Shape::kText, 0}},  // an editor's aside
      {u"汉子——你说什么", {Shape::kTitle, 0}},
      {u"www.example.com", {Shape::kText, 0}},         // no Chinese character
      {u"一九一九年三月。〔８〕", {Shape::kText, 0}},  // a date with its note
      {u"第一章 风起", {Shape::kNumbered, 0}},
      {u"第二章 风起", {Shape::kNumbered, 0, true}},  // goes on from a heading before
      {u"卷二", {Shape::kNumbered, 0}},               // a volume opens its chapters
      {u"　　楔子", {Shape::kNumbered, 12}},
      {u"　　○蔡书生杭州北关门外有一屋，鬼屡见。", {Shape::kMarked, 12}},
      {u"●卷一○李通判广西李通判者", {Shape::kMarked, 0}},
      {u"○○○○○", {Shape::kText, 0}},
      {u"☆、标题", {Shape::kNumbered, 0}},
      {u"　　狂人日記", {Shape::kTitle, 12}},
      {u"「是的。」他說", {Shape::kText, 0}},
      {u"○蔡書生", {Shape::kMarked, 0}},
      {u"一九二四年二月七日", {Shape::kTitle, 0}, false},  // a date ends an essay
      {u"　　四月二十八日", {Shape::kTitle, 12}, false},
      {u"〔评〕", {Shape::kTitle, 0}, false},  // an editor's
      {u"[明]余象斗编著", {Shape::kTitle, 0}, false},
      {u"三年后", {Shape::kTitle, 0}, false},
      // A long line of text whose sentence goes on into the next: a
      // hard-wrapped paragraph, or one that introduces what follows.
      {u"　　他从此也就不再走进庙门去，也不再", {Shape::kText, 12}, true, true},
      {u"开着的大红纸的帖子。他一把抓来，", {Shape::kText, 0}, true, true},
      {u"信上写的是这样的几句话，印着的就是：", {Shape::kText, 0}, true, true},
      {u"　　他从此也就不再走进庙门去了，也不再多说什么了　　　　　　",
       {Shape::kText, 12},
       true,
       true},
      {u"　　他从此也就不再走进庙门去了。", {Shape::kText, 12}},
      {u"　　“他从此也就不再走进庙门去了”", {Shape::kText, 12}},
      {u"作者：鲁迅", {Shape::kText, 0}},  // too short: a byline
      // A site's mark appended to the paragraph, after its last sentence.
      {u"　　众人听了，一时绝倒，笑个不停。亦凡主页", {Shape::kText, 12}},
      {u"　　众人听了，一时绝倒。笑个不停的是那个老人", {Shape::kText, 12}, true, true},
      {u"　　众人听了，一时绝倒，说了声OK就走", {Shape::kText, 12}, true, true},  // read forwards
      {u"　　众人听了，一时绝倒，笑个不停。OK就走", {Shape::kText, 12}},
  };
  // The expected values are the same for each encoding, so an indent cannot be a count of bytes: a
  // space takes two bytes in UTF-16LE and still counts 1.
  for (const fakes::TextForm& form : fakes::EveryEncoding()) {
    for (const Case& c : cases) {
      // An encoding that lacks one of the line's characters skips the row without a failure, so a
      // row with rare characters is tested in fewer encodings.
      if (!form.CanWrite(c.line)) continue;
      // A copy, because the row serves again for the next encoding and the two flags below are
      // filled in by name.
      LayoutLine expected = c.expected;
      // The flag can hold only for a title. A text row keeps the default true in the table, and
      // this turns it into false; the date 一九二四年二月七日 is a title whose row says false, so it stays
      // false.
      expected.byShape = expected.shape == Shape::kTitle && c.byShape;
      expected.runsOn = c.runsOn;
      // Compares the whole LayoutLine, so a right shape with a wrong indent or flag fails too. The
      // check does not stop the loop; its message names the line and the encoding, which the table
      // alone would not tell.
      EXPECT_EQ(ReadLayoutLine(form.encode(c.line), form.encoding), expected)
          << fakes::Utf8FromUtf16(c.line) << ", " << form.what;
    }
  }
}

// Which short lines a reader settles as titles, from the lines around them.
TEST(LayoutReader, ASettledTitleIsOneThatTheNextLineDoesNotContinue) {
  // The reader gets ready-made lines here, so this test does not depend on how ReadLayoutLine
  // classes characters. byShape keeps its default in these lines.
  const LayoutLine title{Shape::kTitle, 0};
  const LayoutLine text{Shape::kText, 0};
  const LayoutLine firstHeading{Shape::kNumbered, 0};       // 第一章, 一, 楔子
  // Differs from firstHeading in the third value alone, and that value decides the title above it:
  // a first section belongs under a title, while a heading that goes on from another shows that
  // the short line closed the chapter before.
  const LayoutLine nextHeading{Shape::kNumbered, 0, true};  // 第二章
  // Stands at 12 where the short line stands at 0, so the refusal is shown not to depend on the
  // two sharing an indent.
  const LayoutLine indentedNext{Shape::kNumbered, 12, true};
  LayoutLine runsOn{Shape::kText, 0};  // a wrapped paragraph's line, its sentence going on
  runsOn.runsOn = true;
  struct Case {
    const char* what;
    std::vector<LayoutLine> lines;
    // Must be as long as `lines`: the two vectors are compared whole, so a line that is settled
    // twice, or not at all, fails like a wrong verdict.
    std::vector<bool> titles;  // per line, once settled
  } cases[] = {
      {"a title between paragraphs", {text, title, text}, {false, true, false}},
      {"a run of titles is a table of contents", {title, title, text}, {false, true, false}},
      {"a title above its story's first section",
       {text, title, firstHeading},
       {false, true, false}},
      {"a line above a heading that goes on from another ends the chapter before (本章完)",
       {text, title, nextHeading},
       {false, false, false}},
      {"at any indent", {text, title, indentedNext}, {false, false, false}},
      {"a short line that ends a sentence wrapped from the line before",
       {runsOn, title, text},
       {false, false, false}},
      {"the last line is no title", {text, title}, {false, false}},
  };
  for (const Case& c : cases) {
    // A new reader for each case, since it carries what it has seen from one line to the next and
    // a case must not inherit the last line of another.
    LayoutReader reader;
    std::vector<bool> titles;
    // A call may have nothing settled yet, so empty results are passed over. A verdict can
    // therefore come later than its own line: for text, title, text the title can be settled no
    // earlier than the call for the second text. The verdicts must still arrive in the order of
    // the lines.
    const auto note = [&](const std::optional<SettledLine>& line) {
      if (line) titles.push_back(line->title);
    };
    for (const LayoutLine& line : c.lines) {
      note(reader.Line(line));
      // Blanks are reported after each line, the last one included, so the verdicts hold with
      // blanks between neighbours: two titles in a row still count as a run, and a sentence that
      // runs on still reaches the short line that ends it.
      note(reader.Blanks(1, 1));
    }
    // Settles what is still waiting. In the case text, title no line follows the title, so this is
    // the last chance for its verdict, which is false.
    note(reader.End());
    EXPECT_EQ(titles, c.titles) << c.what;
  }
}

// Ends each line with CR LF, the last one too, and an empty string gives a blank line. Chapters
// built with it therefore join up to the novel again, apart from spaces dropped in front of a
// chapter's first line. The views may point at temporaries such as `u"    " + kPlain`, which live
// until the call is over; the result is a copy.
std::u16string Lines(std::initializer_list<std::u16string_view> lines) {
  std::u16string text;
  for (const std::u16string_view line : lines) text.append(line).append(u"\r\n");
  return text;
}

// Indented by two ideographic spaces, so a title at the margin differs from it by indent. Like the
// two paragraphs below, it ends with its sentence complete; if it ran on, the short line after it
// would be read as its continuation and not as a title.
const std::u16string kText = u"　　一官升职，谓其妻曰：“我的官职比前更大了。”妻曰：“官大否？”";
// Has no indent of its own, so cases can put it level with the titles, which leaves blank lines or
// shape to tell them apart, or add an indent in front.
const std::u16string kPlain = u"这首诗是题美人诗。当时是神宗朝间，东京有一才子，天下闻名。";
// Holds traditional characters, so its case runs just in the encodings that can write them.
const std::u16string kTraditional = u"　　某君昆仲，今隱其名，皆余昔日在中學校時良友。";

// Each case: the novel's lines, and the chapters it is cut into.
TEST(LayoutTitles, CutsAtTheTitlesOfTheBooksLayoutInEveryEncoding) {
  struct Case {
    const char* what;
    std::u16string novel;
    // In the order of the book, front matter first where it is kept apart. A book that is not cut
    // is expected as one chapter holding all of it.
    std::vector<std::u16string> chapters;
    // False does not mean uncut: the three volumes headed 第一卷 to 第三卷 come out as three chapters,
    // found by their numbers. The rows also hold the thresholds from both sides: three titles set
    // off by the layout are enough and two are not; by shape alone seven are enough and four are
    // not.
    bool byLayout;
  } cases[] = {
      {"titles at the margin, the text indented",
       Lines({u"笑林", u"", u"升官", kText, u"", u"比职", kText, kText, u"", u"贪官", kText}),
       // The book's title above the first one's joins it, as a volume's would.
       {Lines({u"笑林", u"", u"升官", kText, u""}), Lines({u"比职", kText, kText, u""}),
        Lines({u"贪官", kText})},
       true},
      {"titles with more blank lines around them than the paragraphs; verse is text",
       Lines({u"西湖三塔记", u"",         u"",    u"", u"",
              u"入话：",     u"",         kPlain, u"", u"谁家弱女胜姮娥，行速香阶。",
              u"",           kPlain,      u"",    u"", u"",
              u"",           u"蓝桥记",   u"",    u"", kPlain,
              u"",           kPlain,      u"",    u"", u"",
              u"",           u"风月相思", u"",    u"", kPlain}),
       {Lines({u"西湖三塔记", u"", u"", u"", u"", u"入话：", u"", kPlain, u"",
               u"谁家弱女胜姮娥，行速香阶。", u"", kPlain, u"", u"", u"", u""}),
        Lines({u"蓝桥记", u"", u"", kPlain, u"", kPlain, u"", u"", u"", u""}),
        Lines({u"风月相思", u"", u"", kPlain})},
       true},
      {"a table of contents stays with the front matter; a volume's title joins its first "
       "story's",
       Lines({u"四游记", u"", u"铁拐修真", u"老君源流", u"二仙传道", u"", u"铁拐修真", kText, u"",
              u"老君源流", kText, u"", u"卷下", u"", u"二仙传道", kText}),
       {Lines({u"四游记", u"", u"铁拐修真", u"老君源流", u"二仙传道", u""}),
        Lines({u"铁拐修真", kText, u""}), Lines({u"老君源流", kText, u""}),
        Lines({u"卷下", u"", u"二仙传道", kText})},
       true},
      {"titles at an indent of their own, each story's sections under it",
       Lines({u" 序", u"    " + kPlain, u" 理水", u"    一", u"    " + kPlain, u"    二",
              u"    " + kPlain, u" 采薇", u"    " + kPlain, u" 铸剑", u"    " + kPlain}),
       // (a chapter file starts without the spaces in front of its first line)
       {Lines({u"序", u"    " + kPlain}),
        Lines({u"理水", u"    一", u"    " + kPlain, u"    二", u"    " + kPlain}),
        Lines({u"采薇", u"    " + kPlain}), Lines({u"铸剑", u"    " + kPlain})},
       true},
      {"titles glued to their text behind a mark, one paragraph to a story",
       Lines({u"　　子不语", u"", u"　　●卷一○李通判广西李通判者，巨富也。", u"",
              u"　　○蔡书生杭州北关门外有一屋，鬼屡见。", u"", u"　　○南昌士人江南南昌县有士人某。",
              u"", kText, u"", u"　　○曾虚舟康熙年间，有曾虚舟者。"}),
       {Lines({u"　　子不语", u""}), Lines({u"　　●卷一○李通判广西李通判者，巨富也。", u""}),
        Lines({u"　　○蔡书生杭州北关门外有一屋，鬼屡见。", u""}),
        Lines({u"　　○南昌士人江南南昌县有士人某。", u"", kText, u""}),
        Lines({u"　　○曾虚舟康熙年间，有曾虚舟者。"})},
       true},
      {"titles in traditional characters, indented like paragraphs after two blank lines",
       Lines({u"吶喊", u"", u"", u"　　狂人日記", u"", kTraditional, kTraditional, u"", u"",
              u"　　孔乙己", u"", kTraditional, u"", u"", u"　　藥", u"", kTraditional}),
       {Lines({u"吶喊", u"", u""}),
        Lines({u"　　狂人日記", u"", kTraditional, kTraditional, u"", u""}),
        Lines({u"　　孔乙己", u"", kTraditional, u"", u""}), Lines({u"　　藥", u"", kTraditional})},
       true},
      {"a table of contents with its volumes' numbers stays with the front matter",
       Lines({u"书名", u"",     u"卷一", u"",     u"甲篇", u"乙篇", u"",     u"卷二",
              u"",     u"丙篇", u"丁篇", u"",     u"",     u"甲篇", kText,   u"",
              u"乙篇", kText,   u"",     u"丙篇", kText,   u"",     u"丁篇", kText}),
       {Lines({u"书名", u"", u"卷一", u"", u"甲篇", u"乙篇", u"", u"卷二", u"", u"丙篇", u"丁篇",
               u"", u""}),
        Lines({u"甲篇", kText, u""}), Lines({u"乙篇", kText, u""}), Lines({u"丙篇", kText, u""}),
        Lines({u"丁篇", kText})},
       true},
      {"each story's numbered sections begin again under its title, at the same indent",
       Lines({u"药", u"一", u"    " + kPlain, u"    " + kPlain, u"二", u"    " + kPlain,
              u"    " + kPlain, u"明天", u"一", u"    " + kPlain, u"    " + kPlain, u"二",
              u"    " + kPlain, u"    " + kPlain, u"故乡", u"一", u"    " + kPlain,
              u"    " + kPlain}),
       {Lines({u"药", u"一", u"    " + kPlain, u"    " + kPlain, u"二", u"    " + kPlain,
               u"    " + kPlain}),
        Lines({u"明天", u"一", u"    " + kPlain, u"    " + kPlain, u"二", u"    " + kPlain,
               u"    " + kPlain}),
        Lines({u"故乡", u"一", u"    " + kPlain, u"    " + kPlain})},
       true},
      {"a title with its text right under it, where the book's other titles have a blank line",
       Lines({u"升官", u"", kText, u"", u"", u"比职", u"", kText, u"", u"", u"贪官", kText, u"",
              u"", u"有理", u"", kText}),
       {Lines({u"升官", u"", kText, u"", u""}), Lines({u"比职", u"", kText, u"", u""}),
        Lines({u"贪官", kText, u"", u""}), Lines({u"有理", u"", kText})},
       true},
      {"a blank line after every line: the paragraph under a title stands at its blank lines",
       Lines({kText, u"",   u"",   u"",   u"　　升官", u"", u"",         u"", kText,
              u"",   u"",   kText, u"",   u"",         u"", u"　　比职", u"", u"",
              u"",   kText, u"",   u"",   kText,       u"", u"",         u"", u"　　贪官",
              u"",   u"",   u"",   kText, u"",         u"", kText}),
       {Lines({kText, u"", u"", u""}),
        Lines({u"　　升官", u"", u"", u"", kText, u"", u"", kText, u"", u"", u""}),
        Lines({u"　　比职", u"", u"", u"", kText, u"", u"", kText, u"", u"", u""}),
        Lines({u"　　贪官", u"", u"", u"", kText, u"", u"", kText})},
       true},
      {"short lines alone between paragraphs, laid out as the text: titles by their shape alone",
       Lines({u"　　升官", kText, u"　　比职", kText, u"　　贪官", kText, u"　　有理", kText,
              u"　　取金", kText, u"　　他想", kText, u"　　她说", kText}),
       {Lines({u"　　升官", kText}), Lines({u"　　比职", kText}), Lines({u"　　贪官", kText}),
        Lines({u"　　有理", kText}), Lines({u"　　取金", kText}), Lines({u"　　他想", kText}),
        Lines({u"　　她说", kText})},
       true},
      {"two titles are too few to tell from chance",
       Lines({u"书名", u"", u"升官", kText, u"", u"比职", kText}),
       {Lines({u"书名", u"", u"升官", kText, u"", u"比职", kText})},
       false},
      {"titles bunched at the start are no book's layout",
       Lines({u"升官", kText, u"", u"比职", kText, u"", u"贪官", kText, kText, kText, kText, kText,
              kText, kText, kText}),
       {Lines({u"升官", kText, u"", u"比职", kText, u"", u"贪官", kText, kText, kText, kText, kText,
               kText, kText, kText})},
       false},
      {"by their shape alone, a date and an editor's mark are no titles",
       Lines({u"　　升官", kText, u"　　比职", kText, u"　　一九二四年二月七日", u"　　贪官", kText,
              u"　　〔评〕", kText, u"　　有理", kText, u"　　取金", kText, u"　　他想", kText,
              u"　　她说", kText}),
       {Lines({u"　　升官", kText}), Lines({u"　　比职", kText, u"　　一九二四年二月七日"}),
        Lines({u"　　贪官", kText, u"　　〔评〕", kText}), Lines({u"　　有理", kText}),
        Lines({u"　　取金", kText}), Lines({u"　　他想", kText}), Lines({u"　　她说", kText})},
       true},
      {"by their shape alone, a volume's title joins its first story's; verse is text",
       Lines({u"卷上", u"升官", kPlain,        u"比职",       kPlain,        u"贪官", kPlain,
              u"有理", kPlain,  u"春眠不觉晓", u"处处闻啼鸟", u"夜来风雨声", kPlain,  u"卷下",
              u"取金", kPlain,  u"他想",       kPlain,        u"她说",       kPlain,  u"借米",
              kPlain,  u"赠扇", kPlain,        u"题诗",       kPlain,        u"买鱼", kPlain}),
       {Lines({u"卷上", u"升官", kPlain}), Lines({u"比职", kPlain}), Lines({u"贪官", kPlain}),
        Lines({u"有理", kPlain, u"春眠不觉晓", u"处处闻啼鸟", u"夜来风雨声", kPlain}),
        Lines({u"卷下", u"取金", kPlain}), Lines({u"他想", kPlain}), Lines({u"她说", kPlain}),
        Lines({u"借米", kPlain}), Lines({u"赠扇", kPlain}), Lines({u"题诗", kPlain}),
        Lines({u"买鱼", kPlain})},
       true},
      {"four short lines between paragraphs are too few to be titles by their shape",
       Lines({u"升官", kPlain, u"比职", kPlain, u"贪官", kPlain, u"有理", kPlain, kPlain}),
       {Lines({u"升官", kPlain, u"比职", kPlain, u"贪官", kPlain, u"有理", kPlain, kPlain})},
       false},
      {"short lines in one part of the book only are no titles by their shape",
       Lines({kPlain,  kPlain, kPlain,  kPlain, kPlain,  u"升官", kPlain,
              u"比职", kPlain, u"贪官", kPlain, u"有理", kPlain,  u"取金",
              kPlain,  kPlain, kPlain,  kPlain, kPlain,  kPlain,  kPlain}),
       {Lines({kPlain,  kPlain, kPlain,  kPlain, kPlain,  u"升官", kPlain,
               u"比职", kPlain, u"贪官", kPlain, u"有理", kPlain,  u"取金",
               kPlain,  kPlain, kPlain,  kPlain, kPlain,  kPlain,  kPlain})},
       false},
      {"volume headings alone are the chapters, against fewer than twice as many short lines",
       Lines({u"第一卷", kPlain, u"右调《恋芳春》", kPlain, u"右调《瑞鹤仙》", kPlain, u"第二卷",
              kPlain, u"右调《长相思》", kPlain, u"右调《卜算子》", kPlain, u"第三卷", kPlain,
              u"右调《西江月》", kPlain}),
       {Lines({u"第一卷", kPlain, u"右调《恋芳春》", kPlain, u"右调《瑞鹤仙》", kPlain}),
        Lines({u"第二卷", kPlain, u"右调《长相思》", kPlain, u"右调《卜算子》", kPlain}),
        Lines({u"第三卷", kPlain, u"右调《西江月》", kPlain})},
       false},
      {"numbered headings explain the book: its unnumbered lines are text",
       Lines({u"第一章", u"", u"升官", kText, u"第二章", u"", u"比职", kText, u"第三章", u"",
              u"贪官", kText}),
       {Lines({u"第一章", u"", u"升官", kText}), Lines({u"第二章", u"", u"比职", kText}),
        Lines({u"第三章", u"", u"贪官", kText})},
       false},
  };
  for (const fakes::TextForm& form : fakes::EveryEncoding()) {
    for (const Case& c : cases) {
      if (!form.CanWrite(c.novel)) continue;
      std::map<std::string, std::string> expected;
      for (std::size_t i = 0; i < c.chapters.size(); ++i) {
        // Files are numbered from 1 while the index starts at 0. What is written is the chapter,
        // one more line end and the footer, all in the novel's own encoding.
        expected["单独章节/" + ChapterFileName(static_cast<std::int64_t>(i) + 1)] =
            form.encode(c.chapters[i]) + form.encode(u"\r\n") + ChapterFooter(form.encoding);
      }
      ScanSettings settings;
      settings.encoding = EncodingChoice{form.encoding.kind()};
      // Both sizes must give the same files. Reads of 3 bytes let characters and CR LF pairs fall
      // across two reads, while 1 MiB takes in the whole of these short novels at once.
      for (const std::size_t reads : {std::size_t{3}, std::size_t{1} << 20}) {
        // Source and output are made anew for each scan, so the second starts at the novel's
        // beginning and its files do not mix with those of the first.
        fakes::StringSource source(form.encode(c.novel), reads);
        fakes::MemoryOutput output;
        const ScanResult result = ScanChapters(source, output, settings, fakes::SystemConverters());
        // Compares the whole map, so a file too many or a wrong name fails as well as wrong bytes.
        EXPECT_EQ(output.files, expected) << c.what << ", " << form.what;
        // For a false row this asks just that the cut is of some other kind, without saying which.
        EXPECT_EQ(result.cut.kind == Cut::Kind::kLayoutTitles, c.byLayout)
            << c.what << ", " << form.what;
      }
    }
  }
}

// A title waits for the line after it; past the blank lines the scan holds
// back for it, it is text, and the census counts it so too.
TEST(LayoutTitles, ATitleFollowedByMoreBlankBytesThanAreHeldIsText) {
  // One character more than half the limit, at two bytes each, passes the limit whether it is even
  // or odd: for a limit of 2n bytes the run takes 2n + 2.
  const std::u16string blank(kMostHeldBlankBytes / 2 + 1, u' ');
  // Five short lines could be titles, and 有理 alone has the long blank line under it. 取金 comes
  // after it, which shows that later titles are still found.
  const std::u16string novel = Lines({u"升官", kText, u"", u"比职", kText, u"", u"贪官", kText, u"",
                                      u"有理", blank, kText, u"", u"取金", kText});
  // Taken by its place in the list, so a change of order there would upset the byte count above:
  // with one byte to a space the run would come to about half the limit and could be held. The
  // form is a copy and does not need the list to live on.
  const fakes::TextForm form = fakes::EveryEncoding()[2];  // UTF-16LE: two bytes to a blank
  fakes::StringSource source(form.encode(novel), 1 << 20);
  fakes::MemoryOutput output;
  ScanSettings settings;
  settings.encoding = EncodingChoice{form.encoding.kind()};
  const ScanResult result = ScanChapters(source, output, settings, fakes::SystemConverters());
  EXPECT_EQ(result.cut.kind, Cut::Kind::kLayoutTitles);
  // Four and not five, because 有理 opens no chapter. A wrong count ends the test here, before the
  // lookup below, where operator[] would add an empty entry for a missing file and compare that.
  ASSERT_EQ(result.chapters, 4);
  // The third chapter runs through 有理, the long blank line and the paragraph after it, up to 取金.
  // The blanks must come out in full although there were too many to hold back.
  EXPECT_EQ(output.files["单独章节/0003.txt"],
            form.encode(Lines({u"贪官", kText, u"", u"有理", blank, kText, u""})) +
                form.encode(u"\r\n") + ChapterFooter(form.encoding));
}

}  // namespace
}  // namespace tolvane
