#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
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
/// a GB18030 or Big5 character the system's converter does not know. It lies
/// outside Unicode, so it equals no character a rule looks for.
inline constexpr char32_t kNoCodePoint = 0x110000;

class Gb18030Table;
class Big5Table;

/// The encoding of one novel, chosen once per run from the start of its
/// file, and what follows from it: where characters and lines begin and end,
/// which of them are the few code points the rules look at, and how the
/// program's own text (line ends, the footer) is written in it. The novel's
/// own bytes are never decoded and re-encoded: they pass through as they are.
class Encoding {
 public:
  enum class Kind { kGb18030, kUtf8, kUtf16Le, kUtf16Be, kBig5 };

  /// GB18030, the national superset of GBK and GB2312; never has a mark.
  /// Its characters are what `table` says they are.
  static Encoding Gb18030(std::shared_ptr<const Gb18030Table> table);
  /// Big5, the traditional-Chinese encoding, with the Hong Kong supplement
  /// where the system's converter knows it; never has a mark. Its
  /// characters are what `table` says they are.
  static Encoding Big5(std::shared_ptr<const Big5Table> table);
  /// UTF-8, with or without the byte-order mark EF BB BF at its start.
  static Encoding Utf8(bool withMark) { return Encoding(Kind::kUtf8, withMark); }
  /// UTF-16 little-endian, marked FF FE. Detection only ever recognises it
  /// by its mark; one named by the user may have none.
  static Encoding Utf16Le(bool withMark = true) { return Encoding(Kind::kUtf16Le, withMark); }
  /// UTF-16 big-endian, marked FE FF.
  static Encoding Utf16Be(bool withMark = true) { return Encoding(Kind::kUtf16Be, withMark); }

  /// The encoding whose byte-order mark `head` starts with, marked; none
  /// when it starts with no mark. The one table of marks.
  static std::optional<Encoding> FromMark(std::string_view head);

  /// The encoding `kind`, for a novel whose first bytes are `head`: marked
  /// when `head` starts with that encoding's own mark. For an encoding the
  /// user names; GB18030 with the table `gb18030`, Big5 with `big5`.
  static Encoding OfKind(Kind kind, std::string_view head,
                         std::shared_ptr<const Gb18030Table> gb18030 = nullptr,
                         std::shared_ptr<const Big5Table> big5 = nullptr);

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

  /// The table of a GB18030 encoding's characters, for the scan's own
  /// inline steps (see char_steps::Gb18030); null in other encodings.
  const Gb18030Table* Gb18030Characters() const { return gb18030_.get(); }
  /// The same for Big5 (see char_steps::Big5); null in other encodings.
  const Big5Table* Big5Characters() const { return big5_.get(); }

  /// The code unit at `pos` (pos + UnitSize() <= text.size()).
  char32_t UnitAt(std::string_view text, std::size_t pos) const;

  /// The text (valid UTF-8) in this encoding, without a mark. Only for the
  /// program's own texts and the user's footer, never for the novel's.
  /// Throws UnencodableCharacter for the first character that this
  /// encoding cannot hold (one the system's GB18030 or Big5 table lacks,
  /// such as a simplified character that Big5 has no place for), and for
  /// bytes that are not UTF-8: nothing is ever written in place of a
  /// character.
  std::string Encode(std::u8string_view text) const;

  /// The encoding's name as users know it: "GB18030", "UTF-8", "UTF-16LE",
  /// "UTF-16BE", "Big5".
  std::string_view Name() const;

  /// Two encodings are the same when their kind and mark are: a GB18030 or
  /// Big5 table is the system's, one per run.
  bool operator==(const Encoding& other) const {
    return kind_ == other.kind_ && withMark_ == other.withMark_;
  }

 private:
  Encoding(Kind kind, bool withMark, std::shared_ptr<const Gb18030Table> gb18030 = nullptr,
           std::shared_ptr<const Big5Table> big5 = nullptr)
      : kind_(kind), withMark_(withMark), gb18030_(std::move(gb18030)), big5_(std::move(big5)) {}
  bool IsUtf16() const { return kind_ == Kind::kUtf16Le || kind_ == Kind::kUtf16Be; }
  TextChar Gb18030CharAt(std::string_view text, std::size_t pos) const;
  TextChar Big5CharAt(std::string_view text, std::size_t pos) const;

  Kind kind_;
  bool withMark_;
  std::shared_ptr<const Gb18030Table> gb18030_;  ///< set for GB18030 only
  std::shared_ptr<const Big5Table> big5_;        ///< set for Big5 only
};

/// A character that Encoding::Encode cannot write in its encoding.
class UnencodableCharacter : public std::runtime_error {
 public:
  UnencodableCharacter(std::string character, char32_t code, std::string_view encoding)
      : std::runtime_error("a character the encoding cannot hold"),
        character(std::move(character)),
        code(code),
        encoding(encoding) {}
  std::string character;  ///< its bytes, UTF-8 (or the bytes that are not)
  char32_t code;          ///< kNoCodePoint for bytes that are not UTF-8
  std::string encoding;   ///< the encoding's Name()
};

/// The length of the strictly valid UTF-8 sequence at `pos` (shortest form
/// only, no surrogates, nothing above U+10FFFF), or 0 when the bytes there
/// begin none. With `partialAtEnd`, a sequence that is valid as far as
/// `text` goes but is cut off by its end counts as valid, with the length
/// that is there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos, bool partialAtEnd = false);

}  // namespace tolvane
