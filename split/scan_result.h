#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "split/cut/chapter_rule.h"
#include "split/cut/cut_doubts.h"
#include "split/text/encoding.h"

namespace tolvane {

/// A novel whose text holds more than this many characters is long: long
/// enough that one chapter, or none, is unlikely to be what its reader
/// wants. Characters are counted only this far, which is all any check asks
/// and costs nothing on a novel of hundreds of megabytes.
inline constexpr std::uint64_t kLongNovelCharacters = 100000;

/// What one scan found and did: the facts that the run's summary and its
/// checks of the result are made of.
struct ScanResult {
  /// Chapters the novel gave: chapter files created or replaced
  /// (`written`), or found holding exactly their text and left alone
  /// (`unchanged`).
  std::int64_t chapters = 0;
  std::int64_t written = 0;
  std::int64_t unchanged = 0;
  Cut cut;
  Encoding encoding = Encoding::Utf8(false);  // the scan sets it
  /// The bytes of the chapters' own text: their lines as read, without the
  /// mark, the line ends, the trimmed spaces and the footer that the files
  /// add, and without the break lines. Also of the largest chapter.
  std::uint64_t textBytes = 0;
  std::uint64_t largestChapterBytes = 0;
  std::int64_t largestChapter = 0;  ///< its number; the first of equals
  /// The characters of that text, counted up to kLongNovelCharacters + 1.
  std::uint64_t characters = 0;
  /// The lines (numbered from 1) that a user's pattern gave up on, taken
  /// as text: a few at most (see SurveyPattern).
  std::vector<std::uint64_t> linesGivenUp;
  /// The median of the chapters' bytes of text (the lower of the middle
  /// two).
  std::uint64_t medianChapterBytes = 0;
  /// Lines of the headings' family that the cut left as text (out of
  /// order), when cut at headings.
  std::int64_t headingsLeftAsText = 0;
  /// What the reading that chose the cut saw (none for the user's rule).
  CutDoubts doubts;
  /// The ways the novel could be cut, when the scan chose the cut itself.
  std::optional<CutCandidates> candidates;

  bool IsLong() const { return characters > kLongNovelCharacters; }
};

}  // namespace tolvane
