#pragma once

// The preview window of another process, as its user sees and steers it:
// its table (a list view, read across the processes), its lists and fields,
// and its buttons.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane::wintest {

/// A row of the chapter table: number, file, characters, title.
struct TableRow {
  std::wstring number, file, characters, title;
};

class PreviewProbe {
 public:
  /// Waits at most `timeoutMs` for the preview window of process
  /// `processId`: a visible dialog holding a list view.
  static std::optional<PreviewProbe> WaitFor(DWORD processId, DWORD timeoutMs);

  HWND Window() const { return window_; }
  RECT Frame() const;

  /// The rows the table holds now.
  int Rows() const;
  /// Waits at most `timeoutMs` until the table is full (its status no
  /// longer says it is reading) and holds `rows` rows, if given; returns
  /// the rows then.
  int WaitUntilFull(DWORD timeoutMs, std::optional<int> rows = std::nullopt) const;
  /// Row `index` as the table shows it.
  TableRow Row(int index) const;
  /// Index of the first row the table shows, and how many fit.
  int TopRow() const;
  int RowsPerPage() const;

  std::wstring Status() const;
  std::wstring Warning() const;
  std::wstring PatternMessage() const;
  /// The items of a drop-down list (by the window's control number).
  std::vector<std::wstring> Items(int control) const;
  /// Chooses item `index` of a drop-down list, as a click would.
  void Choose(int control, int index) const;
  /// Types `text` into a field, replacing what it held.
  void Type(int control, const std::wstring& text) const;
  bool Enabled(int control) const;
  /// Presses a button: IDOK (Split) or IDCANCEL.
  void Press(int button) const;
  /// Presses the End key in the table, as a user jumping to its last row.
  void JumpToEnd() const;

 private:
  PreviewProbe(HWND window, DWORD processId) : window_(window), processId_(processId) {}
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  std::wstring Text(int id) const;

  HWND window_;
  DWORD processId_;
};

}  // namespace tolvane::wintest
