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

/// 32-bit pixels (0x00RRGGBB) of a `width` x `height` bitmap selected
/// into `dc`.
std::vector<DWORD> PixelsOf(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height);
  if (GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) != height) {
    pixels.clear();
  }
  for (DWORD& pixel : pixels) {
    pixel &= 0xFFFFFF;
  }
  return pixels;
}

/// The pixels of the screen in `area`, or nothing.
std::vector<DWORD> ScreenPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  std::vector<DWORD> pixels;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  if (BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY)) {
    SelectObject(memory, old);
    pixels = PixelsOf(memory, bitmap, width, height);
  } else {
    SelectObject(memory, old);
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

/// The pixels of `icon`, drawn at its own size on a ground of `ground`
/// (0x00RRGGBB) in a `width` x `height` bitmap, as an icon control draws it.
std::vector<DWORD> IconPixels(HICON icon, int width, int height, DWORD ground) {
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  const HBRUSH brush = CreateSolidBrush(RGB(ground >> 16, (ground >> 8) & 0xFF, ground & 0xFF));
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  SelectObject(memory, old);
  std::vector<DWORD> pixels = PixelsOf(memory, bitmap, width, height);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool Near(DWORD a, DWORD b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference =
        static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (difference > 8 || difference < -8) {
      return false;
    }
  }
  return true;
}

/// Which of the system's icons the icon control `control` shows, told by
/// its pixels on the screen: the icon handle is the other process's own,
/// not one this process could compare (under Wine it is not).
std::string IconShown(HWND control) {
  const struct {
    LPCSTR id;  // the number the IDI_ names stand for, in either character set
    const char* name;
  } icons[] = {{IDI_WARNING, "warning"},
               {IDI_ERROR, "error"},
               {IDI_INFORMATION, "information"},
               {IDI_QUESTION, "question"}};
  RECT area{};
  GetWindowRect(control, &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) {
    return "an icon of no size";
  }
  // The box may not be drawn yet when it is first seen.
  for (int attempt = 0; attempt < 20; ++attempt, Sleep(kPollMs)) {
    const std::vector<DWORD> shown = ScreenPixels(area);
    if (shown.empty()) {
      continue;
    }
    for (const auto& known : icons) {
      const std::vector<DWORD> drawn =
          IconPixels(LoadIconA(nullptr, known.id), width, height, shown.front());
      std::size_t alike = 0;
      for (std::size_t i = 0; i < drawn.size() && i < shown.size(); ++i) {
        alike += Near(drawn[i], shown[i]) ? 1 : 0;
      }
      if (!drawn.empty() && alike * 100 >= drawn.size() * 98) {
        return known.name;
      }
    }
  }
  return "another icon";
}

/// The first top-level window of the process that `wanted` accepts, looked
/// for until `timeoutMs` have passed or the process has ended.
template <typename Accept>
std::optional<HWND> WaitForWindow(DWORD processId, DWORD timeoutMs, Accept wanted) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  do {
    for (HWND window : TopLevelWindows(processId)) {
      if (wanted(window)) {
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

}  // namespace

std::wstring WindowText(HWND window) {
  // Long enough for a help text in a field that scrolls.
  std::wstring text(65536, L'\0');
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 1000, &length) == 0) {
    return {};
  }
  text.resize(length);
  return text;
}

std::optional<HWND> WaitForMessageBox(DWORD processId, DWORD timeoutMs, HWND other) {
  return WaitForWindow(processId, timeoutMs, [other](HWND window) {
    return window != other && ClassOf(window) == L"#32770" && IsVisibleStyle(window);
  });
}

BoxContents ReadMessageBox(HWND box) {
  BoxContents contents;
  contents.caption = WindowText(box);
  GetWindowRect(box, &contents.frame);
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
        if (icon != 0) {
          contents.hasIcon = true;
          contents.icon = IconShown(child);
        }
      } else if (std::wstring text = WindowText(child); !text.empty()) {
        contents.text += text;
      }
    } else if (className == L"Edit") {
      // A text too long for the screen, in a field that scrolls.
      contents.text += WindowText(child);
      contents.scrolls = (style & WS_VSCROLL) != 0;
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
  return WaitForWindow(processId, timeoutMs, [](HWND window) {
    return IsVisibleStyle(window) && VisibleChildOfClass(window, PROGRESS_CLASSW) != nullptr;
  });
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
