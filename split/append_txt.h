#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "split/file_output.h"

namespace tolvane {

/// The folder, in the working directory, that receives the chapter files.
/// Spelled in UTF-8; the platform layer turns it into the system's form.
inline constexpr std::string_view kOutputFolder = "单独章节";

/// The chapter file's name: the number's decimal digits, padded with zeros
/// to at least four, then ".txt" (7 -> "0007.txt", 32768 -> "32768.txt").
std::string ChapterFileName(std::int64_t chapter);

/// `text` without the spaces (0x20) at its start and at its end.
std::string_view TrimSpaces(std::string_view text);

/// Writes chapter number `fileName`: the trimmed text `theStr`, as it is,
/// becomes the whole content of its file in the output folder. Throws
/// RunError when the file cannot be written.
void AppendTxt(FileOutput& output, std::int64_t fileName, std::string_view theStr);

}  // namespace tolvane
