#pragma once

#include <cstddef>
#include <string_view>

namespace tolvane {

/// A chapter-break line has exactly this many characters.
inline constexpr std::size_t kBreakLength = 21;

/// True when `line` (GBK bytes, without its line end) is exactly 21
/// characters long and holds at least one marker character: "U", "u", or
/// their full-width forms "Ｕ" (A3 D5) and "ｕ" (A3 F5). A marker counts only
/// as a whole character, never as the second byte of a pair.
bool IsChapterBreak(std::string_view line);

}  // namespace tolvane
