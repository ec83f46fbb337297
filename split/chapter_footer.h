#pragma once

#include <string>

#include "split/encoding.h"

namespace tolvane {

/// The line that closes every chapter file, in `encoding` (without a mark):
/// the distributing site's host name (a build setting, TOLVANE_FOOTER_HOST),
/// a space, then "提供最新最全的文字版小说。". It has no line end of its own.
std::string ChapterFooter(const Encoding& encoding);

}  // namespace tolvane
