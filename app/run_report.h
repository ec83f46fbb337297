#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/progress_reporter.h"
#include "split/cut/cut_warning.h"
#include "split/scan_result.h"

namespace tolvane {

/// What one run did, as its closing summary and its warning tell it: made
/// once the last chapter is written, from the scan's own result, so that
/// what the user reads is what was done.
struct RunReport {
  /// The novel as the user knows it: its full path when it was named on
  /// the command line, else its name in the working folder.
  std::string novel;
  /// The output folder's full path.
  std::string folder;
  ScanResult scan;
  /// Chapter files of an earlier, longer run removed.
  std::int64_t removed = 0;
  /// Why the candidates for the novel that were passed over (see
  /// RankNovels) could not be read.
  std::vector<RunError> passedOver;

  CutWarning Warning() const { return WarningAbout(scan); }
};

/// The encoding as the user would look it up ("GB18030", "UTF-8 BOM").
std::string_view EncodingName(const Encoding& encoding);

/// How headings of `family` look, for the user to recognise them ("第一章").
std::string_view FamilyExample(HeadingFamily family);

/// How the novel was cut, in words ("cut at its headings, like \"第一章\"").
std::string CutDescription(Language language, const Cut& cut);

/// The other way a doubtful cut could have gone, in words ("headings like
/// \"第一章\""); nothing for none.
std::string RivalDescription(Language language, const std::optional<Cut>& rival);

/// The summary: one line, without its line end.
std::string SummaryLine(Language language, const RunReport& report);

/// What the warning of Warning() says was found, and what it advises: a
/// user of a command line its options, a desktop user (`desktop`) the
/// preview window.
std::string WarningFound(Language language, const RunReport& report);
std::string WarningAdvice(Language language, const RunReport& report, bool desktop = false);

/// The progress text: the percent of the work done, and the chapters
/// written (of all of them, where the total is known) or, before the
/// first, that they are being found.
std::string ProgressText(Language language, const ProgressState& state);

}  // namespace tolvane
