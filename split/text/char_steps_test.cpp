#include "split/text/char_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/system_conversions.h"

namespace tolvane {
namespace {

struct Named {
  const char* name;
  Encoding encoding;
};

const Named kEncodings[] = {
    {"GB18030", fakes::Gb18030()},     {"Big5", fakes::Big5()},
    {"UTF-8", Encoding::Utf8(false)},  {"UTF-16LE", Encoding::Utf16Le()},
    {"UTF-16BE", Encoding::Utf16Be()},
};

/// Bytes at every edge of every encoding's ranges, and of the characters
/// the steps tell by their bytes (blanks and markers).
const std::vector<unsigned char> kEdgeBytes = {
    0x00, 0x09, 0x20, 0x2F, 0x30, 0x39, 0x3A, 0x3F, 0x40, 0x55, 0x75, 0x7E, 0x7F,
    0x80, 0x81, 0x8F, 0x90, 0x95, 0x9F, 0xA0, 0xA1, 0xA3, 0xB5, 0xBC, 0xBD, 0xBF,
    0xC1, 0xC2, 0xD5, 0xD8, 0xDB, 0xDC, 0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4,
    0xF5, 0xFE, 0xFF, 0x35, 0x4E, 0x0A, 0x0D, 0x87, 0xA2, 0xFD,
};

/// Texts of edge bytes, drawn with a fixed seed: many short ones, so that
/// every byte meets every other at every place of a character.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int i = 0; i < 40000; ++i) {
    std::string text(1 + next() % 12, '\0');
    for (char& byte : text) byte = static_cast<char>(kEdgeBytes[next() % kEdgeBytes.size()]);
    texts.push_back(std::move(text));
  }
  return texts;
}

std::vector<std::size_t> BoundariesByCharAt(std::string_view text, const Encoding& encoding) {
  std::vector<std::size_t> boundaries;
  for (std::size_t pos = 0; pos < text.size(); pos += encoding.CharAt(text, pos).length) {
    boundaries.push_back(pos);
  }
  boundaries.push_back(text.size());
  return boundaries;
}

TEST(CharSteps, AgreeWithCharAtOnLengthsBlanksMarkersAndBoundaries) {
  const std::vector<std::string> texts = Texts();
  for (const auto& [name, encoding] : kEncodings) {
    char_steps::WithSteps(encoding, [&]<typename Steps>(Steps) {
      for (const std::string& text : texts) {
        const std::vector<std::size_t> boundaries = BoundariesByCharAt(text, encoding);
        bool holdsMarker = false;
        for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
          const std::size_t pos = boundaries[i];
          const TextChar ch = encoding.CharAt(text, pos);
          ASSERT_EQ(Steps::Length(text, pos), ch.length) << name << " at " << pos;
          const bool blank = ch.code == U' ' || ch.code == U'\t' || ch.code == U'\u3000';
          ASSERT_EQ(Steps::BlankLength(text, pos), blank ? ch.length : 0) << name << " at " << pos;
          const bool marker =
              ch.code == U'U' || ch.code == U'u' || ch.code == U'Ｕ' || ch.code == U'ｕ';
          ASSERT_EQ(Steps::IsMarker(text, pos, ch.length), marker) << name << " at " << pos;
          holdsMarker = holdsMarker || marker;
        }
        if (holdsMarker) {
          ASSERT_TRUE(Steps::MayHoldMarker(text)) << name;
        }
        // Wherever it is asked, the boundary found from near the end is
        // the one a walk from the start finds.
        for (std::size_t after = 0; after < text.size(); ++after) {
          const std::size_t expected =
              *std::upper_bound(boundaries.begin(), boundaries.end(), after);
          ASSERT_EQ(char_steps::BoundaryAfter<Steps>(text, after), expected)
              << name << ", after " << after << " of " << text.size();
        }
      }
    });
  }
}

/// Chinese GB18030 bytes in runs longer than a look-back, of both parities.
std::string RunsBetweenLetters() {
  std::string text = "a";
  text.append(80, '\xB5');
  text += 'b';
  text.append(81, '\xC4');
  return text;
}

TEST(CharSteps, FindTheBoundaryNearTheEndOfALongTextWithoutWalkingIt) {
  // A long text whose end lies where no step from its start could reach
  // it cheaply: the boundary is still right, found from near the end.
  struct Case {
    const char* what;
    Encoding encoding;
    std::string unit;  // repeated; its characters
  } cases[] = {
      {"GB18030 prose with ASCII", fakes::Gb18030(), "\xB5\xC4 a"},
      // No byte of Chinese text alone tells where its characters start.
      {"GB18030 Chinese alone", fakes::Gb18030(), "\xB5\xC4\xA1\xA3"},
      {"GB18030 long runs of Chinese between letters", fakes::Gb18030(), RunsBetweenLetters()},
      {"GB18030 Chinese after four-byte characters", fakes::Gb18030(),
       "\x81\x30\x81\x30\xB5\xC4\xB5"},
      {"GB18030 Chinese after a lone lead byte and a digit", fakes::Gb18030(),
       "\xB5"
       "1\xC4\xA1\xA3"},
      // In Big5 a byte A1 to FE may lead a character or end one.
      {"Big5 Chinese alone", fakes::Big5(), "\xB2\xC4\xA4\xA1\xA1\xA3"},
      {"Big5 Chinese after a lead that is no trail", fakes::Big5(), "\x87\xA1\xB2\xC4\xA4"},
      {"Big5 Chinese after a lone lead", fakes::Big5(), "a\xB2\xC4\xA4\xC4\xB2"},
      {"Big5 prose with trail bytes below 7F", fakes::Big5(), "\xA4\x40\xB2\xC4\xA1\x41"},
      {"UTF-8 prose", Encoding::Utf8(false), "\xE7\x9A\x84"},
      {"UTF-16LE with a surrogate pair", Encoding::Utf16Le(), std::string("\x3D\xD8\x00\xDE", 4)},
  };
  for (const Case& c : cases) {
    std::string text;
    while (text.size() < 100000) text += c.unit;
    char_steps::WithSteps(c.encoding, [&]<typename Steps>(Steps) {
      const std::vector<std::size_t> boundaries = BoundariesByCharAt(text, c.encoding);
      for (std::size_t after = text.size() - 9; after < text.size(); ++after) {
        EXPECT_EQ(char_steps::BoundaryAfter<Steps>(text, after),
                  *std::upper_bound(boundaries.begin(), boundaries.end(), after))
            << c.what << ", after " << after;
      }
    });
  }
}

}  // namespace
}  // namespace tolvane
