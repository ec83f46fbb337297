#pragma once

// A box of the program's own, where a message box cannot do: one with a
// button of its own (the warning's Preview), or a text too long for the
// screen, which it shows in a field that scrolls. It looks and works as a
// message box does: a dialog with the system's icon, the message font at
// the monitor's DPI, Tab, Enter and Esc, and it fits the work area.

#include <windows.h>

#include <string>
#include <vector>

namespace tolvane::platform {

/// The system's icons a box of the program's own shows.
enum class BoxIcon { kNone, kInformation, kWarning };

struct OwnBoxButton {
  int id;
  std::wstring label;
};

/// Shows the box, modal, and returns the id of the button pressed; Esc and
/// the close box give `cancelId`. Returns 0 when the box could not be
/// shown.
int ShowOwnBox(const std::wstring& caption, const std::wstring& text, BoxIcon icon,
               const std::vector<OwnBoxButton>& buttons, int defaultId, int cancelId);

/// True when `text` fits a message box on the screen the user works on, so
/// that the system's own box can show it.
bool FitsMessageBox(const std::wstring& text);

/// `text` with each line ended by CR LF, as an edit field shows lines.
std::wstring WithCrLf(const std::wstring& text);

}  // namespace tolvane::platform
