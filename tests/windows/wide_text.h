#pragma once

// Text helpers of the Windows test driver.

#include <string>

namespace tolvane::wintest {

/// `text` (UTF-8) as UTF-16; invalid bytes become U+FFFD.
std::wstring Wide(const std::string& text);

/// `text` (UTF-16) as UTF-8.
std::string Utf8(const std::wstring& text);

/// Writes `text` (UTF-8) to standard output as it is.
void Print(const std::string& text);

}  // namespace tolvane::wintest
