#include "split/text/character_class.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "split/cut/chapter_heading.h"
#include "split/scan_chapters.h"
#include "split/test_fakes.h"
#include "split/text/encoding.h"
#include "split/write/chapter_footer.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

using Cat = GeneralCategory;

TEST(GeneralCategoryOf, TellsTheMainCategoryOfEachKindOfCharacter) {
  struct Case {
    char32_t code;
    Cat category;
  } cases[] = {
      {U'A', Cat::kLetter},
      {U'z', Cat::kLetter},
      {U'0', Cat::kNumber},
      {U' ', Cat::kSeparator},
      {U'!', Cat::kPunctuation},
      {U'+', Cat::kSymbol},
      {0x00, Cat::kOther},
      {0x7F, Cat::kOther},
      {U'é', Cat::kLetter},
      {U'©', Cat::kSymbol},
      {U'®', Cat::kSymbol},
      {U'¥', Cat::kSymbol},
      {U'×', Cat::kSymbol},
      {U'²', Cat::kNumber},
      {U'Ⅻ', Cat::kNumber},
      {U'①', Cat::kNumber},
      {U'〇', Cat::kNumber},
      {U'\u0301', Cat::kMark},
      {U'\u3000', Cat::kSeparator},
      {U'、', Cat::kPunctuation},
      {U'：', Cat::kPunctuation},
      {U'Ａ', Cat::kLetter},
      {U'ｕ', Cat::kLetter},
      {U'０', Cat::kNumber},
      {U'￥', Cat::kSymbol},
      {U'😀', Cat::kSymbol},
      // Han and Hangul, which the data lists as ranges, at their edges.
      {0x3400, Cat::kLetter},
      {0x4DBF, Cat::kLetter},
      {0x4DC0, Cat::kSymbol},
      {0x4E00, Cat::kLetter},
      {U'章', Cat::kLetter},
      {0xAC00, Cat::kLetter},
      {U'한', Cat::kLetter},
      {0xD7A3, Cat::kLetter},
      {0xD7A4, Cat::kOther},
      {0x20000, Cat::kLetter},
      {0x2A6DF, Cat::kLetter},
      {0x2A6E0, Cat::kOther},
      // Surrogates, private use, unassigned, and what lies beyond Unicode.
      {0xD800, Cat::kOther},
      {0xE000, Cat::kOther},
      {0x0378, Cat::kOther},
      {0x10FFFF, Cat::kOther},
      {0x110000, Cat::kOther},
      {kNoCodePoint, Cat::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralCategoryOf(c.code), c.category) << std::hex << "U+" << unsigned{c.code};
  }
}

/// The main category UnicodeData.txt gives each code point, read here
/// without the build's generator: its own lines, and for the ranges it lists
/// as first and last, every code point between.
std::vector<Cat> CategoriesFromUnicodeData() {
  std::vector<Cat> categories(0x110000, Cat::kOther);
  std::ifstream data(TOLVANE_UNICODE_DATA);
  std::string line;
  char32_t rangeFirst = 0;
  while (std::getline(data, line)) {
    const std::size_t nameEnd = line.find(';', line.find(';') + 1);
    const auto code = static_cast<char32_t>(std::stoul(line, nullptr, 16));
    Cat category = Cat::kOther;
    switch (line.at(nameEnd + 1)) {
      case 'L':
        category = Cat::kLetter;
        break;
      case 'M':
        category = Cat::kMark;
        break;
      case 'N':
        category = Cat::kNumber;
        break;
      case 'P':
        category = Cat::kPunctuation;
        break;
      case 'S':
        category = Cat::kSymbol;
        break;
      case 'Z':
        category = Cat::kSeparator;
        break;
      default:
        break;
    }
    const bool last = line.rfind(", Last>;", nameEnd) != std::string::npos;
    if (line.rfind(", First>;", nameEnd) != std::string::npos) rangeFirst = code;
    for (char32_t c = last ? rangeFirst : code; c <= code; ++c) categories[c] = category;
  }
  return categories;
}

TEST(GeneralCategoryOf, AgreesWithUnicodesDataOnEveryCodePoint) {
  const std::vector<Cat> expected = CategoriesFromUnicodeData();
  ASSERT_EQ(expected[U'A'], Cat::kLetter) << "cannot read " << TOLVANE_UNICODE_DATA;
  std::size_t wrong = 0;
  for (char32_t code = 0; code < expected.size(); ++code) {
    if (GeneralCategoryOf(code) != expected[code] && ++wrong <= 10) {
      ADD_FAILURE() << std::hex << "U+" << unsigned{code};
    }
  }
  EXPECT_EQ(wrong, 0u);
}

/// An encoding a novel may have, and how a test writes text in it.
struct Form {
  Encoding encoding;
  std::string (*encode)(std::u16string_view text);
};

std::vector<Form> EveryEncoding() {
  return {{fakes::Gb18030(), fakes::Gb18030FromUtf16},
          {Encoding::Utf8(false), fakes::Utf8FromUtf16},
          {Encoding::Utf8(true), fakes::Utf8FromUtf16},
          {Encoding::Utf16Le(), [](std::u16string_view t) { return fakes::Utf16Bytes(t, false); }},
          {Encoding::Utf16Be(), [](std::u16string_view t) { return fakes::Utf16Bytes(t, true); }},
          {fakes::Big5(), fakes::Big5FromUtf16}};
}

/// True when `form` can hold `text` at all: Big5 has no simplified
/// characters, and few of other scripts.
bool Holds(const Form& form, std::u16string_view text) {
  return form.encode(text) != "(unconvertible)";
}

/// Names the form in a failure message.
std::string Named(const Form& form) {
  return "encoding " + std::to_string(static_cast<int>(form.encoding.kind())) + ", mark " +
         std::to_string(form.encoding.Mark().size());
}

TEST(WordCharacter, AfterAUnitOrSectionWordItIsJudgedByItsCodePointInEveryEncoding) {
  // After 卷, 回 or a section word a heading may go on only with a
  // character that is no letter or digit; a letter or digit makes the line
  // a sentence. GB18030 keeps many of these in four bytes.
  struct Case {
    std::u16string after;
    bool isWordChar;
  } cases[] = {
      {u"©", false},      {u"®", false},  {u"¥", false},  // four bytes in GB18030
      {u"￥", false},     {u"×", false},  {u"😀", false},  // ￥ is A3 A4
      {u"\u00A0", false},                                 // no-break space, four bytes
      {u"\uE000", false},                                 // private use (AA A1)
      {u"、", false},     {u"：", false}, {u"！", false}, {u"—", false},
      {u"…", false},      {u"【", false}, {u"·", false},  {u"\t", false},
      {u"　", false},     {u"한", true},  // Hangul, four bytes
      {u"ㄱ", true},                      // Hangul letter, four bytes
      {u"㐀", true},                      // a rare Han, four bytes
      {u"䶵", true},                      // the last of that block in GBK's time, two bytes
      {u"𠀀", true},                      // above the BMP
      {u"啊", true},      {u"〇", true},  {u"Ａ", true},  {u"ｕ", true},
      {u"０", true},      {u"①", true},   {u"Ⅻ", true},   {u"é", true},
      {u"α", true},       {u"Я", true},   {u"あ", true},  {u"ǹ", true},  // ǹ is A8 BF
      {u"x", true},       {u"7", true},
  };
  for (const auto& c : cases) {
    for (const std::u16string head : {u"第三卷", u"第一回", u"番外篇"}) {
      for (const Form& form : EveryEncoding()) {
        if (!Holds(form, head + c.after)) continue;
        const HeadingLine heading = ReadHeading(form.encode(head + c.after), form.encoding);
        EXPECT_EQ(heading.kind != HeadingLine::Kind::kNone, !c.isWordChar)
            << fakes::Utf8FromUtf16(head + c.after) << ", " << Named(form);
      }
    }
  }
}

TEST(WordCharacter, ANovelIsCutAtTheSameHeadingsInEveryEncoding) {
  const std::u16string novel =
      u"书名\r\n第一卷¥\r\n第一回® 开端\r\n正文\r\n第二回한 不是标题\r\n第二回 风起\r\n正文\r\n"
      u"尾声©\r\n完";
  const std::u16string chapters[] = {u"书名\r\n",
                                     u"第一卷¥\r\n第一回® 开端\r\n正文\r\n第二回한 不是标题\r\n",
                                     u"第二回 风起\r\n正文\r\n", u"尾声©\r\n完\r\n"};
  for (const Form& form : EveryEncoding()) {
    if (!Holds(form, novel)) continue;  // GB18030's four-byte symbols, which Big5 lacks
    const std::string mark(form.encoding.Mark());
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 4; ++i) {
      expected["单独章节/000" + std::to_string(i + 1) + ".txt"] =
          mark + form.encode(chapters[i]) + form.encode(u"\r\n") + ChapterFooter(form.encoding);
    }
    fakes::StringSource source(mark + form.encode(novel));
    fakes::MemoryOutput output;
    ScanChapters(source, output, fakes::SystemConverters());
    EXPECT_EQ(output.files, expected) << Named(form);
  }
}

}  // namespace
}  // namespace tolvane
