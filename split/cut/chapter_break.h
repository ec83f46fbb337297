#pragma once

#include <cstddef>
#include <string_view>

#include "split/text/encoding.h"

namespace tolvane {

/// A chapter-break line has exactly this many characters.
inline constexpr std::size_t kBreakLength = 21;

/// True when `line` (without its line end) is exactly 21 characters long in
/// `encoding` and holds at least one marker character: U+0055 "U", U+0075
/// "u", or their full-width forms U+FF35 "Ｕ" and U+FF55 "ｕ". A marker counts
/// only as a whole character, never as a byte inside another one.
bool IsChapterBreak(std::string_view line, const Encoding& encoding);

/// True for a blank character: a space (U+0020), a tab or an ideographic
/// space (U+3000). Blank lines and the blanks around a heading are made of
/// these.
bool IsBlankChar(char32_t code);

/// True when `text` holds only blank characters, or nothing.
bool IsBlank(std::string_view text, const Encoding& encoding);

/// How many characters `text` holds in `encoding` (a byte not valid there
/// counts as one), or `most` when it holds more.
std::size_t CharactersUpTo(std::string_view text, std::size_t most, const Encoding& encoding);

}  // namespace tolvane
