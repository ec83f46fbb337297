#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tolvane {

/// One character of a text: how many bytes it takes and its Unicode code
/// point. Bytes that form no character of the encoding are characters of
/// their own, with the code point kNoCodePoint.
struct TextChar {
  std::size_t length;
  char32_t code;
};

/// Stands for a code point the encoding does not tell: an invalid byte, or
/// a GB18030 character the system's converter does not know. It lies
/// outside Unicode, so it equals no character a rule looks for.
inline constexpr char32_t kNoCodePoint = 0x110000;

class Gb18030Table;

/// The encoding of one novel, chosen once per run from the start of its
/// file, and what follows from it: where characters and lines begin and end,
/// which of them are the few code points the rules look at, and how the
/// program's own text (line ends, the footer) is written in it. The novel's
/// own bytes are never decoded and re-encoded: they pass through as they are.
class Encoding {
 public:
  enum class Kind { kGb18030, kUtf8, kUtf16Le, kUtf16Be };

  /// GB18030, the national superset of GBK and GB2312; never has a mark.
  /// Its characters are what `table` says they are.
  static Encoding Gb18030(std::shared_ptr<const Gb18030Table> table);
  /// UTF-8, with or without the byte-order mark EF BB BF at its start.
  static Encoding Utf8(bool withMark) { return Encoding(Kind::kUtf8, withMark); }
  /// UTF-16 little-endian; always marked (FF FE), since it is only ever
  /// recognised by its mark.
  static Encoding Utf16Le() { return Encoding(Kind::kUtf16Le, true); }
  /// UTF-16 big-endian, marked FE FF.
  static Encoding Utf16Be() { return Encoding(Kind::kUtf16Be, true); }

  Kind kind() const { return kind_; }

  /// The byte-order mark the input starts with, empty when it has none.
  /// Every chapter file starts with the same mark.
  std::string_view Mark() const;

  /// The size of a code unit in bytes: 2 for UTF-16, 1 otherwise. Lines
  /// begin and end on code units.
  std::size_t UnitSize() const { return IsUtf16() ? 2 : 1; }

  /// The fewest and the most bytes one character can take.
  std::size_t MinCharBytes() const { return IsUtf16() ? 2 : 1; }
  std::size_t MaxCharBytes() const { return 4; }

  /// The character that starts at byte `pos` of `text` (pos < text.size()).
  /// A character is never read past the end of `text`.
  TextChar CharAt(std::string_view text, std::size_t pos) const;

  /// The code unit at `pos` (pos + UnitSize() <= text.size()).
  char32_t UnitAt(std::string_view text, std::size_t pos) const;

  /// The text (ASCII and characters of the Basic Multilingual Plane, given
  /// as UTF-8) in this encoding, without a mark. Only for the program's own
  /// texts, never for the novel's; a character GB18030 cannot hold is
  /// written "?".
  std::string Encode(std::u8string_view text) const;

  /// Two encodings are the same when their kind and mark are: a GB18030
  /// table is the system's, one per run.
  bool operator==(const Encoding& other) const {
    return kind_ == other.kind_ && withMark_ == other.withMark_;
  }

 private:
  Encoding(Kind kind, bool withMark, std::shared_ptr<const Gb18030Table> gb18030 = nullptr)
      : kind_(kind), withMark_(withMark), gb18030_(std::move(gb18030)) {}
  bool IsUtf16() const { return kind_ == Kind::kUtf16Le || kind_ == Kind::kUtf16Be; }
  TextChar Gb18030CharAt(std::string_view text, std::size_t pos) const;

  Kind kind_;
  bool withMark_;
  std::shared_ptr<const Gb18030Table> gb18030_;  ///< set for GB18030 only
};

/// The length of the strictly valid UTF-8 sequence at `pos` (shortest form
/// only, no surrogates, nothing above U+10FFFF), or 0 when the bytes there
/// begin none. With `partialAtEnd`, a sequence that is valid as far as
/// `text` goes but is cut off by its end counts as valid, with the length
/// that is there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos, bool partialAtEnd = false);

}  // namespace tolvane
