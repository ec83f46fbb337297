/*
 * Keeps an error's parts and joins them into text, briefly for what() and in full for the user.
 */
#include "platform/run_error.h"

#include <utility>

namespace tolvane {

// The base class is initialized first, so the message reads action and path before they are moved
// from.
RunError::RunError(int number, std::string text, std::string action, std::string path)
    : std::runtime_error(action + " \"" + path + "\""),
      number_(number),
      text_(std::move(text)),
      action_(std::move(action)),
      path_(std::move(path)) {}

std::string FormatRunError(const RunError& error) {
  return error.Action() + " \"" + error.Path() + "\": error " + std::to_string(error.Number()) +
         ", " + error.Text();
}

}  // namespace tolvane
