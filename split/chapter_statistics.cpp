/*
 * Adds up a chapter's bytes as its text arrives, and moves them into the totals only when the
 * chapter ends, so a dropped chapter leaves nothing in the byte counts or the median.
 */
#include "split/chapter_statistics.h"

#include <algorithm>
#include <cstddef>

namespace tolvane {

void ChapterStatistics::Begin(std::int64_t number) {
  number_ = number;
  chapterBytes_ = 0;
}

// The character count stops one past kLongNovelCharacters: enough to tell that the novel exceeds
// the mark, without walking the rest.
void ChapterStatistics::Text(const LinePiece& piece) {
  chapterBytes_ += piece.bytes.size();
  // Blank text after the last chapter counts too: it is the novel's.
  for (std::size_t pos = 0; pos < piece.bytes.size() && characters_ <= kLongNovelCharacters;
       ++characters_) {
    pos += encoding_.CharAt(piece.bytes, pos).length;
  }
}

void ChapterStatistics::End() {
  ++chapters_;
  textBytes_ += chapterBytes_;
  sizes_.push_back(chapterBytes_);
  // Chapter 0 means none yet, so even an empty first chapter is recorded. Of equal sizes the
  // earliest stays.
  if (largestChapter_ == 0 || chapterBytes_ > largestChapterBytes_) {
    largestChapterBytes_ = chapterBytes_;
    largestChapter_ = number_;
  }
  chapterBytes_ = 0;
}

void ChapterStatistics::CountInto(ScanResult& result) const {
  result.chapters = chapters_;
  result.textBytes = textBytes_;
  result.largestChapterBytes = largestChapterBytes_;
  result.largestChapter = largestChapter_;
  result.characters = characters_;
  if (!sizes_.empty()) {
    // nth_element reorders, so it gets a copy. An even count takes the lower middle: for 10, 20,
    // 30, 40 the index is (4 - 1) / 2 = 1, giving 20.
    std::vector<std::uint64_t> sizes = sizes_;
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>((sizes.size() - 1) / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    result.medianChapterBytes = *middle;
  }
}

}  // namespace tolvane
