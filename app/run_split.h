#pragma once

#include <string>
#include <string_view>

#include "app/arguments.h"
#include "app/messages.h"
#include "split/scan_chapters.h"

namespace tolvane {

/// The folder, in the working directory, that receives the chapter files.
/// Spelled in UTF-8; the platform layer turns it into the system's form.
inline constexpr std::string_view kOutputFolder = "单独章节";

/// The scan the settings ask for, of the open novel `source`, its chapters
/// written by `writers` writers; the same for a run, --list and the
/// preview. Throws RefusedRun when the settings cannot be carried out in
/// the novel's encoding (a footer it cannot hold).
ChapterScan DecideScan(ByteSource& source, const ScanSettings& settings, std::size_t writers);

/// The whole run: makes sure the output folder exists, shows the notice,
/// splits the novel into chapter files and closes it. Throws RunError at the
/// first failure; what was written before stays, and the novel is only ever
/// read. Once every chapter is written, the chapter files that an earlier,
/// longer run left are removed (see RemoveStaleChapterFiles); a run that
/// found no chapter leaves the folder as it was. Then it tells what it did
/// (the summary: see SummaryLine) and warns when the result looks wrong. A
/// notice that could not be delivered is thrown last.
///
/// `options.novelPath` names the novel, any file, and the output folder is
/// made beside it; it is opened first, so that a path that cannot be read
/// makes nothing. When empty, the novel is the "*.txt" file of the working
/// directory that ChooseNovel picks, looked for after the notice, and the
/// output folder is made there; with options, which may refuse the run once
/// the novel's start is read (a footer its encoding cannot hold), it is
/// looked for first. Throws RefusedRun for those, before anything is made.
/// Only after the notice is the novel read through (to choose how it is
/// cut, then to write it), which the progress shows. The texts shown are in
/// `language`.
///
/// With `options.list`, nothing is made, removed or shown but the table:
/// the novel is scanned exactly as a run would scan it, and the table of
/// the chapters it would write is shown, then their count and the chapter
/// files of an earlier, longer run that it would remove.
void RunSplit(const RunOptions& options, Language language);

}  // namespace tolvane
