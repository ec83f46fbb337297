/*
 * Turns the footer choice of a run into bytes of the novel's encoding, the built-in line by way of
 * ChapterFooter and the user's text directly.
 */
#include "split/write/chapter_footer.h"

#ifndef TOLVANE_FOOTER_HOST
#error "TOLVANE_FOOTER_HOST must be set by the build"
#endif

namespace tolvane {

std::string ChapterFooter(const Encoding& encoding) {
  // Big5 has no simplified characters: its readers get the traditional
  // form of the same line.
  if (encoding.kind() == Encoding::Kind::kBig5) {
    // The empty u8 literal makes the whole joined literal UTF-8, though the host macro is a plain
    // one.
    return encoding.Encode(u8"" TOLVANE_FOOTER_HOST " 提供最新最全的文字版小說。");
  }
  return encoding.Encode(u8"" TOLVANE_FOOTER_HOST " 提供最新最全的文字版小说。");
}

std::optional<std::string> FooterLine(const FooterChoice& choice, const Encoding& encoding) {
  switch (choice.kind) {
    case FooterChoice::Kind::kBuiltIn:
      return ChapterFooter(encoding);
    case FooterChoice::Kind::kUserText:
      return encoding.Encode(std::u8string_view(
          reinterpret_cast<const char8_t*>(choice.text.data()), choice.text.size()));
    case FooterChoice::Kind::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace tolvane
