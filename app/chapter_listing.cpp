#include "app/chapter_listing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "split/cut/chapter_break.h"
#include "split/write/chapter_file_name.h"

namespace tolvane {

namespace {

/// Walks a chapter file's bytes, handed in pieces, character by character:
/// counts the characters of its lines and keeps the start of the first line
/// that is not blank. What follows the last line end (the footer, or
/// nothing) is no line.
class ChapterReading {
 public:
  ChapterReading(const Encoding& encoding, std::size_t titleLength)
      : encoding_(encoding), titleLength_(titleLength) {}

  void Take(std::string_view piece, bool last) {
    window_.append(piece);
    // A character cut by the end of a piece is read once its rest is there.
    const std::size_t keep = last ? 0 : encoding_.MaxCharBytes() - 1;
    std::size_t pos = 0;
    while (pos < window_.size() && (last || window_.size() - pos > keep)) {
      const TextChar ch = encoding_.CharAt(window_, pos);
      Character(std::string_view(window_).substr(pos, ch.length), ch.code);
      pos += ch.length;
    }
    window_.erase(0, pos);
  }

  std::int64_t Characters() const { return characters_; }
  const std::string& Title() const { return title_; }

 private:
  void Character(std::string_view bytes, char32_t code) {
    if (code == U'\n') {
      return;  // the end of a line is its CR
    }
    if (code == U'\r') {
      characters_ += lineCharacters_;
      if (!titleFound_ && lineHasText_) {
        titleFound_ = true;
        title_.assign(lineTitle_, 0, lineTitleKept_);
      }
      lineCharacters_ = 0;
      lineHasText_ = false;
      lineTitle_.clear();
      lineTitleChars_ = 0;
      lineTitleKept_ = 0;
      return;
    }
    ++lineCharacters_;
    if (titleFound_) {
      return;
    }
    const bool blank = IsBlankChar(code);
    lineHasText_ = lineHasText_ || !blank;
    if (!lineHasText_ || lineTitleChars_ == titleLength_) {
      return;  // blanks before the title, or past its length
    }
    lineTitle_.append(bytes);
    ++lineTitleChars_;
    if (!blank) {
      lineTitleKept_ = lineTitle_.size();  // the title ends with no blank
    }
  }

  Encoding encoding_;
  std::size_t titleLength_;
  std::string window_;
  std::int64_t characters_ = 0;
  std::int64_t lineCharacters_ = 0;
  bool lineHasText_ = false;
  std::string lineTitle_;
  std::size_t lineTitleChars_ = 0;
  std::size_t lineTitleKept_ = 0;
  bool titleFound_ = false;
  std::string title_;
};

}  // namespace

/// One chapter file's text, read as it arrives, without its mark.
class ChapterListing::Entry : public ChapterFile {
 public:
  Entry(ChapterListing& listing, std::string name)
      : listing_(listing),
        name_(std::move(name)),
        markLeft_(listing.encoding_.Mark().size()),
        reading_(listing.encoding_, kTitleLength) {}

  void Write(std::string_view bytes) override {
    const std::size_t skip = std::min(markLeft_, bytes.size());
    bytes.remove_prefix(skip);
    markLeft_ -= skip;
    reading_.Take(bytes, false);
  }

  ChapterFileOutcome Commit() override {
    reading_.Take({}, true);
    listing_.AddRow(name_, reading_.Characters(), reading_.Title());
    return ChapterFileOutcome::kWritten;
  }

 private:
  ChapterListing& listing_;
  std::string name_;
  std::size_t markLeft_;
  ChapterReading reading_;
};

std::unique_ptr<ChapterFile> ChapterListing::Start(const std::string& name) {
  return std::make_unique<Entry>(*this, name);
}

void ChapterListing::AddRow(const std::string& name, std::int64_t characters,
                            const std::string& title) {
  const std::int64_t number = ChapterNumberOf(name).value_or(0);
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%6lld  %-10s %10lld  ", static_cast<long long>(number),
                name.c_str(), static_cast<long long>(characters));
  std::string row = numbers;
  row += EscapeControlCharacters(platform::DisplayText(title, encoding_.Name()));
  row += '\n';
  const std::lock_guard lock(mutex_);
  rows_[number] = std::move(row);
}

std::string ChapterListing::Table() const {
  const std::lock_guard lock(mutex_);
  std::string table;
  for (const auto& [number, row] : rows_) table += row;
  return table;
}

std::int64_t ChapterListing::Count() const {
  const std::lock_guard lock(mutex_);
  return static_cast<std::int64_t>(rows_.size());
}

}  // namespace tolvane
