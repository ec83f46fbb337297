#pragma once

// Every operating-system operation the program uses, behind one narrow seam.
// There is one implementation per operating system (platform/posix,
// platform/windows), chosen by the build; nothing above this header knows
// which one it runs on.
//
// Names of files and folders are UTF-8 strings relative to the working
// directory; the file contents are bytes and are never converted. Every
// failure is thrown as a RunError naming the file or folder concerned.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/run_error.h"

namespace tolvane::platform {

/// Creates the program's single main window, which is never shown, runs
/// `onLoad` as its load event, then unloads the window. Returns when
/// `onLoad` has returned; an exception from `onLoad` passes through after
/// the window is gone.
void RunMainWindow(const std::function<void()>& onLoad);

/// True when anything (folder, file, link) of that name exists.
bool EntryExists(const std::string& name);

/// Creates the folder. Throws RunError when it cannot.
void MakeFolder(const std::string& name);

/// Shows the run's notice and waits until the user has acknowledged it.
void ShowNotice(const std::string& caption, const std::string& text);

/// Returns the bare name of the input: of the plain, not hidden files in the
/// working directory whose names end in ".txt" in any letter case, the
/// smallest name in byte order. Throws RunError naming the working directory
/// when there is none.
std::string FirstTxtFile();

/// A file opened for sequential reading; closed when the object goes.
class InputFile {
 public:
  /// Opens the file for reading only. Throws RunError when it cannot.
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// Reads up to `capacity` bytes; returns how many, 0 at end of file.
  /// Throws RunError when reading fails.
  std::size_t Read(char* buffer, std::size_t capacity);

  /// Goes back to the start of the file. Throws RunError when it cannot.
  void Rewind();

  /// Closes the file. Throws RunError when closing fails.
  void Close();

 private:
  std::string name_;
  std::intptr_t handle_;
};

/// Creates or empties `folder`/`name`, writes `pieces` into it one after the
/// other and closes it. Throws RunError when any of that fails; a failed
/// write is never left looking like success.
void WriteWholeFile(const std::string& folder, const std::string& name,
                    std::span<const std::string_view> pieces);

/// Shows an informative text asked for by the user (usage, version).
void ShowInformation(const std::string& text);

/// Shows why the program refuses to run (for example, a wrong argument).
void ShowRefusal(const std::string& text);

/// Shows a run-time error to the user. The caller then ends the program.
void ReportRunError(const RunError& error);

}  // namespace tolvane::platform
