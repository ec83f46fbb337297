/*
 * Tallies for every heading family at once how many headings fit its sequence and how often enough
 * text lies between them, beside the break lines and section headings. Count and CountLongLine
 * must get the lines in the novel's order, since the text distances depend on it; Choose then
 * weighs the totals.
 */
#include "split/cut_choice.h"

#include "split/chapter_break.h"

namespace tolvane {

void CutCensus::Count(std::string_view line) {
  if (IsChapterBreak(line, encoding_)) ++breaks_;
  const HeadingLine heading = ReadHeading(line, encoding_);
  if (heading.kind == HeadingLine::Kind::kSection) {
    ++sections_;
    // Each family gets the section too, so in Choose a tally above sections_ must hold numbered
    // headings as well.
    for (Tally& tally : tallies_) ++tally.headings;
    return;
  }
  const bool numbered = heading.kind == HeadingLine::Kind::kNumbered;
  const bool text = numbered || !IsBlank(line, encoding_);
  for (std::size_t index = 0; index < tallies_.size(); ++index) {
    Tally& tally = tallies_[index];
    const auto family = static_cast<HeadingFamily>(index);
    if (numbered && BelongsTo(heading, family) && tally.sequence.Fits(heading)) {
      ++tally.headings;
      // Volume headings join every family; only the family's own lines
      // choose it.
      if (heading.family == family && heading.level != HeadingLevel::kVolume) {
        ++tally.inOrder;
        if (tally.textSince >= kApart) ++tally.apart;
        tally.textSince = 0;
      }
    } else if (text && tally.textSince < kApart) {
      // A numbered heading that does not fit this family is text to it. The count stops at kApart,
      // as only reaching it matters.
      ++tally.textSince;
    }
  }
}

void CutCensus::CountLongLine() {
  for (Tally& tally : tallies_) {
    if (tally.textSince < kApart) ++tally.textSince;
  }
}

Cut CutCensus::Choose() const {
  const Tally* best = &tallies_[0];
  for (const Tally& tally : tallies_) {
    // On a full tie the earlier family stays.
    if (tally.apart > best->apart ||
        (tally.apart == best->apart && tally.inOrder > best->inOrder)) {
      best = &tally;
    }
  }
  Cut headings{Cut::Kind::kHeadings, {}};
  std::int64_t count = sections_;
  if (best->inOrder > 0) {
    headings.family = static_cast<HeadingFamily>(best - tallies_.data());
    count = best->headings;
  } else if (best->headings > sections_) {
    // Volume headings and no chapter heading: the volumes are the chapters.
    headings.family = HeadingFamily::kDiUnit;
    count = best->headings;
  }
  // Headings must outnumber breaks by more than two to one: with 4 breaks, 8 headings lose and 9
  // win. A single heading is chosen only where there are no breaks, below.
  if (count >= 2 && count > 2 * breaks_) return headings;
  if (breaks_ > 0) return {Cut::Kind::kBreakLines, {}};
  if (count > 0) return headings;
  return {};
}

}  // namespace tolvane
