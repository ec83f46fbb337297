#pragma once

// The C library's converters, iconv, into code points: the one loop that
// every encoding whose tables are the system's goes through.

#include <iconv.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::platform {

/// The converter from `encoding` to UTF-32LE, opened once for the whole
/// run; the first of `names` the C library knows. Throws RunError naming
/// `encoding` when it knows none.
iconv_t OpenDecoder(std::string_view encoding, std::initializer_list<const char*> names);

/// The code points `converter` gives `bytes`, from a fresh state; nothing
/// when it refuses any byte or stops at a character cut off at the end.
std::optional<std::u32string> DecodeWith(iconv_t converter, std::string_view bytes);

}  // namespace tolvane::platform
