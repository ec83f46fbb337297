/*
 * Checks GeneralCategoryOf in two ways: against a short table of chosen characters, and against
 * the Unicode data file for every code point. The table shows at a glance what is expected and
 * also covers values beyond U+10FFFF, which the full comparison does not reach. The full
 * comparison parses the file with its own code, so an error in the build's generator cannot hide
 * by appearing on both sides.
 */
#include "split/character_class.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "split/encoding.h"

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
    // The code is converted to unsigned so that the message shows it as a hexadecimal number.
    EXPECT_EQ(GeneralCategoryOf(c.code), c.category) << std::hex << "U+" << unsigned{c.code};
  }
}

/// The main category UnicodeData.txt gives each code point, read here
/// without the build's generator: its own lines, and for the ranges it lists
/// as first and last, every code point between.
std::vector<Cat> CategoriesFromUnicodeData() {
  // Code points that the file does not list, such as unassigned ones, keep kOther.
  std::vector<Cat> categories(0x110000, Cat::kOther);
  std::ifstream data(TOLVANE_UNICODE_DATA);
  std::string line;
  char32_t rangeFirst = 0;
  while (std::getline(data, line)) {
    // Finds the second semicolon, which ends the name; the category follows it. In "0041;LATIN
    // CAPITAL LETTER A;Lu;..." the next character is 'L', the main category. The number needs no
    // cutting out, since stoul stops at the first semicolon.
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
      // The remaining main category is 'C', which is kOther already.
      default:
        break;
    }
    const bool last = line.rfind(", Last>;", nameEnd) != std::string::npos;
    if (line.rfind(", First>;", nameEnd) != std::string::npos) rangeFirst = code;
    // A line marked First fills only its own code point and is remembered; the line marked Last
    // then fills from there to itself. For the Hangul syllables that is U+AC00 to U+D7A3. An
    // ordinary line runs the loop once.
    for (char32_t c = last ? rangeFirst : code; c <= code; ++c) categories[c] = category;
  }
  return categories;
}

TEST(GeneralCategoryOf, AgreesWithUnicodesDataOnEveryCodePoint) {
  const std::vector<Cat> expected = CategoriesFromUnicodeData();
  // A file that could not be opened leaves the whole table at kOther. Stopping here names the
  // cause, where the loop would report every letter as wrong.
  ASSERT_EQ(expected[U'A'], Cat::kLetter) << "cannot read " << TOLVANE_UNICODE_DATA;
  std::size_t wrong = 0;
  for (char32_t code = 0; code < expected.size(); ++code) {
    // The count goes up only on a mismatch, and for each one, while just the first ten are listed.
    // The check after the loop thus still shows the full number.
    if (GeneralCategoryOf(code) != expected[code] && ++wrong <= 10) {
      ADD_FAILURE() << std::hex << "U+" << unsigned{code};
    }
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace tolvane
