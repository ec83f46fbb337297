#pragma once

#include <stdexcept>
#include <string>

namespace tolvane {

/// The one error type of the program: a failed operating-system operation.
/// It carries the system's error number and text, what was being done and
/// the file or folder concerned. It is caught in exactly one place, the
/// program's entry, which reports it and ends the run.
class RunError : public std::runtime_error {
 public:
  RunError(int number, std::string text, std::string action, std::string path);

  int Number() const { return number_; }
  const std::string& Text() const { return text_; }
  const std::string& Action() const { return action_; }
  const std::string& Path() const { return path_; }

 private:
  int number_;
  std::string text_;
  std::string action_;
  std::string path_;
};

/// One line for the user, e.g.
/// `cannot create file "单独章节/0003.txt": error 21, Is a directory`.
std::string FormatRunError(const RunError& error);

}  // namespace tolvane
