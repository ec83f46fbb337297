// The preview window on Windows: the novel, how it is cut and the table of
// the chapters a run would write, with the controls that change the cut,
// the encoding and the footer. It is a resizable dialog, so that Tab, the
// access keys, Enter (Split) and Esc (Cancel) work as in every dialog; the
// table is a list view in virtual mode, which asks for the rows it draws,
// so that 100,000 chapters cost no more to show than ten. What it shows
// comes from the PreviewModel, polled ten times a second; the scans that
// fill it run on threads of their own, so the window never waits on them.

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/own_box.h"
#include "platform/windows/preview_controls.h"
#include "platform/windows/window_metrics.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

namespace ids = preview;

// WS_VISIBLE is left out, yet the modal dialog is shown once WM_INITDIALOG returns, so the user
// does not see the controls being made and placed. The same two style values go to FrameSize as to
// the template: if they differed, the computed frame would not fit the real one.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX |
                         WS_MINIMIZEBOX | WS_CLIPCHILDREN | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_APPWINDOW;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, Windows 8.1 on
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 100;

// The layout at 96 DPI.
constexpr int kWidth = 780;   // the client area when it opens, at most
constexpr int kHeight = 600;  // (less on a smaller screen)
constexpr int kMinWidth = 560;
constexpr int kMinHeight = 420;
constexpr int kMargin = 10;
constexpr int kGap = 6;
constexpr int kLabelWidth = 120;
constexpr int kButtonWidth = 88;

/// Text from the model, never failing: a preview shows what it can.
std::wstring Wide(const std::string& text) {
  // Whatever is thrown here, the whole text becomes a single question mark and the other texts are
  // still shown. GiveRow and ShowState rely on this, since they run inside the window procedure.
  try {
    return ToWide(text);
  } catch (...) {
    return L"?";
  }
}

// Returns the control's text as UTF-8. The buffer has one character more than the length, because
// GetWindowTextW also writes a terminating null; the resize drops it again.
std::string Narrow(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return ToUtf8(text);
}

// Replaces the whole list and then selects by index. An index past the end falls back to the first
// item: 5 in a list of 3 selects 0. The lists are made without CBS_SORT, so an item's position in
// the combo box equals its position in the vector, which Selected depends on.
void FillCombo(HWND combo, const std::vector<std::string>& items, std::size_t selected) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    // The temporary wide string lives until SendMessageW returns, and by then the combo box has
    // made its own copy.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
  SendMessageW(combo, CB_SETCURSEL, selected < items.size() ? selected : 0, 0);
}

// CB_ERR, which means no selection, is negative and would become a huge index when cast, so it is
// reported as 0. An empty list therefore also gives 0, and callers must check the index against
// their own list.
std::size_t Selected(HWND combo) {
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? 0 : static_cast<std::size_t>(index);
}

/// The window and what it shows.
class PreviewWindow {
 public:
  // The model is held by reference and must outlive the window; the texts and initial choices are
  // copies.
  PreviewWindow(PreviewModel& model, const PreviewChoices& initial)
      : model_(model), texts_(model.Texts()), initial_(initial) {}
  ~PreviewWindow() {
    // The controls only borrow this font, so it may go only after they are gone. ShowPreview sees
    // to that: its window object lives until the modal call has returned.
    if (font_ != nullptr) DeleteObject(font_);
  }
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  void Create(HWND dialog);
  void LayOut();
  void OnDpiChanged(const RECT& suggested);
  void Poll();
  void Changed();
  void GiveRow(NMLVDISPINFOW& info);
  bool Split();
  void MinimumSize(MINMAXINFO& info) const;
  bool IsWarning(HWND control) const { return control == warning_; }

 private:
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  HWND MakeControl(DWORD exStyle, const wchar_t* className, const std::wstring& text, DWORD style,
                   int id);
  void ShowState(const PreviewState& state);
  int Dpi() const { return dpi_; }

  PreviewModel& model_;
  PreviewTexts texts_;
  // Read only by Create. From then on the controls themselves hold the current choices, and
  // Changed reads them from there.
  PreviewChoices initial_;
  HWND dialog_ = nullptr;
  HWND table_ = nullptr;
  HWND warning_ = nullptr;
  // The labels share the id -1, so GetDlgItem cannot tell them apart. LayOut and Changed reach
  // them by position here, which is the order of the label calls in Create.
  std::vector<HWND> labels_;  // novel, cut, pattern, encoding, footer
  HFONT font_ = nullptr;
  int dpi_ = kBaseDpi;
  std::uint64_t shownVersion_ = 0;
  std::uint64_t shownTable_ = 0;
  // No row count is negative, so the first Poll always finds a difference and sets the list's
  // length, even for an empty table.
  std::int64_t shownRows_ = -1;
  std::vector<std::string> shownCuts_;
  // Parallel to shownCuts_, with one entry for each item in the cut list. The two are replaced
  // together, or an index from the list would look up the wrong entry.
  std::vector<bool> cutTakesPattern_;
  // The row last asked for: a list view asks once per column.
  std::int64_t cachedIndex_ = -1;
  PreviewRow cachedRow_;
  std::wstring cell_;
};

// Makes a visible child of no size at the origin; LayOut gives it its place and font. For a child
// window the menu parameter carries the control's id. A failure throws and ends Create, and
// PreviewProc catches it.
HWND PreviewWindow::MakeControl(DWORD exStyle, const wchar_t* className, const std::wstring& text,
                                DWORD style, int id) {
  const HWND control = CreateWindowExW(
      exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control == nullptr) {
    throw LastError(Operation::kCreateWindow, texts_.caption);
  }
  return control;
}

// Runs once, from WM_INITDIALOG. The order matters: make the controls, fill them, size the window,
// and only then let Changed pass the choices to the model and start the timer.
void PreviewWindow::Create(HWND dialog) {
  dialog_ = dialog;
  SetWindowTextW(dialog_, Wide(texts_.caption).c_str());
  const auto label = [this](const std::string& text) {
    labels_.push_back(MakeControl(0, L"STATIC", Wide(text), SS_LEFT | SS_CENTERIMAGE, -1));
  };
  // In the order Tab goes through them, each label before its control.
  label(texts_.novelLabel);
  // SS_NOPREFIX shows an ampersand in the novel's name as it is. The labels are made without that
  // style, so an ampersand in their text marks the access key, which leads to the next control
  // that can take the focus.
  MakeControl(0, L"STATIC", L"", SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX | SS_CENTERIMAGE,
              ids::kNovel);
  label(texts_.cutLabel);
  MakeControl(0, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
              ids::kCut);
  label(texts_.patternLabel);
  MakeControl(WS_EX_CLIENTEDGE, L"EDIT", Wide(initial_.pattern), ES_AUTOHSCROLL | WS_TABSTOP,
              ids::kPattern);
  MakeControl(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS | SS_CENTERIMAGE,
              ids::kPatternMessage);
  label(texts_.encodingLabel);
  MakeControl(0, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ids::kEncoding);
  label(texts_.footerLabel);
  MakeControl(0, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ids::kFooter);
  MakeControl(WS_EX_CLIENTEDGE, L"EDIT", Wide(initial_.footerText), ES_AUTOHSCROLL | WS_TABSTOP,
              ids::kFooterText);
  MakeControl(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, ids::kStatus);
  warning_ = MakeControl(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, ids::kWarning);
  table_ = MakeControl(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                       LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP,
                       ids::kTable);
  ListView_SetExtendedListViewStyle(table_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (std::size_t i = 0; i < texts_.columns.size(); ++i) {
    // The column structure wants a writable pointer, hence a named string and not a temporary. The
    // list view copies the title when the column is inserted.
    std::wstring title = Wide(texts_.columns[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    // The numbers right-aligned, as numbers are read.
    column.fmt = i == 0 || i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.pszText = title.data();
    column.iSubItem = static_cast<int>(i);
    SendMessageW(table_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  MakeControl(0, L"BUTTON", Wide(texts_.split), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK);
  MakeControl(0, L"BUTTON", Wide(texts_.cancel), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);

  const PreviewState state = model_.State();
  shownCuts_ = state.cuts;
  cutTakesPattern_ = state.cutTakesPattern;
  // Setting a selection by message sends no CBN_SELCHANGE, so filling the lists does not call
  // Changed. That is why Create calls it itself further down.
  FillCombo(Control(ids::kCut), state.cuts, initial_.cut);
  FillCombo(Control(ids::kEncoding), texts_.encodings, initial_.encoding);
  FillCombo(Control(ids::kFooter), texts_.footers, initial_.footer);
  SetWindowTextW(Control(ids::kNovel), Wide(state.novel).c_str());

  // Sized for the monitor the user works on, and centred on it.
  dpi_ = DpiOf(dialog_);
  const RECT work = WorkAreaUnderCursor();
  const SIZE wanted =
      FrameSize(SIZE{Scaled(kWidth, dpi_), Scaled(kHeight, dpi_)}, kStyle, kExStyle, dpi_);
  // Never larger than the work area, so the buttons at the bottom stay on a small screen.
  const int width = std::min<int>(wanted.cx, work.right - work.left);
  const int height = std::min<int>(wanted.cy, work.bottom - work.top);
  // Centred by halving what is left over: in a work area 1920 wide starting at 0, a window 800
  // wide begins at 560. The resize sends WM_SIZE at once and so runs LayOut, which needs all five
  // labels and the other controls to exist already.
  SetWindowPos(dialog_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER);
  LayOut();
  Changed();
  Poll();
  SetTimer(dialog_, kPollTimer, kPollMs, nullptr);
}

// Sets the font and places every control from the current client size and dpi_. It keeps nothing
// but the font, so it can be called again at any time after the controls are made.
void PreviewWindow::LayOut() {
  const auto scaled = [this](int pixels) { return Scaled(pixels, Dpi()); };
  const HFONT old = font_;
  font_ = MessageFont(Dpi());
  EnumChildWindows(
      dialog_,
      [](HWND child, LPARAM font) -> BOOL {
        SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(font_));
  // Only now, after every child has been given the new font: WM_SETFONT passes a handle and not a
  // copy, so deleting the old font earlier would leave controls drawing with a dead one.
  if (old != nullptr) DeleteObject(old);

  RECT client{};
  GetClientRect(dialog_, &client);
  const int width = client.right;
  const int margin = scaled(kMargin);
  const int gap = scaled(kGap);
  const int line = LineHeight(dialog_, font_);
  // At least 23 pixels at 96 DPI, more when the user's message font is tall: a line of 15 gives
  // 23, a line of 20 gives 28.
  const int rowHeight = std::max(scaled(23), line + scaled(8));
  const int labelWidth = scaled(kLabelWidth);
  const int fieldLeft = margin + labelWidth + gap;
  // At 96 DPI a client width of 780 leaves 780 - 136 - 10 = 634. In a very narrow or minimized
  // window this goes below zero, which is why place clamps widths to 0.
  const int fieldWidth = width - fieldLeft - margin;
  const int dropHeight = scaled(240);  // what a drop-down list opens to
  int top = margin;
  const auto place = [&](int id, int left, int placedWidth, int height) {
    MoveWindow(Control(id), left, top, std::max(0, placedWidth), height, FALSE);
  };
  const auto placeLabel = [&](std::size_t index) {
    MoveWindow(labels_[index], margin, top, labelWidth, rowHeight, FALSE);
  };
  placeLabel(0);
  place(ids::kNovel, fieldLeft, fieldWidth, rowHeight);
  top += rowHeight + gap;
  placeLabel(1);
  // A drop-down list's window height includes the list it opens, while the closed field takes its
  // height from the font. So the height passed is dropHeight, but top moves on by one row only.
  place(ids::kCut, fieldLeft, fieldWidth, dropHeight);
  top += rowHeight + gap;
  placeLabel(2);
  const int patternWidth = fieldWidth / 2;
  place(ids::kPattern, fieldLeft, patternWidth, rowHeight);
  place(ids::kPatternMessage, fieldLeft + patternWidth + gap, fieldWidth - patternWidth - gap,
        rowHeight);
  top += rowHeight + gap;
  placeLabel(3);
  const int encodingWidth = scaled(150);
  place(ids::kEncoding, fieldLeft, encodingWidth, dropHeight);
  top += rowHeight + gap;
  placeLabel(4);
  const int footerWidth = scaled(170);
  place(ids::kFooter, fieldLeft, footerWidth, dropHeight);
  place(ids::kFooterText, fieldLeft + footerWidth + gap, fieldWidth - footerWidth - gap, rowHeight);
  top += rowHeight + gap;
  place(ids::kStatus, margin, width - 2 * margin, line + scaled(2));
  top += line + scaled(2) + gap / 2;
  // Room for a warning of two lines.
  const int warningHeight = 2 * line + scaled(2);
  place(ids::kWarning, margin, width - 2 * margin, warningHeight);
  top += warningHeight + gap;
  const int buttonTop = client.bottom - margin - rowHeight;
  // The table takes the height left between the warning and the buttons. At 96 DPI with a client
  // height of 600 and a line of 15, top is 213 and buttonTop 567, which gives 567 - 6 - 213 = 348.
  place(ids::kTable, margin, width - 2 * margin, std::max(rowHeight, buttonTop - gap - top));
  const int buttonWidth = scaled(kButtonWidth);
  MoveWindow(Control(IDCANCEL), width - margin - buttonWidth, buttonTop, buttonWidth, rowHeight,
             FALSE);
  MoveWindow(Control(IDOK), width - margin - 2 * buttonWidth - gap, buttonTop, buttonWidth,
             rowHeight, FALSE);
  // The columns: the numbers as wide as they need, the title the rest.
  const std::array<int, 3> fixed = {scaled(70), scaled(100), scaled(90)};
  // Starts with room for the vertical scroll bar, so that its appearance does not push the columns
  // past the edge. With a bar of 17 and a client width of 780, used ends at 285 and the title gets
  // 760 - 285 = 475.
  int used = GetSystemMetrics(SM_CXVSCROLL) + scaled(8);
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    ListView_SetColumnWidth(table_, static_cast<int>(i), fixed[i]);
    used += fixed[i];
  }
  ListView_SetColumnWidth(table_, 3, std::max(scaled(120), width - 2 * margin - used));
  InvalidateRect(dialog_, nullptr, TRUE);
}

void PreviewWindow::OnDpiChanged(const RECT& suggested) {
  // Must come before SetWindowPos, which can send WM_GETMINMAXINFO and WM_SIZE while it runs;
  // MinimumSize and LayOut both work from dpi_. LayOut is called again below because WM_SIZE does
  // not come when the size stays the same.
  dpi_ = DpiOf(dialog_);
  SetWindowPos(dialog_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut();
}

void PreviewWindow::MinimumSize(MINMAXINFO& info) const {
  const SIZE least =
      FrameSize(SIZE{Scaled(kMinWidth, dpi_), Scaled(kMinHeight, dpi_)}, kStyle, kExStyle, dpi_);
  // Windows wants the size of the whole window here, so the smallest client area has its frame
  // added first.
  info.ptMinTrackSize = POINT{least.cx, least.cy};
}

// Reads all the choices back from the controls, enables what belongs to them and hands them to the
// model. Reading everything each time means no caller has to say which control changed.
void PreviewWindow::Changed() {
  PreviewChoices choices;
  choices.cut = Selected(Control(ids::kCut));
  choices.pattern = Narrow(Control(ids::kPattern));
  choices.encoding = Selected(Control(ids::kEncoding));
  choices.footer = Selected(Control(ids::kFooter));
  choices.footerText = Narrow(Control(ids::kFooterText));
  // The index is checked first, since Selected gives 0 even for an empty list.
  const bool takesPattern = choices.cut < cutTakesPattern_.size() && cutTakesPattern_[choices.cut];
  EnableWindow(Control(ids::kPattern), takesPattern);
  EnableWindow(labels_[2], takesPattern);
  ShowWindow(Control(ids::kPatternMessage), takesPattern ? SW_SHOWNA : SW_HIDE);
  // The user's own footer is the last item of the list: with three footers, index 2 enables the
  // field. Adding 1 to the index, and not subtracting 1 from the size, keeps an empty list from
  // wrapping round.
  EnableWindow(Control(ids::kFooterText), choices.footer + 1 == texts_.footers.size());
  model_.Choose(choices);
  // Shows at once what the model already knows about the new choice, without waiting for the next
  // tick.
  Poll();
}

void PreviewWindow::ShowState(const PreviewState& state) {
  if (state.cuts != shownCuts_) {
    // The census has told the families it found: the list grows, and what
    // was chosen stays chosen ("automatic" keeps its place).
    const std::size_t selected = Selected(Control(ids::kCut));
    // The selection was read above because refilling clears it. It is put back by index, so this
    // holds only while the items already listed keep their positions.
    shownCuts_ = state.cuts;
    cutTakesPattern_ = state.cutTakesPattern;
    FillCombo(Control(ids::kCut), state.cuts, selected);
  }
  SetWindowTextW(Control(ids::kStatus), Wide(state.status).c_str());
  SetWindowTextW(warning_, Wide(state.warning).c_str());
  SetWindowTextW(Control(ids::kPatternMessage), Wide(state.patternMessage).c_str());
  EnableWindow(Control(IDOK), state.canSplit);
}

void PreviewWindow::Poll() {
  // One copy serves all the comparisons below, so version, table and rows come from the same call
  // to State even if the model moves on meanwhile.
  const PreviewState state = model_.State();
  if (state.version != shownVersion_) {
    shownVersion_ = state.version;
    ShowState(state);
  }
  if (state.table != shownTable_) {
    // Another table: every row drawn again, from the top.
    shownTable_ = state.table;
    // The cached row belongs to the old table. Without this, a request for the same index would be
    // answered with the old chapter; -1 matches no row.
    cachedIndex_ = -1;
    ListView_SetItemCountEx(table_, state.rows, 0);
    shownRows_ = state.rows;
    InvalidateRect(table_, nullptr, FALSE);
  } else if (state.rows != shownRows_) {
    // The same table, longer: the rows shown, and where the user scrolled
    // to, stay as they are.
    ListView_SetItemCountEx(table_, state.rows, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    shownRows_ = state.rows;
    // Rows can grow while the version stays the same, and then ShowState has not run, so the
    // status is renewed here.
    SetWindowTextW(Control(ids::kStatus), Wide(state.status).c_str());
  }
}

// Answers the list view's request for the text of one cell, by copying it into the buffer the list
// view supplies. Only text is given; requests for anything else are left unanswered.
void PreviewWindow::GiveRow(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  if (item.iItem != cachedIndex_) {
    cachedRow_ = model_.Row(item.iItem);
    // Set only after Row has returned, so that if it throws, the old index still goes with the old
    // row.
    cachedIndex_ = item.iItem;
  }
  const std::string* text = nullptr;
  switch (item.iSubItem) {
    case 0:
      text = &cachedRow_.number;
      break;
    case 1:
      text = &cachedRow_.file;
      break;
    case 2:
      text = &cachedRow_.characters;
      break;
    default:
      text = &cachedRow_.title;
      break;
  }
  cell_ = Wide(*text);
  // The buffer's size counts the terminating null: with cchTextMax 260, a title of 300 characters
  // is cut to 259 and the null goes to index 259. The check at the top, that cchTextMax is above
  // 0, keeps this subtraction from going negative.
  const std::size_t length = std::min<std::size_t>(cell_.size(), item.cchTextMax - 1);
  std::memcpy(item.pszText, cell_.c_str(), length * sizeof(wchar_t));
  item.pszText[length] = L'\0';
}

// Tells whether splitting is allowed now, going by the button's state, which ShowState sets from
// canSplit. The IDOK command can arrive without a click on the button, so PreviewProc asks before
// it closes.
bool PreviewWindow::Split() { return IsWindowEnabled(Control(IDOK)) != FALSE; }

INT_PTR CALLBACK PreviewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages earlier than
  // that, hence the null checks in the cases below.
  auto* window = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      window = reinterpret_cast<PreviewWindow*>(lParam);
      // Stored before Create runs, because Create itself causes messages, such as WM_SIZE, that
      // need the pointer.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      try {
        window->Create(dialog);
      } catch (...) {
        // An exception must not pass through Windows' own calls into this procedure. The -1 is
        // also what the dialog function returns when it fails itself, so ShowPreview handles both
        // in one place.
        EndDialog(dialog, -1);
      }
      return TRUE;  // the focus to the first control
    case WM_TIMER:
      if (window != nullptr && wParam == kPollTimer) window->Poll();
      return TRUE;
    case WM_SIZE:
      if (window != nullptr) window->LayOut();
      return TRUE;
    case WM_GETMINMAXINFO:
      if (window != nullptr) window->MinimumSize(*reinterpret_cast<MINMAXINFO*>(lParam));
      return TRUE;
    case kDpiChanged:
      if (window != nullptr) window->OnDpiChanged(*reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    case WM_CTLCOLORSTATIC:
      if (window != nullptr && window->IsWarning(reinterpret_cast<HWND>(lParam))) {
        // The warning in the colour of the system's warnings to the eye.
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0xA0, 0x40, 0x00));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        // The background brush is the answer to this message. It belongs to the system, so it must
        // not be deleted.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      }
      return FALSE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (window != nullptr && header->idFrom == static_cast<UINT_PTR>(ids::kTable) &&
          header->code == LVN_GETDISPINFOW) {
        // The cast holds only for this notification code; other codes come with other structures
        // behind lParam.
        window->GiveRow(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
        return TRUE;
      }
      return FALSE;
    }
    case WM_COMMAND: {
      if (window == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == IDOK) {
        if (window->Split()) EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Esc and the title bar's close button arrive here too, since the dialog manager turns both
      // into IDCANCEL.
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if ((code == CBN_SELCHANGE &&
           (id == ids::kCut || id == ids::kEncoding || id == ids::kFooter)) ||
          (code == EN_CHANGE && (id == ids::kPattern || id == ids::kFooterText))) {
        window->Changed();
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      KillTimer(dialog, kPollTimer);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Shows the window and returns only when it has closed: true for Split, false for Cancel, and an
// exception if it could not be made. The choices are not returned; the model has them from the
// last call to Choose.
bool ShowPreview(PreviewModel& model, const PreviewChoices& initial) {
  // Done once per process, before the first window, since the list view's class must be registered
  // before MakeControl can use it.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)registered;
  // A template with no control of its own: the window makes them at the
  // monitor's DPI.
  std::vector<WORD> memory((sizeof(DLGTEMPLATE) + 1) / 2 + 3, 0);
  // Copied to the front of the zeroed memory: 18 bytes fill 9 words, and the 3 words left at zero
  // stand for no menu, the default class and an empty title. A style with DS_SETFONT would need
  // font data after them.
  DLGTEMPLATE dialog{};
  dialog.style = kStyle;
  dialog.dwExtendedStyle = kExStyle;
  std::memcpy(memory.data(), &dialog, sizeof dialog);
  PreviewWindow window(model, initial);
  const INT_PTR result = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(memory.data()), nullptr,
      PreviewProc, reinterpret_cast<LPARAM>(&window));
  if (result == -1) {
    throw LastError(Operation::kCreateWindow, model.Texts().caption);
  }
  return result == IDOK;
}

}  // namespace tolvane::platform
