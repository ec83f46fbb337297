#pragma once

// The texts that explain the program: the usage that comes with a refusal,
// and the help that --help shows.

#include <string>

#include "app/messages.h"

namespace tolvane {

/// Where a text is read, which decides its layout.
enum class TextLayout {
  kTerminal,    ///< lines of at most 80 columns, options in aligned columns
  kMessageBox,  ///< short lines, nothing aligned by spaces (a box's font is
                ///< proportional), Windows' own ways of starting the program
  /// A terminal's text as the manual page is made from it (help2man): each
  /// paragraph and each option's text on one line, which the page fills
  /// itself (a Chinese line broken in two would show a space there), and
  /// the titles with the ASCII colon that help2man looks for.
  kManualPage,
};

/// The forms of the command line, and where to read more.
std::string UsageText(Language language, TextLayout layout);

/// What --help shows: the forms, what a break line is, when headings are
/// used and which, where the chapter files go, what the footer is, every
/// option, and two examples.
std::string HelpText(Language language, TextLayout layout);

}  // namespace tolvane
