#pragma once

#include <string>
#include <vector>

namespace tolvane::wintest {

/// Reads the version resource of `exe` back as Windows' own version API sees
/// it; one line per way it differs from what app/version.h says (and
/// Chinese (Simplified) strings in UTF-16), none when it is right.
std::vector<std::string> VersionResourceProblems(const std::wstring& exe);

}  // namespace tolvane::wintest
