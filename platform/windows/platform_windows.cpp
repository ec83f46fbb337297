// The Windows platform layer's file operations, through the wide (UTF-16)
// Win32 API. Names arrive as UTF-8 and are joined with "\"; file contents are
// bytes, passed through unchanged, so that a chapter file holds exactly the
// bytes it holds on any other system.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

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
  return GetFileAttributesW(ToWide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolder(const std::string& name) {
  if (!CreateDirectoryW(ToWide(name).c_str(), nullptr)) {
    throw LastError("cannot create folder", name);
  }
}

InputFile::InputFile(const std::string& name)
    : name_(name), handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  const HANDLE file = CreateFileW(ToWide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw LastError("cannot open input file", name);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

InputFile::~InputFile() {
  if (AsHandle(handle_) != INVALID_HANDLE_VALUE) {
    CloseHandle(AsHandle(handle_));
  }
}

std::size_t InputFile::Read(char* buffer, std::size_t capacity) {
  const auto asked = static_cast<DWORD>(std::min(capacity, kMaxTransfer));
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle_), buffer, asked, &got, nullptr)) {
    throw LastError("cannot read input file", name_);
  }
  return got;
}

void InputFile::Rewind() {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(AsHandle(handle_), start, nullptr, FILE_BEGIN)) {
    throw LastError("cannot go back to the start of input file", name_);
  }
}

void InputFile::Close() {
  const HANDLE file = AsHandle(handle_);
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  if (!CloseHandle(file)) {
    throw LastError("cannot close file", name_);
  }
}

void WriteWholeFile(const std::string& folder, const std::string& name,
                    std::span<const std::string_view> pieces) {
  const std::string path = folder + "\\" + name;
  const HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw LastError("cannot create file", path);
  }
  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      const auto asked = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
      DWORD written = 0;
      const BOOL ok = WriteFile(file, bytes.data(), asked, &written, nullptr);
      if (ok && written == 0) {
        SetLastError(ERROR_WRITE_FAULT);  // no progress and no reason given
      }
      if (!ok || written == 0) {
        const RunError error = LastError("cannot write file", path);
        CloseHandle(file);
        throw error;
      }
      bytes.remove_prefix(written);
    }
  }
  if (!CloseHandle(file)) {
    throw LastError("cannot close file", path);
  }
}

}  // namespace tolvane::platform
