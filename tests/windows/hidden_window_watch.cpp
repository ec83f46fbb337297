/*
 * Polls WindowsCaptioned from a background thread, latching what it finds in two flags that Stop
 * hands back after ending the loop.
 */
#include "hidden_window_watch.h"

#include <utility>
#include <vector>

#include "message_box_probe.h"

namespace tolvane::wintest {

namespace {

constexpr DWORD kPollMs = 5;

}  // namespace

HiddenWindowWatch::HiddenWindowWatch(DWORD processId, std::wstring caption)
    : thread_([this, processId, caption = std::move(caption)] {
        while (!stop_) {
          for (HWND window : WindowsCaptioned(processId, caption)) {
            present_ = true;
            if (IsWindowVisible(window)) {
              shown_ = true;
            }
          }
          Sleep(kPollMs);
        }
      }) {}

HiddenWindowWatch::Seen HiddenWindowWatch::Stop() {
  stop_ = true;
  // Joining first makes both flags final; a second Stop, as from the destructor, skips the join
  // and returns the same values.
  if (thread_.joinable()) {
    thread_.join();
  }
  return {present_, shown_};
}

}  // namespace tolvane::wintest
