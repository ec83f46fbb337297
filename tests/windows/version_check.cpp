/*
 * Compares an exe's version resource with the macros of app/version.h compiled into this driver.
 * VersionResourceProblems loads the whole resource into one block, then looks up the fixed info,
 * the translation and four strings in it through Query, adding a line for each mismatch. A
 * resource that is absent or unreadable ends the check at once.
 */
#include "version_check.h"

#include <windows.h>

#include <iterator>

#include "app/version.h"
#include "wide_text.h"

namespace tolvane::wintest {

namespace {

/// The value at `query` in the resource block, or nullptr.
const void* Query(const std::vector<char>& block, const std::wstring& query, UINT& size) {
  // The result points into the block and lives no longer than it. The size counts bytes for the
  // fixed info and the translation, but characters for strings.
  void* value = nullptr;
  size = 0;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &size)) {
    return nullptr;
  }
  return value;
}

// What app/version.h says, read when the driver is built: the resource must
// carry exactly that.
constexpr WORD kNumbers[] = {TOLVANE_VERSION_NUMBERS};
static_assert(std::size(kNumbers) == 4, "TOLVANE_VERSION_NUMBERS is major, minor, patch, build");
// MAKELONG takes the low word first: numbers 1, 2, 3, 4 would give 0x00010002 here and 0x00030004
// below.
constexpr DWORD kVersionMS = MAKELONG(kNumbers[1], kNumbers[0]);
constexpr DWORD kVersionLS = MAKELONG(kNumbers[3], kNumbers[2]);
// The empty wide literal joins the macro's narrow literal and makes the whole text wide.
constexpr const wchar_t* kVersionText = L"" TOLVANE_VERSION_TEXT;

std::string Hex(DWORD value) {
  char text[16];
  wsprintfA(text, "0x%08lX", value);
  return text;
}

}  // namespace

std::vector<std::string> VersionResourceProblems(const std::wstring& exe) {
  std::vector<std::string> problems;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  if (size == 0) {
    return {"no version resource (error " + std::to_string(GetLastError()) + ")"};
  }
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(exe.c_str(), 0, size, block.data())) {
    return {"cannot read the version resource"};
  }

  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(block, L"\\", length));
  // The length is tested before the signature is read, so an entry too short is not read past its
  // end.
  if (fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD) {
    problems.push_back("no fixed file info");
  } else {
    const std::string expected = Hex(kVersionMS) + " " + Hex(kVersionLS);
    if (fixed->dwFileVersionMS != kVersionMS || fixed->dwFileVersionLS != kVersionLS) {
      problems.push_back("fixed file version " + Hex(fixed->dwFileVersionMS) + " " +
                         Hex(fixed->dwFileVersionLS) + ", expected " + expected);
    }
    if (fixed->dwProductVersionMS != kVersionMS || fixed->dwProductVersionLS != kVersionLS) {
      problems.push_back("fixed product version " + Hex(fixed->dwProductVersionMS) + " " +
                         Hex(fixed->dwProductVersionLS) + ", expected " + expected);
    }
    if (fixed->dwFileType != VFT_APP) {
      problems.push_back("file type " + Hex(fixed->dwFileType) + ", expected an application");
    }
  }

  const auto* translation =
      static_cast<const WORD*>(Query(block, L"\\VarFileInfo\\Translation", length));
  // Exactly two words means one language pair; a second translation would fail too.
  if (translation == nullptr || length != 2 * sizeof(WORD) || translation[0] != 0x0804 ||
      translation[1] != 1200) {
    problems.push_back("translation is not exactly Chinese (Simplified) 0x0804, code page 1200");
  }

  const struct {
    const wchar_t* name;
    const wchar_t* expected;
  } kStrings[] = {
      {L"FileVersion", kVersionText},
      {L"ProductVersion", kVersionText},
      {L"ProductName", L"" TOLVANE_PRODUCT_NAME},
      {L"FileDescription", L"" TOLVANE_DESCRIPTION},
  };
  for (const auto& string : kStrings) {
    // The key in the path is the translation in hex: 0804, then 04B0, which is 1200.
    const auto* value = static_cast<const wchar_t*>(
        Query(block, std::wstring(L"\\StringFileInfo\\080404B0\\") + string.name, length));
    // A missing string is shown as empty text.
    const std::wstring text = value == nullptr ? L"" : std::wstring(value);
    if (value == nullptr || text != string.expected) {
      std::string problem = Utf8(string.name) + " is \"" + Utf8(text) + "\", expected \"";
      problem += Utf8(string.expected);
      problem += '"';
      problems.push_back(problem);
    }
  }
  return problems;
}

}  // namespace tolvane::wintest
