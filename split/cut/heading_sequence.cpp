/*
 * Judges headings one at a time against a run of numbers kept for each level. The public Fits
 * deals with what the whole line says (glued text, words before 第, a volume on the same line),
 * then hands each number to the private one, which decides and updates the run. Lines must come in
 * the order of the text, as each call changes what the next accepts.
 */
#include "split/cut/heading_sequence.h"

namespace tolvane {

bool HeadingSequence::FitsGlued(const HeadingLine& line) const {
  const Run& run = runs_[static_cast<std::size_t>(line.level)];
  // Without the test for -1, a glued line numbered 0 would pass as the next of an empty run.
  if (run.fitted >= 0 && line.number == run.fitted + 1) return true;
  return line.number == 1 && (run.fitted < 0 || run.restarts);
}

void HeadingSequence::Restart() {
  for (auto level = static_cast<std::size_t>(HeadingLevel::kChapter); level < runs_.size();
       ++level) {
    runs_[level].restarts = true;
  }
}

bool HeadingSequence::Fits(const HeadingLine& line) {
  beganRun_ = false;
  if (line.family == HeadingFamily::kStar) {
    return true;
  }
  if (line.glued && !FitsGlued(line)) {
    return false;
  }
  if (line.prefix != 0 && line.prefix != prefix_) {
    // Other words before 第: a new story or book, whose numbers start again.
    if (prefix_ != 0) {
      for (auto level = static_cast<std::size_t>(line.level); level < runs_.size(); ++level) {
        runs_[level].restarts = true;
      }
    }
    prefix_ = line.prefix;
  }
  const bool free = line.plain && !line.glued && line.family == HeadingFamily::kDiUnit;
  if (line.volume > 0) {
    // "第二卷 风起 第一章": the volume opens before its first chapter.
    Fits(HeadingLevel::kVolume, line.volume, line.plain, free);
    // Only the line's own level may report a new run, so what the volume set is dropped.
    beganRun_ = false;
  }
  return Fits(line.level, line.number, line.plain, free && line.level != HeadingLevel::kSection);
}

bool HeadingSequence::Fits(HeadingLevel level, std::int64_t number, bool plain, bool free) {
  const auto index = static_cast<std::size_t>(level);
  Run& run = runs_[index];
  // After 6, a stray 8 sets gapFrom to 6, so 7 still fits.
  const bool follows = run.fitted < 0 || number == run.fitted + 1 || number == run.last + 1 ||
                       (number == 1 && run.restarts) ||
                       (run.gapFrom >= 0 && number == run.gapFrom + 1);
  const bool resumes = !follows && run.resumeFrom >= 0 && number == run.resumeFrom + 1;
  const bool chapter = level == HeadingLevel::kChapter;
  const bool skips = !follows && !resumes && plain && run.fitted >= 0 && number > run.fitted + 1 &&
                     ((free && chapter) || number <= run.fitted + 1 + kLongestGap);
  const bool newRun = free && !follows && !resumes && number == 1 &&
                      run.fitted >= (chapter ? kShortestBook : kShortestSeries);
  const bool fits = follows || resumes || skips || newRun;
  // Kept even for a refused line: if 20 is refused after 5, a 21 right after it fits.
  run.last = number;
  if (fits) {
    run.gapFrom = skips ? run.fitted : -1;
    if (newRun) {
      run.resumeFrom = run.fitted;
      beganRun_ = true;
    } else if (resumes) {
      run.resumeFrom = -1;
    }
    run.fitted = number;
    run.restarts = false;
    for (std::size_t lower = index + 1; lower < runs_.size(); ++lower) {
      runs_[lower].restarts = true;
    }
  }
  return fits;
}

}  // namespace tolvane
