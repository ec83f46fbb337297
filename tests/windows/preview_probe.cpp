/*
 * Finds the preview dialog of another process and reads and steers its controls through window
 * messages. WaitFor yields a probe that keeps just the dialog's handle and process id; controls
 * are looked up by number when needed, so an answer describes the moment of the call. Questions go
 * through Ask or WindowText and wait a bounded time, while button presses, selection notices and
 * keys are posted and may still be unhandled when the call returns. Table cells also need memory
 * inside the other process, because the system does not marshal the list view's item structure.
 */
#include "preview_probe.h"

// After windows.h, which preview_probe.h includes.
#include <commctrl.h>

#include <cstring>

#include "message_box_probe.h"
#include "platform/windows/preview_controls.h"

namespace tolvane::wintest {

namespace {

namespace ids = platform::preview;

constexpr DWORD kPollMs = 50;
// Limit for one question, not for one method: Row asks once for each of four columns, so it may
// take up to 8 seconds.
constexpr DWORD kAnswerMs = 2000;

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// No answer in time leaves the result at 0, which a caller cannot tell from a real 0.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerMs, &result);
  return static_cast<LRESULT>(result);
}

/// Memory in the other process, for a message that hands a pointer.
class RemoteMemory {
 public:
  RemoteMemory(DWORD processId, std::size_t size)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             processId)),
        size_(size) {
    // If the process cannot be opened or the allocation fails, address_ stays null, and Write and
    // Read then return false.
    if (process_ != nullptr) {
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
  }
  ~RemoteMemory() {
    // Freed before the handle is closed, since the call needs it; MEM_RELEASE requires a size of
    // 0.
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  // Valid only inside the other process: pass it in messages, never dereference it here.
  char* Address() const { return static_cast<char*>(address_); }
  bool Write(std::size_t offset, const void* bytes, std::size_t size) const {
    return address_ != nullptr &&
           WriteProcessMemory(process_, Address() + offset, bytes, size, nullptr) != FALSE;
  }
  bool Read(std::size_t offset, void* bytes, std::size_t size) const {
    return address_ != nullptr &&
           ReadProcessMemory(process_, Address() + offset, bytes, size, nullptr) != FALSE;
  }

 private:
  HANDLE process_;
  std::size_t size_;
  void* address_ = nullptr;
};

}  // namespace

std::optional<PreviewProbe> PreviewProbe::WaitFor(DWORD processId, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  do {
    struct Search {
      DWORD processId;
      HWND found = nullptr;
    } search{processId};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* search = reinterpret_cast<Search*>(param);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == search->processId && IsWindowVisible(window) &&
              ClassOf(window) == L"#32770") {
            const HWND table = GetDlgItem(window, ids::kTable);
            // Message boxes share the dialog class, so the list view is what tells the preview
            // from them.
            if (table != nullptr && ClassOf(table) == WC_LISTVIEWW) {
              search->found = window;
              return FALSE;
            }
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return PreviewProbe(search.found, processId);
    Sleep(kPollMs);
  } while (GetTickCount64() < deadline);
  return std::nullopt;
}

RECT PreviewProbe::Frame() const {
  RECT frame{};
  GetWindowRect(window_, &frame);
  return frame;
}

int PreviewProbe::Rows() const {
  return static_cast<int>(Ask(Control(ids::kTable), LVM_GETITEMCOUNT, 0, 0));
}

int PreviewProbe::WaitUntilFull(DWORD timeoutMs, std::optional<int> rows) const {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    // The status says the reading goes on with "…" until the table is full.
    const std::wstring status = Status();
    // An empty status counts as still reading. The status is taken before the count, so that a
    // count returned as full is not older than the status that said so.
    const bool reading = status.empty() || status.find(L"…") != std::wstring::npos;
    const int now = Rows();
    // With `rows` 120 and a count of 80 the wait goes on even after reading ends. At the deadline
    // the current count is returned anyway, so the caller must compare it.
    if ((!reading && (!rows || now == *rows)) || GetTickCount64() >= deadline) return now;
    Sleep(kPollMs);
  }
}

TableRow PreviewProbe::Row(int index) const {
  constexpr int kCharacters = 512;
  // One block holds the item first and its text buffer right behind it. The item is written in
  // this process's layout, so both processes need the same pointer size.
  RemoteMemory memory(processId_, sizeof(LVITEMW) + kCharacters * sizeof(wchar_t));
  std::wstring cells[4];
  for (int column = 0; column < 4; ++column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = kCharacters;
    item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(LVITEMW));
    // A failed write or read ends the loop, leaving this cell and the later ones empty.
    if (!memory.Write(0, &item, sizeof item)) break;
    const auto length = static_cast<std::size_t>(Ask(Control(ids::kTable), LVM_GETITEMTEXTW,
                                                     static_cast<WPARAM>(index),
                                                     reinterpret_cast<LPARAM>(memory.Address())));
    std::wstring text(kCharacters, L'\0');
    if (!memory.Read(sizeof(LVITEMW), text.data(), kCharacters * sizeof(wchar_t))) break;
    // Drops the unused tail: an answer of 5 keeps 5 of the 512 characters.
    text.resize(std::min<std::size_t>(length, kCharacters));
    cells[column] = text;
  }
  return {cells[0], cells[1], cells[2], cells[3]};
}

int PreviewProbe::TopRow() const {
  return static_cast<int>(Ask(Control(ids::kTable), LVM_GETTOPINDEX, 0, 0));
}

int PreviewProbe::RowsPerPage() const {
  return static_cast<int>(Ask(Control(ids::kTable), LVM_GETCOUNTPERPAGE, 0, 0));
}

std::wstring PreviewProbe::Text(int id) const { return WindowText(Control(id)); }
std::wstring PreviewProbe::Status() const { return Text(ids::kStatus); }
std::wstring PreviewProbe::Warning() const { return Text(ids::kWarning); }
std::wstring PreviewProbe::PatternMessage() const { return Text(ids::kPatternMessage); }

std::vector<std::wstring> PreviewProbe::Items(int control) const {
  std::vector<std::wstring> items;
  const HWND list = Control(control);
  const int count = static_cast<int>(Ask(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXT is marshalled by the system between the processes.
    const auto length = static_cast<std::size_t>(Ask(list, CB_GETLBTEXTLEN, i, 0));
    // One more for the terminating null the list writes: a 3-character item needs 4, then is cut
    // back to 3.
    std::wstring text(length + 1, L'\0');
    Ask(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    items.push_back(text);
  }
  return items;
}

void PreviewProbe::Choose(int control, int index) const {
  const HWND list = Control(control);
  // Setting the selection by message sends no CBN_SELCHANGE, so it is posted afterwards, when the
  // new index is already in place.
  Ask(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // What the list tells its window when the user picks an item.
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

void PreviewProbe::Type(int control, const std::wstring& text) const {
  // A single-line field tells its window of the change (EN_CHANGE).
  Ask(Control(control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool PreviewProbe::Enabled(int control) const { return IsWindowEnabled(Control(control)) != FALSE; }

void PreviewProbe::Press(int button) const {
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(button)));
}

void PreviewProbe::JumpToEnd() const {
  const HWND table = Control(ids::kTable);
  PostMessageW(table, WM_KEYDOWN, VK_END, 0);
  PostMessageW(table, WM_KEYUP, VK_END, 0xC0000001);
}

}  // namespace tolvane::wintest
