#pragma once

// The application manifest and the icon of tolvane.exe, read back out of the
// built file the way Windows reads them.

#include <string>
#include <vector>

namespace tolvane::wintest {

/// What is wrong with the exe's application manifest; nothing when it is the
/// one manifest resource (ID 1), the system builds an activation context from
/// it, and that context runs as the invoker without UI access, supports
/// Windows 7, 8, 8.1 and 10/11, is per-monitor DPI aware (v2, and "true/pm"
/// for older systems), is long-path aware and binds Common Controls 6.
std::vector<std::string> ManifestProblems(const std::wstring& exe);

/// What is wrong with the exe's icon; nothing when its first icon group holds
/// 16, 32, 48 and 256 pixel images in 32-bit colour.
std::vector<std::string> IconProblems(const std::wstring& exe);

}  // namespace tolvane::wintest
