/*
 * Builds one UTF-8 literal at compile time, its u8 prefix covering every piece, and encodes it.
 */
#include "split/chapter_footer.h"

#ifndef TOLVANE_FOOTER_HOST
#error "TOLVANE_FOOTER_HOST must be set by the build"
#endif

namespace tolvane {

std::string ChapterFooter(const Encoding& encoding) {
  return encoding.Encode(u8"" TOLVANE_FOOTER_HOST " 提供最新最全的文字版小说。");
}

}  // namespace tolvane
