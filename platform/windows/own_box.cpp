#include "platform/windows/own_box.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/windows/window_metrics.h"

namespace tolvane::platform {

namespace {

constexpr int kMargin = 12;
constexpr int kGap = 10;
constexpr int kTextWidth = 480;  // the widest a line of text is, at 96 DPI
constexpr int kButtonWidth = 75;
constexpr int kButtonGap = 6;
constexpr int kTextId = 100;

/// What the dialog procedure needs, handed over by WM_INITDIALOG.
struct Box {
  std::wstring text;
  BoxIcon icon;
  std::vector<OwnBoxButton> buttons;
  int defaultId;
  int cancelId;
  HFONT font = nullptr;
};

/// The size `text` takes in `font`, wrapped at `width` pixels.
SIZE TextSize(HWND window, HFONT font, const std::wstring& text, int width) {
  RECT area{0, 0, width, 0};
  if (const HDC dc = GetDC(window)) {
    const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
  }
  return SIZE{area.right - area.left, area.bottom - area.top};
}

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

void LayOut(HWND dialog, Box& box) {
  const int dpi = DpiOf(dialog);
  const auto scaled = [dpi](int pixels) { return Scaled(pixels, dpi); };
  if (box.font != nullptr) DeleteObject(box.font);
  box.font = MessageFont(dpi);
  const RECT work = WorkAreaUnderCursor();
  const int margin = scaled(kMargin);
  const int gap = scaled(kGap);
  const int iconSize = box.icon != BoxIcon::kNone ? GetSystemMetrics(SM_CXICON) : 0;
  const int lineHeight = LineHeight(dialog, box.font);
  const int buttonHeight = std::max(scaled(23), lineHeight + scaled(8));
  const SIZE frameExtra = FrameSize(SIZE{0, 0}, kStyle, kExStyle, dpi);
  // The text as wide as reads well, narrower on a small screen.
  const int widest =
      (work.right - work.left) - frameExtra.cx - 2 * margin - (iconSize > 0 ? iconSize + gap : 0);
  const int textWidth = std::min(scaled(kTextWidth), widest);
  SIZE text = TextSize(dialog, box.font, box.text, textWidth);
  // At most most of the screen, with room to spare around it.
  const int tallest = (work.bottom - work.top) * 6 / 7 - frameExtra.cy - 3 * margin - buttonHeight;
  const bool scrolls = text.cy > tallest;
  HWND field = nullptr;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (scrolls) {
    // Too long for the screen: a field that scrolls, as high as fits.
    text.cx = textWidth + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
    text.cy = tallest;
    field =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", WithCrLf(box.text).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE |
                            ES_READONLY | ES_AUTOVSCROLL,
                        0, 0, 0, 0, dialog, reinterpret_cast<HMENU>(kTextId), instance, nullptr);
  } else {
    field = CreateWindowExW(0, L"STATIC", box.text.c_str(),
                            WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0, 0, 0,
                            0, dialog, reinterpret_cast<HMENU>(kTextId), instance, nullptr);
  }
  SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
  if (scrolls) {
    // Read from its start.
    SendMessageW(field, EM_SETSEL, 0, 0);
    SendMessageW(field, WM_VSCROLL, SB_TOP, 0);
  }
  const int textLeft = margin + (iconSize > 0 ? iconSize + gap : 0);
  MoveWindow(field, textLeft, margin, text.cx, text.cy, FALSE);
  if (box.icon != BoxIcon::kNone) {
    const HWND icon =
        CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin, margin,
                        iconSize, iconSize, dialog, nullptr, instance, nullptr);
    const HICON shown = LoadIconW(nullptr, box.icon == BoxIcon::kWarning
                                               ? MAKEINTRESOURCEW(32515)    // IDI_WARNING
                                               : MAKEINTRESOURCEW(32516));  // IDI_INFORMATION
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(shown), 0);
  }
  // The buttons in a row at the bottom right, each wide enough for its label.
  std::vector<int> widths;
  int row = 0;
  for (const OwnBoxButton& button : box.buttons) {
    const int width = std::max<int>(
        scaled(kButtonWidth), TextSize(dialog, box.font, button.label, 10000).cx + scaled(20));
    widths.push_back(width);
    row += width + (row > 0 ? scaled(kButtonGap) : 0);
  }
  const int clientWidth = std::max<int>(textLeft + text.cx + margin, row + 2 * margin);
  const int buttonTop = margin + std::max<int>(text.cy, iconSize) + margin;
  const int clientHeight = buttonTop + buttonHeight + margin;
  int left = clientWidth - margin - row;
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    const OwnBoxButton& button = box.buttons[i];
    const DWORD kind = button.id == box.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    const HWND control = CreateWindowExW(
        0, L"BUTTON", button.label.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, left,
        buttonTop, widths[i], buttonHeight, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
    left += widths[i] + scaled(kButtonGap);
  }
  const SIZE frame = FrameSize(SIZE{clientWidth, clientHeight}, kStyle, kExStyle, dpi);
  const int x = work.left + std::max(0L, (work.right - work.left - frame.cx) / 2);
  const int y = work.top + std::max(0L, (work.bottom - work.top - frame.cy) / 2);
  SetWindowPos(dialog, nullptr, x, y, frame.cx, frame.cy, SWP_NOZORDER);
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = reinterpret_cast<Box*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      LayOut(dialog, *box);
      SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(box->defaultId), 0);
      SetFocus(GetDlgItem(dialog, box->defaultId));
      MessageBeep(box->icon == BoxIcon::kWarning ? MB_ICONWARNING : MB_ICONINFORMATION);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      if (box == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      if (id == IDCANCEL) {
        EndDialog(dialog, box->cancelId);
        return TRUE;
      }
      for (const OwnBoxButton& button : box->buttons) {
        if (button.id == id) {
          EndDialog(dialog, id);
          return TRUE;
        }
      }
      return FALSE;
    }
    case WM_CTLCOLORSTATIC:
      // The read-only field is drawn as text to read, not as a disabled one.
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kTextId) && box != nullptr &&
          (GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWL_STYLE) & ES_READONLY) != 0 &&
          (GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWL_STYLE) & ES_MULTILINE) != 0) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::wstring WithCrLf(const std::wstring& text) {
  std::wstring lines;
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) lines += L'\r';
    lines += text[i];
  }
  return lines;
}

bool FitsMessageBox(const std::wstring& text) {
  const int dpi = DpiOf(nullptr);
  const HFONT font = MessageFont(dpi);
  // A message box wraps its text at about this width, and adds its caption,
  // margins and button.
  const SIZE size = TextSize(nullptr, font, text, Scaled(kTextWidth, dpi));
  if (font != nullptr) DeleteObject(font);
  const RECT work = WorkAreaUnderCursor();
  // Boxes taller than two thirds of the screen read badly, and one more
  // line could push the button off it.
  return size.cy + Scaled(140, dpi) <= (work.bottom - work.top) * 2 / 3;
}

int ShowOwnBox(const std::wstring& caption, const std::wstring& text, BoxIcon icon,
               const std::vector<OwnBoxButton>& buttons, int defaultId, int cancelId) {
  // A dialog template with no control of its own: LayOut makes them, at
  // the monitor's DPI. It is a dialog so that Tab, Enter and Esc work as in
  // every box of the system.
  std::vector<WORD> memory((sizeof(DLGTEMPLATE) + 1) / 2 + 3 + caption.size() + 1, 0);
  DLGTEMPLATE dialog{};
  dialog.style = kStyle;
  dialog.dwExtendedStyle = kExStyle;
  std::memcpy(memory.data(), &dialog, sizeof dialog);
  WORD* after = memory.data() + (sizeof(DLGTEMPLATE) + 1) / 2;
  after[0] = 0;  // no menu
  after[1] = 0;  // the dialog class
  std::memcpy(after + 2, caption.c_str(), (caption.size() + 1) * sizeof(wchar_t));
  Box box{text, icon, buttons, defaultId, cancelId};
  const INT_PTR pressed = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(memory.data()), nullptr,
      BoxProc, reinterpret_cast<LPARAM>(&box));
  if (box.font != nullptr) DeleteObject(box.font);
  return pressed > 0 ? static_cast<int>(pressed) : 0;
}

}  // namespace tolvane::platform
