#pragma once

// What every window of the program needs to be laid out as the system lays
// out its own: the DPI it is drawn at, the message font at that DPI, the
// size of a frame around a client area, and the work area of the monitor
// the user works on.

#include <windows.h>

namespace tolvane::platform {

/// Pixels at 96 DPI, the unit layouts are written in.
inline constexpr int kBaseDpi = 96;

/// `pixels` at 96 DPI, scaled to `dpi`.
inline int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, kBaseDpi); }

/// The DPI `window` is drawn at: its monitor's on Windows 10 and later, the
/// system's before (or when `window` is null).
int DpiOf(HWND window);

/// The font of message boxes at `dpi`, or null (the system font is then
/// used); the caller deletes it.
HFONT MessageFont(int dpi);

/// The height of a line of `font`'s text in `window`.
int LineHeight(HWND window, HFONT font);

/// The outer size of a window of `style` and `exStyle` whose client area is
/// `client`, at `dpi`.
SIZE FrameSize(SIZE client, DWORD style, DWORD exStyle, int dpi);

/// The work area (the screen without the taskbar) of the monitor under the
/// mouse, where the user is working.
RECT WorkAreaUnderCursor();

}  // namespace tolvane::platform
