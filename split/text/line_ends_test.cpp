/*
 * Runs LineEndAt and LineSpan over the same texts in GB18030, UTF-8 and both byte orders of
 * UTF-16. Texts are written once in UTF-16 and turned into bytes for each encoding, so one table
 * of cases serves them all, and expected lengths are scaled by the encoding's unit size. A
 * separate test covers input that stops in the middle of a UTF-16 unit.
 */
#include "split/text/line_ends.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "split/test_fakes.h"
#include "tests/system_conversions.h"

namespace tolvane {
namespace {

struct Written {
  const char* name;
  Encoding encoding;
  std::function<std::string(std::u16string_view)> bytes;
};

std::vector<Written> Encodings() {
  return {
      {"GB18030", fakes::Gb18030(), fakes::Gb18030FromUtf16},
      {"UTF-8", Encoding::Utf8(false), fakes::Utf8FromUtf16},
      {"UTF-16LE", Encoding::Utf16Le(),
       [](std::u16string_view t) { return fakes::Utf16Bytes(t, false); }},
      {"UTF-16BE", Encoding::Utf16Be(),
       [](std::u16string_view t) { return fakes::Utf16Bytes(t, true); }},
  };
}

// Differs from a length of 0: 0 says that no line end stands at the position, this says that more
// input must be read to tell.
constexpr std::optional<std::size_t> kNotYetKnown = std::nullopt;

TEST(LineEndAtTest, TellsEachLineEndInEveryEncoding) {
  struct Case {
    const char* what;
    std::u16string before;  // the text before the position
    std::u16string from;    // the text from it on
    bool atEnd;             // nothing comes after `from`
    // Counted in code units, so that one number fits every encoding: CR LF is 2, which makes 2
    // bytes in UTF-8 and 4 in UTF-16.
    std::optional<std::size_t> units;
  } cases[] = {
      {"LF", u"a", u"\nb", false, 1},
      {"CR LF", u"正文", u"\r\nb", false, 2},
      {"lone CR", u"a", u"\rb", false, 1},
      {"CR before CR LF is alone", u"a", u"\r\r\n", false, 1},
      {"LF before CR", u"", u"\n\r", false, 1},
      {"LF of CR LF, looked at alone", u"a\r", u"\nb", false, 1},
      {"CR LF as the last units", u"a", u"\r\n", false, 2},
      {"CR as the last unit", u"a", u"\r", false, kNotYetKnown},
      {"CR as the input's last unit", u"a", u"\r", true, 1},
      {"no line end", u"", u"正文\n", false, 0},
      // U+4E0A 上 holds the byte 0x0A in UTF-16, U+0D00 the byte 0x0D.
      {"a unit holding a line-end byte", u"a", u"上\n", false, 0},
      {"a unit holding a CR byte", u"a", u"\u0D00\n", false, 0},
      {"the line separator is no line end", u"a", u"\u2028", true, 0},
  };
  for (const Written& written : Encodings()) {
    const std::size_t unit = written.encoding.UnitSize();
    for (const Case& c : cases) {
      // Its byte length is the position to look at, and differs by encoding: 正文 takes 6 bytes in
      // UTF-8 and 4 in UTF-16.
      const std::string before = written.bytes(c.before);
      const std::string data = before + written.bytes(c.from);
      const std::optional<std::size_t> expected =
          c.units ? std::optional<std::size_t>(*c.units * unit) : std::nullopt;
      EXPECT_EQ(LineEndAt(data, before.size(), written.encoding, c.atEnd), expected)
          << written.name << ": " << c.what;
    }
  }
}

// A UTF-16 unit cut short by the end of what was read: a CR before it is
// not known yet, and alone when the input ends there.
TEST(LineEndAtTest, Utf16CrBeforeHalfAUnit) {
  for (const bool bigEndian : {false, true}) {
    const Encoding encoding = bigEndian ? Encoding::Utf16Be() : Encoding::Utf16Le();
    // Five bytes: "a" at 0 and 1, the CR at 2 and 3, then a lone 0x0A. In little-endian that byte
    // could become the first half of an LF, so only the end of the input settles the CR's length
    // as 2 bytes.
    const std::string cut = fakes::Utf16Bytes(u"a\r", bigEndian) + "\x0A";
    EXPECT_EQ(LineEndAt(cut, 2, encoding, false), kNotYetKnown) << bigEndian;
    EXPECT_EQ(LineEndAt(cut, 2, encoding, true), 2u) << bigEndian;
  }
}

TEST(LineSpanTest, CutsAStretchIntoLinesInEveryEncoding) {
  // Six line ends make seven lines, the last without an end of its own. CR LF before CR, LF LF,
  // and CR before CR LF each leave an empty line between them. U+0D0A consists of the bytes of CR
  // and LF in UTF-16, yet must stay inside its line.
  const std::u16string text = u"第1章\r\n\r正文\n\n上\u0D0A\r\r\n末";
  const std::vector<std::u16string> lines = {u"第1章", u"", u"正文", u"", u"上\u0D0A", u"", u"末"};
  for (const Written& written : Encodings()) {
    std::vector<std::string> expected;
    for (const std::u16string& line : lines) expected.push_back(written.bytes(line));
    std::vector<std::string> got;
    const std::string bytes = written.bytes(text);
    LineSpan span(bytes, written.encoding);
    for (std::string_view line; span.Next(line);) got.emplace_back(line);
    EXPECT_EQ(got, expected) << written.name;
  }
}

}  // namespace
}  // namespace tolvane
