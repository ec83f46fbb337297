#pragma once

// Whether a window the user must never see was ever shown.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace tolvane::wintest {

/// Watches, from a thread of its own, the top-level windows of one process
/// that carry one caption, from the watch's start to its stop: whether
/// such a window was there, and whether one was ever visible. It looks
/// every few milliseconds, so a window shown for longer than that is seen.
class HiddenWindowWatch {
 public:
  HiddenWindowWatch(DWORD processId, std::wstring caption);
  ~HiddenWindowWatch() { Stop(); }
  HiddenWindowWatch(const HiddenWindowWatch&) = delete;
  HiddenWindowWatch& operator=(const HiddenWindowWatch&) = delete;

  struct Seen {
    bool present;  // a window with the caption was there
    bool shown;    // and was visible at least once
  };
  /// Ends the watch; what it saw.
  Seen Stop();

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<bool> present_ = false;
  std::atomic<bool> shown_ = false;
  std::thread thread_;
};

}  // namespace tolvane::wintest
