#pragma once

// Every operating-system operation the program uses, behind one narrow seam.
// There is one implementation per operating system (platform/posix,
// platform/windows), chosen by the build; nothing above this header knows
// which one it runs on.
//
// Names of files and folders are UTF-8 strings relative to the working
// directory; the file contents are bytes and are never converted. Every
// failure is thrown as a RunError naming the file or folder concerned.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "split/run_error.h"

namespace tolvane::platform {

/// The program's arguments after its name, as UTF-8. On Windows they are
/// read from the wide (UTF-16) command line, so that a path in any script
/// reaches the program whole whatever the code page; `argv` serves
/// elsewhere, its bytes as they are.
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);

/// The path of the entry `name` in the folder that holds the entry at
/// `path`: "novels/a.txt" and "b" give "novels/b"; a bare "a.txt" gives "b".
std::string SiblingPath(const std::string& path, const std::string& name);

/// Creates the program's single main window, which is never shown, runs
/// `onLoad` as its load event, then unloads the window. Returns when
/// `onLoad` has returned; an exception from `onLoad` passes through after
/// the window is gone.
void RunMainWindow(const std::function<void()>& onLoad);

/// True when anything (folder, file, link) of that name exists. Throws
/// RunError when the entry cannot be examined for another reason than its
/// absence.
bool EntryExists(const std::string& name);

/// Creates the folder. Throws RunError when it cannot.
void MakeFolder(const std::string& name);

/// Shows the run's notice: on Windows a box that waits for the user's OK;
/// elsewhere a text on standard output, after which the run goes straight
/// on. Throws RunError when the run must not go on without it. Returns the
/// failure when the notice could not be delivered but the run may go on (a
/// closed or full standard output): the caller reports it once the chapters
/// are written.
std::optional<RunError> ShowNotice(const std::string& caption, const std::string& text);

/// One entry of the working directory, as the system reports it. Whether it
/// may be the novel is decided elsewhere, by one portable rule.
struct DirectoryEntry {
  std::string name;        ///< bare name, UTF-8
  bool plainFile = false;  ///< a plain file, or a link that leads to one
  bool hidden = false;     ///< marked hidden or system by the system itself
  /// Why the entry could not be examined, when it could not; plainFile is
  /// then false. Absence (a dangling link) is no error.
  std::optional<RunError> examineError;
  std::uint64_t size = 0;  ///< in bytes, set for a plain file (of a link: what it leads to)
};

/// Every entry of the working directory except "." and "..". Throws
/// RunError naming the working directory when it cannot be listed.
std::vector<DirectoryEntry> ListWorkingDirectory();

/// How many processors the program may run on: those its process is bound
/// to (taskset, a container's share of the machine) where the system tells,
/// else every one it has; at least 1.
unsigned UsableProcessors();

/// The working directory's full path, for messages, or "." when it cannot
/// be had.
std::string WorkingDirectory();

/// The full path of `path` (relative to the working directory, or already
/// full), for messages; `path` itself when it cannot be had.
std::string FullPath(const std::string& path);

/// A RunError saying, in the system's own words, that nothing of the kind
/// sought was found.
RunError NotFoundError(Operation operation, const std::string& path);

/// What tells one file from another on its system, whatever its names: two
/// names with equal identities are the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// A plain file opened for sequential reading; closed when the object goes.
class InputFile {
 public:
  /// Opens the file for reading only, in a way that never blocks on a FIFO
  /// or a device. Throws RunError when it cannot, or when it is not a plain
  /// file.
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// The open file's identity, to recognise it under another name.
  const FileIdentity& Identity() const { return identity_; }

  /// Reads up to `capacity` bytes; returns how many, 0 at end of file.
  /// Throws RunError when reading fails.
  std::size_t Read(char* buffer, std::size_t capacity);

  /// Reads up to `capacity` bytes from `offset` bytes into the file; returns
  /// how many, 0 at or past its end. Leaves where Read goes on as it was;
  /// safe on several threads at once, and beside Read. Throws RunError when
  /// reading fails.
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) const;

  /// Goes back to the start of the file. Throws RunError when it cannot.
  void Rewind();

  /// The file's size in bytes now, or 0 when the system cannot tell; only
  /// for showing how far reading has got.
  std::uint64_t Size() const;

  /// Closes the file. Throws RunError when closing fails.
  void Close();

  /// The system's own handle of an open file (each platform defines it),
  /// which closes it when it goes.
  struct Handle;

 private:
  friend class OutputFolder;
  /// Takes over the open handle of a chapter file read back.
  InputFile(std::string name, std::unique_ptr<Handle> handle, FileIdentity identity);

  std::string name_;
  bool novel_;  ///< the novel, or a chapter file read back
  std::unique_ptr<Handle> handle_;
  FileIdentity identity_;
};

/// What stands at a name, examined without following a link.
enum class EntryKind {
  kNothing,
  kPlainFile,
  kFolder,  ///< on Windows also a link to a folder, which it shows as one
  kLink,    ///< a symbolic link; on Windows a reparse point that is no folder
  kOther,   ///< a FIFO, a device, a socket ...
};

struct EntryFacts {
  EntryKind kind = EntryKind::kNothing;
  FileIdentity identity;   ///< set for a plain file
  std::uint64_t size = 0;  ///< set for a plain file
  /// Set for a plain file the user marked read-only: on Windows its
  /// read-only attribute, elsewhere no write permission for its owner.
  /// The system's own rights are another matter (root may write anything).
  bool readOnly = false;
};

class OutputFolder;

/// A file being written in the output folder, seen under the name it is
/// meant for only once it is complete (Commit). Without Commit it is
/// removed when the object goes; a killed run leaves it, at the most,
/// under its temporary name.
class NewFile {
 public:
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  /// Adds `bytes` at the end. Throws RunError when writing fails.
  void Write(std::string_view bytes);

  /// Closes the file and gives it its name, in place of whatever entry
  /// stands there (a link itself, never what it leads to). Throws RunError
  /// when any of that fails; the name then keeps what it had.
  void Commit();

  /// Gives the file its name only where nothing stands there, in one step
  /// that never replaces anything. Returns false, the name untouched, when
  /// something does, or where the system cannot promise that without a
  /// look of its own: the file then waits for Commit. Throws RunError when
  /// it fails otherwise.
  bool CommitIfNew();

  /// The system's own handle of an open file.
  struct Handle;

 private:
  friend class OutputFolder;
  NewFile(OutputFolder& folder, std::string name, std::string temporaryName,
          std::unique_ptr<Handle> handle, bool named);

  OutputFolder& folder_;
  std::string name_;
  std::string temporaryName_;
  std::unique_ptr<Handle> handle_;
  bool named_;  ///< it stands at temporaryName_, rather than at no name at all
};

/// The folder that receives the chapter files. It may be a link to a
/// folder: the files then go into the folder it leads to. No file is ever
/// written through a link, and no existing file is ever opened for
/// writing: files are made new, then given their names. Once open, it may
/// be used from several threads at once.
class OutputFolder {
 public:
  /// Names the folder; nothing is opened yet.
  explicit OutputFolder(std::string name);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  /// Opens the folder in order to write `firstFile` into it. Throws RunError
  /// reporting that `firstFile` cannot be created when the folder cannot be
  /// opened (for instance, when a plain file has its name).
  void Open(const std::string& firstFile);

  /// `name` in the folder, as shown in messages ("单独章节/0001.txt").
  std::string PathOf(const std::string& name) const;

  /// The names of the folder's entries, without "." and "..". Throws
  /// RunError when the folder cannot be listed.
  std::vector<std::string> EntryNames();

  /// What stands at `name`; a link is reported as itself. Throws RunError
  /// when it cannot be examined for another reason than its absence.
  EntryFacts Examine(const std::string& name);

  /// Opens the plain file `name`, as Examine found it (`identity`), for
  /// reading, without following a link or blocking on anything else.
  /// Returns null when it is no longer that file, or when reading it is not
  /// allowed. Throws RunError when opening fails otherwise.
  std::unique_ptr<InputFile> OpenForReading(const std::string& name, const FileIdentity& identity);

  /// Makes a new, empty file that is to become `name`: where the system
  /// allows, it has no name at all until Commit (a run killed meanwhile
  /// leaves nothing); elsewhere it is made new at `temporaryName`, which
  /// must be unique to the run. Throws RunError when it cannot be made.
  std::unique_ptr<NewFile> Create(const std::string& name, const std::string& temporaryName);

  /// Marks the file `name` hidden where the system marks files so (on
  /// Windows its hidden attribute); elsewhere a name that starts with "."
  /// is hidden already, and nothing is done. Throws RunError when it fails.
  void MarkHidden(const std::string& name);

  /// Removes the entry `name`, which is not a folder (a link is removed
  /// itself where the system can tell it is one); nothing standing there is
  /// no error. Throws RunError when it cannot be removed.
  void Remove(const std::string& name);

  /// The system's own handle of the open folder, with what it has learnt
  /// of the folder's file system.
  struct Handle;

 private:
  friend class NewFile;
  std::string name_;
  std::unique_ptr<Handle> handle_;
};

/// The file's own name in `path`, without the folders before it:
/// "novels/a.txt" gives "a.txt" (on Windows "novels\\a.txt" too).
std::string FileNameOf(const std::string& path);

/// The code points the system's GB18030 converter gives `bytes` (iconv; on
/// Windows code page 54936), or nothing when it refuses any of them: an
/// invalid byte, a character it does not know, or one cut off at the end.
/// Where a Windows lacks code page 54936 (Wine does), its GBK code page 936
/// stands in: it knows the two-byte characters, and no four-byte one.
/// Throws RunError when the system has no such converter at all. May be
/// called from several threads at once.
std::optional<std::u32string> DecodeGb18030(std::string_view bytes);

/// The code points the system's Big5 converter gives `bytes` (iconv's
/// BIG5-HKSCS, else BIG5; on Windows code page 950, which reads the Hong
/// Kong supplement's rows as private use), or nothing when it refuses any
/// of them. Throws
/// RunError when the system has no such converter at all. May be called
/// from several threads at once.
std::optional<std::u32string> DecodeBig5(std::string_view bytes);

/// `bytes`, text in the encoding `encoding` ("GB18030", "UTF-8",
/// "UTF-16LE", "UTF-16BE" or "Big5"), as UTF-8 for the user to read, converted by
/// the system's own tables; what is not valid in that encoding shows as
/// U+FFFD. Only for showing a few characters of a novel, never for its text.
std::string DisplayText(std::string_view bytes, std::string_view encoding);

/// The language the user reads, as the system names it: on POSIX systems
/// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
/// ("zh_CN.UTF-8"), or "" when none is; on Windows the locale name of the
/// user's UI language ("zh-CN"). Which texts that means is decided above.
/// Called at start, while the program has one thread: on POSIX systems it
/// also sets the C library's texts, for the system's error texts, to that
/// language.
std::string UserLanguageTag();

/// True where ShowInformation and ShowRefusal put their text in a message
/// box (Windows), false where they write it to a terminal.
bool ShowsTextInBoxes();

/// Shows an informative text asked for by the user (usage, version), in a
/// box captioned `caption` where texts go into boxes: a message box when it
/// fits the screen, else a window that fits it and scrolls, closed by a
/// button labelled `okLabel`. Throws RunError when it cannot be written.
void ShowInformation(const std::string& caption, const std::string& text,
                     const std::string& okLabel);

/// Shows the run's closing summary, once every chapter is written: on
/// POSIX systems a line on standard output; on Windows nothing, since a
/// run there shows only its notice unless something is wrong. Returns the
/// failure when it could not be delivered; the caller reports it.
std::optional<RunError> ShowSummary(const std::string& line);

/// The labels of a warning box's buttons: OK, and the one that asks for
/// the preview window (none when empty).
struct WarningButtons {
  std::string ok;
  std::string preview;
};

/// Warns that the run's result looks wrong: on POSIX systems the one line
/// `line` (the title already before it) on standard error, the run still
/// a success; on Windows a box captioned `caption` with a warning icon,
/// holding `boxText`, with the buttons `buttons`. Returns true when the
/// user asked for the preview.
bool ShowWarning(const std::string& caption, const std::string& line, const std::string& boxText,
                 const WarningButtons& buttons);

/// True where the program has a preview window (Windows): there --list
/// opens it, the warning box offers it, and so does starting the program
/// with Shift held down.
bool HasPreviewWindow();

/// True when the user holds Shift down as the program starts (Windows; a
/// desktop user's way to ask for the preview); false elsewhere.
bool PreviewKeyHeld();

/// What the preview window shows and lets the user choose, as the run
/// behind it (app/preview_session.*) keeps it; the window only lays it out.
/// Every text is in the user's language already.
struct PreviewTexts {
  std::string caption;
  std::string novelLabel, encodingLabel, cutLabel, patternLabel, footerLabel;
  std::vector<std::string> columns;    ///< number, file, characters, title
  std::vector<std::string> encodings;  ///< the first is "automatic"
  std::vector<std::string> footers;    ///< built in, none, own text (the last)
  std::string split, cancel;
};

/// What the user has chosen in the window: an index into each list, and
/// the texts typed.
struct PreviewChoices {
  std::size_t cut = 0;  ///< into PreviewState::cuts; 0 is "automatic"
  std::string pattern;  ///< for the cuts that take one
  std::size_t encoding = 0;
  std::size_t footer = 0;
  std::string footerText;
  bool operator==(const PreviewChoices&) const = default;
};

/// What the window shows now, besides the rows.
struct PreviewState {
  std::uint64_t version = 0;  ///< changes whenever anything else does
  std::uint64_t table = 0;    ///< changes when a new table starts to fill
  std::string novel;
  std::string status;                 ///< the chapters, encoding and cut; or what failed
  std::string warning;                ///< when the cut looks doubtful, else empty
  std::vector<std::string> cuts;      ///< the ways to cut this novel, "automatic" first
  std::vector<bool> cutTakesPattern;  ///< per cut: true for the user's own rules
  std::string patternMessage;         ///< the engine's word on the pattern
  std::int64_t rows = 0;
  bool canSplit = false;
};

/// One row of the chapter table.
struct PreviewRow {
  std::string number, file, characters, title;
};

/// The run behind the preview window. The window calls it from its own
/// thread only; every call returns at once: the scans that fill the table
/// run elsewhere.
class PreviewModel {
 public:
  virtual ~PreviewModel() = default;
  virtual PreviewTexts Texts() = 0;
  /// The user changed something: the table starts to follow.
  virtual void Choose(const PreviewChoices& choices) = 0;
  virtual PreviewState State() = 0;
  /// Row `index` (below State().rows) of the table now shown.
  virtual PreviewRow Row(std::int64_t index) = 0;
};

/// Shows the preview window until the user splits (true) or cancels
/// (false). Throws RunError when the window cannot be made. Only where
/// HasPreviewWindow().
bool ShowPreview(PreviewModel& model, const PreviewChoices& initial);

/// Progress on a long run, shown where the user looks: on POSIX systems a
/// line on standard error, redrawn in place, when that is a terminal; on
/// Windows a small window with a progress bar, which takes no focus and
/// has no button. Nothing shows until the first Show; what was shown goes
/// with Close, or with the object. It draws what it is given whenever it is
/// given it: the caller keeps redraws rare.
class ProgressDisplay {
 public:
  /// `caption` is the program's title, for a window; `linePrefix` what
  /// stands before the text on a terminal's line (the title and a colon,
  /// in the user's language).
  ProgressDisplay(std::string caption, std::string linePrefix);
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  /// False where progress cannot be shown (standard error is no terminal);
  /// Show then does nothing.
  bool Available() const;

  /// Shows, or redraws: `percent` (0 to 100) of the work done, and `text`
  /// saying how far it got. Never throws: progress is never worth failing
  /// a run for.
  void Show(int percent, const std::string& text);

  /// Takes away what was shown, as if never there.
  void Close();

 private:
  struct View;
  std::string caption_;
  std::string linePrefix_;
  std::unique_ptr<View> view_;
};

/// Shows why the program refuses to run (for example, a wrong argument).
void ShowRefusal(const std::string& caption, const std::string& text);

/// Shows a run-time error report to the user: on POSIX systems `text` as
/// one line on standard error (where the caller has put the program's title
/// before it); on Windows an error box captioned `caption`. The caller then
/// ends the program.
void ShowRunError(const std::string& caption, const std::string& text);

}  // namespace tolvane::platform
