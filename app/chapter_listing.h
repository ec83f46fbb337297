#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "split/chapter_sink.h"
#include "split/text/encoding.h"

namespace tolvane {

/// One row of the table of chapters: what a run would write.
struct ListedChapter {
  std::int64_t number = 0;
  std::string file;
  std::int64_t characters = 0;  ///< of its lines, not counting line ends, mark or footer
  std::string title;            ///< UTF-8, control characters escaped
  /// The lines shown under it, each ended: those left as text (see below).
  std::vector<std::string> marks;
};

/// The row as --list prints it, under the catalogue's kListHeader, with
/// the lines under it, each line ended.
std::string ListingRow(const ListedChapter& row);

/// The sink of --list and of the preview window: instead of writing each
/// chapter file, makes a row of
/// a table that shows what a run would write, and hands it on as soon as
/// its chapter ends, so that no row is held (the column names are the
/// catalogue's kListHeader): number, file name, the characters of its lines
/// (not counting line ends, mark or footer), and its title, at most
/// kTitleLength characters of it without blanks at its end, shown as UTF-8
/// with control characters escaped. Under its row, a chapter's first
/// kMostMarked lines that were left as text though they may start a
/// chapter (see ChapterSink::LeftAsText), each shown as `marked` makes it
/// of the line shown as a title is.
class ChapterListing : public ChapterSink {
 public:
  /// The titles are shown with at most this many characters.
  static constexpr std::size_t kTitleLength = 40;
  /// Lines left as text shown under a chapter at most.
  static constexpr std::size_t kMostMarked = 3;

  /// Each row goes to `row`.
  ChapterListing(const Encoding& encoding, std::function<void(const ListedChapter& row)> row,
                 std::function<std::string(std::string_view shown)> marked = {})
      : encoding_(encoding), row_(std::move(row)), marked_(std::move(marked)) {}

  void Begin(std::int64_t number) override;
  void Title(std::string_view title) override;
  void Text(const LinePiece& piece) override;
  void LeftAsText(const LinePiece& piece) override;
  void End() override;
  void Drop() override {}

  /// The rows handed on so far.
  std::int64_t Count() const { return count_; }

 private:
  /// `title` as a row shows it: at most kTitleLength characters, without
  /// the blanks at their end, for the terminal, control characters escaped.
  std::string Shown(std::string_view title) const;

  Encoding encoding_;
  std::function<void(const ListedChapter&)> row_;
  std::function<std::string(std::string_view)> marked_;
  std::vector<std::string> marks_;  // the chapter's lines left as text, as shown
  std::int64_t number_ = 0;
  std::int64_t characters_ = 0;
  std::string title_;  // as shown
  std::int64_t count_ = 0;
};

}  // namespace tolvane
