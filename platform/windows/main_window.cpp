// The program's main window on Windows, "Form1": created at start, never
// shown; its load event is the whole run.

#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

constexpr const wchar_t* kClassName = L"TolvaneForm1";
constexpr const wchar_t* kCaption = L"Form1";

// The form's layout in twips (1/1440 inch): client area 4680 x 3090 placed
// at 60, 450; that is 312 x 206 pixels at 4, 30 on a 96 DPI screen.
constexpr int kClientWidthTwips = 4680;
constexpr int kClientHeightTwips = 3090;
constexpr int kLeftTwips = 60;
constexpr int kTopTwips = 450;
constexpr int kTwipsPerInch = 1440;

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;  // without WS_VISIBLE: it is never shown
constexpr DWORD kExStyle = 0;

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

/// The screen's pixels per inch across and down, 96 when it cannot be had.
POINT ScreenDpi() {
  POINT dpi{96, 96};
  if (const HDC screen = GetDC(nullptr)) {
    dpi.x = GetDeviceCaps(screen, LOGPIXELSX);
    dpi.y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi;
}

/// Registers the window class for as long as it lives.
class FormClass {
 public:
  FormClass() : instance_(GetModuleHandleW(nullptr)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0) {
      throw LastError(Operation::kRegisterWindowClass, "Form1");
    }
  }
  ~FormClass() { UnregisterClassW(kClassName, instance_); }
  FormClass(const FormClass&) = delete;
  FormClass& operator=(const FormClass&) = delete;
  HINSTANCE Instance() const { return instance_; }

 private:
  HINSTANCE instance_;
};

/// The created form; unloading it (when the object goes, after the load
/// event returned or threw) destroys the window and runs its messages
/// until the quit that WM_DESTROY posted, so that no quit is left pending
/// for a message box shown afterwards.
class Form {
 public:
  explicit Form(const FormClass& formClass) {
    const POINT dpi = ScreenDpi();
    RECT frame{0, 0, MulDiv(kClientWidthTwips, dpi.x, kTwipsPerInch),
               MulDiv(kClientHeightTwips, dpi.y, kTwipsPerInch)};
    if (!AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle)) {
      throw LastError(Operation::kLayOutWindow, "Form1");
    }
    window_ = CreateWindowExW(
        kExStyle, kClassName, kCaption, kStyle, MulDiv(kLeftTwips, dpi.x, kTwipsPerInch),
        MulDiv(kTopTwips, dpi.y, kTwipsPerInch), frame.right - frame.left, frame.bottom - frame.top,
        nullptr, nullptr, formClass.Instance(), nullptr);
    if (window_ == nullptr) {
      throw LastError(Operation::kCreateWindow, "Form1");
    }
  }

  ~Form() {
    if (!DestroyWindow(window_)) {
      return;  // no WM_DESTROY, so no quit to wait for
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

 private:
  HWND window_ = nullptr;
};

}  // namespace

void RunMainWindow(const std::function<void()>& onLoad) {
  const FormClass formClass;
  const Form form(formClass);
  // Called here rather than from the window procedure, so that an exception
  // from the run never has to cross the system's frames.
  onLoad();
}

}  // namespace tolvane::platform
