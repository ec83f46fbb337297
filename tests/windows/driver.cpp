// The Windows end-to-end driver. It starts tolvane.exe in a prepared working
// folder, acts as the user at its message boxes, and checks what it shows
// (its boxes, and never its main window), how it ends and what it leaves on
// the disk. run.sh runs it under Wine.
//
//   driver split   <tolvane.exe> <work> <input> <expected>
//       A run that succeeds: <work> starts as a copy of <input>; afterwards it
//       must hold <input>'s files unchanged and, as "单独章节", exactly the
//       files of <expected>\单独章节.
//   driver fail    <tolvane.exe> <work> <input> <fragment>
//       A run that fails after the notice: an error box (the error icon)
//       whose text holds
//       <fragment> ("{work}" stands for the working folder's full path), exit
//       code 1, and no chapter file written.
//   driver warn    <tolvane.exe> <work> <input> <fragment>
//       A run that succeeds with a result that looks wrong: after the
//       notice, one warning box (the warning icon) whose text holds
//       <fragment>, then exit code 0.
//   driver long    <tolvane.exe> <work> <input> <progress> <fragment>
//       A long run that ends in a warning: after the notice, the progress
//       window (caption "Tolvane", a progress bar, a text holding
//       <progress>, no button, no close box, not in the foreground), gone
//       when the warning box holding <fragment> comes; then exit code 0.
//   driver drop    <tolvane.exe> <cwd> <novel> <expected>
//       A file dropped onto the exe, the way Explorer starts it: <novel>'s
//       full path as the one argument, the working folder <cwd> elsewhere.
//       The folder holding <novel> must get "单独章节" before the notice and,
//       afterwards, exactly the files of <expected>\单独章节 in it; <cwd>
//       must stay as it was.
//   driver message <tolvane.exe> <work> <exit code> <fragment> <argument>...
//       A run with these arguments: one box holding <fragment>, then that
//       exit code, and nothing changed in <work>. The box's icon is told by
//       the code: information for 0, warning for a refusal (2), error for 1.
//
//   driver browse <tolvane.exe> <work> <rows> <pattern> <rows with it>
//       --list opens the preview window: its table holds <rows> rows and
//       shows the last within a second of a jump to the end; the user's own
//       heading <pattern> makes it <rows with it>; Cancel writes nothing.
//   driver previewsplit <tolvane.exe> <work> <input> <expected> <pattern> <table>
//       --list, then the user's own break <pattern> in the preview, then
//       Split: the notice, and exactly the files of <expected>\单独章节,
//       which are the table's (written to <table> as --list prints rows).
//   driver warnpreview <tolvane.exe> <work> <input> <fragment> <rows>
//       A plain run warned of: the warning's Preview opens the preview
//       window of <rows> rows, with the warning; Cancel writes nothing more.
//   driver shiftpreview <tolvane.exe> <work>
//       Started with Shift held down: the preview window, no notice before
//       it; Cancel writes nothing.
//
// Every box after the notice must show OK alone (a warning: OK and
// Preview), and every box and window lie whole on a screen of 1024 x 768.
//   driver hide    <file>...
//       Marks each file hidden, as Windows tools and users do, and checks
//       that the system now reports it so.
//   driver version <tolvane.exe>
//       The version resource as Windows reads it.
//   driver manifest <tolvane.exe>
//       The application manifest and the icon as Windows reads them.
//
// Exit status: 0 when every check held, 1 when one failed, 2 on bad usage.
// Every wait is bounded; a child still running at the end is killed.

#include <windows.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "folder_tree.h"
#include "hidden_window_watch.h"
#include "manifest_check.h"
#include "message_box_probe.h"
#include "platform/windows/preview_controls.h"
#include "preview_probe.h"
#include "version_check.h"
#include "wide_text.h"

namespace tolvane::wintest {

namespace {

constexpr const wchar_t* kTitle = L"Tolvane";
constexpr const wchar_t* kMainWindowCaption = L"Form1";
constexpr const wchar_t* kOutputFolder = L"单独章节";
constexpr const wchar_t* kNoticeText = L"单独章节创建完成,请查看<单独章节>目录.";

// Wine starts a process in a second or two; these leave room for a slow
// machine and still end a hung run well within the suite's time.
constexpr DWORD kBoxTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 60000;
constexpr DWORD kCloseTimeoutMs = 10000;

// The tallest a box may be at 96 DPI: a screen 768 pixels high, less a
// taskbar.
constexpr int kTallestBox = 700;

/// The failed checks of one run.
class Checks {
 public:
  void Expect(bool holds, const std::string& what) {
    if (!holds) {
      failures_.push_back(what);
    }
  }
  void ExpectTree(const FolderTree& expected, const FolderTree& actual, const std::string& when) {
    for (const std::string& difference : TreeDifferences(expected, actual)) {
      failures_.push_back(when + ": " + difference);
    }
  }
  bool Failed() const { return !failures_.empty(); }
  int Report() const {
    for (const std::string& failure : failures_) {
      Print(failure + "\n");
    }
    return failures_.empty() ? 0 : 1;
  }

 private:
  std::vector<std::string> failures_;
};

/// `text` in quotes, for a failure message. (Built by appending: GCC 12
/// warns falsely on `"literal" + std::string` here.)
std::string Quote(const std::wstring& text) {
  std::string quoted(1, '"');
  quoted += Utf8(text);
  quoted += '"';
  return quoted;
}

std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 4] = {};
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
  return length == 0 || length >= MAX_PATH * 4 ? path : std::wstring(full, length);
}

/// The box's one OK button, checking that it is the only button.
std::optional<BoxButton> OnlyOkButton(const BoxContents& box, Checks& checks,
                                      const std::string& which) {
  checks.Expect(box.buttons.size() == 1,
                which + ": " + std::to_string(box.buttons.size()) + " buttons, expected only OK");
  for (const BoxButton& button : box.buttons) {
    if (button.id == IDOK) {
      return button;
    }
  }
  checks.Expect(false, which + ": no OK button");
  return std::nullopt;
}

/// Dismisses the box with OK, or fails the check.
void Dismiss(HWND box, const std::optional<BoxButton>& ok, Checks& checks,
             const std::string& which) {
  checks.Expect(ok.has_value() && PressOk(box, *ok, kCloseTimeoutMs),
                which + ": did not close on OK");
}

int ScreenDpi() {
  int dpi = 96;
  if (const HDC screen = GetDC(nullptr)) {
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi : 96;
}

/// The icon of the box that a run ending with `exitCode` shows: a refusal
/// warns, a failure is an error, and what was asked for informs.
std::string IconOfExit(DWORD exitCode) {
  return exitCode == 0 ? "information" : exitCode == 2 ? "warning" : "error";
}

/// Checks that the window `frame` lies whole on the screen (1024 x 768 in
/// the suite), and no taller than a small screen less its taskbar.
void ExpectOnScreen(const RECT& frame, Checks& checks, const std::string& what) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  checks.Expect(frame.left >= 0 && frame.top >= 0 && frame.right <= width && frame.bottom <= height,
                what + " at " + std::to_string(frame.left) + "," + std::to_string(frame.top) + "-" +
                    std::to_string(frame.right) + "," + std::to_string(frame.bottom) +
                    " is not whole on a screen of " + std::to_string(width) + " x " +
                    std::to_string(height));
  const int tall = MulDiv(frame.bottom - frame.top, 96, ScreenDpi());
  checks.Expect(tall <= kTallestBox, what + " is " + std::to_string(tall) +
                                         " pixels high at 96 DPI, more than " +
                                         std::to_string(kTallestBox));
}

/// The warning's buttons: OK, and Preview, which opens the preview window.
struct WarningButtons {
  std::optional<BoxButton> ok;
  std::optional<BoxButton> preview;
};

WarningButtons ReadWarningButtons(const BoxContents& box, Checks& checks) {
  WarningButtons buttons;
  for (const BoxButton& button : box.buttons) {
    if (button.id == IDOK) {
      buttons.ok = button;
    } else if (button.text.find(L"预览") != std::wstring::npos ||
               button.text.find(L"Preview") != std::wstring::npos) {
      buttons.preview = button;
    }
  }
  checks.Expect(
      box.buttons.size() == 2 && buttons.ok && buttons.preview,
      "warning box: " + std::to_string(box.buttons.size()) + " buttons, expected OK and Preview");
  return buttons;
}

/// What a box offers: OK alone, or (a run's warning) OK and Preview, and
/// which of them is pressed.
enum class Buttons { kOk, kOkOfWarning, kPreviewOfWarning };

/// Checks that `box` came, with caption "Tolvane", the system's `icon`,
/// `fragment` in its text and its `buttons`, whole on the screen, then
/// presses OK, or Preview.
void CheckAndDismissBox(const std::optional<HWND>& box, const std::wstring& fragment,
                        const std::string& icon, Checks& checks, const std::string& what,
                        Buttons buttons = Buttons::kOk) {
  if (!box) {
    checks.Expect(false, "no " + what);
    return;
  }
  const BoxContents contents = ReadMessageBox(*box);
  checks.Expect(contents.caption == kTitle, what + " caption " + Quote(contents.caption));
  checks.Expect(contents.text.find(fragment) != std::wstring::npos,
                what + " text " + Quote(contents.text) + " lacks " + Quote(fragment));
  checks.Expect(contents.icon == icon, what + " shows " +
                                           (contents.hasIcon ? contents.icon : "no icon") +
                                           ", expected the " + icon + " icon");
  // A box taller than the screen hides its OK button; the smallest screen
  // that is still common is 1024 x 768 at 96 DPI.
  ExpectOnScreen(contents.frame, checks, what);
  if (buttons != Buttons::kOk) {
    const WarningButtons offered = ReadWarningButtons(contents, checks);
    Dismiss(*box, buttons == Buttons::kPreviewOfWarning ? offered.preview : offered.ok, checks,
            what);
    return;
  }
  Dismiss(*box, OnlyOkButton(contents, checks, what), checks, what);
}

/// The main window, watched from the child's start: there through the
/// run, and never once shown.
void CheckMainWindowNeverShown(HiddenWindowWatch& watch, Checks& checks) {
  const HiddenWindowWatch::Seen seen = watch.Stop();
  checks.Expect(seen.present, "no window captioned Form1 during the run");
  checks.Expect(!seen.shown, "Form1 was shown; it must never be");
}

/// Waits for the run's notice, checks it and the folder at that moment
/// (`atNotice`), and presses OK. Returns the notice, or nothing
/// when none came.
std::optional<HWND> PassNotice(ChildProcess& child, const std::wstring& work,
                               const FolderTree& atNotice, Checks& checks) {
  const std::optional<HWND> notice = WaitForMessageBox(child.Id(), kBoxTimeoutMs);
  if (!notice) {
    checks.Expect(false, child.Running() ? "no notice within 30 s" : "ended without a notice");
    return std::nullopt;
  }
  const BoxContents box = ReadMessageBox(*notice);
  checks.Expect(box.caption == kTitle, "notice caption " + Quote(box.caption));
  checks.Expect(box.text == kNoticeText, "notice text " + Quote(box.text));
  checks.Expect(!box.hasIcon, "notice shows an icon");
  const std::optional<BoxButton> ok = OnlyOkButton(box, checks, "notice");
  // Shown before any chapter is written: the folder is there, as it was.
  checks.ExpectTree(atNotice, ReadTree(work), "at the notice");
  Dismiss(*notice, ok, checks, "notice");
  return notice;
}

/// Waits for the child's end and checks its exit code. A box that comes up
/// meanwhile fails the check with its text and is dismissed, so that the
/// run can still end.
void ExpectEnd(ChildProcess& child, HWND previous, DWORD expectedCode, Checks& checks) {
  const ULONGLONG deadline = GetTickCount64() + kExitTimeoutMs;
  while (GetTickCount64() < deadline) {
    if (const std::optional<DWORD> code = child.ExitCode()) {
      checks.Expect(*code == expectedCode, "exit code " + std::to_string(*code) + ", expected " +
                                               std::to_string(expectedCode));
      return;
    }
    if (const std::optional<HWND> box = WaitForMessageBox(child.Id(), 200, previous)) {
      const BoxContents contents = ReadMessageBox(*box);
      checks.Expect(false,
                    "unexpected box " + Quote(contents.caption) + ": " + Quote(contents.text));
      for (const BoxButton& button : contents.buttons) {
        PressOk(*box, button, kCloseTimeoutMs);
        break;
      }
      previous = *box;
    }
  }
  checks.Expect(false, "still running after 60 s; killed");
  child.Kill();
}

/// The working folder as it must be when the notice shows: as prepared,
/// with the output folder made if nothing had its name.
FolderTree TreeAtNotice(const FolderTree& input) {
  FolderTree tree = input;
  if (!tree.contains(kOutputFolder)) {
    tree[kOutputFolder] = TreeEntry{true, {}};
  }
  return tree;
}

/// Starts `exe` with `arguments` in `cwd` and checks a run that splits the
/// novel in `folder`, which holds `input` before it: the notice, exit code
/// 0, the main window never shown, and afterwards `folder` holding `input`
/// with, as "单独章节", exactly the files of <expectedDir>\单独章节.
void CheckSplit(const std::wstring& exe, const std::vector<std::wstring>& arguments,
                const std::wstring& cwd, const std::wstring& folder, const FolderTree& input,
                const std::wstring& expectedDir, Checks& checks) {
  FolderTree atEnd = Without(input, kOutputFolder);
  atEnd.merge(Subtree(ReadTree(expectedDir), kOutputFolder));
  ChildProcess child(exe, arguments, cwd);
  HiddenWindowWatch mainWindow(child.Id(), kMainWindowCaption);
  const std::optional<HWND> notice = PassNotice(child, folder, TreeAtNotice(input), checks);
  if (notice) {
    ExpectEnd(child, *notice, 0, checks);
    CheckMainWindowNeverShown(mainWindow, checks);
    checks.ExpectTree(atEnd, ReadTree(folder), "after the run");
  }
}

int RunSplit(const std::wstring& exe, const std::wstring& work, const std::wstring& inputDir,
             const std::wstring& expectedDir, const std::vector<std::wstring>& arguments) {
  Checks checks;
  const FolderTree input = ReadTree(inputDir);
  checks.ExpectTree(input, ReadTree(work), "before the run");
  CheckSplit(exe, arguments, work, work, input, expectedDir, checks);
  return checks.Report();
}

int RunFail(const std::wstring& exe, const std::wstring& work, const std::wstring& inputDir,
            std::wstring fragment) {
  Checks checks;
  if (const std::size_t at = fragment.find(L"{work}"); at != std::wstring::npos) {
    fragment.replace(at, 6, work);
  }
  const FolderTree input = ReadTree(inputDir);
  checks.ExpectTree(input, ReadTree(work), "before the run");
  const FolderTree atNotice = TreeAtNotice(input);

  ChildProcess child(exe, {}, work);
  HiddenWindowWatch mainWindow(child.Id(), kMainWindowCaption);
  const std::optional<HWND> notice = PassNotice(child, work, atNotice, checks);
  if (!notice) {
    return checks.Report();
  }
  const std::optional<HWND> error = WaitForMessageBox(child.Id(), kBoxTimeoutMs, *notice);
  CheckAndDismissBox(error, fragment, "error", checks, "error box");
  ExpectEnd(child, error.value_or(*notice), 1, checks);
  CheckMainWindowNeverShown(mainWindow, checks);
  checks.ExpectTree(atNotice, ReadTree(work), "after the run");
  return checks.Report();
}

/// Passes the notice of a run in `work`, prepared as a copy of `inputDir`;
/// `beforeWarning`, when set, checks what comes before the warning box,
/// which must then come, hold `fragment` and close on OK; then the run must
/// end with exit code 0.
int RunWarned(const std::wstring& exe, const std::wstring& work, const std::wstring& inputDir,
              const std::wstring& fragment,
              const std::function<void(ChildProcess&, Checks&)>& beforeWarning) {
  Checks checks;
  const FolderTree input = ReadTree(inputDir);
  checks.ExpectTree(input, ReadTree(work), "before the run");
  ChildProcess child(exe, {}, work);
  const std::optional<HWND> notice = PassNotice(child, work, TreeAtNotice(input), checks);
  if (!notice) {
    return checks.Report();
  }
  if (beforeWarning) {
    beforeWarning(child, checks);
  }
  const std::optional<HWND> warning = WaitForMessageBox(child.Id(), kExitTimeoutMs, *notice);
  CheckAndDismissBox(warning, fragment, "warning", checks, "warning box", Buttons::kOkOfWarning);
  ExpectEnd(child, warning.value_or(*notice), 0, checks);
  return checks.Report();
}

int RunWarn(const std::wstring& exe, const std::wstring& work, const std::wstring& inputDir,
            const std::wstring& fragment) {
  return RunWarned(exe, work, inputDir, fragment, nullptr);
}

int RunLong(const std::wstring& exe, const std::wstring& work, const std::wstring& inputDir,
            const std::wstring& progressText, const std::wstring& fragment) {
  return RunWarned(exe, work, inputDir, fragment, [&](ChildProcess& child, Checks& checks) {
    // The run has taken more than half a second, as a long one would;
    // held up, since how fast this machine writes files is not known.
    child.Pause(700);
    const std::optional<HWND> window = WaitForProgressWindow(child.Id(), kExitTimeoutMs);
    if (!window) {
      checks.Expect(false, "no progress window");
      return;
    }
    const HWND foreground = GetForegroundWindow();
    // It may first show the reading that finds the chapters: watched until
    // it shows their writing.
    ProgressContents contents = ReadProgressWindow(*window);
    const ULONGLONG deadline = GetTickCount64() + kExitTimeoutMs;
    while (contents.text.find(progressText) == std::wstring::npos && IsWindowVisible(*window) &&
           GetTickCount64() < deadline) {
      Sleep(50);
      contents = ReadProgressWindow(*window);
    }
    checks.Expect(contents.caption == kTitle, "progress window caption " + Quote(contents.caption));
    checks.Expect(contents.text.find(progressText) != std::wstring::npos,
                  "progress text " + Quote(contents.text) + " lacks " + Quote(progressText));
    checks.Expect(contents.position >= 0 && contents.position <= 100,
                  "progress bar at " + std::to_string(contents.position));
    checks.Expect(contents.buttons == 0,
                  "progress window has " + std::to_string(contents.buttons) + " buttons");
    checks.Expect(!contents.closeBox, "progress window has a close box");
    checks.Expect(foreground != *window, "progress window took the focus");
    // Gone before anything else is shown: the warning comes after the run.
    const std::optional<HWND> box = WaitForMessageBox(child.Id(), kExitTimeoutMs);
    checks.Expect(box.has_value(), "no box after the progress window");
    checks.Expect(!IsWindow(*window) || !IsWindowVisible(*window),
                  "the progress window is still there when the run has ended");
  });
}

// -- The preview window ------------------------------------------------------

constexpr DWORD kPreviewTimeoutMs = 60000;
/// How soon the last row shows after a jump to the end of the table.
constexpr ULONGLONG kJumpMs = 1000;

/// The index of the first of `items` that holds one of `parts`, or -1.
int IndexHolding(const std::vector<std::wstring>& items, const std::vector<std::wstring>& parts) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (const std::wstring& part : parts) {
      if (items[i].find(part) != std::wstring::npos) return static_cast<int>(i);
    }
  }
  return -1;
}

/// Waits for the preview window of `child`, checks that it is whole on the
/// screen and that its table fills; nothing when it did not come.
std::optional<PreviewProbe> WaitForPreview(ChildProcess& child, Checks& checks) {
  std::optional<PreviewProbe> preview = PreviewProbe::WaitFor(child.Id(), kPreviewTimeoutMs);
  if (!preview) {
    checks.Expect(false, "no preview window");
    return std::nullopt;
  }
  ExpectOnScreen(preview->Frame(), checks, "the preview window");
  preview->WaitUntilFull(kPreviewTimeoutMs);
  return preview;
}

/// Chooses the user's own rule (`heading`, else break lines) with
/// `pattern` in the preview, and waits for the table to follow.
void ChooseOwnRule(const PreviewProbe& preview, bool heading, const std::wstring& pattern,
                   Checks& checks) {
  namespace ids = platform::preview;
  const std::vector<std::wstring> cuts = preview.Items(ids::kCut);
  const int own = heading ? IndexHolding(cuts, {L"My own headings", L"自己的标题规则"})
                          : IndexHolding(cuts, {L"My own break lines", L"自己的分隔行规则"});
  checks.Expect(own >= 0, "no cut of the user's own among the preview's cuts");
  if (own < 0) return;
  preview.Choose(ids::kCut, own);
  Sleep(200);
  checks.Expect(preview.Enabled(ids::kPattern), "the pattern field stays disabled");
  preview.Type(ids::kPattern, pattern);
  Sleep(200);
  preview.WaitUntilFull(kPreviewTimeoutMs);
}

/// Presses Cancel and checks that the run ends without another window and
/// that `work` is as `before`.
void CancelPreview(ChildProcess& child, const PreviewProbe& preview, const std::wstring& work,
                   const FolderTree& before, Checks& checks) {
  preview.Press(IDCANCEL);
  ExpectEnd(child, preview.Window(), 0, checks);
  checks.ExpectTree(before, ReadTree(work), "after Cancel");
}

/// The preview of a long novel opened by --list: it holds `rows` rows, its
/// last shown within a second of a jump to the end; the user's own heading
/// `pattern` makes it `otherRows`; Cancel writes nothing.
int RunPreviewBrowse(const std::wstring& exe, const std::wstring& work, int rows,
                     const std::wstring& pattern, int otherRows) {
  Checks checks;
  const FolderTree before = ReadTree(work);
  ChildProcess child(exe, {L"--list"}, work);
  const std::optional<PreviewProbe> preview = WaitForPreview(child, checks);
  if (!preview) return checks.Report();
  const int full = preview->WaitUntilFull(kPreviewTimeoutMs, rows);
  checks.Expect(full == rows, "the table holds " + std::to_string(full) + " rows, expected " +
                                  std::to_string(rows));
  const ULONGLONG jumped = GetTickCount64();
  preview->JumpToEnd();
  bool shown = false;
  while (!shown && GetTickCount64() - jumped <= kJumpMs) {
    shown = preview->TopRow() + preview->RowsPerPage() >= rows &&
            preview->Row(rows - 1).number == std::to_wstring(rows);
    if (!shown) Sleep(10);
  }
  checks.Expect(shown, "the last row did not show within " + std::to_string(kJumpMs) +
                           " ms of the jump to the end (top row " +
                           std::to_string(preview->TopRow()) + ", its number " +
                           Quote(preview->Row(rows - 1).number) + ")");
  ChooseOwnRule(*preview, true, pattern, checks);
  checks.Expect(preview->Rows() == otherRows,
                "with the heading " + Quote(pattern) + " the table holds " +
                    std::to_string(preview->Rows()) + " rows, expected " +
                    std::to_string(otherRows) + " (" + Quote(preview->Status()) + ", " +
                    Quote(preview->PatternMessage()) + ")");
  CancelPreview(child, *preview, work, before, checks);
  return checks.Report();
}

/// The preview opened by --list, the user's own break `pattern` chosen in
/// it, then Split: the table (written to `tableFile`, as --list prints its
/// rows) names exactly the files written, which are those of
/// <expected>\单独章节.
int RunPreviewSplit(const std::wstring& exe, const std::wstring& work, const std::wstring& inputDir,
                    const std::wstring& expectedDir, const std::wstring& pattern,
                    const std::wstring& tableFile) {
  Checks checks;
  const FolderTree input = ReadTree(inputDir);
  FolderTree atEnd = Without(input, kOutputFolder);
  atEnd.merge(Subtree(ReadTree(expectedDir), kOutputFolder));
  ChildProcess child(exe, {L"--list"}, work);
  const std::optional<PreviewProbe> preview = WaitForPreview(child, checks);
  if (!preview) return checks.Report();
  ChooseOwnRule(*preview, false, pattern, checks);
  std::string table;
  std::vector<std::wstring> files;
  for (int i = 0; i < preview->Rows(); ++i) {
    const TableRow row = preview->Row(i);
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%6s  %-10s %10s  ", Utf8(row.number).c_str(),
                  Utf8(row.file).c_str(), Utf8(row.characters).c_str());
    table += numbers + Utf8(row.title) + "\n";
    files.push_back(row.file);
  }
  if (FILE* out = _wfopen(tableFile.c_str(), L"wb")) {
    std::fwrite(table.data(), 1, table.size(), out);
    std::fclose(out);
  }
  checks.Expect(preview->Enabled(IDOK), "Split is disabled: " + Quote(preview->Status()));
  preview->Press(IDOK);
  // The window goes before the run starts: the notice is the next box.
  const ULONGLONG deadline = GetTickCount64() + kCloseTimeoutMs;
  while (IsWindow(preview->Window()) && IsWindowVisible(preview->Window()) &&
         GetTickCount64() < deadline) {
    Sleep(50);
  }
  checks.Expect(!IsWindow(preview->Window()) || !IsWindowVisible(preview->Window()),
                "the preview window stays after Split");
  const std::optional<HWND> notice = PassNotice(child, work, TreeAtNotice(input), checks);
  if (!notice) return checks.Report();
  ExpectEnd(child, *notice, 0, checks);
  checks.ExpectTree(atEnd, ReadTree(work), "after Split");
  std::vector<std::wstring> written;
  for (const auto& [name, entry] : Subtree(ReadTree(work), kOutputFolder)) {
    if (!entry.folder) written.push_back(name.substr(name.find_last_of(L'\\') + 1));
  }
  checks.Expect(written == files,
                "the files written are not the table's " + std::to_string(files.size()) + " files");
  return checks.Report();
}

/// A plain run of a novel whose cut looks wrong: the warning's Preview
/// opens the preview window on it, holding `rows` rows; Cancel then writes
/// nothing more.
int RunWarnPreview(const std::wstring& exe, const std::wstring& work, const std::wstring& inputDir,
                   const std::wstring& fragment, int rows) {
  Checks checks;
  const FolderTree input = ReadTree(inputDir);
  ChildProcess child(exe, {}, work);
  const std::optional<HWND> notice = PassNotice(child, work, TreeAtNotice(input), checks);
  if (!notice) return checks.Report();
  const std::optional<HWND> warning = WaitForMessageBox(child.Id(), kExitTimeoutMs, *notice);
  CheckAndDismissBox(warning, fragment, "warning", checks, "warning box",
                     Buttons::kPreviewOfWarning);
  const FolderTree split = ReadTree(work);
  const std::optional<PreviewProbe> preview = WaitForPreview(child, checks);
  if (!preview) return checks.Report();
  checks.Expect(preview->Rows() == rows, "the preview holds " + std::to_string(preview->Rows()) +
                                             " rows, expected " + std::to_string(rows));
  checks.Expect(!preview->Warning().empty(), "the preview shows no warning");
  CancelPreview(child, *preview, work, split, checks);
  return checks.Report();
}

/// Started with Shift held down, as from Explorer: the preview, before any
/// notice; Cancel writes nothing.
int RunShiftPreview(const std::wstring& exe, const std::wstring& work) {
  Checks checks;
  const FolderTree before = ReadTree(work);
  keybd_event(VK_SHIFT, 0, 0, 0);
  std::optional<PreviewProbe> preview;
  {
    ChildProcess child(exe, {}, work);
    preview = PreviewProbe::WaitFor(child.Id(), kPreviewTimeoutMs);
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    checks.Expect(preview.has_value(), "no preview window with Shift held down");
    if (preview) {
      checks.Expect(!WaitForMessageBox(child.Id(), 0, preview->Window()).has_value(),
                    "a box beside the preview");
      preview->WaitUntilFull(kPreviewTimeoutMs);
      CancelPreview(child, *preview, work, before, checks);
    }
  }
  return checks.Report();
}

int RunDrop(const std::wstring& exe, const std::wstring& cwd, const std::wstring& novel,
            const std::wstring& expectedDir) {
  Checks checks;
  const std::wstring folder = novel.substr(0, novel.find_last_of(L'\\'));
  const FolderTree cwdBefore = ReadTree(cwd);
  CheckSplit(exe, {novel}, cwd, folder, ReadTree(folder), expectedDir, checks);
  checks.ExpectTree(cwdBefore, ReadTree(cwd), "in the working folder");
  return checks.Report();
}

int RunMessage(const std::wstring& exe, const std::wstring& work, DWORD expectedCode,
               const std::wstring& fragment, const std::vector<std::wstring>& arguments) {
  Checks checks;
  const FolderTree before = ReadTree(work);
  ChildProcess child(exe, arguments, work);
  const std::optional<HWND> box = WaitForMessageBox(child.Id(), kBoxTimeoutMs);
  CheckAndDismissBox(box, fragment, IconOfExit(expectedCode), checks, "message box");
  ExpectEnd(child, box.value_or(nullptr), expectedCode, checks);
  checks.ExpectTree(before, ReadTree(work), "after the run");
  return checks.Report();
}

int RunHide(const std::vector<std::wstring>& files) {
  Checks checks;
  for (const std::wstring& file : files) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    const bool marked = attributes != INVALID_FILE_ATTRIBUTES &&
                        SetFileAttributesW(file.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
    const DWORD number = GetLastError();
    checks.Expect(marked && (GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0,
                  "cannot mark " + Quote(file) + " hidden (error " + std::to_string(number) + ")");
  }
  return checks.Report();
}

int RunVersion(const std::wstring& exe) {
  Checks checks;
  for (const std::string& problem : VersionResourceProblems(exe)) {
    checks.Expect(false, problem);
  }
  return checks.Report();
}

int RunManifest(const std::wstring& exe) {
  Checks checks;
  for (const std::string& problem : ManifestProblems(exe)) {
    checks.Expect(false, problem);
  }
  for (const std::string& problem : IconProblems(exe)) {
    checks.Expect(false, problem);
  }
  return checks.Report();
}

int Usage() {
  Print(
      "usage: driver split <exe> <work> <input> <expected> [<argument>...]\n"
      "       driver fail <exe> <work> <input> <fragment>\n"
      "       driver warn <exe> <work> <input> <fragment>\n"
      "       driver long <exe> <work> <input> <progress> <fragment>\n"
      "       driver drop <exe> <cwd> <novel> <expected>\n"
      "       driver message <exe> <work> <exit code> <fragment> <argument>...\n"
      "       driver browse <exe> <work> <rows> <heading pattern> <rows with it>\n"
      "       driver previewsplit <exe> <work> <input> <expected> <break pattern> <table file>\n"
      "       driver warnpreview <exe> <work> <input> <fragment> <rows>\n"
      "       driver shiftpreview <exe> <work>\n"
      "       driver hide <file>...\n"
      "       driver version <exe>\n"
      "       driver manifest <exe>\n");
  return 2;
}

int Main(const std::vector<std::wstring>& args) {
  if (args.size() < 2) {
    return Usage();
  }
  const std::wstring& mode = args[0];
  if (mode == L"hide") {
    return RunHide(std::vector<std::wstring>(args.begin() + 1, args.end()));
  }
  const std::wstring exe = FullPath(args[1]);
  if (mode == L"version" && args.size() == 2) {
    return RunVersion(exe);
  }
  if (mode == L"manifest" && args.size() == 2) {
    return RunManifest(exe);
  }
  if (args.size() < 3) {
    return Usage();
  }
  const std::wstring work = FullPath(args[2]);
  if (mode == L"split" && args.size() >= 5) {
    return RunSplit(exe, work, FullPath(args[3]), FullPath(args[4]),
                    std::vector<std::wstring>(args.begin() + 5, args.end()));
  }
  if (mode == L"fail" && args.size() == 5) {
    return RunFail(exe, work, FullPath(args[3]), args[4]);
  }
  if (mode == L"warn" && args.size() == 5) {
    return RunWarn(exe, work, FullPath(args[3]), args[4]);
  }
  if (mode == L"long" && args.size() == 6) {
    return RunLong(exe, work, FullPath(args[3]), args[4], args[5]);
  }
  if (mode == L"drop" && args.size() == 5) {
    return RunDrop(exe, work, FullPath(args[3]), FullPath(args[4]));
  }
  if (mode == L"browse" && args.size() == 6) {
    return RunPreviewBrowse(exe, work, std::stoi(args[3]), args[4], std::stoi(args[5]));
  }
  if (mode == L"previewsplit" && args.size() == 7) {
    return RunPreviewSplit(exe, work, FullPath(args[3]), FullPath(args[4]), args[5], args[6]);
  }
  if (mode == L"warnpreview" && args.size() == 6) {
    return RunWarnPreview(exe, work, FullPath(args[3]), args[4], std::stoi(args[5]));
  }
  if (mode == L"shiftpreview" && args.size() == 3) {
    return RunShiftPreview(exe, work);
  }
  if (mode == L"message" && args.size() >= 6) {
    return RunMessage(exe, work, std::stoul(args[3]), args[4],
                      std::vector<std::wstring>(args.begin() + 5, args.end()));
  }
  return Usage();
}

}  // namespace

}  // namespace tolvane::wintest

int wmain(int argc, wchar_t** argv) {
  try {
    return tolvane::wintest::Main(std::vector<std::wstring>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    tolvane::wintest::Print(std::string("driver error: ") + error.what() + "\n");
    return 2;
  }
}
