#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

/// The chapter file's name: the number's decimal digits, padded with zeros
/// to at least four, then ".txt" (7 -> "0007.txt", 32768 -> "32768.txt").
std::string ChapterFileName(std::int64_t chapter);

/// The chapter number that `name` is the file name of, or nothing when
/// ChapterFileName makes no such name ("0007.txt" -> 7; "7.txt" and
/// "00007.txt" -> nothing).
std::optional<std::int64_t> ChapterNumberOf(std::string_view name);

/// The name under which chapter file `name` is written before it takes its
/// own: ".0001.txt.<run>.partial" for "0001.txt", where `run` (letters and
/// digits) is drawn afresh for every run, so that nothing an earlier run
/// left at such a name can stand in a later run's way. It starts with "."
/// and does not end in ".txt", so that it is never taken for a novel or a
/// chapter, and it is not visible in a plain listing.
std::string TemporaryFileName(std::string_view name, std::string_view run);

/// The chapter file name whose temporary form `name` is, in this form or
/// in the older ".0001.txt.partial" that names no run; nothing for any
/// other name. What a killed run may have left, and the next run removes.
std::optional<std::string> ChapterOfTemporaryFileName(std::string_view name);

}  // namespace tolvane
