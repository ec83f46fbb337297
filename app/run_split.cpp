#include "app/run_split.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/chapter_listing.h"
#include "app/choose_novel.h"
#include "app/disk_output.h"
#include "app/folder_owner_check.h"
#include "app/folder_record.h"
#include "app/platform_io.h"
#include "app/preview_session.h"
#include "app/progress_reporter.h"
#include "app/refusal.h"
#include "app/run_report.h"
#include "app/stale_chapter_files.h"
#include "app/version.h"
#include "platform/platform.h"
#include "split/cut/pattern_survey.h"
#include "split/scan_chapters.h"
#include "split/write/chapter_file_name.h"

namespace tolvane {

namespace {

/// The novel of the working directory, as ChooseNovel ranks its entries.
struct FoundNovel {
  std::string name;
  /// Why each candidate ranked before it, and each that could not be
  /// examined, cannot be read: passed over, and named in the summary.
  std::vector<RunError> passedOver;
};

/// The first candidate for the novel in the working directory that can be
/// opened; those ranked before it that cannot, and those that could not be
/// examined, are passed over. Throws RunError when there is none: the first
/// candidate's error, or that there is no "*.txt" file at all; or when the
/// listing fails.
FoundNovel FindNovel() {
  const std::vector<platform::DirectoryEntry> entries = platform::ListWorkingDirectory();
  FoundNovel found;
  for (NovelCandidate& candidate : RankNovels(entries)) {
    if (candidate.error) {  // one that might have been the largest
      found.passedOver.push_back(*std::move(candidate.error));
      continue;
    }
    if (!found.name.empty()) {
      continue;
    }
    try {
      platform::InputFile(candidate.name).Close();
      found.name = std::move(candidate.name);
    } catch (const RunError& error) {
      found.passedOver.push_back(error);
    }
  }
  if (!found.name.empty()) {
    return found;
  }
  if (!found.passedOver.empty()) {
    throw found.passedOver.front();
  }
  throw platform::NotFoundError(Operation::kFindNovel, platform::WorkingDirectory());
}

/// Makes the output folder unless something has its name (that is taken as
/// the folder: a plain file there makes the first chapter write fail, which
/// is reported then), and shows the notice, which names the folder as it
/// is called, wherever it lies. Returns the notice's failure when the run
/// may go on without it.
std::optional<RunError> PrepareOutput(const std::string& folder, const RunOptions& options,
                                      Language language) {
  if (!platform::EntryExists(folder)) {
    platform::MakeFolder(folder);
  }
  if (options.quiet) {
    return std::nullopt;
  }
  return platform::ShowNotice(TOLVANE_PRODUCT_NAME,
                              Say(language, Message::kNotice, {kOutputFolder}));
}

/// How many chapter files are written at once: two per core the program
/// may run on, at most four, which is as fast as a disk creates files (a
/// writer waits for the disk and for the folder's lock much of its time,
/// so that on two cores four writers are faster than two);
/// TOLVANE_WRITERS=N chooses (1 for a file system that dislikes files made
/// in parallel, or to compare).
std::size_t WriterCount() {
  constexpr unsigned kMostWriters = 4;
  if (const char* chosen = std::getenv("TOLVANE_WRITERS")) {
    const std::string_view text = chosen;
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error == std::errc() && end == text.data() + text.size() && count >= 1 && count <= 64) {
      return count;
    }
  }
  return std::clamp(2 * platform::UsableProcessors(), 1u, kMostWriters);
}

/// How many threads count the lines that choose the cut: one per core, up
/// to 4, beyond which the reading itself is what they wait for.
std::size_t CounterCount() {
  constexpr unsigned kMostCounters = 4;
  return std::clamp(platform::UsableProcessors(), 1u, kMostCounters);
}

/// The tables of the system's converters, each made the first time a novel
/// needs it and shared by every scan after: the same for all, and asked of
/// the system once (the preview scans again on every change).
SystemTables SystemConverters() {
  return {[] {
            static const std::shared_ptr<const Gb18030Table> table =
                Gb18030Table::Make(platform::DecodeGb18030);
            return table;
          },
          [] {
            static const std::shared_ptr<const Big5Table> table =
                Big5Table::Make(platform::DecodeBig5);
            return table;
          }};
}

}  // namespace

ChapterScan DecideScan(ByteSource& source, const ScanSettings& settings, std::size_t writers) {
  ScanSizes sizes;
  sizes.writers = writers;
  sizes.counters = CounterCount();
  try {
    return ChapterScan(source, settings, SystemConverters(), sizes);
  } catch (const UnencodableCharacter& error) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error.code));
    throw RefusedRun({Message::kRefusalFooterUnencodable, {error.character, code, error.encoding}});
  }
}

namespace {

/// Writes the chapters of the open novel `novelName`, as `scan` cuts it,
/// into `folder`, showing progress where the run takes long (unless it is
/// to be quiet), and removes
/// what an earlier, longer run left there; returns what was done, the novel
/// shown as `shownNovel`.
RunReport Split(platform::InputFile& input, ChapterScan& scan, const std::string& novelName,
                const std::string& shownNovel, const std::string& folder, bool quiet,
                Language language) {
  DiskOutput output(folder, input, novelName);
  // The folder may hold another novel's chapters: told by its record, read
  // at the first chapter, before anything is written.
  FolderOwnerCheck checked(
      output, [&output] { return ReadFolderRecord(output.Folder()); },
      platform::FileNameOf(novelName), input.Size(), shownNovel, folder);
  platform::ProgressDisplay display(
      TOLVANE_PRODUCT_NAME, Say(language, Message::kOnTerminal, {TOLVANE_COMMAND_NAME, ""}));
  ProgressReporter progress(input.Size(), [&display, language](const ProgressState& state) {
    display.Show(state.percent, ProgressText(language, state));
  });
  ScanResult result;
  try {
    result = scan.WriteChapters(checked, !quiet && display.Available() ? &progress : nullptr);
  } catch (const std::bad_alloc&) {
    // Memory stays small whatever the novel; should it still run out, that
    // is the failure of splitting this novel, not of any one file.
    throw RunError(Cause::kUnexpected, Operation::kGoOn, novelName, "out of memory");
  } catch (const std::system_error& error) {  // a writer thread could not start
    throw RunError(Cause::kUnexpected, Operation::kGoOn, novelName, error.what());
  }
  display.Close();
  std::int64_t removed = 0;
  // Only now that every chapter is written; and not after a run that found
  // none, which more likely read an empty or wrong file than a novel cut
  // down to nothing.
  if (result.chapters > 0) {
    if (const std::optional<FolderRecord> record = checked.Record()) {
      output.WriteHiddenFile(std::string(kFolderRecordName), RecordText(*record));
    }
    removed = RemoveStaleChapterFiles(output.Folder(), result.chapters, input.Identity());
  }
  input.Close();
  return RunReport{shownNovel, platform::FullPath(folder), result, removed, {}};
}

/// Warns when the cut of `report` looks wrong, or when a user's pattern
/// gave up on lines it then took as text: a run and --list alike. Where
/// there is a preview window, a run's warning offers it (`offerPreview`);
/// returns true when the user asked for it.
bool WarnIfLooksWrong(const RunReport& report, Language language, bool offerPreview) {
  const bool desktop = platform::HasPreviewWindow();
  const platform::WarningButtons buttons{
      Say(language, Message::kButtonOk),
      offerPreview && desktop ? Say(language, Message::kButtonPreview) : ""};
  bool preview = false;
  if (const auto& lines = report.scan.linesGivenUp; !lines.empty()) {
    const std::string found =
        Say(language, Message::kWarningPatternGaveUp,
            {EscapeControlCharacters(report.novel), CutDescription(language, report.scan.cut),
             std::to_string(lines.size()), LineNumbers(lines)});
    const std::string advice = Say(language, Message::kAdvicePatternGaveUp);
    preview = platform::ShowWarning(
        TOLVANE_PRODUCT_NAME,
        Say(language, Message::kOnTerminal,
            {TOLVANE_PRODUCT_NAME, Say(language, Message::kWarningLine, {found, advice})}),
        found + "\n\n" + advice, buttons);
  }
  if (report.Warning() == CutWarning::kNone || preview) {
    return preview;
  }
  const std::string found = WarningFound(language, report);
  const std::string line =
      Say(language, Message::kWarningLine, {found, WarningAdvice(language, report, false)});
  return platform::ShowWarning(TOLVANE_PRODUCT_NAME,
                               Say(language, Message::kOnTerminal, {TOLVANE_COMMAND_NAME, line}),
                               found + "\n\n" + WarningAdvice(language, report, desktop), buttons);
}

/// Tells what the run did (unless it is to be quiet), and warns when the
/// result looks wrong; then throws the notice's failure, if there was one,
/// or the summary's. Every chapter is written by now: only now does a lost
/// notice end the run as a failure. Returns true when the user asked the
/// warning for the preview.
bool Conclude(const RunReport& report, bool quiet, Language language,
              const std::optional<RunError>& noticeFailure) {
  // Where the notice could not go, the summary cannot either.
  const std::optional<RunError> summaryFailure =
      noticeFailure || quiet ? std::nullopt : platform::ShowSummary(SummaryLine(language, report));
  const bool preview = WarnIfLooksWrong(report, language, true);
  if (noticeFailure) {
    throw *noticeFailure;
  }
  if (summaryFailure) {
    throw *summaryFailure;
  }
  return preview;
}

/// What a run of the novel `novelName`, of identity `novel`, that writes
/// `chapters` chapters would meet in the chapter folder beside it: the
/// chapter files it would remove (see Split), or the failure that would
/// stop it at its first chapter (the folder's name taken by a file, a
/// broken link, a folder it may not open). Nothing when there is no such
/// folder, which a run makes.
struct FolderOutlook {
  std::vector<std::string> stale;
  std::optional<RunError> failure;
  /// What would end the run once its chapters are written, before it
  /// removes anything: a stale file marked read-only.
  std::optional<RunError> removalFailure;
};

FolderOutlook OutlookOfARun(const std::string& novelName, const platform::FileIdentity& novel,
                            std::int64_t chapters) {
  const std::string path = platform::SiblingPath(novelName, std::string(kOutputFolder));
  if (chapters == 0) {
    return {};
  }
  try {
    if (!platform::EntryExists(path)) {
      return {};
    }
    platform::OutputFolder folder(path);
    folder.Open(ChapterFileName(1));
    // A read-only one ends the run before anything is removed.
    if (std::optional<RunError> readOnly = ReadOnlyStaleChapterFile(folder, chapters, novel)) {
      return {{}, std::nullopt, *std::move(readOnly)};
    }
    return {StaleChapterFiles(folder, chapters, novel), std::nullopt, std::nullopt};
  } catch (const RunError& error) {
    return {{}, error, std::nullopt};
  }
}

/// Where the --list table goes as it is found: on a terminal a piece at a
/// time, so that no row is held however many chapters there are; where
/// texts go into boxes, into one box at the end.
class ListingText {
 public:
  explicit ListingText(std::string okLabel) : okLabel_(std::move(okLabel)) {}

  void Add(std::string_view text) {
    pending_ += text;
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    if (!inBox_ && pending_.size() >= kPiece) {
      Flush();
    }
  }

  void Flush() {
    if (!pending_.empty()) {
      platform::ShowInformation(TOLVANE_PRODUCT_NAME, pending_, okLabel_);
      pending_.clear();
    }
  }

 private:
  std::string okLabel_;
  bool inBox_ = platform::ShowsTextInBoxes();
  std::string pending_;
};

/// The first few of `names`, for a line of their own.
std::string Names(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 10;
  std::string shown;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
    shown += (i == 0 ? "" : " ") + names[i];
  }
  return names.size() > kShown ? shown + " …" : shown;
}

/// --list: the same scan, delivered to a table instead of to files.
void ListChapters(const std::string& novelName, const ScanSettings& settings, Language language) {
  platform::InputFile input(novelName);
  InputFileSource source(input, novelName);
  ChapterScan scan = DecideScan(source, settings, 1);
  ListingText text(Say(language, Message::kButtonOk));
  text.Add(Say(language, Message::kListHeader));
  ChapterListing listing(
      scan.encoding(), [&text](const ListedChapter& row) { text.Add(ListingRow(row)); },
      [language](std::string_view shown) {
        return Say(language, Message::kListLeftAsText, {std::string(shown)});
      });
  const ScanResult result = scan.DeliverChapters(listing);
  input.Close();
  // Told as a run's summary tells it: the same encoding and cut, in the
  // same words, so that the preview says how the run will cut.
  const std::string encoding(EncodingName(result.encoding));
  const std::string cut = CutDescription(language, result.cut);
  text.Add(listing.Count() == 1 ? Say(language, Message::kListSummaryOne, {encoding, cut})
                                : Say(language, Message::kListSummary,
                                      {std::to_string(listing.Count()), encoding, cut}));
  const FolderOutlook outlook = OutlookOfARun(novelName, input.Identity(), listing.Count());
  if (outlook.stale.size() == 1) {
    text.Add(Say(language, Message::kListStaleOne, {outlook.stale.front()}));
  } else if (!outlook.stale.empty()) {
    text.Add(Say(language, Message::kListStale,
                 {std::to_string(outlook.stale.size()), Names(outlook.stale)}));
  }
  if (outlook.failure) {
    text.Add(
        Say(language, Message::kListRunWouldFail, {FormatRunError(language, *outlook.failure)}));
  }
  if (outlook.removalFailure) {
    text.Add(Say(language, Message::kListRemovalWouldFail,
                 {FormatRunError(language, *outlook.removalFailure)}));
  }
  text.Flush();
  WarnIfLooksWrong(
      RunReport{novelName, {}, result, static_cast<std::int64_t>(outlook.stale.size()), {}},
      language, false);
}

/// The preview window on the novel `novelPath`, starting from the choices
/// of `options`: the run to make when the user splits, or nothing.
std::optional<RunOptions> Preview(const std::string& novelPath, const RunOptions& options,
                                  Language language) {
  PreviewSession session(novelPath, options, language);
  if (!platform::ShowPreview(session, session.InitialChoices())) {
    return std::nullopt;
  }
  std::optional<RunOptions> run = session.Options();
  if (run) run->quiet = options.quiet;
  return run;
}

/// Splits the novel as `options` ask (see RunSplit); returns the novel's
/// path when the user asked the warning for the preview, else nothing.
std::optional<std::string> SplitOnce(const RunOptions& options, Language language) {
  if (options.novelPath.empty() && options.IsPlainRun()) {
    const std::string folder(kOutputFolder);
    const std::optional<RunError> noticeFailure = PrepareOutput(folder, options, language);
    const FoundNovel novel = FindNovel();
    platform::InputFile input(novel.name);
    InputFileSource source(input, novel.name);
    ChapterScan scan = DecideScan(source, ScanSettings(), WriterCount());
    RunReport report = Split(input, scan, novel.name, novel.name, folder, options.quiet, language);
    report.passedOver = novel.passedOver;
    if (Conclude(report, options.quiet, language, noticeFailure)) {
      return novel.name;
    }
    return std::nullopt;
  }
  const FoundNovel novel = options.novelPath.empty() ? FindNovel() : FoundNovel{};
  const std::string novelPath = options.novelPath.empty() ? novel.name : options.novelPath;
  platform::InputFile input(novelPath);
  InputFileSource source(input, novelPath);
  ChapterScan scan = DecideScan(source, options.scan, WriterCount());
  const std::string folder = platform::SiblingPath(novelPath, std::string(kOutputFolder));
  const std::optional<RunError> noticeFailure = PrepareOutput(folder, options, language);
  // Named on the command line: shown by its full path.
  const std::string shownNovel =
      options.novelPath.empty() ? novelPath : platform::FullPath(novelPath);
  RunReport report = Split(input, scan, novelPath, shownNovel, folder, options.quiet, language);
  report.passedOver = novel.passedOver;
  if (Conclude(report, options.quiet, language, noticeFailure)) {
    return novelPath;
  }
  return std::nullopt;
}

}  // namespace

void RunSplit(const RunOptions& options, Language language) {
  std::optional<RunOptions> run = options;
  while (run) {
    if (!run->list) {
      const std::optional<std::string> previewed = SplitOnce(*run, language);
      if (!previewed) {
        return;
      }
      // The warning's Preview: the same novel and choices, in the window.
      run->novelPath = *previewed;
      run->list = true;
      continue;
    }
    const std::string novelPath = run->novelPath.empty() ? FindNovel().name : run->novelPath;
    if (!platform::HasPreviewWindow()) {
      ListChapters(novelPath, run->scan, language);
      return;
    }
    run = Preview(novelPath, *run, language);
  }
}

}  // namespace tolvane
