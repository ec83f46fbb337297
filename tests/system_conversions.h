#pragma once

// The system's own text conversions, for the tests that need real GB18030
// or Big5: the tables a run makes for such a novel, and the C library's converter
// as an outside judge. Only this file's .cpp sees the system; the tests
// beside the scanner get the table from here, never from the system itself.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "split/text/big5_table.h"
#include "split/text/encoding.h"
#include "split/text/gb18030_table.h"
#include "split/text/system_tables.h"

namespace tolvane::fakes {

/// The system's GB18030 table, made once for all the tests, as a run makes
/// it for a GB18030 novel.
std::shared_ptr<const Gb18030Table> SystemGb18030Table();

/// GB18030 with the system's table.
inline Encoding Gb18030() { return Encoding::Gb18030(SystemGb18030Table()); }

/// The system's Big5 table, made once for all the tests.
std::shared_ptr<const Big5Table> SystemBig5Table();

/// Big5 with the system's table.
inline Encoding Big5() { return Encoding::Big5(SystemBig5Table()); }

/// Both tables, as a run hands them to the scan.
inline tolvane::SystemTables SystemConverters() { return {SystemGb18030Table, SystemBig5Table}; }

/// `bytes` converted from encoding `from` to `to` by the C library's
/// converter, which knows nothing of this program (the tests run on Linux,
/// whose iconv knows GB18030); "(unconvertible)" when that fails, so that a
/// test shows it.
std::string Iconv(const std::string& bytes, const char* from, const char* to);

/// `code` as UTF-32LE bytes, for that converter.
std::string Utf32Bytes(char32_t code);

/// The code point that converter gives the one character `bytes` of
/// `encoding` (an iconv name), kNoCodePoint when it gives none or more.
char32_t IconvCode(const std::string& bytes, const char* encoding);

/// UTF-16 text as GB18030 bytes, by that converter.
std::string Gb18030FromUtf16(std::u16string_view units);

/// UTF-16 text as Big5 bytes, by that converter (its Hong Kong form).
std::string Big5FromUtf16(std::u16string_view units);

/// One of the encodings a table of cases runs in: its name, and how text
/// is written in it ("(unconvertible)" where it cannot be).
struct TextForm {
  const char* what;
  Encoding encoding;
  std::string (*encode)(std::u16string_view);
  bool CanWrite(std::u16string_view text) const { return encode(text) != "(unconvertible)"; }
};

/// GB18030, UTF-8, UTF-16LE, UTF-16BE and Big5, none with a mark. Big5
/// has no simplified characters: it runs the cases written in characters
/// it has.
std::vector<TextForm> EveryEncoding();

}  // namespace tolvane::fakes
