/*
 * Collects what the scan delivers for one chapter at a time and hands it on as a row. Begin clears
 * the chapter's state, Title, Text and LeftAsText fill it, and End passes the finished row to the
 * callback. ListingRow then lays a row out as text.
 */
#include "app/chapter_listing.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "split/cut/chapter_break.h"
#include "split/run_error.h"
#include "split/write/chapter_file_name.h"

namespace tolvane {

void ChapterListing::Begin(std::int64_t number) {
  number_ = number;
  characters_ = 0;
  title_.clear();
  marks_.clear();
}

void ChapterListing::Title(std::string_view title) { title_ = Shown(title); }

void ChapterListing::LeftAsText(const LinePiece& piece) {
  // Without a `marked_` callback no lines are collected at all.
  if (!marked_ || marks_.size() >= kMostMarked) return;
  std::string_view line = piece.bytes;
  // Without the blanks that start it, as a title is shown.
  while (!line.empty()) {
    const TextChar ch = encoding_.CharAt(line, 0);
    if (!IsBlankChar(ch.code)) break;
    line.remove_prefix(ch.length);
  }
  marks_.push_back(marked_(Shown(line)));
}

std::string ChapterListing::Shown(std::string_view title) const {
  // At most kTitleLength characters, and no blank at the end of those.
  std::size_t kept = 0;
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < title.size() && count < kTitleLength; ++count) {
    const TextChar ch = encoding_.CharAt(title, pos);
    pos += ch.length;
    if (!IsBlankChar(ch.code)) {
      // Remembers the end of the last character that is not blank, so blanks inside the title
      // stay: 39 letters, two spaces and "yz" are cut to 40 characters, then to 39.
      kept = pos;
    }
  }
  return EscapeControlCharacters(platform::DisplayText(title.substr(0, kept), encoding_.Name()));
}

void ChapterListing::Text(const LinePiece& piece) {
  // Adds to the count kept since Begin, so a line that comes in several pieces is counted in full.
  for (std::size_t pos = 0; pos < piece.bytes.size(); ++characters_) {
    pos += encoding_.CharAt(piece.bytes, pos).length;
  }
}

void ChapterListing::End() {
  ++count_;
  row_(ListedChapter{number_, ChapterFileName(number_), characters_, title_, marks_});
}

std::string ListingRow(const ListedChapter& row) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%6lld  %-10s %10lld  ",
                static_cast<long long>(row.number), row.file.c_str(),
                static_cast<long long>(row.characters));
  std::string text = numbers;
  // Added outside the buffer, so that its 64 bytes put no limit on the title.
  text += row.title;
  text += '\n';
  for (const std::string& mark : row.marks) text += mark;
  return text;
}

}  // namespace tolvane
