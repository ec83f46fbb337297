// The Windows platform layer's file operations, through the wide (UTF-16)
// Win32 API. Names arrive as UTF-8 and are joined with "\"; file contents are
// bytes, passed through unchanged, so that a chapter file holds exactly the
// bytes it holds on any other system.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

/// The most bytes asked of one ReadFile or WriteFile call, whose counts are
/// 32-bit.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

/// An open HANDLE, closed when it goes.
class UniqueHandle {
 public:
  explicit UniqueHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~UniqueHandle() {
    if (*this) {
      CloseHandle(handle_);
    }
  }
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    UniqueHandle old(std::exchange(handle_, std::exchange(other.handle_, INVALID_HANDLE_VALUE)));
    return *this;
  }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

  /// Closes it now. Throws RunError naming `path` when closing fails.
  void Close(const std::string& path) {
    if (!CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE))) {
      throw LastError(Operation::kCloseFile, path);
    }
  }

 private:
  HANDLE handle_;
};

}  // namespace

struct InputFile::Handle {
  explicit Handle(UniqueHandle opened) : file(std::move(opened)) {}
  UniqueHandle file;
  /// Where Read goes on. Every read names its offset, so that a read at an
  /// offset, which moves the system's own file pointer, never moves this.
  std::uint64_t position = 0;
  /// Handles of their own, of the same open file, for the reads at an
  /// offset: on one handle opened for synchronous reading the system makes
  /// each read wait for the one before, so that the writers, each reading
  /// its chapter, would wait for each other and for the scan's reading.
  /// One is made the first time a reader finds none free.
  std::mutex spareMutex;
  std::vector<UniqueHandle> spare;
};

struct NewFile::Handle {
  UniqueHandle file;
};

struct OutputFolder::Handle {};  // nothing to hold: the folder is reached by its name

bool EntryExists(const std::string& name) {
  if (GetFileAttributesW(ToWide(name).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  const DWORD number = GetLastError();
  if (number == ERROR_FILE_NOT_FOUND || number == ERROR_PATH_NOT_FOUND) {
    return false;
  }
  throw SystemError(number, Operation::kExamine, name);
}

void MakeFolder(const std::string& name) {
  if (!CreateDirectoryW(ToWide(name).c_str(), nullptr)) {
    throw LastError(Operation::kCreateFolder, name);
  }
}

namespace {

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace

InputFile::InputFile(const std::string& name) : name_(name), novel_(true) {
  const std::wstring wideName = ToWide(name);
  UniqueHandle file(CreateFileW(wideName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const RunError error = LastError(Operation::kOpenInput, name);
    // A folder cannot be opened as a file at all, and the system says only
    // "access denied": name what it is instead, as on every other system.
    const DWORD attributes = GetFileAttributesW(wideName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw RunError(Cause::kNotPlainFile, Operation::kReadInput, name);
    }
    throw error;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) {
    throw LastError(Operation::kExamineInput, name);
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw RunError(Cause::kNotPlainFile, Operation::kReadInput, name);
  }
  handle_ = std::make_unique<Handle>(std::move(file));
  identity_ = IdentityOf(info);
}

InputFile::InputFile(std::string name, std::unique_ptr<Handle> handle, FileIdentity identity)
    : name_(std::move(name)), novel_(false), handle_(std::move(handle)), identity_(identity) {}

InputFile::~InputFile() = default;

namespace {

/// Reads up to `capacity` bytes at `offset` through `file`; 0 at the end.
std::size_t ReadThrough(HANDLE file, std::uint64_t offset, char* buffer, std::size_t capacity,
                        Operation operation, const std::string& name) {
  const auto asked = static_cast<DWORD>(std::min(capacity, kMaxTransfer));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(file, buffer, asked, &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) {
      return 0;
    }
    throw LastError(operation, name);
  }
  return got;
}

}  // namespace

std::size_t InputFile::Read(char* buffer, std::size_t capacity) {
  const std::size_t got = ReadThrough(handle_->file.get(), handle_->position, buffer, capacity,
                                      novel_ ? Operation::kReadInput : Operation::kReadFile, name_);
  handle_->position += got;
  return got;
}

std::size_t InputFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) const {
  UniqueHandle reader;
  {
    const std::lock_guard lock(handle_->spareMutex);
    if (!handle_->spare.empty()) {
      reader = std::move(handle_->spare.back());
      handle_->spare.pop_back();
    }
  }
  if (!reader) {
    // Where the system cannot open the file once more, the reads share
    // its one handle, and take their turns.
    reader = UniqueHandle(ReOpenFile(handle_->file.get(), GENERIC_READ, FILE_SHARE_READ, 0));
    if (!reader) {
      return ReadThrough(handle_->file.get(), offset, buffer, capacity,
                         novel_ ? Operation::kReadInput : Operation::kReadFile, name_);
    }
  }
  const std::size_t got = ReadThrough(reader.get(), offset, buffer, capacity,
                                      novel_ ? Operation::kReadInput : Operation::kReadFile, name_);
  const std::lock_guard lock(handle_->spareMutex);
  handle_->spare.push_back(std::move(reader));
  return got;
}

void InputFile::Rewind() { handle_->position = 0; }

std::uint64_t InputFile::Size() const {
  LARGE_INTEGER size{};
  return GetFileSizeEx(handle_->file.get(), &size) && size.QuadPart > 0
             ? static_cast<std::uint64_t>(size.QuadPart)
             : 0;
}

void InputFile::Close() { handle_->file.Close(name_); }

// The output folder is reached by its name; a link or junction there leads
// into the folder it names. The files in it are only ever created new
// (CREATE_NEW never opens what stands at a name) or renamed over an old
// entry, which replaces a reparse point itself rather than following it.

OutputFolder::OutputFolder(std::string name) : name_(std::move(name)) {}

OutputFolder::~OutputFolder() = default;

void OutputFolder::Open(const std::string& firstFile) {
  const DWORD attributes = GetFileAttributesW(ToWide(name_).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    throw LastError(Operation::kCreateFile, PathOf(firstFile));
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw SystemError(ERROR_DIRECTORY, Operation::kCreateFile, PathOf(firstFile));
  }
  handle_ = std::make_unique<Handle>();
}

std::string OutputFolder::PathOf(const std::string& name) const { return name_ + "\\" + name; }

std::vector<std::string> OutputFolder::EntryNames() {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(ToWide(PathOf("*")).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    throw LastError(Operation::kListFolder, name_);
  }
  std::vector<std::string> names;
  for (;;) {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") {
      names.push_back(ToUtf8(name));
    }
    if (!FindNextFileW(search, &found)) {
      const DWORD number = GetLastError();
      FindClose(search);
      if (number != ERROR_NO_MORE_FILES) {
        throw SystemError(number, Operation::kListFolder, name_);
      }
      return names;
    }
  }
}

EntryFacts OutputFolder::Examine(const std::string& name) {
  const std::wstring path = ToWide(PathOf(name));
  const DWORD attributes = GetFileAttributesW(path.c_str());  // of a link itself
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD number = GetLastError();
    if (number == ERROR_FILE_NOT_FOUND) {
      return EntryFacts{};
    }
    throw SystemError(number, Operation::kExamine, PathOf(name));
  }
  // A link to a folder (a junction too) counts as the folder that Windows
  // shows: removing one by its name can remove what it leads to (Wine does).
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return EntryFacts{EntryKind::kFolder, {}, 0, false};
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return EntryFacts{EntryKind::kLink, {}, 0, false};
  }
  // Opened for no access at all, only to learn which file it is.
  const UniqueHandle file(CreateFileW(
      path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) {
    throw LastError(Operation::kExamine, PathOf(name));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) {
    throw LastError(Operation::kExamine, PathOf(name));
  }
  return EntryFacts{EntryKind::kPlainFile, IdentityOf(info),
                    (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                    (attributes & FILE_ATTRIBUTE_READONLY) != 0};
}

std::unique_ptr<InputFile> OutputFolder::OpenForReading(const std::string& name,
                                                        const FileIdentity& identity) {
  UniqueHandle file(CreateFileW(ToWide(PathOf(name)).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    // Gone meanwhile, or not readable now: then it is simply replaced, as
    // if it differed.
    const DWORD number = GetLastError();
    if (number == ERROR_FILE_NOT_FOUND || number == ERROR_ACCESS_DENIED ||
        number == ERROR_SHARING_VIOLATION) {
      return nullptr;
    }
    throw SystemError(number, Operation::kOpenFile, PathOf(name));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) {
    throw LastError(Operation::kExamine, PathOf(name));
  }
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
      IdentityOf(info) != identity) {
    return nullptr;
  }
  return std::unique_ptr<InputFile>(
      new InputFile(PathOf(name), std::make_unique<InputFile::Handle>(std::move(file)), identity));
}

std::unique_ptr<NewFile> OutputFolder::Create(const std::string& name,
                                              const std::string& temporaryName) {
  // CREATE_NEW never opens what stands at a name. The file is moved to its
  // own name only once it is complete.
  UniqueHandle file(CreateFileW(ToWide(PathOf(temporaryName)).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    throw LastError(Operation::kCreateFile, PathOf(temporaryName));
  }
  return std::unique_ptr<NewFile>(
      new NewFile(*this, name, temporaryName,
                  std::make_unique<NewFile::Handle>(NewFile::Handle{std::move(file)}), true));
}

void OutputFolder::MarkHidden(const std::string& name) {
  const std::wstring path = ToWide(PathOf(name));
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      !SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN)) {
    throw LastError(Operation::kCreateFile, PathOf(name));
  }
}

void OutputFolder::Remove(const std::string& name) {
  const std::wstring path = ToWide(PathOf(name));
  // Under Wine a Unix link looks like the file it leads to, and deleting it
  // by its name deletes that file. So an empty file of the system's own
  // naming is first renamed over the name, which replaces only the name,
  // and then deleted. Where no such file can be made (a path too long for
  // the system's temporary names), the name is deleted as it is.
  wchar_t temporary[MAX_PATH] = {};
  if (GetTempFileNameW(ToWide(name_).c_str(), L"tol", 0, temporary) != 0) {
    if (!MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      const DWORD number = GetLastError();
      DeleteFileW(temporary);
      if (number == ERROR_FILE_NOT_FOUND) {
        return;
      }
      throw SystemError(number, Operation::kRemoveFile, PathOf(name));
    }
  }
  if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    throw LastError(Operation::kRemoveFile, PathOf(name));
  }
}

NewFile::NewFile(OutputFolder& folder, std::string name, std::string temporaryName,
                 std::unique_ptr<Handle> handle, bool named)
    : folder_(folder),
      name_(std::move(name)),
      temporaryName_(std::move(temporaryName)),
      handle_(std::move(handle)),
      named_(named) {}

NewFile::~NewFile() {
  handle_.reset();  // closed first: an open file cannot be deleted
  if (named_) {
    DeleteFileW(ToWide(folder_.PathOf(temporaryName_)).c_str());
  }
}

void NewFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto asked = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
    DWORD written = 0;
    const BOOL ok = WriteFile(handle_->file.get(), bytes.data(), asked, &written, nullptr);
    if (ok && written == 0) {
      SetLastError(ERROR_WRITE_FAULT);  // no progress and no reason given
    }
    if (!ok || written == 0) {
      throw LastError(Operation::kWriteFile, folder_.PathOf(temporaryName_));
    }
    bytes.remove_prefix(written);
  }
}

void NewFile::Commit() {
  const std::string temporary = folder_.PathOf(temporaryName_);
  if (handle_->file) {
    handle_->file.Close(temporary);
  }
  // Replaces a reparse point itself rather than following it.
  if (!MoveFileExW(ToWide(temporary).c_str(), ToWide(folder_.PathOf(name_)).c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    throw LastError(Operation::kReplaceFile, folder_.PathOf(name_));
  }
  named_ = false;  // nothing left to remove
}

bool NewFile::CommitIfNew() {
  const std::string temporary = folder_.PathOf(temporaryName_);
  handle_->file.Close(temporary);
  // Without MOVEFILE_REPLACE_EXISTING nothing standing at the name is
  // replaced.
  if (MoveFileExW(ToWide(temporary).c_str(), ToWide(folder_.PathOf(name_)).c_str(), 0)) {
    named_ = false;  // nothing left to remove
    return true;
  }
  const DWORD number = GetLastError();
  if (number == ERROR_ALREADY_EXISTS || number == ERROR_FILE_EXISTS) {
    return false;
  }
  throw SystemError(number, Operation::kCreateFile, folder_.PathOf(name_));
}

unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace tolvane::platform
