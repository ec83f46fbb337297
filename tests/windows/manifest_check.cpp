/*
 * Reads an exe's resources and turns each departure from what is expected into a line of text, so
 * an empty list means that all checks passed. ManifestProblems first looks at the raw manifest
 * resource through ResourceModule, then has the system parse that manifest into an
 * ActivationContext and asks it for run level, supported systems, settings and the comctl32.dll
 * binding. IconProblems decodes the first icon group by hand and looks up the images it names.
 * Most mismatches do not end the checks; missing or unreadable input does.
 */
#include "manifest_check.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "wide_text.h"

namespace tolvane::wintest {

namespace {

/// The exe loaded for its resources only: nothing of it runs.
class ResourceModule {
 public:
  explicit ResourceModule(const std::wstring& exe)
      : module_(LoadLibraryExW(exe.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceModule() {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

/// A predefined resource type (RT_MANIFEST, ...: integers in a pointer) for
/// the wide functions.
const wchar_t* Type(const char* predefined) { return reinterpret_cast<const wchar_t*>(predefined); }

/// The IDs (or 0 for a named one) of every resource of `type`, in order.
std::vector<ULONG_PTR> ResourceIds(HMODULE module, const wchar_t* type) {
  std::vector<ULONG_PTR> ids;
  // The callback captures nothing, so that it converts to the plain function pointer the API
  // takes; the vector travels through the LONG_PTR parameter instead. When nothing of the type
  // exists the list stays empty.
  EnumResourceNamesW(
      module, type,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
        reinterpret_cast<std::vector<ULONG_PTR>*>(param)->push_back(
            IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&ids));
  return ids;
}

/// The bytes of resource `id` of `type`; empty when there is none.
std::string ResourceBytes(HMODULE module, const wchar_t* type, ULONG_PTR id) {
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  // Each step runs only if the one before it succeeded, so a failure anywhere ends in the empty
  // string. The bytes are copied, and so outlast the module.
  const HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(module, found);
  const void* data = loaded == nullptr ? nullptr : LockResource(loaded);
  return data == nullptr
             ? std::string()
             : std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

/// An activation context made from the exe's manifest, released when done.
class ActivationContext {
 public:
  explicit ActivationContext(const std::wstring& exe) {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = exe.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    context_ = CreateActCtxW(&request);
    // Failure is INVALID_HANDLE_VALUE rather than null, and the error code is kept at once, before
    // a later call can overwrite it.
    error_ = context_ == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  }
  ~ActivationContext() {
    if (context_ != INVALID_HANDLE_VALUE) {
      ReleaseActCtx(context_);
    }
  }
  ActivationContext(const ActivationContext&) = delete;
  ActivationContext& operator=(const ActivationContext&) = delete;
  HANDLE Get() const { return context_; }
  DWORD Error() const { return error_; }

 private:
  HANDLE context_;
  DWORD error_;
};

/// The value of a windowsSettings element, as the system reads it; nothing
/// when the manifest does not set it.
std::wstring Setting(HANDLE context, const wchar_t* space, const wchar_t* name) {
  wchar_t value[256] = {};
  SIZE_T written = 0;
  // The size passed is one less than the zeroed buffer's, which leaves a terminator in place.
  if (!QueryActCtxSettingsW(0, context, space, name, value, 255, &written)) {
    return {};
  }
  return value;
}

constexpr const wchar_t* kSettings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const wchar_t* kSettings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

void CheckRunLevel(HANDLE context, std::vector<std::string>& problems) {
  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
  SIZE_T size = 0;
  if (!QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &level,
                    sizeof level, &size)) {
    problems.push_back("no run level (error " + std::to_string(GetLastError()) + ")");
  } else if (level.RunLevel != ACTCTX_RUN_LEVEL_AS_INVOKER || level.UiAccess != 0) {
    problems.push_back("run level " + std::to_string(level.RunLevel) + ", UI access " +
                       std::to_string(level.UiAccess) + ": expected as invoker, no UI access");
  }
}

/// The supportedOS IDs of the context. The layout of each element grew in
/// later systems (a tested version after the type), so the stride is read
/// off the size the system reports.
std::set<std::wstring> SupportedSystems(HANDLE context, std::vector<std::string>& problems) {
  std::vector<unsigned char> buffer(4096);
  SIZE_T size = 0;
  if (!QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, buffer.data(),
                    buffer.size(), &size)) {
    problems.push_back("no compatibility information (error " + std::to_string(GetLastError()) +
                       ")");
    return {};
  }
  DWORD count = 0;
  std::memcpy(&count, buffer.data(), sizeof count);
  std::size_t offset = 4;
  std::size_t stride = sizeof(GUID) + 4;
  // The newer layout has an 8-byte header and 32 bytes per element, the older one a 4-byte count
  // and 20 bytes: four elements make 8 + 4 * 32 = 136 bytes or 4 + 4 * 20 = 84. A size that fits
  // neither is reported instead of being read with a guessed stride.
  if (count > 0 && size == 8 + count * (sizeof(GUID) + 4 + 4 + 8)) {
    offset = 8;
    stride = sizeof(GUID) + 4 + 4 + 8;
  } else if (size != 4 + count * stride) {
    problems.push_back("compatibility information of " + std::to_string(size) + " bytes for " +
                       std::to_string(count) + " elements");
    return {};
  }
  std::set<std::wstring> systems;
  for (DWORD i = 0; i < count; ++i) {
    GUID id{};
    DWORD type = 0;
    std::memcpy(&id, buffer.data() + offset + i * stride, sizeof id);
    std::memcpy(&type, buffer.data() + offset + i * stride + sizeof id, sizeof type);
    wchar_t text[64] = {};
    // Gives the braced, upper-case form, which is how kSystems in ManifestProblems spells its IDs;
    // the set compares them as plain text.
    StringFromGUID2(id, text, 64);
    if (type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) {
      systems.insert(text);
    }
  }
  return systems;
}

}  // namespace

std::vector<std::string> ManifestProblems(const std::wstring& exe) {
  std::vector<std::string> problems;
  {
    const ResourceModule module(exe);
    if (module.Get() == nullptr) {
      return {"cannot load the exe's resources (error " + std::to_string(GetLastError()) + ")"};
    }
    const std::vector<ULONG_PTR> ids = ResourceIds(module.Get(), Type(RT_MANIFEST));
    // The braces make a list holding the single value 1, so two manifests, a different ID and a
    // named one (0) all fail here.
    if (ids != std::vector<ULONG_PTR>{1}) {
      problems.push_back(std::to_string(ids.size()) +
                         " manifest resources; expected exactly one, ID 1");
    }
    const std::string xml = ResourceBytes(module.Get(), Type(RT_MANIFEST), 1);
    // The match must be at the very start: leading bytes such as a byte order mark fail, and so
    // does an absent manifest, whose empty string gives npos.
    if (xml.find("<?xml") != 0) {
      problems.push_back("manifest 1 does not start as an XML document");
    }
  }

  const ActivationContext context(exe);
  if (context.Get() == INVALID_HANDLE_VALUE) {
    problems.push_back("the system refuses the manifest (error " + std::to_string(context.Error()) +
                       ")");
    return problems;
  }
  CheckRunLevel(context.Get(), problems);

  // When the query fails the set is empty, so the four systems below are reported as well as the
  // failure itself.
  const std::set<std::wstring> systems = SupportedSystems(context.Get(), problems);
  const struct {
    const wchar_t* id;
    const char* name;
  } kSystems[] = {
      {L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}", "Windows 7"},
      {L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}", "Windows 8"},
      {L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}", "Windows 8.1"},
      {L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}", "Windows 10 and 11"},
  };
  for (const auto& system : kSystems) {
    if (!systems.contains(system.id)) {
      problems.push_back(std::string("does not declare ") + system.name + " supported");
    }
  }

  const struct {
    const wchar_t* space;
    const wchar_t* name;
    const wchar_t* expected;
  } kSettings[] = {
      {kSettings2005, L"dpiAware", L"true/pm"},
      {kSettings2016, L"dpiAwareness", L"PerMonitorV2, PerMonitor"},
      {kSettings2016, L"longPathAware", L"true"},
  };
  for (const auto& setting : kSettings) {
    // A setting the manifest lacks comes back empty and is reported as ""; the comparison is
    // exact, so spacing and case count.
    const std::wstring value = Setting(context.Get(), setting.space, setting.name);
    if (value != setting.expected) {
      problems.push_back(Utf8(setting.name) + " is \"" + Utf8(value) + "\", expected \"" +
                         Utf8(setting.expected) + "\"");
    }
  }

  // Common Controls 6 comes in through the context: comctl32.dll is then
  // redirected to the side-by-side assembly of that version, found in the
  // exe's own context rather than in the process's default one.
  ACTCTX_SECTION_KEYED_DATA found{};
  found.cbSize = sizeof found;
  ULONG_PTR cookie = 0;
  // Activation applies to the calling thread and must be undone with this cookie; the context
  // outlives it, being released only when the function returns.
  if (!ActivateActCtx(context.Get(), &cookie)) {
    problems.push_back("cannot activate the manifest's context");
  } else {
    // The flag makes the search hand back the context where the match was found. A match in
    // another context, such as the process's default one, does not count.
    if (!FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                  ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                  &found) ||
        found.hActCtx != context.Get()) {
      problems.push_back("does not bind Common Controls 6 (comctl32.dll is not redirected)");
    }
    DeactivateActCtx(0, cookie);
    // The returned handle carries a reference of its own, separate from the one the context object
    // releases.
    if (found.hActCtx != nullptr) {
      ReleaseActCtx(found.hActCtx);
    }
  }
  return problems;
}

std::vector<std::string> IconProblems(const std::wstring& exe) {
  const ResourceModule module(exe);
  if (module.Get() == nullptr) {
    return {"cannot load the exe's resources (error " + std::to_string(GetLastError()) + ")"};
  }
  const std::vector<ULONG_PTR> groups = ResourceIds(module.Get(), Type(RT_GROUP_ICON));
  // Only a first group with an integer ID goes on: 0 stands for a named one, which cannot be
  // looked up by ID below.
  if (groups.empty() || groups.front() == 0) {
    return {"no icon"};
  }
  // A group icon resource: its header (reserved, type 1, count), then one
  // 14-byte entry per image (width, height, colours, reserved, planes, bits
  // per pixel, size, ID); a width of 0 means 256.
  const std::string group = ResourceBytes(module.Get(), Type(RT_GROUP_ICON), groups.front());
  if (group.size() < 6) {
    return {"icon group of " + std::to_string(group.size()) + " bytes"};
  }
  // Unsigned, since a plain char of 0x80 or more could turn negative and spoil the sums below.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(group[at]); };
  // Little-endian: bytes 04 00 give 4 images, which need at least 6 + 14 * 4 = 62 bytes.
  const std::size_t count = byte(4) | byte(5) << 8;
  if (group.size() < 6 + 14 * count) {
    return {"icon group cut short"};
  }
  std::vector<std::string> problems;
  std::set<int> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    // The third image (i = 2) starts at 6 + 14 * 2 = 34, with its ID at 46 and 47.
    const std::size_t entry = 6 + 14 * i;
    const int width = byte(entry) == 0 ? 256 : byte(entry);
    const int height = byte(entry + 1) == 0 ? 256 : byte(entry + 1);
    const int bits = byte(entry + 6) | byte(entry + 7) << 8;
    const int id = byte(entry + 12) | byte(entry + 13) << 8;
    if (width != height || bits != 32) {
      problems.push_back("icon image " + std::to_string(width) + "x" + std::to_string(height) +
                         " in " + std::to_string(bits) + "-bit colour");
    }
    // The ID in the entry names a separate RT_ICON resource that holds the image itself; this
    // checks that it has bytes, not what they are.
    if (ResourceBytes(module.Get(), Type(RT_ICON), static_cast<ULONG_PTR>(id)).empty()) {
      problems.push_back("icon image " + std::to_string(id) + " is missing");
    }
    sizes.insert(width);
  }
  // The set sorts and drops repeats, so order and duplicates in the group do not matter, while an
  // extra size does: a 24 gives "icon sizes 16 24 32 48 256; expected 16 32 48 256".
  if (sizes != std::set<int>{16, 32, 48, 256}) {
    std::string problem = "icon sizes";
    for (const int size : sizes) {
      problem += ' ';
      problem += std::to_string(size);
    }
    problem += "; expected 16 32 48 256";
    problems.push_back(problem);
  }
  return problems;
}

}  // namespace tolvane::wintest
