/*
 * Runs one program as a child process for the lifetime of an object, through the process and
 * thread handles that CreateProcessW stores in info_. Running polls the process handle, and both
 * ExitCode and Kill ask it first. Pause works on the child's threads instead, finding them by
 * process id in a system-wide snapshot.
 */
#include "child_process.h"

// After windows.h, which child_process.h includes.
#include <tlhelp32.h>

#include <stdexcept>

#include "wide_text.h"

namespace tolvane::wintest {

namespace {

/// One command-line argument, quoted for the child's parser. The driver's
/// arguments hold no quote, so plain quoting is enough.
std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

}  // namespace

ChildProcess::ChildProcess(const std::wstring& exe, const std::vector<std::wstring>& arguments,
                           const std::wstring& workDir) {
  // The exe's path goes in as the first item because a C program takes that item as argv[0];
  // without it the first real argument would be lost there. The string is not const since
  // CreateProcessW may write to the buffer.
  std::wstring commandLine = Quoted(exe);
  for (const std::wstring& argument : arguments) {
    commandLine += L" " + Quoted(argument);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workDir.c_str(), &startup, &info_)) {
    throw std::runtime_error("cannot start " + Utf8(exe) + ": error " +
                             std::to_string(GetLastError()));
  }
}

ChildProcess::~ChildProcess() {
  Kill();
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool ChildProcess::Running() const {
  // A process handle becomes signaled when the process ends, so a wait of 0 ms that times out
  // means it still runs.
  return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ChildProcess::ExitCode() const {
  // Asked first because GetExitCodeProcess also succeeds for a running process, giving
  // STILL_ACTIVE (259) as its code.
  if (Running()) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

void ChildProcess::Kill() {
  if (Running()) {
    TerminateProcess(info_.hProcess, 255);
    // TerminateProcess returns before the process is gone, hence this wait, bounded at 5 seconds.
    WaitForSingleObject(info_.hProcess, 5000);
  }
}

namespace {

/// Suspends (or, with `resume`, resumes) every thread of process `id`.
void SuspendThreads(DWORD id, bool resume) {
  // A thread snapshot covers the whole system whatever id is passed, so the loop must filter by
  // owner.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return;
  }
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != id) {
      continue;
    }
    if (const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
      if (resume) {
        ResumeThread(thread);
      } else {
        SuspendThread(thread);
      }
      CloseHandle(thread);
    }
  }
  CloseHandle(snapshot);
}

}  // namespace

void ChildProcess::Pause(DWORD ms) {
  SuspendThreads(info_.dwProcessId, false);
  Sleep(ms);
  SuspendThreads(info_.dwProcessId, true);
}

}  // namespace tolvane::wintest
