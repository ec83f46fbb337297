// The Windows platform layer's file operations, through the wide (UTF-16)
// Win32 API. Names arrive as UTF-8 and are joined with "\"; file contents are
// bytes, passed through unchanged, so that a chapter file holds exactly the
// bytes it holds on any other system.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace tolvane::platform {

namespace {

/// The most bytes asked of one ReadFile or WriteFile call, whose counts are
/// 32-bit.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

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

InputFile::InputFile(const std::string& name)
    : name_(name), novel_(true), handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  const std::wstring wideName = ToWide(name);
  const HANDLE file = CreateFileW(wideName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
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
  if (!GetFileInformationByHandle(file, &info)) {
    const RunError error = LastError(Operation::kExamineInput, name);
    CloseHandle(file);
    throw error;
  }
  if (GetFileType(file) != FILE_TYPE_DISK ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    throw RunError(Cause::kNotPlainFile, Operation::kReadInput, name);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  identity_ = IdentityOf(info);
}

InputFile::InputFile(std::string name, std::intptr_t handle, FileIdentity identity)
    : name_(std::move(name)), novel_(false), handle_(handle), identity_(identity) {}

InputFile::~InputFile() {
  if (AsHandle(handle_) != INVALID_HANDLE_VALUE) {
    CloseHandle(AsHandle(handle_));
  }
}

std::size_t InputFile::Read(char* buffer, std::size_t capacity) {
  const auto asked = static_cast<DWORD>(std::min(capacity, kMaxTransfer));
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle_), buffer, asked, &got, nullptr)) {
    throw LastError(novel_ ? Operation::kReadInput : Operation::kReadFile, name_);
  }
  return got;
}

void InputFile::Rewind() {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(AsHandle(handle_), start, nullptr, FILE_BEGIN)) {
    throw LastError(novel_ ? Operation::kRewindInput : Operation::kRewindFile, name_);
  }
}

void InputFile::Close() {
  const HANDLE file = AsHandle(handle_);
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  if (!CloseHandle(file)) {
    throw LastError(Operation::kCloseFile, name_);
  }
}

// The output folder is reached by its name; a link or junction there leads
// into the folder it names. The files in it are only ever created new
// (CREATE_NEW never opens what stands at a name) or renamed over an old
// entry, which replaces a reparse point itself rather than following it.

namespace {

/// Creates `path` as a new file, or returns INVALID_HANDLE_VALUE with the
/// thread's last error set.
HANDLE CreateExclusively(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

/// Writes `pieces` to `file` and closes it. On failure the file is closed
/// and the error thrown, naming `path`.
void WritePiecesAndClose(HANDLE file, std::span<const std::string_view> pieces,
                         const std::string& path) {
  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      const auto asked = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
      DWORD written = 0;
      const BOOL ok = WriteFile(file, bytes.data(), asked, &written, nullptr);
      if (ok && written == 0) {
        SetLastError(ERROR_WRITE_FAULT);  // no progress and no reason given
      }
      if (!ok || written == 0) {
        const RunError error = LastError(Operation::kWriteFile, path);
        CloseHandle(file);
        throw error;
      }
      bytes.remove_prefix(written);
    }
  }
  if (!CloseHandle(file)) {
    throw LastError(Operation::kCloseFile, path);
  }
}

}  // namespace

OutputFolder::OutputFolder(std::string name) : name_(std::move(name)), handle_(0) {}

OutputFolder::~OutputFolder() = default;

void OutputFolder::Open(const std::string& firstFile) {
  const DWORD attributes = GetFileAttributesW(ToWide(name_).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    throw LastError(Operation::kCreateFile, PathOf(firstFile));
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw SystemError(ERROR_DIRECTORY, Operation::kCreateFile, PathOf(firstFile));
  }
  handle_ = 1;  // nothing to hold: the folder is reached by its name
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
    return EntryFacts{EntryKind::kFolder, {}, 0};
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return EntryFacts{EntryKind::kLink, {}, 0};
  }
  // Opened for no access at all, only to learn which file it is.
  const HANDLE file = CreateFileW(
      path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw LastError(Operation::kExamine, PathOf(name));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL known = GetFileInformationByHandle(file, &info);
  const DWORD number = GetLastError();
  CloseHandle(file);
  if (!known) {
    throw SystemError(number, Operation::kExamine, PathOf(name));
  }
  return EntryFacts{EntryKind::kPlainFile, IdentityOf(info),
                    (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow};
}

std::unique_ptr<InputFile> OutputFolder::OpenForReading(const std::string& name,
                                                        const FileIdentity& identity) {
  const HANDLE file =
      CreateFileW(ToWide(PathOf(name)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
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
  if (!GetFileInformationByHandle(file, &info)) {
    const RunError error = LastError(Operation::kExamine, PathOf(name));
    CloseHandle(file);
    throw error;
  }
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
      IdentityOf(info) != identity) {
    CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<InputFile>(
      new InputFile(PathOf(name), reinterpret_cast<std::intptr_t>(file), identity));
}

bool OutputFolder::CreateNew(const std::string& name, std::span<const std::string_view> pieces) {
  const std::wstring path = ToWide(PathOf(name));
  const HANDLE file = CreateExclusively(path);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD number = GetLastError();
    if (number == ERROR_FILE_EXISTS || number == ERROR_ALREADY_EXISTS) {
      return false;
    }
    throw SystemError(number, Operation::kCreateFile, PathOf(name));
  }
  try {
    WritePiecesAndClose(file, pieces, PathOf(name));
  } catch (const RunError&) {
    DeleteFileW(path.c_str());  // no partial chapter under its name
    throw;
  }
  return true;
}

void OutputFolder::WriteAndRename(const std::string& temporaryName, const std::string& name,
                                  std::span<const std::string_view> pieces) {
  const std::wstring temporary = ToWide(PathOf(temporaryName));
  const HANDLE file = CreateExclusively(temporary);
  if (file == INVALID_HANDLE_VALUE) {
    throw LastError(Operation::kCreateFile, PathOf(temporaryName));
  }
  try {
    WritePiecesAndClose(file, pieces, PathOf(temporaryName));
    if (!MoveFileExW(temporary.c_str(), ToWide(PathOf(name)).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      throw LastError(Operation::kReplaceFile, PathOf(name));
    }
  } catch (const RunError&) {
    DeleteFileW(temporary.c_str());
    throw;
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

}  // namespace tolvane::platform
