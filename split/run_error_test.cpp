#include "split/run_error.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(EscapeControlCharacters, MakesEveryControlCharacterVisibleAndLeavesTheRest) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"0001.txt", "0001.txt"},
      {"单独章节\\0001.txt", "单独章节\\0001.txt"},  // a Windows path stays readable
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[2Jclear.txt", "\\x1b[2Jclear.txt"},
      {std::string_view("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b"
       "31m",
       "csi\\u009b31m"},                                 // C1 control written in UTF-8
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},                  // a printable U+00A0 stays
      {"\xb7\xe7\xc6\xf0.txt", "\xb7\xe7\xc6\xf0.txt"},  // GBK bytes pass unchanged
      {"cut\xc2", "cut\xc2"},
      // What changes how a name looks without being seen: "txt.exe" that
      // shows as "exe.txt", a zero-width space or joiner, an isolate, a
      // byte-order mark, the Arabic letter mark, a line separator.
      {"\u202etxt.exe", "\\u202etxt.exe"},
      {"a\u200bb\u200dc\u2066d\u2069", "a\\u200bb\\u200dc\\u2066d\\u2069"},
      {"\ufeff\u061c\u2028", "\\ufeff\\u061c\\u2028"},
      {"\u200a\u2030\u2070", "\u200a\u2030\u2070"},  // a hair space, per mille, superscript 0 stay
      {"cut\xe2\x80", "cut\xe2\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeControlCharacters(c.text), c.shown) << c.text;
  }
}

}  // namespace
}  // namespace tolvane
