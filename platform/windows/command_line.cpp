// The command line on Windows: the arguments as the user gave them, and
// where a path's folder ends.

// shellapi.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

/// Frees what CommandLineToArgvW allocated.
class ArgumentList {
 public:
  ArgumentList() : arguments_(CommandLineToArgvW(GetCommandLineW(), &count_)) {}
  ~ArgumentList() { LocalFree(arguments_); }
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;
  int Count() const { return arguments_ == nullptr ? 0 : count_; }
  const wchar_t* operator[](int index) const { return arguments_[index]; }

 private:
  int count_ = 0;
  wchar_t** arguments_;
};

}  // namespace

std::vector<std::string> CommandLineArguments(int, const char* const*) {
  // The narrow argv went through the ANSI code page, which has no room for
  // most characters: the wide command line is what Explorer and the shell
  // passed.
  const ArgumentList list;
  std::vector<std::string> arguments;
  for (int i = 1; i < list.Count(); ++i) {
    arguments.push_back(ToUtf8(list[i]));
  }
  return arguments;
}

std::string SiblingPath(const std::string& path, const std::string& name) {
  // Either slash separates folders, and "C:novel.txt" lies in drive C's
  // current folder.
  const std::size_t end = path.find_last_of("\\/:");
  return end == std::string::npos ? name : path.substr(0, end + 1) + name;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t end = path.find_last_of("\\/:");
  return end == std::string::npos ? path : path.substr(end + 1);
}

}  // namespace tolvane::platform
