#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "split/text/encoding.h"
#include "split/write/file_output.h"

namespace tolvane {

/// The output of --list: instead of writing each chapter file, notes its
/// number, name, characters and title, for a table that shows what a run
/// would write. Chapter files may be started from several threads.
class ChapterListing : public FileOutput {
 public:
  /// The titles are shown with at most this many characters.
  static constexpr std::size_t kTitleLength = 40;

  explicit ChapterListing(const Encoding& encoding) : encoding_(encoding) {}

  std::unique_ptr<ChapterFile> Start(const std::string& name) override;

  /// The table, one line per chapter file committed, in the order of their
  /// numbers (the column names are the catalogue's kListHeader): number,
  /// file name, the characters of its lines (not counting line ends, mark
  /// or footer), and its title, its first line that is not blank, without
  /// the blanks at its ends, at most kTitleLength characters, shown as
  /// UTF-8 with control characters escaped. Empty when there was no
  /// chapter.
  std::string Table() const;

  std::int64_t Count() const;

 private:
  class Entry;
  void AddRow(const std::string& name, std::int64_t characters, const std::string& title);

  Encoding encoding_;
  mutable std::mutex mutex_;
  std::map<std::int64_t, std::string> rows_;  // by chapter number
};

}  // namespace tolvane
