#pragma once

#include <cstddef>
#include <string_view>

#include "split/text/encoding.h"
#include "split/text/gb18030_table.h"

namespace tolvane {

/// How many bytes from the start of the input decide its encoding.
inline constexpr std::size_t kDetectionBytes = std::size_t{1} << 20;

/// The encoding of a novel whose first bytes are `head` (its first
/// kDetectionBytes, or the whole file when it is shorter):
/// - a byte-order mark decides: EF BB BF UTF-8, FF FE UTF-16 little-endian,
///   FE FF UTF-16 big-endian;
/// - else UTF-8 when `head` holds at least one complete, strictly valid
///   multi-byte UTF-8 sequence and fewer invalid bytes than one per hundred
///   such sequences; a sequence cut off by the end of `head` counts as
///   neither (a truncated download, or the edge of those bytes);
/// - else GB18030, with the table `gb18030` hands out.
Encoding DetectEncoding(std::string_view head, const Gb18030TableSource& gb18030);

}  // namespace tolvane
