#include "split/chapter_heading.h"

#include <gtest/gtest.h>

#include <string>

#include "split/test_fakes.h"

namespace tolvane {
namespace {

TEST(IsChapterHeading, NumberedHeadingsAndSectionWordsInEveryEncoding) {
  struct Case {
    std::u16string line;
    bool isHeading;
  } cases[] = {
      // Numbered, with each numeral kind and each unit.
      {u"第一章 风起", true},
      {u"第一章风起", true},
      {u"第 12 章", true},
      {u"第001章：重逢", true},
      {u"第一百二十三章", true},
      {u"第二卷 归来", true},
      {u"第三回 宝玉初试", true},
      {u"第一卷 笼中雀 第一章 惊蛰", true},
      {u"第０９章", true},
      {u"第〇零两十百千万章", true},
      {u"第壹贰叁肆伍陆柒捌玖拾佰仟章", false},  // 13 numerals: more than 10
      {u"第壹贰叁肆伍陆柒捌玖章", true},         // 9
      {u"第拾佰仟章", true},
      {u"第1节", true},
      {u"第1部", true},
      {u"第1集 完", true},
      {u"第1篇、上", true},
      {u"第十回】", true},
      {u"第1234567890章", true},
      {u"第12345678901章", false},
      {u"第章", false},
      {u"第一 章", true},
      {u"　　第一章　风起　　", true},
      {u"\t 第一章", true},
      // Sentences that begin like headings.
      {u"第三回合开始了。", false},
      {u"第一次见面", false},
      {u"第二天早上", false},
      {u"第一部分", false},
      {u"第二集合", false},
      {u"第一篇文章", false},
      {u"第一节课", false},
      {u"第1卷A", false},
      {u"第1卷9", false},
      {u"第1卷ａ", false},
      {u"第1卷é", false},
      {u"第1卷😀", true},  // an emoji is no letter
      {u"他说第一章", false},
      {u"一章", false},
      // Section words.
      {u"楔子", true},
      {u"序章 开端", true},
      {u"序言", true},
      {u"引子", true},
      {u"前言：写在前面", true},
      {u"后记", true},
      {u"终章", true},
      {u"番外一 小师妹", true},
      {u"番外篇", true},
      {u"番外三篇", true},
      {u"尾声：归途", true},
      {u"番外的故事", false},
      {u"前言不搭后语", false},
      {u"序", false},
      {u"尾", false},
      // The 40-character bound, blanks at the ends not counted.
      {u"第一章" + fakes::Repeat(u"字", 37), true},
      {u"第一章" + fakes::Repeat(u"字", 38), false},
      {u"   第一章" + fakes::Repeat(u"字", 37) + u"　　 ", true},
      {u"第一章" + fakes::Repeat(u" ", 30) + fakes::Repeat(u"字", 8), false},
      {u"", false},
      {u"　　", false},
  };
  for (const auto& c : cases) {
    const std::string utf8 = fakes::Utf8FromUtf16(c.line);
    EXPECT_EQ(IsChapterHeading(utf8, Encoding::Utf8(false)), c.isHeading) << "UTF-8: " << utf8;
    EXPECT_EQ(IsChapterHeading(fakes::Gb18030FromUtf16(c.line), Encoding::Gb18030()), c.isHeading)
        << "GB18030: " << utf8;
    EXPECT_EQ(IsChapterHeading(fakes::Utf16Bytes(c.line, false), Encoding::Utf16Le()), c.isHeading)
        << "UTF-16LE: " << utf8;
    EXPECT_EQ(IsChapterHeading(fakes::Utf16Bytes(c.line, true), Encoding::Utf16Be()), c.isHeading)
        << "UTF-16BE: " << utf8;
  }
}

TEST(IsChapterHeading, WhatFollowsAUnitIsJudgedByItsKindInGb18030Too) {
  // Characters GB18030 does not name still have their kind: an unlisted Han
  // (啊), a Greek letter, a four-byte character (𠀀) are word characters; a
  // symbol (、) and an invalid byte are not.
  struct Case {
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
  const std::string volume = fakes::Gb18030FromUtf16(u"第一卷");
  for (const auto& c : cases) {
    EXPECT_EQ(IsChapterHeading(volume + c.after, Encoding::Gb18030()), c.isHeading)
        << ::testing::PrintToString(c.after);
  }
}

}  // namespace
}  // namespace tolvane
