#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane {

/// What was being done when a run-time error struck. The words a user reads
/// for each, in every language, are in the message catalogue
/// (app/messages.cpp); here is only the fact.
enum class Operation {
  kExamine,               ///< looking at what stands at a name
  kCreateFolder,          ///< making the output folder
  kListWorkingDirectory,  ///< listing the working directory
  kFindNovel,             ///< looking for the novel in a folder
  kOpenInput,             ///< opening the novel
  kExamineInput,          ///< examining the open novel
  kReadInput,             ///< reading the novel
  kRewindInput,           ///< going back to the novel's start
  kReadFile,              ///< reading back an earlier chapter file
  kRewindFile,            ///< going back to an earlier chapter file's start
  kOpenFile,              ///< opening an earlier chapter file to compare it
  kCloseFile,             ///< closing a file
  kCreateFile,            ///< creating a chapter file or its temporary file
  kWriteFile,             ///< writing a chapter file
  kReplaceFile,           ///< renaming a written chapter file over its name
  kReplaceChapterFile,    ///< replacing an earlier chapter file at all
  kRemoveFile,            ///< removing a file left by an earlier run
  kListFolder,            ///< listing the output folder
  kWriteNotice,           ///< writing the notice to standard output
  kWriteText,             ///< writing a text asked for to standard output
  kWriteSummary,          ///< writing the run's summary to standard output
  kShowNotice,            ///< showing the notice box
  kRegisterWindowClass,   ///< registering the main window's class
  kLayOutWindow,          ///< sizing the main window
  kCreateWindow,          ///< creating the main window
  kConvertName,           ///< converting a name to the system's form
  kUseLongName,           ///< passing a name too long for the system
  kOpenConverter,         ///< opening the system's converter of an encoding
  kGoOn,                  ///< going on at all (out of memory, mostly)
  kCutAtPattern,          ///< cutting the novel at a user's pattern
  kSplitNovel,            ///< splitting the novel at all
  kCount                  ///< not an operation: how many there are
};

/// Why an operation failed, when it was not the system that said so.
enum class Cause {
  kSystem,        ///< the system's error number and its own text
  kNotPlainFile,  ///< the novel named is a folder, a FIFO, a device ...
  kIsTheNovel,    ///< a chapter file is the novel itself; detail: its name
  kReadOnly,      ///< the file is marked read-only: the user keeps it as it is
  /// the pattern gave up on too many lines; detail: their numbers, "3, 4"
  kPatternTooCostly,
  /// the chapter folder holds another novel's chapters; detail: that
  /// novel's name, its size and the folder, each ended by a NUL but the last
  kOtherNovelsChapters,
  kUnexpected,  ///< anything else; detail: what the library said
};

/// The one error type of the program: an operation that failed, the file or
/// folder concerned, and why: the system's error number and text, or a
/// cause of the program's own. It is caught in exactly one place, the
/// program's entry, which reports it (in the user's language) and ends the
/// run.
class RunError : public std::runtime_error {
 public:
  /// A failure the system reported: its error `number` and its own `text`.
  RunError(int number, std::string text, Operation operation, std::string path);
  /// A failure the program found itself; `detail` as `cause` says.
  RunError(Cause cause, Operation operation, std::string path, std::string detail = {});

  Cause Why() const { return cause_; }
  /// The system's error number, or 0 when the cause is not kSystem.
  int Number() const { return number_; }
  /// The system's text, or the cause's detail.
  const std::string& Text() const { return text_; }
  Operation What() const { return operation_; }
  const std::string& Path() const { return path_; }

 private:
  Cause cause_;
  int number_;
  std::string text_;
  Operation operation_;
  std::string path_;
};

/// `text` with every control character (C0, DEL, and C1 written in UTF-8)
/// and every invisible character that changes how text looks (the marks,
/// embeddings, overrides and isolates of the direction of writing, the
/// characters of no width, the line and paragraph separators) replaced by a
/// visible escape: "\n" for a line feed, "\x1b" for ESC, "\u009b" for
/// U+009B, "\u202e" for U+202E. Every other byte, UTF-8 or not, stays as it
/// is. Every name or title the program shows goes through it, so that a file
/// name can neither drive a terminal nor pass for another name.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace tolvane
