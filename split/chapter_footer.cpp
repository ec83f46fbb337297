#include "split/chapter_footer.h"

#ifndef TOLVANE_FOOTER_HOST
#error "TOLVANE_FOOTER_HOST must be set by the build"
#endif

namespace tolvane {

std::string_view ChapterFooter() {
  // "提供最新最全的文字版小说。" in GBK. The bytes are spelled out so that the
  // footer does not depend on the compiler's execution character set.
  static constexpr char kFooter[] = TOLVANE_FOOTER_HOST
      " \xCC\xE1\xB9\xA9\xD7\xEE\xD0\xC2\xD7\xEE\xC8\xAB\xB5\xC4\xCE\xC4\xD7\xD6\xB0\xE6\xD0\xA1"
      "\xCB\xB5\xA1\xA3";
  return {kFooter, sizeof kFooter - 1};
}

}  // namespace tolvane
