#include "split/cut/cut_census.h"

#include <algorithm>

#include "split/cut/chapter_break.h"

namespace tolvane {

namespace {

/// Counts `line` for a cut at break lines: a break line, or else whether it
/// is the first line since the last break (or the start) that is not blank,
/// which makes one more chapter at the end.
void NoteForBreaks(std::string_view line, const Encoding& encoding, std::int64_t& breaks,
                   bool& textAfterBreak) {
  if (IsChapterBreak(line, encoding)) {
    ++breaks;
    textAfterBreak = false;
  } else if (!textAfterBreak && !IsBlank(line, encoding)) {
    textAfterBreak = true;
  }
}

}  // namespace

void CutCensus::Count(std::string_view line) {
  lineAt_ = lines_++;
  lineUnderBreak_ = !textAfterBreak_;
  NoteForBreaks(line, encoding_, breaks_, textAfterBreak_);
  const bool blank = IsBlank(line, encoding_);
  layout_.Count(line, blank, encoding_);
  const HeadingLine heading = ReadHeading(line, encoding_);
  if (heading.kind == HeadingLine::Kind::kSection) {
    CountSection();
    return;
  }
  if (heading.kind != HeadingLine::Kind::kNumbered) {
    if (!blank && charsSinceNumbered_ <= kLongestEntryText) {
      NoteEntryText(static_cast<std::int64_t>(CharactersUpTo(
          line, static_cast<std::size_t>(kLongestEntryText + 1 - charsSinceNumbered_), encoding_)));
    }
    // Most lines: they only bring the next heading further apart from the
    // last, and once that is far enough in every family they change nothing.
    if (!allApart_ && !blank) CountText();
    if (!textSinceHeading_ && !blank) NoteTextForChapters();
    return;
  }
  CountNumbered(heading);
}

void CutCensus::FoldTextIntoChapters() {
  if (!textSinceHeading_) return;
  for (FamilyCount& family : chapterCounts_) {
    family.count.Text();
    family.pages.Text();
  }
  sectionsOnly_.Text();
  textSinceHeading_ = false;
}

void CutCensus::CountSection() {
  ++sections_;
  if (lineUnderBreak_) ++sectionsUnderBreak_;
  // A named section is a heading in every family's cut, and numbers may
  // start again after it.
  FoldTextIntoChapters();
  for (FamilyCount& family : chapterCounts_) {
    for (ChapterCount* count : {&family.count, &family.pages}) {
      count->Heading();
      count->sequence.Restart();
    }
  }
  sectionsOnly_.Heading();
  for (Tally& tally : tallies_) {
    tally.sequence.Restart();
    for (auto level = static_cast<std::size_t>(HeadingLevel::kChapter);
         level < tally.highestApart.size(); ++level) {
      tally.highestApart[level] = -1;
      tally.highestAcrossBooks[level] = -1;
    }
  }
}

void CutCensus::CountForChapters(std::size_t index, const HeadingLine& heading,
                                 std::int64_t ordinal, bool belongs, bool contentsFoundNow) {
  FamilyCount& family = chapterCounts_[index];
  if (!belongs) {
    family.count.Text();
    family.pages.Text();
    return;
  }
  if (!family.beforeFirst && !heading.glued) {  // a table of contents' first line is not glued
    family.beforeFirst = family.count;
    family.pagesBeforeFirst = family.pages;
    family.sectionsBeforeFirst = sections_;
  }
  if (contentsFoundNow) {
    family.untold = sections_ != family.sectionsBeforeFirst;
    // The lines since the family's first were its table of contents: text
    // to the cut, which never asked its sequence about them.
    family.count = *family.beforeFirst;
    family.count.Text();
    family.pages = *family.pagesBeforeFirst;
    family.pages.Text();
    family.contentsBegin = tallies_[index].contentsBegin;
    family.contentsEnd = ordinal;
  }
  if (family.count.sequence.Fits(heading)) {
    family.count.Heading();
  } else {
    family.count.Text();
  }
  // The same cut with its section headings taken for page markers.
  if (heading.level != HeadingLevel::kSection && family.pages.sequence.Fits(heading)) {
    family.pages.Heading();
  } else {
    family.pages.Text();
  }
}

void CutCensus::NoteContents(Tally& tally, const HeadingLine& heading, std::int64_t ordinal) const {
  if (!tally.contentsOpen) return;
  if (tally.runLines == 0) {
    tally.firstLevel = heading.level;
    tally.firstNumber = heading.number;
    tally.firstOrdinal = ordinal;
    tally.firstPrefix = heading.prefix;
    tally.runLines = 1;
    return;
  }
  if (!tally.contentsFound && tally.runLines >= 3 && heading.level == tally.firstLevel &&
      heading.number == tally.firstNumber && heading.prefix == tally.firstPrefix) {
    // The body's first heading: what came before was its table of contents.
    // What tells a subordinate family goes on: the table does not change it.
    Tally fresh;
    fresh.lastOwn = tally.lastOwn;
    fresh.otherSince = tally.otherSince;
    fresh.restartsUnder = tally.restartsUnder;
    fresh.episodeSince = tally.episodeSince;
    fresh.restartsUnderEpisode = tally.restartsUnderEpisode;
    fresh.goesBack = tally.goesBack;
    fresh.contentsFound = true;
    fresh.contentsBegin = tally.firstOrdinal;
    fresh.contentsEnd = ordinal;
    fresh.runLines = 1;
    tally = fresh;
    return;
  }
  if (tally.textSinceLine > kClose || tally.charsSinceLine > kLongestEntryText) {
    tally.contentsOpen = false;  // far apart, or a chapter's text between: chapters, not entries
    return;
  }
  ++tally.runLines;
}

bool CutCensus::ScenesOfEpisodes(const Tally& tally) const {
  const Tally& di = tallies_[static_cast<std::size_t>(HeadingFamily::kDiUnit)];
  constexpr auto kVolume = static_cast<std::size_t>(HeadingLevel::kVolume);
  constexpr auto kChapter = static_cast<std::size_t>(HeadingLevel::kChapter);
  return tally.restartsUnderEpisode > 0 && di.inLevel[kChapter] == 0 && di.inLevel[kVolume] >= 2;
}

bool CutCensus::OnlyContents(const Tally& tally) const {
  const std::int64_t after = lines_ - tally.lastLine;
  const std::int64_t span = tally.lastLine - tally.firstLine;
  return tally.linesSeen >= 3 && span <= kEntryLines * (tally.linesSeen - 1) && after >= 100 &&
         after >= 4 * span;
}

void CutCensus::CountNumbered(const HeadingLine& heading) {
  constexpr auto kDi = static_cast<std::size_t>(HeadingFamily::kDiUnit);
  // A sentence that starts like a heading out of order is text to the
  // tallies; the chapters each family's cut would make tell it themselves.
  const bool gluedText = heading.glued && !tallies_[kDi].sequence.FitsGlued(heading);
  // Glued lines stand outside the ordinals, which the cut's rule counts
  // the same whatever its family.
  const std::int64_t ordinal = heading.glued ? -1 : numbered_++;
  std::array<bool, kHeadingFamilies> fits{};
  for (Tally& tally : tallies_) {
    tally.charsSinceLine =
        std::min(kLongestEntryText + 1, tally.charsSinceLine + charsSinceNumbered_);
  }
  charsSinceNumbered_ = 0;
  FoldTextIntoChapters();
  sectionsOnly_.Text();  // a cut at named sections takes every numbered line for text
  for (std::size_t index = 0; index < tallies_.size(); ++index) {
    Tally& tally = tallies_[index];
    const bool belongs = BelongsTo(heading, static_cast<HeadingFamily>(index));
    const bool contentsFound = tally.contentsFound;
    if (belongs && !heading.glued) NoteContents(tally, heading, ordinal);
    CountForChapters(index, heading, ordinal, belongs, !contentsFound && tally.contentsFound);
    if (gluedText) continue;
    if (belongs) {
      if (heading.prefix != 0 && heading.prefix != tally.prefix) {
        // A new story's numbers climb afresh.
        if (tally.prefix != 0) {
          for (auto level = static_cast<std::size_t>(heading.level);
               level < tally.highestApart.size(); ++level) {
            tally.highestApart[level] = -1;
            tally.highestAcrossBooks[level] = -1;
          }
        }
        tally.prefix = heading.prefix;
      }
      fits[index] = tally.sequence.Fits(heading);
      tally.textSinceLine = 0;
      tally.charsSinceLine = 0;
      if (tally.linesSeen++ == 0) tally.firstLine = lineAt_;
      tally.lastLine = lineAt_;
    } else if (tally.textSinceLine < kCounted) {
      ++tally.textSinceLine;
    }
  }
  if (gluedText) {
    CountText();
    return;
  }
  // A chapter heading in its own family's order: the sections of another
  // family that restart after it are its own.
  const auto own = static_cast<std::size_t>(heading.family);
  const bool chapterInOrder = fits[own] && heading.level == HeadingLevel::kChapter;
  const bool episodeInOrder =
      fits[own] && heading.level == HeadingLevel::kVolume && heading.episode;
  for (std::size_t index = 0; index < tallies_.size(); ++index) {
    Tally& tally = tallies_[index];
    const auto family = static_cast<HeadingFamily>(index);
    if (heading.family == family && heading.level != HeadingLevel::kVolume) {
      // A new book of 第 chapters begins at 1 again, under nothing.
      const bool newBook = fits[index] && tally.sequence.BeganRun();
      if (tally.otherSince && heading.number < tally.lastOwn && !newBook) ++tally.restartsUnder;
      if (tally.episodeSince && heading.number < tally.lastOwn) ++tally.restartsUnderEpisode;
      if (heading.number < tally.lastOwn) ++tally.goesBack;
      tally.otherSince = false;
      tally.episodeSince = false;
      tally.lastOwn = heading.number;
    } else if (chapterInOrder && index != own) {
      tally.otherSince = true;
    } else if (episodeInOrder && index != own) {
      tally.episodeSince = true;
    }
    if (fits[index]) {
      const auto level = static_cast<std::size_t>(heading.level);
      ++tally.inLevel[level];
      if (lineUnderBreak_) ++tally.underBreak[level];
      // A chapter's own sections start at 1 under it; a site's page
      // markers (第12节) run on across the chapters.
      if (heading.level == HeadingLevel::kChapter) {
        tally.chapterSince = true;
      } else if (heading.level == HeadingLevel::kSection && tally.chapterSince) {
        ++(heading.number == 1 ? tally.sectionsRestarting : tally.sectionsRunningOn);
        tally.chapterSince = false;
      }
      // Numbers start afresh below a volume or chapter heading, and in a
      // new book.
      if (heading.volume > 0) tally.highestApart[1] = tally.highestAcrossBooks[1] = -1;
      const bool newBook = tally.sequence.BeganRun();
      if (newBook) tally.highestApart[level] = -1;
      for (std::size_t lower = level + 1; lower < tally.highestApart.size(); ++lower) {
        tally.highestApart[lower] = -1;
        if (!newBook) tally.highestAcrossBooks[lower] = -1;
      }
      // Volume headings join every family; only the family's own lines
      // choose it.
      if (heading.family == family && heading.level != HeadingLevel::kVolume) {
        ++tally.inOrder;
        // A list that comes back in every chapter (1. 2. 3., then 1. 2. 3.
        // again) never climbs past its first showing; a book's headings do.
        const bool climbs =
            family == HeadingFamily::kStar || heading.number > tally.highestApart[level];
        if (tally.textSince >= kApart && climbs) {
          ++tally.apart;
          tally.highestApart[level] = heading.number;
        }
        if (tally.textSince >= kApart &&
            (family == HeadingFamily::kStar || heading.number > tally.highestAcrossBooks[level])) {
          ++tally.apartAcrossBooks;
          tally.highestAcrossBooks[level] = heading.number;
        }
        tally.textSince = 0;
      }
    } else if (tally.textSince < kCounted) {
      ++tally.textSince;
    }
  }
  NoteApart();
}

bool CutCensus::operator==(const CutCensus& other) const {
  return encoding_ == other.encoding_ && tallies_ == other.tallies_ && breaks_ == other.breaks_ &&
         textAfterBreak_ == other.textAfterBreak_ && sections_ == other.sections_ &&
         numbered_ == other.numbered_ && lines_ == other.lines_ && allApart_ == other.allApart_ &&
         charsSinceNumbered_ == other.charsSinceNumbered_ &&
         sectionsUnderBreak_ == other.sectionsUnderBreak_ && layout_ == other.layout_;
}

void CutCensus::Add(const CensusPart& part) {
  // Right under a break (or at the start), for a heading with no break and
  // no text before it in the part: as the census stands before it.
  const bool underBreakBefore = !textAfterBreak_;
  breaks_ += part.breaks_;
  textAfterBreak_ = part.textAfterBreak_ || (part.breaks_ == 0 && textAfterBreak_);
  const auto countText = [this](std::int64_t lines, std::int64_t chars) {
    if (lines > 0) NoteTextForChapters();
    NoteEntryText(chars);
    for (std::int64_t line = 0; line < lines && !allApart_; ++line) CountText();
  };
  const std::int64_t lines = lines_;
  for (const CensusPart::Heading& heading : part.headings_) {
    countText(heading.textBefore, heading.charsBefore);
    lineAt_ = lines + heading.lineAt;
    lineUnderBreak_ = heading.underBreak > 0 || (heading.underBreak < 0 && underBreakBefore);
    if (heading.line.kind == HeadingLine::Kind::kSection) {
      CountSection();
    } else {
      CountNumbered(heading.line);
    }
  }
  countText(part.textSince_, part.charsSince_);
  lines_ = lines + part.lines_;
  layout_.Add(part.layout_);
}

void CensusPart::Count(std::string_view line) {
  const std::int64_t lineAt = lines_++;
  const std::int8_t underBreak = textAfterBreak_ ? 0 : breaks_ > 0 ? 1 : -1;
  NoteForBreaks(line, encoding_, breaks_, textAfterBreak_);
  const bool blank = IsBlank(line, encoding_);
  layout_.Count(line, blank, encoding_);
  const HeadingLine heading = ReadHeading(line, encoding_);
  if (heading.kind == HeadingLine::Kind::kSection || heading.kind == HeadingLine::Kind::kNumbered) {
    // Named sections too, in their places among the numbered lines, where
    // the chapters they start are counted.
    headings_.push_back({textSince_, charsSince_, lineAt, heading, underBreak});
    textSince_ = 0;
    charsSince_ = 0;
  } else if (!blank) {
    // The characters only as far as a table's text may go.
    const std::int64_t most = CutCensus::kLongestEntryText + 1 - charsSince_;
    AddText(most == 0 ? 0
                      : static_cast<std::int64_t>(
                            CharactersUpTo(line, static_cast<std::size_t>(most), encoding_)));
  }
}

void CensusPart::Clear() {
  layout_.Clear();
  headings_.clear();
  breaks_ = 0;
  textAfterBreak_ = false;
  textSince_ = 0;
  charsSince_ = 0;
  lines_ = 0;
}

void CutCensus::CountLongLine() {
  textAfterBreak_ = true;
  NoteEntryText(kLongestEntryText + 1);
  NoteTextForChapters();
  ++lines_;
  layout_.CountLongLine();
  if (!allApart_) CountText();
}

void CutCensus::CountText() {
  for (Tally& tally : tallies_) {
    if (tally.textSince < kCounted) ++tally.textSince;
    if (tally.textSinceLine < kCounted) ++tally.textSinceLine;
  }
  NoteApart();
}

void CutCensus::NoteApart() {
  allApart_ = std::all_of(tallies_.begin(), tallies_.end(), [](const Tally& tally) {
    return tally.textSince >= kCounted && tally.textSinceLine >= kCounted;
  });
}

Cut CutCensus::Choose() const {
  // A table with no body is no family; subordinate families stand back
  // where another has two headings apart.
  const bool anyFree = std::any_of(tallies_.begin(), tallies_.end(), [this](const Tally& tally) {
    return !OnlyContents(tally) && tally.restartsUnder == 0 && tally.apart >= 2;
  });
  const Tally* best = nullptr;
  for (const Tally& tally : tallies_) {
    if (OnlyContents(tally) || (anyFree && tally.restartsUnder > 0) || ScenesOfEpisodes(tally)) {
      continue;
    }
    if (best == nullptr || tally.apart > best->apart ||
        (tally.apart == best->apart && tally.inOrder > best->inOrder)) {
      best = &tally;
    }
  }
  const Tally none;  // every family a table with no body: no headings
  if (best == nullptr) best = &none;
  const auto [headings, count] = HeadingsOf(*best);
  // Titles without numbers only where no numbered family or break lines
  // tell the book's chapters half as well. Its headings weigh by those that
  // stand apart like chapters': a run of numbered notes has few. Numbers
  // that begin again about once under each title are the stories'
  // sections (理水, 一, 二 ... 采薇, 一 ...).
  // Volume headings with no chapter heading under them are the chapters.
  const std::int64_t apart = ApartOf(*best);
  if (const auto layout = layout_.Choose();
      layout &&
      (layout->titles >= 2 * (sections_ + apart) || SectionsOfTitles(*best, layout->titles)) &&
      layout->titles > 2 * breaks_) {
    Cut titles{Cut::Kind::kLayoutTitles, {}};
    titles.layout = layout->key;
    return titles;
  }
  if (count >= 2 && count > 2 * breaks_) return headings;
  if (breaks_ > 0) return {Cut::Kind::kBreakLines, {}};
  if (count > 0) return headings;
  return {};
}

std::int64_t CutCensus::ApartOf(const Tally& tally) {
  return tally.inOrder > 0 ? tally.apart
                           : tally.inLevel[static_cast<std::size_t>(HeadingLevel::kVolume)];
}

bool CutCensus::SectionsOfTitles(const Tally& tally, std::int64_t titles) {
  const std::int64_t runs = tally.goesBack + 1;
  return runs >= 3 && titles >= runs && titles <= 2 * runs && tally.apartAcrossBooks <= 4 * titles;
}

std::int64_t CutCensus::UnderBreaks(const Tally& tally) const {
  // As HeadingsOf counts the chapters.
  constexpr auto kVolume = static_cast<std::size_t>(HeadingLevel::kVolume);
  constexpr auto kChapter = static_cast<std::size_t>(HeadingLevel::kChapter);
  constexpr auto kSection = static_cast<std::size_t>(HeadingLevel::kSection);
  const std::size_t level = tally.inOrder == 0            ? kVolume
                            : tally.inLevel[kChapter] > 0 ? kChapter
                                                          : kSection;
  return sectionsUnderBreak_ + tally.underBreak[level];
}

FamilyCut CutCensus::HeadingsOf(const Tally& tally) const {
  Cut headings{Cut::Kind::kHeadings, {}};
  // What weighs against the break lines is the chapters the headings would
  // make: the named sections and the lines of the family's main level. A
  // chapter's own sections (第一节 under 第一章) and the volumes above them
  // are no more chapters, so a novel with a break line after every chapter
  // stays cut at its break lines however its chapters are divided within.
  std::int64_t count = sections_;
  const auto& inLevel = tally.inLevel;
  constexpr auto kVolume = static_cast<std::size_t>(HeadingLevel::kVolume);
  constexpr auto kChapter = static_cast<std::size_t>(HeadingLevel::kChapter);
  constexpr auto kSection = static_cast<std::size_t>(HeadingLevel::kSection);
  headings.contentsBegin = tally.contentsBegin;
  headings.contentsEnd = tally.contentsEnd;
  if (tally.inOrder > 0) {  // one of tallies_: no line is counted in another
    headings.family = static_cast<HeadingFamily>(&tally - tallies_.data());
    headings.sectionsAreText =
        inLevel[kChapter] >= 2 && tally.sectionsRunningOn > tally.sectionsRestarting;
    count += inLevel[kChapter] > 0 ? inLevel[kChapter] : inLevel[kSection];
  } else if (inLevel[kVolume] > 0) {
    // Volume headings and no chapter heading: the volumes are the chapters.
    headings.family = HeadingFamily::kDiUnit;
    count += inLevel[kVolume];
  }
  return {headings, count};
}

CutCandidates CutCensus::Candidates() const {
  CutCandidates candidates;
  candidates.breakLines = breaks_;
  for (const Tally& tally : tallies_) {
    // A family of no line of its own, or only a table of contents, is no
    // way of its own to cut: its named sections and volumes are every
    // family's.
    if (tally.inOrder > 0 && !OnlyContents(tally)) {
      candidates.families.push_back(HeadingsOf(tally));
    }
  }
  if (const auto layout = layout_.Choose()) {
    Cut titles{Cut::Kind::kLayoutTitles, {}};
    titles.layout = layout->key;
    candidates.families.push_back({titles, layout->titles});
  }
  return candidates;
}

CutDoubts CutCensus::DoubtsOf(const Cut& cut) const {
  CutDoubts doubts;
  doubts.headingLines = numbered_ + sections_;
  // Nearly as strong: four fifths as many, at least three.
  const auto nearly = [](std::int64_t other, std::int64_t chosen) {
    return other >= 3 && 5 * other >= 4 * chosen;
  };
  // A family that is a way of its own to cut the novel: neither a table of
  // contents alone nor another family's sections or scenes.
  const auto ownWay = [this](const Tally& tally) {
    return tally.inOrder > 0 && !OnlyContents(tally) && tally.restartsUnder == 0 &&
           !ScenesOfEpisodes(tally);
  };
  const std::optional<LayoutTally::Choice> layout = layout_.Choose();
  const auto family = [this](const Tally& tally) {
    return static_cast<HeadingFamily>(&tally - tallies_.data());
  };
  // The strongest of the other families by `strength`, and whether it is
  // nearly as strong as `chosen`.
  const auto strongest = [&](const Tally* chosen, auto strength, std::int64_t chosenStrength,
                             auto counts) {
    const Tally* best = nullptr;
    for (const Tally& tally : tallies_) {
      if (&tally == chosen || !ownWay(tally)) continue;
      if (best == nullptr || strength(tally) > strength(*best)) best = &tally;
    }
    if (best == nullptr) return;
    doubts.candidates = family(*best);
    if (counts(*best) && nearly(strength(*best), chosenStrength)) {
      doubts.rival = HeadingsOf(*best).cut;
    }
  };
  switch (cut.kind) {
    case Cut::Kind::kHeadings: {
      if (!cut.family) break;
      const Tally& chosen = tallies_[static_cast<std::size_t>(*cut.family)];
      strongest(
          &chosen, [](const Tally& tally) { return tally.apart; }, chosen.apart,
          [](const Tally&) { return true; });
      if (!doubts.rival) doubts.candidates.reset();
      // Titles without numbers nearly as many as the headings that weigh
      // against them when one is chosen.
      if (!doubts.rival && layout && nearly(layout->titles, sections_ + ApartOf(chosen))) {
        Cut titles{Cut::Kind::kLayoutTitles, {}};
        titles.layout = layout->key;
        doubts.rival = titles;
      }
      break;
    }
    case Cut::Kind::kLayoutTitles: {
      if (!layout) break;
      // Numbers that begin again under each title are the stories' own
      // sections, no other way to cut.
      strongest(
          nullptr, [this](const Tally& tally) { return sections_ + tally.apart; }, layout->titles,
          [&](const Tally& tally) { return !SectionsOfTitles(tally, layout->titles); });
      break;
    }
    case Cut::Kind::kBreakLines: {
      // Headings nearly as many as the break lines' chapters, a fifth of
      // them or more away from the break lines: where they stand right
      // under each break line both cut alike.
      strongest(
          nullptr, [this](const Tally& tally) { return HeadingsOf(tally).chapters; },
          breaks_ + (textAfterBreak_ ? 1 : 0),
          [this](const Tally& tally) {
            const std::int64_t chapters = HeadingsOf(tally).chapters;
            return 5 * (chapters - UnderBreaks(tally)) >= chapters;
          });
      break;
    }
    default:
      break;
  }
  return doubts;
}

std::optional<std::int64_t> CutCensus::ChaptersOf(const Cut& cut) const {
  switch (cut.kind) {
    case Cut::Kind::kBreakLines:
      // Each break ends a chapter, even an empty one; the text after the
      // last is one more unless it is blank.
      return breaks_ + (textAfterBreak_ ? 1 : 0);
    case Cut::Kind::kWhole:
      return textAfterBreak_ ? 1 : 0;  // no break: the whole novel
    case Cut::Kind::kHeadings: {
      const ChapterCount* count = &sectionsOnly_;
      if (cut.family) {
        const FamilyCount& family = chapterCounts_[static_cast<std::size_t>(*cut.family)];
        // Counted for the table of contents the family found itself.
        if (family.untold || family.contentsBegin != cut.contentsBegin ||
            family.contentsEnd != cut.contentsEnd) {
          return std::nullopt;
        }
        count = cut.sectionsAreText ? &family.pages : &family.count;
      }
      return count->ended + (count->open || textSinceHeading_ ? 1 : 0);
    }
    default:
      return std::nullopt;  // the user's rule
  }
}

}  // namespace tolvane
