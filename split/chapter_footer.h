#pragma once

#include <string_view>

namespace tolvane {

/// The line that closes every chapter file, as GBK bytes: the distributing
/// site's host name (a build setting, TOLVANE_FOOTER_HOST), a space, then
/// "提供最新最全的文字版小说。". It has no line end of its own.
std::string_view ChapterFooter();

}  // namespace tolvane
