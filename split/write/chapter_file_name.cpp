/*
 * Turns chapter numbers into file names and back, and does the same for the temporary names.
 * Reading is strict: ChapterNumberOf formats the number it found with ChapterFileName again and
 * accepts only an identical name, and ChapterOfTemporaryFileName strips the outer parts and leaves
 * the rest to ChapterNumberOf. A change to the formatting therefore also changes which existing
 * files are recognised.
 */
#include "split/write/chapter_file_name.h"

#include <algorithm>

namespace tolvane {

namespace {

constexpr std::size_t kMinDigits = 4;
// Eighteen nines are still below the int64 limit, so the sum in ChapterNumberOf cannot overflow.
constexpr std::size_t kMaxDigits = 18;  // any int64 chapter number fits
constexpr std::string_view kSuffix = ".txt";
constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporarySuffix = ".partial";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string ChapterFileName(std::int64_t chapter) {
  std::string digits = std::to_string(chapter);
  if (digits.size() < kMinDigits) {
    digits.insert(0, kMinDigits - digits.size(), '0');
  }
  return digits + std::string(kSuffix);
}

std::optional<std::int64_t> ChapterNumberOf(std::string_view name) {
  if (!name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(0, name.size() - kSuffix.size());
  if (digits.size() < kMinDigits || digits.size() > kMaxDigits ||
      !std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return std::nullopt;
  }
  // "0000.txt" passes the digit checks and would be formatted back to itself, so only the lower
  // bound of 1 below refuses it.
  std::int64_t number = 0;
  for (const char digit : digits) {
    number = number * 10 + (digit - '0');
  }
  // Only the one spelling ChapterFileName gives: no extra leading zeros.
  if (number < 1 || ChapterFileName(number) != name) {
    return std::nullopt;
  }
  return number;
}

std::string TemporaryFileName(std::string_view name, std::string_view run) {
  // Built by appending: GCC 12 warns falsely on chained `+` here.
  std::string temporary(kTemporaryPrefix);
  temporary += name;
  temporary += '.';
  temporary += run;
  temporary += kTemporarySuffix;
  return temporary;
}

std::optional<std::string> ChapterOfTemporaryFileName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return std::nullopt;
  }
  // The name ".partial" meets both conditions with its single dot; the length then wraps round,
  // substr stops at the end, and the remaining "partial" is refused as a chapter name.
  std::string_view middle = name.substr(
      kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  // The run's mark, when there is one, follows the chapter's ".txt".
  if (const std::size_t txt = middle.rfind(kSuffix); txt != std::string_view::npos) {
    const std::string_view run = middle.substr(txt + kSuffix.size());
    // With an empty or malformed run the middle keeps its tail, as in "0001.txt.", and
    // ChapterNumberOf refuses it. The older form has nothing after ".txt" and passes unchanged.
    if (run.size() > 1 && run[0] == '.' &&
        std::all_of(run.begin() + 1, run.end(), IsLetterOrDigit)) {
      middle = middle.substr(0, txt + kSuffix.size());
    }
  }
  if (!ChapterNumberOf(middle)) {
    return std::nullopt;
  }
  return std::string(middle);
}

}  // namespace tolvane
