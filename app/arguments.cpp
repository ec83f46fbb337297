#include "app/arguments.h"

#include <string_view>

#include "app/version.h"

namespace tolvane {

Command ParseArguments(int argc, const char* const* argv) {
  if (argc <= 1) {
    return Command::kRun;
  }
  if (argc > 2) {
    return Command::kRefuse;
  }
  const std::string_view argument = argv[1];
  if (argument == "--help" || argument == "-h") {
    return Command::kHelp;
  }
  if (argument == "--version") {
    return Command::kVersion;
  }
  return Command::kRefuse;
}

std::string UsageText() {
  return "用法: tolvane [--help | --version]\n"
         "在小说所在的目录中运行。它读取该目录中第一个 .txt 文件(GBK/GB18030、UTF-8 或 UTF-16),\n"
         "在章节分隔行处切分,把每一章写入子目录\"单独章节\"中的编号文件\n"
         "0001.txt、0002.txt ……;原文件不会被改动。\n"
         "\n"
         "Usage: tolvane [--help | --version]\n"
         "Run it in the folder that holds the novel. It reads the first .txt file\n"
         "there (GBK/GB18030, UTF-8 or UTF-16), cuts it at the chapter-break lines and writes "
         "each\n"
         "chapter to a numbered file 0001.txt, 0002.txt, ... in the sub-folder\n"
         "\"单独章节\". The novel's file is never changed.\n";
}

std::string VersionText() { return TOLVANE_PRODUCT_NAME " " TOLVANE_VERSION_TEXT; }

}  // namespace tolvane
