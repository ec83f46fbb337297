#pragma once

// tolvane.exe started as a child process, under the driver's control.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane::wintest {

class ChildProcess {
 public:
  /// Starts `exe` with `arguments` in the folder `workDir`. Throws
  /// std::runtime_error when it cannot be started.
  ChildProcess(const std::wstring& exe, const std::vector<std::wstring>& arguments,
               const std::wstring& workDir);
  /// Kills the child if it still runs, so that no test leaves one behind.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  DWORD Id() const { return info_.dwProcessId; }

  /// True while the child has not ended.
  bool Running() const;

  /// The exit code once the child has ended; nothing while it runs.
  std::optional<DWORD> ExitCode() const;

  /// Ends the child at once (exit code 255) and waits for it to be gone.
  void Kill();

  /// Stops every thread of the child for `ms` milliseconds, as a slow
  /// machine would hold it up, then lets them go on.
  void Pause(DWORD ms);

 private:
  PROCESS_INFORMATION info_{};
};

}  // namespace tolvane::wintest
