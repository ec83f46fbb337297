#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "split/text/encoding.h"
#include "split/text/system_tables.h"

namespace tolvane {

/// How many bytes from the start of the input decide its encoding.
inline constexpr std::size_t kDetectionBytes = std::size_t{1} << 20;

/// The encoding of a novel whose first bytes are `head` (its first
/// kDetectionBytes, or the whole file when it is shorter):
/// - a byte-order mark decides: EF BB BF UTF-8, FF FE UTF-16 little-endian,
///   FE FF UTF-16 big-endian;
/// - else UTF-16 without a mark (see Utf16ByText);
/// - else UTF-8 when `head` holds at least one complete, strictly valid
///   multi-byte UTF-8 sequence and fewer invalid bytes than one per hundred
///   such sequences; a sequence cut off by the end of `head` counts as
///   neither (a truncated download, or the edge of those bytes);
/// - else Big5 when more of its characters read as Big5 than as GB18030
///   are common ones (IsCommonCharacter), and GB18030 otherwise (a tie, and
///   text without a byte above 7F, among them).
/// The tables come from `tables`, each only when it is needed.
Encoding DetectEncoding(std::string_view head, const SystemTables& tables);

/// UTF-16 without a mark, told by its text: in one byte order more of its
/// code units are line ends (CR, LF: a zero byte beside 0D or 0A) than in
/// the other, and read in that order fewer than one unit in fifty is one
/// that text does not hold (another control character, a lone surrogate,
/// private use, a non-character). Text in any 8-bit encoding has no zero
/// bytes; UTF-16 text has them in the high byte of its ASCII, line ends
/// among it, and in the low byte of many Chinese characters (U+3000 among
/// them), so the line ends tell the order. Nothing when `head` is no such
/// text.
std::optional<Encoding> Utf16ByText(std::string_view head);

/// An encoding the user names: one kind, or UTF-16 in whichever byte order
/// the novel has (named so, without an order).
struct EncodingChoice {
  Encoding::Kind kind = Encoding::Kind::kUtf8;
  bool anyByteOrder = false;  ///< UTF-16, the order its mark or text shows
  bool operator==(const EncodingChoice&) const = default;
};

/// The encoding `choice` names, for a novel whose first bytes are `head`:
/// marked when `head` starts with that encoding's mark. UTF-16 in any byte
/// order is the one its mark names, else the one in which more of its code
/// units are line ends, little-endian on a tie (the order of Windows). The tables
/// come from `tables`, only the one the encoding needs.
Encoding ChosenEncoding(std::string_view head, const EncodingChoice& choice,
                        const SystemTables& tables);

}  // namespace tolvane
