/*
 * Runs the novel's scan behind the preview window. Choose() turns the window's choices into
 * settings through SettingsOf(), stops the previous scan and starts Scan() on a new thread, which
 * fills a table that State() and Row() read meanwhile. mutex_ guards the session's state, while
 * each table and each job has a mutex of its own. A replaced scan is told to stop but not waited
 * for; it tests its flag under mutex_ before it changes the session's state, so it cannot
 * overwrite newer results.
 */
#include "app/preview_session.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <utility>

#include "app/platform_io.h"
#include "app/refusal.h"
#include "app/run_report.h"
#include "app/run_split.h"
#include "app/version.h"
#include "split/cut/line_pattern.h"

namespace tolvane {

namespace {

/// The encodings the user may name, after "automatic", in the list's order,
/// and their names: names, not texts to translate.
constexpr std::array<Encoding::Kind, 5> kEncodings = {
    Encoding::Kind::kGb18030, Encoding::Kind::kBig5, Encoding::Kind::kUtf8,
    Encoding::Kind::kUtf16Le, Encoding::Kind::kUtf16Be};
// Must keep the order of kEncodings: Texts() lists these names, and SettingsOf() uses the chosen
// position to index the other array.
constexpr std::array<std::string_view, 5> kEncodingNames = {"GB18030", "Big5", "UTF-8", "UTF-16LE",
                                                            "UTF-16BE"};

/// The footers in the list's order.
constexpr std::array<FooterChoice::Kind, 3> kFooters = {
    FooterChoice::Kind::kBuiltIn, FooterChoice::Kind::kNone, FooterChoice::Kind::kUserText};

/// The input, read until `stop` is set; from then on it ends at once, so
/// that a scan no longer wanted winds down within a block.
class StoppableSource : public ByteSource {
 public:
  StoppableSource(ByteSource& input, const std::atomic<bool>& stop) : input_(input), stop_(stop) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    // Zero bytes look like the end of the input, so a stopped scan can finish without an error but
    // with chapters missing. Scan() therefore tests the flag before it uses a result.
    return stop_ ? 0 : input_.Read(buffer, capacity);
  }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) override {
    return stop_ ? 0 : input_.ReadAt(offset, buffer, capacity);
  }
  void Rewind() override { input_.Rewind(); }
  std::string Name() const override { return input_.Name(); }

 private:
  ByteSource& input_;
  const std::atomic<bool>& stop_;
};

}  // namespace

/// A scan running for one set of choices.
struct PreviewSession::Job {
  std::atomic<bool> stop = false;
  std::mutex mutex;
  std::condition_variable ended;
  // Guarded by mutex and set once Scan() has returned.
  bool done = false;
  std::thread thread;
};

PreviewSession::PreviewSession(std::string novelPath, const RunOptions& options, Language language)
    : novelPath_(std::move(novelPath)), language_(language) {
  // Has to come first, since the search below looks through cuts_.
  OfferCuts(std::nullopt);
  const ScanSettings& scan = options.scan;
  if (scan.cut &&
      (scan.cut->kind == Cut::Kind::kUserHeadings || scan.cut->kind == Cut::Kind::kUserBreaks)) {
    const auto wanted = scan.cut->kind == Cut::Kind::kUserHeadings ? CutOption::Kind::kUserHeadings
                                                                   : CutOption::Kind::kUserBreaks;
    for (std::size_t i = 0; i < cuts_.size(); ++i) {
      if (cuts_[i].kind == wanted) initial_.cut = i;
    }
    initial_.pattern = scan.cut->pattern != nullptr ? scan.cut->pattern->Text() : "";
  }
  for (std::size_t i = 0; i < kEncodings.size(); ++i) {
    // Position 0 is the automatic entry, so kUtf8 at index 2 becomes choice 3; SettingsOf() takes
    // the 1 off again.
    if (scan.encoding && scan.encoding->kind == kEncodings[i]) initial_.encoding = i + 1;
  }
  for (std::size_t i = 0; i < kFooters.size(); ++i) {
    if (scan.footer.kind == kFooters[i]) initial_.footer = i;
  }
  initial_.footerText = scan.footer.text;
  state_.novel = novelPath_;
}

PreviewSession::~PreviewSession() {
  std::vector<std::unique_ptr<Job>> jobs;
  {
    // The jobs are taken out under the lock but joined after its release: Scan() locks mutex_
    // itself, and a join while holding it could wait forever.
    const std::lock_guard lock(mutex_);
    jobs = std::move(retired_);
    if (job_) jobs.push_back(std::move(job_));
  }
  for (const std::unique_ptr<Job>& job : jobs) job->stop = true;
  for (const std::unique_ptr<Job>& job : jobs) {
    if (job->thread.joinable()) job->thread.join();
  }
}

platform::PreviewTexts PreviewSession::Texts() {
  const Language l = language_;
  platform::PreviewTexts texts;
  texts.caption = Say(l, Message::kPreviewCaption, {TOLVANE_PRODUCT_NAME});
  texts.novelLabel = Say(l, Message::kPreviewNovel);
  texts.encodingLabel = Say(l, Message::kPreviewEncoding);
  texts.cutLabel = Say(l, Message::kPreviewCut);
  texts.patternLabel = Say(l, Message::kPreviewPattern);
  texts.footerLabel = Say(l, Message::kPreviewFooter);
  // Same order as the fields Row() fills in.
  texts.columns = {Say(l, Message::kPreviewColumnNumber), Say(l, Message::kPreviewColumnFile),
                   Say(l, Message::kPreviewColumnCharacters), Say(l, Message::kPreviewColumnTitle)};
  texts.encodings = {Say(l, Message::kPreviewEncodingAutomatic)};
  for (const std::string_view name : kEncodingNames) texts.encodings.emplace_back(name);
  texts.footers = {Say(l, Message::kPreviewFooterBuiltIn), Say(l, Message::kPreviewFooterNone),
                   Say(l, Message::kPreviewFooterOwn)};
  texts.split = Say(l, Message::kPreviewSplit);
  texts.cancel = Say(l, Message::kPreviewCancel);
  return texts;
}

// Rebuilds cuts_ and the labels in step: a label's position in state_.cuts is the index
// SettingsOf() later looks up in cuts_. The caller holds mutex_, except in the constructor, where
// no scan runs yet. With two usable families the list has six entries, and the user's headings
// move from position 2 to 4.
void PreviewSession::OfferCuts(const std::optional<CutCandidates>& candidates) {
  const Language l = language_;
  cuts_ = {{CutOption::Kind::kAutomatic, {}}};
  std::vector<std::string> labels = {Say(l, Message::kPreviewCutAutomatic, {"…"})};
  cuts_.push_back({CutOption::Kind::kBreakLines, {}});
  labels.push_back(Say(l, Message::kPreviewCutBreaks,
                       {candidates ? std::to_string(candidates->breakLines) : "…"}));
  if (candidates) {
    for (const FamilyCut& family : candidates->families) {
      const std::string chapters = std::to_string(family.chapters);
      if (family.cut.kind == Cut::Kind::kLayoutTitles) {
        labels.push_back(Say(l, Message::kPreviewCutLayout, {chapters}));
      } else if (family.cut.family) {
        labels.push_back(
            Say(l, Message::kPreviewCutFamily, {FamilyExample(*family.cut.family), chapters}));
      } else {
        // Skips the push to cuts_ as well, so that the two lists stay equally long.
        continue;
      }
      cuts_.push_back({CutOption::Kind::kFamily, family.cut});
    }
  }
  cuts_.push_back({CutOption::Kind::kUserHeadings, {}});
  labels.push_back(Say(l, Message::kPreviewCutUserHeadings));
  cuts_.push_back({CutOption::Kind::kUserBreaks, {}});
  labels.push_back(Say(l, Message::kPreviewCutUserBreaks));
  state_.cuts = std::move(labels);
  state_.cutTakesPattern.clear();
  for (const CutOption& cut : cuts_) {
    state_.cutTakesPattern.push_back(cut.kind == CutOption::Kind::kUserHeadings ||
                                     cut.kind == CutOption::Kind::kUserBreaks);
  }
}

// Reads cuts_, so callers hold mutex_. Positions out of range fall back to the automatic encoding,
// the built-in footer and the first cut. The automatic cut leaves settings.cut empty, which Scan()
// takes as the sign to refresh the offered cuts.
std::optional<ScanSettings> PreviewSession::SettingsOf(const platform::PreviewChoices& choices,
                                                       std::string& patternMessage) const {
  ScanSettings settings;
  if (choices.encoding > 0 && choices.encoding <= kEncodings.size()) {
    settings.encoding = EncodingChoice{kEncodings[choices.encoding - 1]};
  }
  const FooterChoice::Kind footer = kFooters[choices.footer < kFooters.size() ? choices.footer : 0];
  settings.footer = {footer, footer == FooterChoice::Kind::kUserText ? choices.footerText : ""};
  const CutOption cut = choices.cut < cuts_.size() ? cuts_[choices.cut] : cuts_.front();
  patternMessage.clear();
  switch (cut.kind) {
    case CutOption::Kind::kAutomatic:
      break;
    case CutOption::Kind::kBreakLines:
      settings.cut = Cut{Cut::Kind::kBreakLines, std::nullopt};
      break;
    case CutOption::Kind::kFamily:
      settings.cut = cut.family;
      break;
    case CutOption::Kind::kUserHeadings:
    case CutOption::Kind::kUserBreaks:
      if (choices.pattern.empty()) {
        patternMessage = Say(language_, Message::kPreviewPatternEmpty);
        return std::nullopt;
      }
      try {
        // Compiled as it is typed, so that the engine's word on it shows at once.
        settings.cut = Cut{cut.kind == CutOption::Kind::kUserHeadings ? Cut::Kind::kUserHeadings
                                                                      : Cut::Kind::kUserBreaks,
                           std::nullopt, std::make_shared<const LinePattern>(choices.pattern)};
      } catch (const PatternError& error) {
        patternMessage = Say(language_, Message::kPreviewPatternBad, {error.what()});
        return std::nullopt;
      }
      patternMessage = Say(language_, Message::kPreviewPatternGood);
      break;
  }
  return settings;
}

void PreviewSession::Choose(const platform::PreviewChoices& choices) {
  const std::lock_guard lock(mutex_);
  // chosen_ lets the first call through even when its choices equal the initial value of choices_.
  if (chosen_ && choices == choices_) return;
  chosen_ = true;
  choices_ = choices;
  std::string patternMessage;
  std::optional<ScanSettings> settings = SettingsOf(choices, patternMessage);
  ++state_.version;
  state_.patternMessage = patternMessage;
  if (!settings) {
    // The table keeps what it showed; Split waits for a rule that compiles.
    state_.canSplit = false;
    // A scan already running goes on; when it ends it can clear canSplit but never sets it, so
    // Split stays off.
    settings_.reset();
    return;
  }
  settings_ = settings;
  if (job_) {
    // Set while mutex_ is held, which makes the flag tests under that lock in Scan() reliable. The
    // job is parked in retired_ because joining it here would block the window and could deadlock
    // on mutex_.
    job_->stop = true;
    retired_.push_back(std::move(job_));
  }
  // Scans stopped earlier that have ended by now are let go.
  std::erase_if(retired_, [](const std::unique_ptr<Job>& job) {
    // Once done reads true, the thread has released this mutex and has only to return, so the join
    // is short. Other jobs wait for a later Choose() or the destructor.
    const std::lock_guard jobLock(job->mutex);
    if (!job->done) return false;
    job->thread.join();
    return true;
  });
  table_.reset();
  ++state_.table;
  state_.rows = 0;
  state_.warning.clear();
  state_.canSplit = true;
  scanning_ = true;
  job_ = std::make_unique<Job>();
  Job& job = *job_;
  // The thread holds a plain reference to the job. It stays valid because moving the unique_ptr to
  // retired_ does not move the Job, and no Job is destroyed before its thread is joined.
  job.thread = std::thread([this, &job, settings = *std::move(settings)]() mutable {
    Scan(job, std::move(settings));
    const std::lock_guard jobLock(job.mutex);
    job.done = true;
    job.ended.notify_all();
  });
}

void PreviewSession::Scan(Job& job, ScanSettings settings) {
  const bool automatic = !settings.cut;
  std::string status;
  std::string warning;
  std::optional<CutCandidates> candidates;
  bool failed = false;
  try {
    platform::InputFile input(novelPath_);
    InputFileSource file(input, novelPath_);
    StoppableSource source(file, job.stop);
    // One writer hands the table its chapters in their order.
    ChapterScan scan = DecideScan(source, settings, 1);
    auto table = std::make_shared<Table>();
    {
      const std::lock_guard lock(mutex_);
      // The scan may have been replaced while DecideScan() was reading; without this test its
      // table would displace the newer one.
      if (job.stop) return;
      table_ = table;
    }
    ChapterListing listing(scan.encoding(), [&table](const ListedChapter& row) {
      // State() locks mutex_ first and then the table's mutex, so locking mutex_ while holding
      // this one would risk a deadlock.
      const std::lock_guard lock(table->mutex);
      table->rows.push_back(row);
    });
    const ScanResult result = scan.DeliverChapters(listing);
    input.Close();
    if (job.stop) return;
    const std::string encoding(EncodingName(result.encoding));
    const std::string cut = CutDescription(language_, result.cut);
    status = listing.Count() == 1 ? Say(language_, Message::kPreviewSummaryOne, {encoding, cut})
                                  : Say(language_, Message::kPreviewSummary,
                                        {std::to_string(listing.Count()), encoding, cut});
    const RunReport report{novelPath_, {}, result, 0, {}};
    if (report.Warning() != CutWarning::kNone) {
      warning = WarningFound(language_, report);
    }
    candidates = result.candidates;
    // Only an automatic scan refreshes the list, because its entry is at position 0 before and
    // after. Had the user picked a family, a new list could put another cut at that position.
    if (automatic && candidates) {
      // The automatic entry names the cut it stands for.
      const std::lock_guard lock(mutex_);
      if (job.stop) return;
      OfferCuts(candidates);
      state_.cuts.front() = Say(language_, Message::kPreviewCutAutomatic, {cut});
    }
  } catch (const RefusedRun& refused) {
    failed = true;
    status = Say(language_, refused.refusal.reason, refused.refusal.arguments);
  } catch (const RunError& error) {
    failed = true;
    status = FormatRunError(language_, error);
  } catch (const std::exception& error) {
    // An exception leaving the thread's function would end the program, so errors such as
    // std::bad_alloc become a status too. This handler stands last, as it would otherwise take any
    // type derived from std::exception.
    failed = true;
    status = error.what();
  }
  const std::lock_guard lock(mutex_);
  // A replaced scan must not clear scanning_, which by now belongs to its successor.
  if (job.stop) return;
  ++state_.version;
  scanning_ = false;
  state_.status = status;
  state_.warning = warning;
  if (failed) {
    state_.canSplit = false;
    table_.reset();
    ++state_.table;
  }
}

platform::PreviewState PreviewSession::State() {
  const std::lock_guard lock(mutex_);
  platform::PreviewState state = state_;
  // Counted live, because Scan() adds rows without touching state_.rows.
  state.rows = table_ ? table_->Count() : 0;
  if (scanning_) {
    state.status = Say(language_, Message::kPreviewReading, {std::to_string(state.rows)});
  }
  return state;
}

platform::PreviewRow PreviewSession::Row(std::int64_t index) {
  std::shared_ptr<Table> table;
  {
    const std::lock_guard lock(mutex_);
    // The copied shared_ptr keeps the rows alive if Choose() drops the table meanwhile. The row
    // itself is copied under the table's mutex, since a push_back may move the vector's storage.
    table = table_;
  }
  if (!table) return {};
  ListedChapter row;
  {
    const std::lock_guard lock(table->mutex);
    if (index < 0 || index >= static_cast<std::int64_t>(table->rows.size())) return {};
    row = table->rows[static_cast<std::size_t>(index)];
  }
  return {std::to_string(row.number), row.file, std::to_string(row.characters), row.title};
}

std::optional<RunOptions> PreviewSession::Options() const {
  const std::lock_guard lock(mutex_);
  std::string message;
  // Worked out afresh from choices_, by the same SettingsOf() that Choose() uses; a user's pattern
  // is compiled again, and the message is discarded.
  std::optional<ScanSettings> settings = SettingsOf(choices_, message);
  if (!settings) return std::nullopt;
  RunOptions options;
  options.novelPath = novelPath_;
  options.scan = *std::move(settings);
  return options;
}

// The job pointer is used after mutex_ is released, so neither Choose() nor the destructor may run
// at the same time: either could delete the job.
void PreviewSession::WaitForScan() {
  Job* job = nullptr;
  {
    const std::lock_guard lock(mutex_);
    job = job_.get();
  }
  if (job == nullptr) return;
  std::unique_lock jobLock(job->mutex);
  // The predicate covers a scan that ended before the wait began, whose notification has already
  // passed.
  job->ended.wait(jobLock, [job] { return job->done; });
}

}  // namespace tolvane
