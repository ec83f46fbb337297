#pragma once

// The Windows code pages into code points: the one loop that every
// encoding whose tables are the system's goes through.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::platform {

/// The code points code page `codePage` gives `bytes`, strictly: nothing
/// when it refuses any byte.
std::optional<std::u32string> DecodeWithCodePage(UINT codePage, std::string_view bytes);

}  // namespace tolvane::platform
