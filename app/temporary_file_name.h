#pragma once

#include <string>
#include <string_view>

namespace tolvane {

/// The name under which chapter file `name` is written before it replaces
/// an existing entry: ".0001.txt.partial" for "0001.txt". It starts with
/// "." and does not end in ".txt", so that it is never taken for a novel or
/// a chapter, and it is not visible in a plain listing.
std::string TemporaryFileName(std::string_view name);

/// True for a name that TemporaryFileName makes from a chapter file's name:
/// what a killed run may have left, and the next run removes.
bool IsTemporaryFileName(std::string_view name);

}  // namespace tolvane
