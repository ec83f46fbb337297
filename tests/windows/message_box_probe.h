#pragma once

// Finding and reading the top-level windows of another process, the way a
// user sees them: message boxes and the hidden main window.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane::wintest {

/// A button of a message box.
struct BoxButton {
  HWND window;
  int id;
  std::wstring text;
};

/// What a message box shows.
struct BoxContents {
  std::wstring caption;
  std::wstring text;               // the message, from its text control
  std::vector<BoxButton> buttons;  // only the visible ones
  bool hasIcon = false;
  /// The icon, as the system's icons are known: "warning", "error",
  /// "information", "question", "another icon" or "" for none.
  std::string icon;
  RECT frame{};          // the box's outer rectangle on the screen
  bool scrolls = false;  // its text is in a field that scrolls
};

/// Waits at most `timeoutMs` for a visible dialog-class ("#32770") window of
/// process `processId` other than `other`; nothing when none came, or the
/// process ended first.
std::optional<HWND> WaitForMessageBox(DWORD processId, DWORD timeoutMs, HWND other = nullptr);

/// Reads the caption, the text, the visible buttons and the icon of `box`.
BoxContents ReadMessageBox(HWND box);

/// Presses the box's OK button as a click would, and waits at most
/// `timeoutMs` for the box to go. False when it stayed.
bool PressOk(HWND box, const BoxButton& ok, DWORD timeoutMs);

/// What a progress window shows: a window with a progress bar in it.
struct ProgressContents {
  std::wstring caption;
  std::wstring text;  // from its text control
  int position = -1;  // the bar's
  int buttons = 0;    // visible buttons in it
  bool closeBox = false;
};

/// Waits at most `timeoutMs` for a visible top-level window of process
/// `processId` that holds a progress bar; nothing when none came, or the
/// process ended first.
std::optional<HWND> WaitForProgressWindow(DWORD processId, DWORD timeoutMs);

/// Reads the caption, text, bar and buttons of a progress window.
ProgressContents ReadProgressWindow(HWND window);

/// The top-level windows of process `processId` captioned `caption`, hidden
/// ones included. Asks the system, not the process, so that it answers at
/// once while the process is busy.
std::vector<HWND> WindowsCaptioned(DWORD processId, const std::wstring& caption);

/// A window's text, asked of its own process (at most one second).
std::wstring WindowText(HWND window);

}  // namespace tolvane::wintest
