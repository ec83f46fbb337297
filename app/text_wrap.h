#pragma once

// Laying out a text in lines for a terminal or a box: how wide a text is,
// and where a paragraph may break, in English and in Chinese.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/messages.h"

namespace tolvane {

/// The columns that the UTF-8 `text` takes: one for each ASCII character,
/// two for any other (a Chinese character or punctuation mark takes two, and
/// counting every other character so keeps a text within its width).
std::size_t DisplayWidth(std::string_view text);

/// `paragraph` broken into lines of at most `width` columns, without line
/// ends. A line breaks at a space, which it drops; a Chinese text also
/// breaks between two characters where one is not ASCII, but never before a
/// closing mark (，。、：；！？）》” …) nor after an opening one （《“.
/// ASCII words ("GB18030", "0001.txt") are never cut; one longer than
/// `width` stands on a line of its own.
std::vector<std::string> WrapParagraph(std::string_view paragraph, std::size_t width,
                                       Language language);

}  // namespace tolvane
