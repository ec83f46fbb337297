#include "app/arguments.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/version.h"

namespace tolvane {

namespace {

Arguments Refuse(std::string reason) { return {Command::kRefuse, {}, std::move(reason)}; }

}  // namespace

Arguments ParseArguments(std::span<const std::string> arguments) {
  bool optionsEnded = false;
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.starts_with("-")) {
      if (arguments.size() != 1) {
        return Refuse("\"" + argument + "\" stands alone, with no other argument");
      }
      if (argument == "--help" || argument == "-h") {
        return {Command::kHelp, {}, {}};
      }
      if (argument == "--version") {
        return {Command::kVersion, {}, {}};
      }
      return Refuse("unknown option \"" + argument + "\"");
    } else if (argument.empty()) {
      return Refuse("an empty argument names no novel");
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() > 1) {
    return Refuse("names " + std::to_string(paths.size()) +
                  " files; it splits one novel at a time");
  }
  return {Command::kRun, paths.empty() ? std::string() : paths.front(), {}};
}

std::string UsageText() {
  return "用法: tolvane            切分当前目录中第一个 .txt 文件\n"
         "      tolvane 小说文件   切分这个文件(任何文件名都可以);\n"
         "                         在 Windows 上也可以把文件拖到 tolvane.exe 上\n"
         "      tolvane --help | --version\n"
         "小说可以是 GBK/GB18030、UTF-8 或 UTF-16 编码。它在章节分隔行处切分,\n"
         "把每一章写入小说所在目录的子目录\"单独章节\"中的编号文件\n"
         "0001.txt、0002.txt ……;原文件不会被改动。\n"
         "\n"
         "Usage: tolvane\n"
         "  or:  tolvane NOVEL\n"
         "  or:  tolvane --help | --version\n"
         "Cuts a novel (GBK/GB18030, UTF-8 or UTF-16 text) at its chapter-break\n"
         "lines and writes each chapter to a numbered file 0001.txt, 0002.txt, ...\n"
         "in the sub-folder \"单独章节\" of the folder that holds the novel. The\n"
         "novel's file is never changed.\n"
         "\n"
         "Options:\n"
         "  NOVEL        the file to split, of any name; on Windows, a file dropped\n"
         "               onto tolvane.exe. Without it, the first .txt file of the\n"
         "               working folder is split.\n"
         "  -h, --help   show this text and stop\n"
         "  --version    show the version and stop\n";
}

std::string VersionText() { return TOLVANE_PRODUCT_NAME " " TOLVANE_VERSION_TEXT; }

}  // namespace tolvane
