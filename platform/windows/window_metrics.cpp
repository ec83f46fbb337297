/*
 * Measures what a layout needs, preferring the user32 calls that take a window or a DPI and
 * falling back to system-wide ones where those are missing or fail. The calls are looked up at run
 * time, so the program still starts on a Windows without them, and each pointer is kept in a
 * function static after its first lookup.
 */
#include "platform/windows/window_metrics.h"

namespace tolvane::platform {

namespace {

/// A function of user32 that older Windows lacks, or null there.
template <typename Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const FARPROC found = user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
  // Through the type that matches every function type, as the compiler asks.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

int SystemDpi() {
  int dpi = kBaseDpi;
  if (const HDC screen = GetDC(nullptr)) {
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int DpiOf(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (window != nullptr && getDpiForWindow != nullptr) {
    // Zero means the window handle is invalid; the system's DPI then stands in.
    if (const UINT dpi = getDpiForWindow(window); dpi > 0) {
      return static_cast<int>(dpi);
    }
  }
  return SystemDpi();
}

HFONT MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  using ForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto forDpi = User32Function<ForDpiFunction>("SystemParametersInfoForDpi");
  LOGFONTW& font = metrics.lfMessageFont;
  if (forDpi == nullptr ||
      !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
    // This call knows only the system's DPI, so the height is rescaled below: -12 at 96 becomes
    // -18 for a `dpi` of 144.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
      return nullptr;
    }
    // Given at the system's DPI.
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
  }
  // Any character set: the texts mix Chinese and Latin letters whatever the
  // system's own, and the font mapper then finds each its glyphs.
  font.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectW(&font);
}

int LineHeight(HWND window, HFONT font) {
  int height = 16;
  if (const HDC dc = GetDC(window)) {
    // The old font goes back before the release, since the caller owns `font` and cannot delete it
    // while a DC holds it.
    const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) {
      height = metrics.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
  }
  return height;
}

SIZE FrameSize(SIZE client, DWORD style, DWORD exStyle, int dpi) {
  // The frame grows outwards from a client area at 0,0, so left and top turn negative: -3 to 363
  // makes a width of 366.
  RECT frame{0, 0, client.cx, client.cy};
  using ForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto forDpi = User32Function<ForDpiFunction>("AdjustWindowRectExForDpi");
  if (forDpi == nullptr || !forDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

RECT WorkAreaUnderCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // Without monitor data the whole primary screen serves, taskbar included.
  if (!GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
  }
  return monitor.rcWork;
}

}  // namespace tolvane::platform
