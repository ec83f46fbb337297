#include "app/run_split.h"

#include <string>

#include "app/platform_io.h"
#include "platform/platform.h"
#include "split/chapter_writer.h"
#include "split/scan_chapters.h"

namespace tolvane {

namespace {

// Shown on every run, before any chapter is written; the comma, angle
// brackets and full stop are ASCII.
constexpr const char* kNoticeText = "单独章节创建完成,请查看<单独章节>目录.";

}  // namespace

void RunSplit() {
  const std::string folder(kOutputFolder);
  // Whatever already has the name is taken as the folder; a plain file there
  // makes the first chapter write fail, which is reported then.
  if (!platform::EntryExists(folder)) {
    platform::MakeFolder(folder);
  }
  platform::ShowNotice(kAppTitle, kNoticeText);

  platform::InputFile input(platform::FirstTxtFile());
  InputFileSource source(input);
  DiskOutput output(folder);
  ScanChapters(source, output);
  input.Close();
}

}  // namespace tolvane
