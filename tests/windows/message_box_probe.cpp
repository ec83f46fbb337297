#include "message_box_probe.h"

// After windows.h, which message_box_probe.h includes.
#include <commctrl.h>

#include <utility>

namespace tolvane::wintest {

namespace {

constexpr DWORD kPollMs = 50;

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool IsVisibleStyle(HWND window) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

DWORD ProcessOf(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return processId;
}

/// The top-level windows of one process.
std::vector<HWND> TopLevelWindows(DWORD processId) {
  std::pair<DWORD, std::vector<HWND>> search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(param);
        if (ProcessOf(window) == found->first) {
          found->second.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.second;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

/// The first visible child of `window` of class `className`, or null.
HWND VisibleChildOfClass(HWND window, const std::wstring& className) {
  for (HWND child : ChildWindows(window)) {
    if (IsVisibleStyle(child) && ClassOf(child) == className) {
      return child;
    }
  }
  return nullptr;
}

bool ProcessAlive(DWORD processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (process == nullptr) {
    return false;
  }
  const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
}

}  // namespace

std::wstring WindowText(HWND window) {
  wchar_t text[4096] = {};
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text),
                          SMTO_ABORTIFHUNG, 1000, &length) == 0) {
    return {};
  }
  return std::wstring(text, length);
}

std::optional<HWND> WaitForMessageBox(DWORD processId, DWORD timeoutMs, HWND other) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  do {
    for (HWND window : TopLevelWindows(processId)) {
      if (window != other && ClassOf(window) == L"#32770" && IsVisibleStyle(window)) {
        return window;
      }
    }
    if (!ProcessAlive(processId)) {
      return std::nullopt;
    }
    Sleep(kPollMs);
  } while (GetTickCount64() < deadline);
  return std::nullopt;
}

BoxContents ReadMessageBox(HWND box) {
  BoxContents contents;
  contents.caption = WindowText(box);
  for (HWND child : ChildWindows(box)) {
    const std::wstring className = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if ((style & WS_VISIBLE) == 0) {
      continue;
    }
    if (className == L"Button") {
      contents.buttons.push_back({child, GetDlgCtrlID(child), WindowText(child)});
    } else if (className == L"Static") {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        DWORD_PTR icon = 0;
        SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 1000, &icon);
        contents.hasIcon = contents.hasIcon || icon != 0;
      } else if (std::wstring text = WindowText(child); !text.empty()) {
        contents.text += text;
      }
    }
  }
  return contents;
}

bool PressOk(HWND box, const BoxButton& ok, DWORD timeoutMs) {
  // What the dialog receives when its button is clicked; posted, so that
  // the driver never waits on the other process's message loop.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(ok.id, BN_CLICKED), reinterpret_cast<LPARAM>(ok.window));
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (IsWindow(box)) {
    if (GetTickCount64() >= deadline) {
      return false;
    }
    Sleep(kPollMs);
  }
  return true;
}

std::optional<HWND> WaitForProgressWindow(DWORD processId, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  do {
    for (HWND window : TopLevelWindows(processId)) {
      if (IsVisibleStyle(window) && VisibleChildOfClass(window, PROGRESS_CLASSW) != nullptr) {
        return window;
      }
    }
    if (!ProcessAlive(processId)) {
      return std::nullopt;
    }
    Sleep(kPollMs);
  } while (GetTickCount64() < deadline);
  return std::nullopt;
}

ProgressContents ReadProgressWindow(HWND window) {
  ProgressContents contents;
  contents.caption = WindowText(window);
  contents.closeBox = (GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU) != 0;
  if (const HWND label = VisibleChildOfClass(window, L"Static")) {
    contents.text = WindowText(label);
  }
  if (const HWND bar = VisibleChildOfClass(window, PROGRESS_CLASSW)) {
    DWORD_PTR position = 0;
    if (SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000, &position) != 0) {
      contents.position = static_cast<int>(position);
    }
  }
  for (HWND child : ChildWindows(window)) {
    if (IsVisibleStyle(child) && ClassOf(child) == L"Button") {
      ++contents.buttons;
    }
  }
  return contents;
}

std::vector<HWND> WindowsCaptioned(DWORD processId, const std::wstring& caption) {
  std::vector<HWND> found;
  for (HWND window : TopLevelWindows(processId)) {
    // The caption as the system keeps it: no message goes to the process,
    // which may be too busy to answer.
    wchar_t text[256] = {};
    const int length = GetWindowTextW(window, text, 256);
    if (std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0) == caption) {
      found.push_back(window);
    }
  }
  return found;
}

}  // namespace tolvane::wintest
