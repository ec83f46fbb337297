#include "split/chapter_statistics.h"

namespace tolvane {

void ChapterStatistics::Begin(std::int64_t number) {
  number_ = number;
  chapterBytes_ = 0;
}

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
}

}  // namespace tolvane
