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
// Every box after the notice must show OK alone and fit a screen 768
// pixels high.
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

/// Checks that `box` came, with caption "Tolvane", the system's `icon`,
/// `fragment` in its text and OK as its only button, whole on the screen,
/// then presses OK.
void CheckAndDismissBox(const std::optional<HWND>& box, const std::wstring& fragment,
                        const std::string& icon, Checks& checks, const std::string& what) {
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
  // that is still common is 768 pixels high at 96 DPI.
  const RECT& frame = contents.frame;
  const int height = MulDiv(frame.bottom - frame.top, 96, ScreenDpi());
  checks.Expect(height <= kTallestBox, what + " is " + std::to_string(height) +
                                           " pixels high at 96 DPI, more than " +
                                           std::to_string(kTallestBox));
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
  CheckAndDismissBox(warning, fragment, "warning", checks, "warning box");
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
