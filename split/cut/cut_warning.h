#pragma once

#include <cstdint>

#include "split/scan_result.h"

namespace tolvane {

/// What makes a result look wrong, or at least doubtful, so that the user
/// is told rather than left to find one giant chapter file.
enum class CutWarning {
  kNone,
  kNoChapter,        ///< a long novel gave no chapter at all
  kOneChapter,       ///< a long novel gave a single chapter
  kOneChapterShort,  ///< a shorter one gave a single chapter, though it holds headings
  kUneven,           ///< cut at break lines, one chapter holds most of the novel
  kLargeChapter,     ///< one chapter holds more than ten times the median chapter
  kHeadingsLeft,     ///< many of the family's heading lines were left as text
  kRival,            ///< another way of cutting is nearly as strong
  kLayoutTitles,     ///< cut at titles without numbers, found by their layout
};

/// A chapter this many times the median one's bytes is doubtful.
inline constexpr std::uint64_t kLargeChapterTimes = 10;

/// Judges a scan's result; of what is wrong or doubtful, the first of:
/// - no chapter, in a long novel (see kLongNovelCharacters): a short story
///   may well be none;
/// - one chapter, in a long novel, or in a shorter one that holds at least
///   two lines shaped as headings (a book of 卷一 卷二 ... read as one);
/// - cut at break lines, a long novel one of whose chapters holds more than
///   half of its text, measured in bytes, which within one novel (one
///   encoding throughout) weigh its chapters alike: a break line that the
///   author spelled differently half-way through leaves the rest as one
///   chapter;
/// - a long novel of five chapters or more, one of which holds more than
///   kLargeChapterTimes the median chapter's bytes: headings missed there;
/// - cut at headings, at least ten of the family's heading lines, and a
///   quarter as many as the chapters, left as text (out of order);
/// - another way of cutting nearly as strong (see CutDoubts): a second
///   family of headings, titles without numbers beside headings, headings
///   beside titles without numbers or break lines;
/// - cut at titles without numbers: those are found by layout, a guess.
CutWarning WarningAbout(const ScanResult& result);

}  // namespace tolvane
