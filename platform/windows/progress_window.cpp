// The progress window on Windows: on a long run, after the notice, a small
// window with a standard progress bar and a line saying how far the run has
// got. It takes no focus when it appears, has no button (and no close box:
// it closes itself when the run ends), and lays itself out for the DPI of
// its monitor, again when it is moved to another.
//
// The run goes on in this thread, so the window's messages are handled only
// when it is redrawn; the caller redraws ten times a second, often enough
// for the window to stay responsive and rarely enough to cost nothing.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/windows/window_metrics.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

constexpr const wchar_t* kClassName = L"TolvaneProgress";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION;  // no system menu: no close box
constexpr DWORD kExStyle = 0;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, Windows 8.1 on

// The layout in pixels at 96 DPI, scaled to the window's DPI.
constexpr int kClientWidth = 360;
constexpr int kMargin = 12;
constexpr int kGap = 8;
constexpr int kBarHeight = 18;

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool RegisterProgressClass() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProgressProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

/// Handles the messages that are waiting, as a message loop would; a quit
/// is left for the main window's loop.
void HandleWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

/// The window, its label and its bar; none until Create.
class ProgressWindow {
 public:
  ProgressWindow() = default;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  ~ProgressWindow() { Destroy(); }

  bool Exists() const { return window_ != nullptr; }

  /// Creates the window, hidden, centred on the monitor the user works on.
  /// False when it cannot.
  bool Create(const std::wstring& caption) {
    if (!RegisterProgressClass()) {
      return false;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Placed on that monitor first, so that it takes that monitor's DPI.
    window_ =
        CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, (area.left + area.right) / 2,
                        (area.top + area.bottom) / 2, 1, 1, nullptr, nullptr, instance, nullptr);
    if (window_ == nullptr) {
      return false;
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    label_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0,
                             0, 0, window_, nullptr, instance, nullptr);
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                           nullptr, instance, nullptr);
    if (label_ == nullptr || bar_ == nullptr) {
      return false;
    }
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    LayOut(DpiOf(window_), true);
    return true;
  }

  void Update(int percent, const std::wstring& text) {
    SetWindowTextW(label_, text.c_str());
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  }

  /// Shows the window without taking the focus from whatever has it.
  void Appear() { ShowWindow(window_, SW_SHOWNOACTIVATE); }

  /// Destroys the window; true when there was one.
  bool Destroy() {
    const bool existed = window_ != nullptr;
    if (existed) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);  // and its children
      window_ = label_ = bar_ = nullptr;
    }
    if (font_ != nullptr) {
      DeleteObject(font_);
      font_ = nullptr;
    }
    return existed;
  }

  /// Sizes the window and its contents for `dpi`; centred on its monitor
  /// when `centre`, else where it stands.
  void LayOut(int dpi, bool centre) {
    const HFONT old = font_;
    font_ = MessageFont(dpi);
    SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (old != nullptr) {
      DeleteObject(old);
    }
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, kBaseDpi); };
    const int width = scaled(kClientWidth);
    const int margin = scaled(kMargin);
    const int lineHeight = LineHeight(window_, font_);
    const int barTop = margin + lineHeight + scaled(kGap);
    const int height = barTop + scaled(kBarHeight) + margin;
    MoveWindow(label_, margin, margin, width - 2 * margin, lineHeight, TRUE);
    MoveWindow(bar_, margin, barTop, width - 2 * margin, scaled(kBarHeight), TRUE);
    const SIZE frame = FrameSize(SIZE{width, height}, kStyle, kExStyle, dpi);
    RECT now{};
    GetWindowRect(window_, &now);
    int left = now.left;
    int top = now.top;
    if (centre) {
      MONITORINFO monitor{};
      monitor.cbSize = sizeof monitor;
      GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
      const RECT& area = monitor.rcWork;
      left = (area.left + area.right - frame.cx) / 2;
      top = (area.top + area.bottom - frame.cy) / 2;
    }
    SetWindowPos(window_, nullptr, left, top, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  HWND window_ = nullptr;
  HWND label_ = nullptr;
  HWND bar_ = nullptr;
  HFONT font_ = nullptr;
};

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_CLOSE:
      return 0;  // it goes when the run ends, not before
    case kDpiChanged:
      if (view != nullptr) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        view->LayOut(HIWORD(wParam), false);
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

struct ProgressDisplay::View {
  ProgressWindow progress;
  bool failed = false;  // not tried again, ten times a second
};

ProgressDisplay::ProgressDisplay(std::string caption, std::string linePrefix)
    : caption_(std::move(caption)),
      linePrefix_(std::move(linePrefix)),
      view_(std::make_unique<View>()) {}

ProgressDisplay::~ProgressDisplay() { Close(); }

// Built without the window (see TOLVANE_PROGRESS_WINDOW), a run has no
// progress to report at all, so that the two builds differ by all it costs.
#ifdef TOLVANE_NO_PROGRESS_WINDOW
bool ProgressDisplay::Available() const { return false; }
#else
bool ProgressDisplay::Available() const { return true; }
#endif

void ProgressDisplay::Show(int percent, const std::string& text) {
  ProgressWindow& progress = view_->progress;
  try {
    if (progress.Exists()) {
      progress.Update(percent, ToWide(text));
    } else {
      if (view_->failed || !progress.Create(ToWide(caption_))) {
        progress.Destroy();
        view_->failed = true;
        return;
      }
      progress.Update(percent, ToWide(text));
      progress.Appear();
    }
    HandleWaitingMessages();
  } catch (const std::exception&) {
    // A text that cannot be shown, or no memory: the run goes on without.
  }
}

void ProgressDisplay::Close() {
  if (view_->progress.Destroy()) {
    HandleWaitingMessages();
  }
}

}  // namespace tolvane::platform
