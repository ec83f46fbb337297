#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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
/// `cannot create file "单独章节/0003.txt": error 21, Is a directory`; an
/// error that is not the system's (number 0) shows its text alone. Control
/// characters are escaped, so that a file name cannot drive the terminal.
std::string FormatRunError(const RunError& error);

/// `text` with every control character (C0, DEL, and C1 written in UTF-8)
/// replaced by a visible escape: "\n" for a line feed, "\x1b" for ESC,
/// "\u009b" for U+009B. Every other byte, UTF-8 or not, stays as it is.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace tolvane
