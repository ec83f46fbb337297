#include "app/temporary_file_name.h"

namespace tolvane {

namespace {

constexpr std::string_view kPrefix = ".";
constexpr std::string_view kSuffix = ".txt.partial";

}  // namespace

std::string TemporaryFileName(std::string_view name) {
  // Built by appending: GCC 12 warns falsely on chained `+` here.
  std::string temporary(kPrefix);
  temporary += name;
  temporary += ".partial";
  return temporary;
}

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  // Between them, the chapter's number: digits only.
  const std::string_view number =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return number.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace tolvane
