#pragma once

#include <optional>
#include <string>

#include "split/text/encoding.h"

namespace tolvane {

/// The line that closes every chapter file, in `encoding` (without a mark):
/// the distributing site's host name (a build setting, TOLVANE_FOOTER_HOST),
/// a space, then "提供最新最全的文字版小说。". It has no line end of its own.
std::string ChapterFooter(const Encoding& encoding);

/// The footer a run writes, as the user chose it: the built-in one, a line
/// of their own, or none at all.
struct FooterChoice {
  enum class Kind { kBuiltIn, kUserText, kNone };
  Kind kind = Kind::kBuiltIn;
  std::string text;  ///< kUserText: the whole line, UTF-8

  bool operator==(const FooterChoice&) const = default;
};

/// The chosen footer line in `encoding`, or nothing for kNone. Throws
/// UnencodableCharacter when the user's text holds a character that
/// `encoding` cannot hold.
std::optional<std::string> FooterLine(const FooterChoice& choice, const Encoding& encoding);

}  // namespace tolvane
