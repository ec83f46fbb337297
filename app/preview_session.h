#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/arguments.h"
#include "app/chapter_listing.h"
#include "app/messages.h"
#include "platform/platform.h"

namespace tolvane {

/// The run behind the preview window: what the user chooses becomes one
/// RunOptions value; each choice starts a scan of the novel, off the
/// window's thread, exactly as --list scans it, into the table the window
/// shows while it fills. What Split then hands to the run is Options():
/// the same value, so that the files written are the table shown.
class PreviewSession : public platform::PreviewModel {
 public:
  /// The preview of the novel at `novelPath`, with the choices of
  /// `options` to start from; its texts in `language`. Nothing is read
  /// until the first Choose.
  PreviewSession(std::string novelPath, const RunOptions& options, Language language);
  /// Stops every scan and waits for it.
  ~PreviewSession() override;
  PreviewSession(const PreviewSession&) = delete;
  PreviewSession& operator=(const PreviewSession&) = delete;

  platform::PreviewTexts Texts() override;
  void Choose(const platform::PreviewChoices& choices) override;
  platform::PreviewState State() override;
  platform::PreviewRow Row(std::int64_t index) override;

  /// The choices that show the options the session was made with.
  platform::PreviewChoices InitialChoices() const { return initial_; }

  /// The run the choices made last ask for: the novel, and its settings
  /// (the listing off). Nothing when they cannot be carried out (a pattern
  /// that does not compile).
  std::optional<RunOptions> Options() const;

  /// Waits until the scan of the last choices has ended (for tests).
  void WaitForScan();

 private:
  /// One way to cut, as the list offers it.
  struct CutOption {
    enum class Kind { kAutomatic, kBreakLines, kFamily, kUserHeadings, kUserBreaks } kind;
    Cut family;  ///< kFamily: the cut at its headings, as the census found them
  };
  /// The rows of one scan's table, taken from the scan's thread while the
  /// window reads them from its own.
  struct Table {
    mutable std::mutex mutex;
    std::vector<ListedChapter> rows;
    std::int64_t Count() const {
      const std::lock_guard lock(mutex);
      return static_cast<std::int64_t>(rows.size());
    }
  };
  struct Job;

  /// The settings `choices` stand for, or nothing with the reason in
  /// `patternMessage`.
  std::optional<ScanSettings> SettingsOf(const platform::PreviewChoices& choices,
                                         std::string& patternMessage) const;
  void Scan(Job& job, ScanSettings settings);
  /// The cuts offered, from what the last census found.
  void OfferCuts(const std::optional<CutCandidates>& candidates);

  std::string novelPath_;
  Language language_;
  platform::PreviewChoices initial_;

  mutable std::mutex mutex_;
  std::vector<CutOption> cuts_;
  platform::PreviewState state_;
  platform::PreviewChoices choices_;
  bool chosen_ = false;
  bool scanning_ = false;  // the scan of the last choices is still filling the table
  std::optional<ScanSettings> settings_;
  std::shared_ptr<Table> table_;               // of the scan now shown
  std::unique_ptr<Job> job_;                   // the scan of the last choices
  std::vector<std::unique_ptr<Job>> retired_;  // scans stopped, still ending
};

}  // namespace tolvane
