#pragma once

// The program's own texts are UTF-8; a terminal reads the character set of
// the user's locale (LC_CTYPE), which may be another (zh_CN.GB18030). What
// goes to standard output and standard error is converted here, once, at
// the point where it leaves the program.

#include <string>
#include <string_view>

namespace tolvane::platform {

/// The character set of the user's locale, as the C library names it
/// ("GB18030", "UTF-8"), or "" where the locale cannot be loaded. Read once,
/// on the first call, which must come while the program has one thread: it
/// sets the C library's LC_CTYPE from the environment to ask, then back to
/// C.UTF-8.
const std::string& TerminalCharset();

/// `utf8` as the terminal of `charset` reads it, converted by iconv. Text
/// goes unchanged where there is nothing to convert to: a UTF-8 locale, an
/// ASCII one (C, POSIX: it tells nothing of the terminal, and a Chinese
/// name made "?" would tell the user nothing either), a locale that cannot
/// be loaded, a character set iconv lacks. Bytes that are not UTF-8 (a
/// file's name in the locale's own encoding, as the system gave it) pass as
/// they are; a character the charset lacks becomes "?".
std::string TextForCharset(std::string_view utf8, const std::string& charset);

/// The same for the user's terminal: TextForCharset(utf8, TerminalCharset()).
std::string ForTerminal(std::string_view utf8);

}  // namespace tolvane::platform
