/*
 * Makes the GB18030 and Big5 tables from the platform's decoders and converts text with the C
 * library's iconv, so that tests can hold one against the other. The GB18030 and Big5 writers pass
 * UTF-16 through UTF-8 into Iconv, whose one failure text TextForm::CanWrite looks for.
 * EveryEncoding joins tables and writers into the encodings a case runs in.
 */
#include "tests/system_conversions.h"

#include <iconv.h>

#include "platform/platform.h"
#include "split/test_fakes.h"

namespace tolvane::fakes {

std::shared_ptr<const Gb18030Table> SystemGb18030Table() {
  static const std::shared_ptr<const Gb18030Table> table =
      Gb18030Table::Make(platform::DecodeGb18030);
  return table;
}

std::shared_ptr<const Big5Table> SystemBig5Table() {
  static const std::shared_ptr<const Big5Table> table = Big5Table::Make(platform::DecodeBig5);
  return table;
}

std::string Iconv(const std::string& bytes, const char* from, const char* to) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return "(unconvertible)";
  std::string in = bytes;
  // Four bytes out for one in, plus 16 spare: "A" gets 20 bytes, UTF-32LE uses 4, outLeft ends at
  // 16 and the resize below keeps 4.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return "(unconvertible)";
  out.resize(out.size() - outLeft);
  return out;
}

std::string Utf32Bytes(char32_t code) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(code >> shift & 0xFF);
  return bytes;
}

char32_t IconvCode(const std::string& bytes, const char* encoding) {
  const std::string utf32 = Iconv(bytes, encoding, "UTF-32LE");
  // One code point is four bytes; the 15 characters of the failure text are turned away here too.
  if (utf32.size() != 4) return kNoCodePoint;
  char32_t code = 0;
  // The last byte is the highest: 00 4E 00 00 gives 0x4E00. Without the unsigned cast, a byte from
  // 0x80 up could spread its sign over the higher bits.
  for (int i = 3; i >= 0; --i) code = code << 8 | static_cast<unsigned char>(utf32[i]);
  return code;
}

std::string Gb18030FromUtf16(std::u16string_view units) {
  return Iconv(Utf8FromUtf16(units), "UTF-8", "GB18030");
}

}  // namespace tolvane::fakes

namespace tolvane::fakes {

std::string Big5FromUtf16(std::u16string_view units) {
  return Iconv(Utf8FromUtf16(units), "UTF-8", "BIG5-HKSCS");
}

std::vector<TextForm> EveryEncoding() {
  return {
      {"GB18030", Gb18030(), Gb18030FromUtf16},
      {"UTF-8", Encoding::Utf8(false), Utf8FromUtf16},
      {"UTF-16LE", Encoding::Utf16Le(), [](std::u16string_view t) { return Utf16Bytes(t, false); }},
      {"UTF-16BE", Encoding::Utf16Be(), [](std::u16string_view t) { return Utf16Bytes(t, true); }},
      {"Big5", Big5(), Big5FromUtf16},
  };
}

}  // namespace tolvane::fakes
