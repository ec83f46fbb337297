#pragma once

#include <span>
#include <string_view>

#include "split/byte_source.h"

namespace tolvane {

/// True when `source`, read to its end, gives exactly the bytes of `pieces`,
/// one after the other; false at the first difference, without reading on.
/// Reads through `buffer`, which must not be empty. Throws RunError from
/// reading.
bool HoldsExactly(ByteSource& source, std::span<const std::string_view> pieces,
                  std::span<char> buffer);

}  // namespace tolvane
