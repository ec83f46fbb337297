/*
 * Checks how ReadHeading sorts a single line by its shape, with no novel around it. The main test
 * converts each row of a table into several encodings, reads the bytes, and has Describe turn both
 * the result and the expected HeadingLine into strings that must be equal. Two shorter tests cover
 * what that table doesn't: the hash of the words before 第, and raw GB18030 bytes right after a
 * unit. The tests share only constants and can run in any order.
 */
#include "split/cut/chapter_heading.h"

#include <gtest/gtest.h>

#include <string>

#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using Family = HeadingFamily;
using Level = HeadingLevel;

/// What a line reads as: family, level, number and volume, or a section, or
/// nothing.
std::string Describe(const HeadingLine& line) {
  // The other fields count only for kNumbered. Text and named sections give one fixed word, so a
  // difference in their number or flags goes unnoticed here.
  switch (line.kind) {
    case HeadingLine::Kind::kNone:
      return "text";
    case HeadingLine::Kind::kSection:
      return "section";
    case HeadingLine::Kind::kNumbered:
      break;
  }
  // Family and level print as enum values: Glued(5) gives "family 0 level 1 number 5 volume 0
  // glued". `prefix` and `episode` don't appear, so a row with words before 第 still equals H(),
  // whose prefix is 0, and a change to either field can't fail the table.
  return "family " + std::to_string(static_cast<int>(line.family)) + " level " +
         std::to_string(static_cast<int>(line.level)) + " number " + std::to_string(line.number) +
         " volume " + std::to_string(line.volume) + (line.glued ? " glued" : "") +
         (line.plain ? "" : " not plain");
}

HeadingLine H(Family family, std::int64_t number, Level level = Level::kChapter,
              std::int64_t volume = 0) {
  // Filled by position: the order must stay that of HeadingLine's first five fields, and it
  // differs from the parameters, where number comes before level. The fields after `volume` keep
  // their defaults, so a row also expects a plain heading that is not glued.
  return {HeadingLine::Kind::kNumbered, family, level, number, volume};
}
// `plain` stays true, so a row that expects this also checks that the long line reads as plain.
HeadingLine Glued(std::int64_t number) {
  HeadingLine line = H(Family::kDiUnit, number);
  line.glued = true;
  return line;
}
HeadingLine NotPlain(HeadingLine line) {
  line.plain = false;
  return line;
}
const HeadingLine kText{};
const HeadingLine kSection{HeadingLine::Kind::kSection};

// Rows hold characters, not bytes, so a limit must fall at the same place in each encoding, though
// 字 is three bytes in UTF-8 and two in UTF-16. 😀 is a surrogate pair in UTF-16 and must still read
// as one character.
TEST(ReadHeading, EveryFormInEveryEncoding) {
  // The length rows sit on both sides of a limit. 第一章 and 47 of 字 make 50 characters, an ordinary
  // heading; 48 make 51, and the line is glued. Blanks inside count (3 + 40 + 8 = 51), while 300
  // at the end change nothing. For words before 第, 23 characters and a blank put 第 24 characters
  // in, which is allowed; one more and the line is text.
  struct Case {
    std::u16string line;
    // Where a line fits two shapes, the row fixes which one wins. 12.第12章 repeats its number and
    // is the 第 heading 12; in 12.第13章 the numbers differ, so it is a kNumberMark heading, 12. With
    // a volume and a chapter on one line, level and number are the chapter's: 卷二 第12章 expects
    // number 12, volume 2.
    HeadingLine expected;
  } cases[] = {
      // 第 + numerals + unit, with each numeral kind and each unit.
      {u"第一章 风起", H(Family::kDiUnit, 1)},
      {u"第一章风起", H(Family::kDiUnit, 1)},
      {u"第 12 章", H(Family::kDiUnit, 12)},
      {u"第001章：重逢", H(Family::kDiUnit, 1)},
      {u"第一百二十三章", H(Family::kDiUnit, 123)},
      {u"第一百零五章", H(Family::kDiUnit, 105)},
      {u"第一〇五章", H(Family::kDiUnit, 105)},
      {u"第两千章", H(Family::kDiUnit, 2000)},
      {u"第二万零一十章", H(Family::kDiUnit, 20010)},
      {u"第十章", H(Family::kDiUnit, 10)},
      {u"第壹佰贰拾章", H(Family::kDiUnit, 120)},
      {u"第０９章", H(Family::kDiUnit, 9)},
      {u"第1234567890章", H(Family::kDiUnit, 1234567890)},
      {u"第12345678901章", kText},  // more than ten numerals
      {u"第章", kText},
      {u"第三回 宝玉初试", H(Family::kDiUnit, 3)},
      {u"第一则 阿弥陀佛", H(Family::kDiUnit, 1)},
      {u"第十二則", H(Family::kDiUnit, 12)},
      {u"第三段　戒懼", H(Family::kDiUnit, 3)},
      {u"第三段路很长", kText},
      {u"第一则消息", kText},
      {u"卷一", H(Family::kDiUnit, 1, Level::kVolume)},
      {u"卷之十　标题", H(Family::kDiUnit, 10, Level::kVolume)},
      {u"卷第三", H(Family::kDiUnit, 3, Level::kVolume)},
      {u"卷十一　标题", H(Family::kDiUnit, 11, Level::kVolume)},
      {u"卷一滦阳", kText},
      {u"卷起袖子", kText},
      {u"12.第12章 标题", H(Family::kDiUnit, 12)},
      {u"12|第12章", H(Family::kDiUnit, 12)},
      {u"12.第13章 标题", H(Family::kNumberMark, 12)},
      {u"12|【12】 标题", H(Family::kBareNumber, 12)},
      {u"NO.12", H(Family::kEnglish, 12)},
      {u"No. 3 标题", H(Family::kEnglish, 3)},
      {u"no.1a", kText},
      {u"Nothing", kText},
      {u"七　雪夜", H(Family::kChineseBlank, 7)},
      {u"一○  十年", H(Family::kChineseBlank, 10)},
      {u"二", H(Family::kChineseBlank, 2)},
      {u"○○○", kText},
      {u"十年", kText},
      {u"第一○五章", H(Family::kDiUnit, 105)},
      // Words before 第, a blank between.
      {u"七侠五义 第一回 设阴谋", H(Family::kDiUnit, 1)},
      // The same in traditional characters, which Big5 holds too.
      {u"濟公傳 第一回 出世", H(Family::kDiUnit, 1)},
      {u"濟公傳　第二回", H(Family::kDiUnit, 2)},
      {u"合影楼　合影楼　第三回", H(Family::kDiUnit, 3)},
      {u"上卷 第二卷 第一回", H(Family::kDiUnit, 1, Level::kChapter, 2)},
      {u"《书名》 第三回", H(Family::kDiUnit, 3)},
      {u"他说，第三回", kText},
      {u"他说， 第三回", kText},
      {u"他说第三回", kText},
      {u"一二三四五六七八九十一二三四五六七八九十一二三 第一回", H(Family::kDiUnit, 1)},
      {u"一二三四五六七八九十一二三四五六七八九十一二三四 第一回", kText},
      {u"第1话", H(Family::kDiUnit, 1)},
      {u"第1話", H(Family::kDiUnit, 1)},
      {u"第一幕", H(Family::kDiUnit, 1)},
      {u"第一节", H(Family::kDiUnit, 1, Level::kSection)},
      {u"第一節", H(Family::kDiUnit, 1, Level::kSection)},
      {u"第二卷 归来", H(Family::kDiUnit, 2, Level::kVolume)},
      {u"第1部", H(Family::kDiUnit, 1, Level::kVolume)},
      {u"第1集 完", H(Family::kDiUnit, 1, Level::kVolume)},
      {u"第1篇、上", H(Family::kDiUnit, 1, Level::kVolume)},
      {u"第一卷 风起 第一章 初见", H(Family::kDiUnit, 1, Level::kChapter, 1)},
      {u"卷二 第12章 初见", H(Family::kDiUnit, 12, Level::kChapter, 2)},
      {u"卷之三 风起 第一回", H(Family::kDiUnit, 1, Level::kChapter, 3)},
      {u"第三卷 第十二章", H(Family::kDiUnit, 12, Level::kChapter, 3)},
      {u"　　第一章　风起　　", H(Family::kDiUnit, 1)},
      // Prefixes, brackets and decoration.
      {u"正文 第一章 标题", H(Family::kDiUnit, 1)},
      {u"VIP章节 第十章", H(Family::kDiUnit, 10)},
      {u"【第一章】", H(Family::kDiUnit, 1)},
      {u"〖第一章〗", H(Family::kDiUnit, 1)},
      {u"[第1章]", H(Family::kDiUnit, 1)},
      {u"===第3章 大唐男儿===", H(Family::kDiUnit, 3)},
      {u" == 第3章 == ", H(Family::kDiUnit, 3)},
      // Sentences that begin like headings.
      {u"第三回合开始了。", kText},
      {u"第一次见面", kText},
      {u"第二天早上", kText},
      {u"第一部分", kText},
      {u"第一节课", kText},
      {u"第一话题", kText},
      {u"第1卷A", kText},
      {u"第1卷ａ", kText},
      {u"第1卷é", kText},
      {u"第1卷😀", H(Family::kDiUnit, 1, Level::kVolume)},  // an emoji is no letter
      {u"他说第一章", kText},
      {u"第三章晚点发", H(Family::kDiUnit, 3)},  // the shape of one: the novel decides
      // Numbered without 第.
      {u"12章 标题", H(Family::kNumberUnit, 12)},
      {u"二十四章 标题", H(Family::kNumberUnit, 24)},
      {u"一章", H(Family::kNumberUnit, 1)},
      {u"一章一章地看", kText},
      {u"001", H(Family::kBareNumber, 1)},
      {u"001 标题", H(Family::kBareNumber, 1)},
      {u"２０２３年", kText},
      {u"1. 标题", H(Family::kNumberMark, 1)},
      {u"1111111111111111111111111. 标题", kText},  // far more than ten digits
      {u"1.标题", H(Family::kNumberMark, 1)},
      {u"12、标题", H(Family::kNumberMark, 12)},
      {u"1.5倍的速度", kText},
      {u"一、标题", H(Family::kChineseComma, 1)},
      {u"十二、归来", H(Family::kChineseComma, 12)},
      {u"一，标题", kText},
      {u"（一）", H(Family::kParenthesized, 1)},
      {u"（十二）归来", H(Family::kParenthesized, 12)},
      {u"(3) 标题", H(Family::kParenthesized, 3)},
      {u"（一", kText},
      {u"☆、标题", H(Family::kStar, 0)},
      {u"☆标题", kText},
      // English headings.
      {u"Chapter 1", H(Family::kEnglish, 1)},
      {u"Chapter 12: 标题", H(Family::kEnglish, 12)},
      {u"CHAPTER ONE", H(Family::kEnglish, 1)},
      {u"chapter twenty-one", H(Family::kEnglish, 21)},
      {u"Chapter Ninety Nine", H(Family::kEnglish, 99)},
      {u"Chapter XII", H(Family::kEnglish, 12)},
      {u"Chapter iv", H(Family::kEnglish, 4)},
      {u"Chapter MCMXCIX", H(Family::kEnglish, 1999)},
      {u"Chapter IIII", kText},
      {u"Chapter Ones", kText},
      {u"Chapters 1", kText},
      {u"Chapter", kText},
      // Named sections, simplified and traditional.
      {u"楔子", kSection},
      {u"序章 开端", kSection},
      {u"序言", kSection},
      {u"序幕", kSection},
      {u"引子", kSection},
      {u"前言：写在前面", kSection},
      {u"后记", kSection},
      {u"後記", kSection},
      {u"终章", kSection},
      {u"終章", kSection},
      {u"尾声：归途", kSection},
      {u"尾聲", kSection},
      {u"最终章 再见", kSection},
      {u"大结局（上）", kSection},
      {u"番外一 小师妹", kSection},
      {u"番外篇", kSection},
      {u"番外三篇", kSection},
      {u"【番外】", kSection},
      {u"上架感言", kSection},
      {u"完本感言", kSection},
      {u"完结感言", kSection},
      {u"新书感言", kSection},
      {u"番外的故事", kText},
      {u"前言不搭后语", kText},
      {u"大结局了吗", kText},
      {u"序", kText},
      // The 50-character bound, blanks and decoration at the ends not counted.
      {u"第十二章" + fakes::Repeat(u"字", 37), H(Family::kDiUnit, 12)},
      {u"第一章" + fakes::Repeat(u"字", 47), H(Family::kDiUnit, 1)},
      {u"第一章" + fakes::Repeat(u"字", 48), Glued(1)},
      {u"   【第一章" + fakes::Repeat(u"字", 47) + u"】　　 ", H(Family::kDiUnit, 1)},
      {u"第一章" + fakes::Repeat(u" ", 40) + fakes::Repeat(u"字", 8), Glued(1)},
      // Longer lines: a chapter heading glued to its first sentence.
      {u"第五回　" + fakes::Repeat(u"字", 60), Glued(5)},
      {u"【第五回】" + fakes::Repeat(u"字", 60), Glued(5)},
      {u"第五回合" + fakes::Repeat(u"字", 60), kText},
      {u"第二卷　" + fakes::Repeat(u"字", 60), kText},
      {u"第二天" + fakes::Repeat(u"字", 60), kText},
      {u"合影楼 第一回 " + fakes::Repeat(u"字", 60), kText},
      // A table of contents' entries, a leader and a page number beside it.
      {u"后记３２２…………………", kText},
      {u"第一章 风起……12", kText},
      {u"第一章 风起 ...... 12", kText},
      {u"第五章 等待……", H(Family::kDiUnit, 5)},
      {u"第五章 ……12", kText},
      {u"第五章 1...", kText},
      {u"第五章 1..", H(Family::kDiUnit, 5)},
      // Sentence marks: a heading with one may not skip a number, but for a
      // chapter's title after a blank or colon that ends in ！ or ？.
      {u"第三章说的是什么，我忘了。", NotPlain(H(Family::kDiUnit, 3))},
      {u"第三章 “归来”：上", H(Family::kDiUnit, 3)},
      {u"第三章 救命！", H(Family::kDiUnit, 3)},
      {u"第三章：谁？！", H(Family::kDiUnit, 3)},
      {u"第一卷 风起 第三回 谁？", H(Family::kDiUnit, 3, Level::kChapter, 1)},
      {u"第三章救命！", NotPlain(H(Family::kDiUnit, 3))},
      {u"第三章？", NotPlain(H(Family::kDiUnit, 3))},
      {u"第三章 救命！快跑", NotPlain(H(Family::kDiUnit, 3))},
      {u"第三章 他来了。", NotPlain(H(Family::kDiUnit, 3))},
      {u"第三节 谁？", NotPlain(H(Family::kDiUnit, 3, Level::kSection))},
      {u"第一章" + fakes::Repeat(u" ", 300), H(Family::kDiUnit, 1)},
      {u"", kText},
      {u"　　", kText},
      {u"【】", kText},
  };
  // A failed expectation doesn't stop the loop, so one run reports each row and encoding that
  // differs. The message shows the line in UTF-8 whichever bytes were read.
  for (const auto& c : cases) {
    const std::string utf8 = fakes::Utf8FromUtf16(c.line);
    const std::string expected = Describe(c.expected);
    EXPECT_EQ(Describe(ReadHeading(utf8, Encoding::Utf8(false))), expected) << "UTF-8: " << utf8;
    EXPECT_EQ(Describe(ReadHeading(fakes::Gb18030FromUtf16(c.line), fakes::Gb18030())), expected)
        << "GB18030: " << utf8;
    EXPECT_EQ(Describe(ReadHeading(fakes::Utf16Bytes(c.line, false), Encoding::Utf16Le())),
              expected)
        << "UTF-16LE: " << utf8;
    EXPECT_EQ(Describe(ReadHeading(fakes::Utf16Bytes(c.line, true), Encoding::Utf16Be())), expected)
        << "UTF-16BE: " << utf8;
    // Big5 has no simplified characters: the lines written in characters
    // it has.
    if (const std::string big5 = fakes::Big5FromUtf16(c.line); big5 != "(unconvertible)") {
      // A row with even one character that Big5 lacks is passed over silently and checked in the
      // other four encodings only. A rule that matters in Big5 needs a row it can hold, such as
      // 濟公傳 第一回 出世.
      EXPECT_EQ(Describe(ReadHeading(big5, fakes::Big5())), expected) << "Big5: " << utf8;
    }
  }
}

TEST(ReadHeading, WordsBeforeTheHeadingTellOneStoryFromAnother) {
  const auto prefix = [](std::u16string_view line) {
    return ReadHeading(fakes::Utf8FromUtf16(line), Encoding::Utf8(false)).prefix;
  };
  EXPECT_EQ(prefix(u"第一回"), 0u);
  // Gives the equalities below their meaning: if each prefix were 0, they would pass with nothing
  // hashed.
  EXPECT_NE(prefix(u"合影楼 第一回"), 0u);
  // Blanks, chapter number and title all differ here; only the words before 第 may enter the hash,
  // or one story's headings would look like those of several.
  EXPECT_EQ(prefix(u"合影楼 第一回"), prefix(u"合影楼　　第二回 标题"));
  EXPECT_EQ(prefix(u"合影楼 合影楼 第一回"), prefix(u"合影楼　合影楼 第一回"));
  EXPECT_NE(prefix(u"合影楼 第一回"), prefix(u"夺锦楼 第一回"));
  // 合影楼 has other bytes in GB18030 than in UTF-8, so this holds only if the hash is taken over
  // characters.
  EXPECT_EQ(prefix(u"合影楼 第一回"),
            ReadHeading(fakes::Gb18030FromUtf16(u"合影楼 第一回"), fakes::Gb18030()).prefix);
}

TEST(ReadHeading, WhatFollowsAUnitIsJudgedByItsKindInGb18030Too) {
  // A Han (啊), a Greek letter, a four-byte character (𠀀) are word
  // characters; a symbol (、) and an invalid byte are not.
  struct Case {
    // Kept as raw bytes because no character converts to a lone 0xFF. In the four-byte row the
    // second and fourth bytes are also ASCII digits, so the character has to be decoded whole to
    // be judged rightly.
    std::string after;
    bool isHeading;
  } cases[] = {
      {"\xB0\xA1", false},          // 啊
      {"\xA6\xC1", false},          // α
      {"\x95\x32\x82\x36", false},  // 𠀀
      {"\xA1\xA2", true},           // 、
      {"\xFF", true},               // no character
      {"\xA3\xBA", true},           // ：
  };
  // The unit must not be 章: anything may follow that one, so each ending would be accepted and the
  // rows that expect false would fail. After 卷 the next character decides: 啊 makes the line text,
  // 、 leaves it a heading.
  const std::string volume = fakes::Gb18030FromUtf16(u"第一卷");
  for (const auto& c : cases) {
    EXPECT_EQ(ReadHeading(volume + c.after, fakes::Gb18030()).kind == HeadingLine::Kind::kNumbered,
              c.isHeading)
        << ::testing::PrintToString(c.after);
  }
}

}  // namespace
}  // namespace tolvane
