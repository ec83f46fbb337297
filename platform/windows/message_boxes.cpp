// What the user sees on Windows: modal message boxes, captioned with the
// application's title that the caller gives, and the user's UI language.

#include <windows.h>

#include <cstddef>
#include <string>

#include "platform/platform.h"
#include "platform/windows/own_box.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

/// `text` (UTF-8) for a message box. It never throws, since it also serves
/// the error report: bytes that are not UTF-8 show as U+FFFD.
std::wstring BoxText(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

/// Shows a modal box with one OK button and returns when it is dismissed;
/// false when the box could not be shown at all.
bool ShowBox(const std::wstring& caption, const std::string& text, UINT icon) {
  return MessageBoxW(nullptr, BoxText(text).c_str(), caption.c_str(), MB_OK | icon) != 0;
}

/// A text for a box: without the line end that a console text would have.
std::string WithoutFinalLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::optional<RunError> ShowNotice(const std::string& caption, const std::string& text) {
  // The run goes on only once the user has seen the notice.
  if (!ShowBox(BoxText(caption), text, 0)) {
    throw LastError(Operation::kShowNotice, caption);
  }
  return std::nullopt;
}

std::string UserLanguageTag() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                       LOCALE_NAME_MAX_LENGTH, 0) == 0) {
    return {};
  }
  return ToUtf8(name);
}

bool ShowsTextInBoxes() { return true; }

std::optional<RunError> ShowSummary(const std::string&) {
  // A run here shows its notice and nothing more, unless something looks
  // wrong: the chapters in their folder are the summary.
  return std::nullopt;
}

bool ShowWarning(const std::string& caption, const std::string&, const std::string& boxText,
                 const WarningButtons& buttons) {
  if (buttons.preview.empty()) {
    ShowBox(BoxText(caption), boxText, MB_ICONWARNING);
    return false;
  }
  // A message box has no button of the program's own.
  constexpr int kPreview = 100;
  return ShowOwnBox(BoxText(caption), BoxText(boxText), BoxIcon::kWarning,
                    {{kPreview, BoxText(buttons.preview)}, {IDOK, BoxText(buttons.ok)}}, IDOK,
                    IDOK) == kPreview;
}

void ShowInformation(const std::string& caption, const std::string& text,
                     const std::string& okLabel) {
  const std::wstring shown = BoxText(WithoutFinalLineEnd(text));
  if (FitsMessageBox(shown)) {
    ShowBox(BoxText(caption), WithoutFinalLineEnd(text), MB_ICONINFORMATION);
    return;
  }
  // Taller than the screen: a box whose text scrolls, never one whose OK
  // button is off the screen.
  ShowOwnBox(BoxText(caption), shown, BoxIcon::kInformation, {{IDOK, BoxText(okLabel)}}, IDOK,
             IDOK);
}

bool HasPreviewWindow() { return true; }

bool PreviewKeyHeld() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

// The notice was the desktop run's one box.
void ShowRefusal(const std::string& caption, const std::string& text) {
  ShowBox(BoxText(caption), WithoutFinalLineEnd(text), MB_ICONWARNING);
}

void ShowRunError(const std::string& caption, const std::string& text) {
  ShowBox(BoxText(caption), text, MB_ICONERROR);
}

}  // namespace tolvane::platform
