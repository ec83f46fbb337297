#pragma once

// Helpers shared by the Windows platform files: the conversion between the
// program's UTF-8 names and the wide (UTF-16) strings of the Win32 API, and
// the RunError for a failed call.

#include <string>

#include "split/run_error.h"

namespace tolvane::platform {

/// `text` (UTF-8) as UTF-16. Throws RunError naming `text` when it is not
/// valid UTF-8, so that a broken name never reaches the system mangled.
std::wstring ToWide(const std::string& text);

/// `text` (UTF-16) as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const std::wstring& text);

/// The system's text for error `number`, without its closing line end, or
/// "" when the system has none (the report then says so in the user's
/// language).
std::string SystemErrorText(unsigned long number);

/// A RunError for system error `number` and its text, `operation` and `path`.
RunError SystemError(unsigned long number, Operation operation, const std::string& path);

/// A RunError for the Win32 call that just failed: GetLastError() and its
/// text, `operation` and `path`. Call it before anything else can change the
/// thread's last error.
RunError LastError(Operation operation, const std::string& path);

}  // namespace tolvane::platform
