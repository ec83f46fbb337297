#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tolvane {

/// What became of a chapter file once its text was complete.
enum class ChapterFileOutcome {
  kWritten,    ///< created, or replaced with the new text
  kUnchanged,  ///< it already held exactly the new text and was left alone
};

/// One chapter file as its text arrives. Until Commit nothing is seen under
/// the chapter's name: a reader of the folder finds the earlier file there,
/// or nothing, never a part of the new text.
class ChapterFile {
 public:
  /// Without Commit (the run failed, or the chapter is dropped), the new
  /// text is thrown away and the name keeps what it had.
  virtual ~ChapterFile() = default;

  /// Adds `bytes` at the end of the text. Throws RunError when that fails.
  virtual void Write(std::string_view bytes) = 0;

  /// The text is complete: the file takes the chapter's name, whole.
  /// Throws RunError when that fails; the name then keeps what it had.
  virtual ChapterFileOutcome Commit() = 0;
};

/// Where chapter files go: the output folder on the disk in a run, memory
/// in a test. Start may be called from several threads at once, and each
/// ChapterFile is used by one thread at a time.
class FileOutput {
 public:
  virtual ~FileOutput() = default;

  /// Begins the chapter file `name` (a bare name such as "0001.txt") in the
  /// output folder. Throws RunError when it cannot be written there.
  virtual std::unique_ptr<ChapterFile> Start(const std::string& name) = 0;
};

}  // namespace tolvane
