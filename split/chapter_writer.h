#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "split/chapter_text.h"
#include "split/encoding.h"
#include "split/file_output.h"
#include "split/line_reader.h"

namespace tolvane {

/// The chapter file's name: the number's decimal digits, padded with zeros
/// to at least four, then ".txt" (7 -> "0007.txt", 32768 -> "32768.txt").
std::string ChapterFileName(std::int64_t chapter);

/// The chapter number whose ChapterFileName is `name`, or nothing when no
/// chapter's file has that name ("0004.txt" -> 4, "10000.txt" -> 10000;
/// "4.txt", "00004.txt", "0000.txt" and "0004.TXT" -> nothing).
std::optional<std::int64_t> ChapterNumberOf(std::string_view name);

/// Collects the text of one chapter after another and writes each to its
/// numbered file, 0001.txt onward. A chapter file holds, in the novel's
/// encoding: the novel's byte-order mark when it has one, the chapter's
/// lines each ended by CR LF (the spaces, U+0020, at the very start of the
/// chapter trimmed), then an empty line and the footer.
class ChapterWriter {
 public:
  ChapterWriter(FileOutput& output, const Encoding& encoding);

  /// Adds a line, or a piece of one, to the chapter being collected; a
  /// piece that ends its line is followed by CR LF.
  void AddLine(const LinePiece& piece);

  /// True when the chapter being collected holds a line that is not blank.
  bool HasText() const { return hasText_; }

  /// Ends the chapter being collected: writes it, with the footer, as the
  /// next chapter file. Throws RunError when the file cannot be written.
  void WriteChapter();

  /// The number of chapter files written.
  std::int64_t Count() const { return count_; }

 private:
  FileOutput& output_;
  Encoding encoding_;
  std::string lineEnd_;
  std::string footer_;
  std::string space_;
  ChapterText text_;
  bool hasText_ = false;
  std::int64_t count_ = 0;
};

}  // namespace tolvane
