#include "platform/posix/error_text.h"

#include <clocale>
#include <cstring>

#include "platform/posix/terminal_text.h"

namespace tolvane::platform {

void UseUserLanguageForErrorTexts() {
  // The C library translates its texts by LC_MESSAGES into the character
  // set of LC_CTYPE. "" takes the category from the environment in the
  // library's own order, the one the program's language is chosen by. A
  // locale object of its own (newlocale) would do without the process's,
  // but the C library never frees what it loads for one.
  static const bool set = [] {
    // Asks LC_CTYPE for the terminal's character set first, and leaves it
    // C.UTF-8: the texts are converted for the terminal as they leave.
    TerminalCharset();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_MESSAGES, "");
    return true;
  }();
  static_cast<void>(set);
}

std::string ErrorText(int number) {
  UseUserLanguageForErrorTexts();
  return std::strerror(number);
}

}  // namespace tolvane::platform
