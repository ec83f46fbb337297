#include "app/run_split.h"

#include <optional>
#include <string>

#include "app/choose_novel.h"
#include "app/platform_io.h"
#include "platform/platform.h"
#include "split/chapter_writer.h"
#include "split/scan_chapters.h"

namespace tolvane {

namespace {

// Shown on every run, before any chapter is written; the comma, angle
// brackets and full stop are ASCII.
constexpr const char* kNoticeText = "单独章节创建完成,请查看<单独章节>目录.";

/// The novel's name in the working directory. Throws RunError when there is
/// none, or when the listing cannot tell.
std::string FindNovel() {
  const std::vector<platform::DirectoryEntry> entries = platform::ListWorkingDirectory();
  if (std::optional<std::string> novel = ChooseNovel(entries)) {
    return *std::move(novel);
  }
  throw platform::NotFoundError("no \"*.txt\" file in", platform::WorkingDirectory());
}

}  // namespace

void RunSplit() {
  const std::string folder(kOutputFolder);
  // Whatever already has the name is taken as the folder; a plain file there
  // makes the first chapter write fail, which is reported then.
  if (!platform::EntryExists(folder)) {
    platform::MakeFolder(folder);
  }
  const std::optional<RunError> noticeFailure = platform::ShowNotice(kAppTitle, kNoticeText);

  const std::string novelName = FindNovel();
  platform::InputFile input(novelName);
  InputFileSource source(input);
  DiskOutput output(folder, input, novelName);
  ScanChapters(source, output);
  input.Close();
  // Every chapter is written; only now does the lost notice end the run as
  // a failure.
  if (noticeFailure) {
    throw *noticeFailure;
  }
}

}  // namespace tolvane
