/*
 * Keeps a folder's record as a few lines of text and reads it back, and computes the print by
 * which a first chapter is recognised. ChapterPrinter builds the print piece by piece, RecordText
 * puts it into the text, and ReadFolderRecord loads the file and hands it to ReadRecord. Text that
 * does not parse in full counts as no record rather than as an error. The writer and the reader
 * must agree on escaping, number bases and the first line.
 */
#include "app/folder_record.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

namespace tolvane {

namespace {

constexpr std::string_view kFirstLine = "Tolvane chapter folder 1";

// Keeps a name on one line: control bytes and "%" itself become "%" and two digits, so a line
// break inside "a\nb%" gives "a%0Ab%25". Bytes from 0x80 up, as in UTF-8 names, pass unchanged.
std::string EscapedName(std::string_view name) {
  constexpr const char* kHex = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : name) {
    // Without the cast, a signed char from 0x80 up would be negative and count as a control byte.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::optional<std::string> UnescapedName(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    unsigned value = 0;
    // Both digits must exist: in "ab%4" the "%" is at 2 and the second digit would be at 4, the
    // size of the text.
    if (i + 2 >= text.size()) {
      return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    // Checking the end refuses "%4G", where the conversion succeeds but stops after one digit.
    if (error != std::errc() || end != text.data() + i + 3) {
      return std::nullopt;
    }
    name += static_cast<char>(value);
    i += 2;
  }
  return name;
}

// The whole text must be the number: "12a", an empty text and a value past 64 bits all give
// nothing.
std::optional<std::uint64_t> Number(std::string_view text, int base = 10) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

/// The value of the line "`key`: value" in `lines`, or nothing.
std::optional<std::string_view> Value(const std::vector<std::string_view>& lines,
                                      std::string_view key) {
  // The first matching line wins. With the key "size", "size: 120" gives "120", from position 6.
  // The result is a view into the caller's text.
  for (const std::string_view line : lines) {
    if (line.size() > key.size() + 1 && line.starts_with(key) && line[key.size()] == ':' &&
        line[key.size() + 1] == ' ') {
      return line.substr(key.size() + 2);
    }
  }
  return std::nullopt;
}

}  // namespace

void ChapterPrinter::Add(std::string_view bytes) {
  // Only the first kPrintedBytes bytes are hashed, while the size goes on counting. How the text
  // is cut into calls makes no difference: "ab" then "c" gives the print of "abc".
  if (print_.size < ChapterPrint::kPrintedBytes) {
    const std::size_t hashed =
        std::min<std::size_t>(bytes.size(), ChapterPrint::kPrintedBytes - print_.size);
    for (std::size_t i = 0; i < hashed; ++i) {
      print_.hash = (print_.hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3;
    }
  }
  // Added last, because the limit above needs the size before these bytes.
  print_.size += bytes.size();
}

std::string RecordText(const FolderRecord& record) {
  // A 64-bit value takes at most 16 hexadecimal digits. They come without leading zeros or a
  // terminator (0x1F gives "1f"), so the string is built up to `end`.
  char hash[17];
  const auto end = std::to_chars(hash, hash + 16, record.firstChapter.hash, 16).ptr;
  return std::string(kFirstLine) + "\nnovel: " + EscapedName(record.novel) +
         "\nsize: " + std::to_string(record.size) +
         "\nfirst chapter: " + std::to_string(record.firstChapter.size) + " " +
         std::string(hash, end) + "\n";
}

std::optional<FolderRecord> ReadRecord(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // A last line without a line break is still taken, and then empties the text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  // Compared whole, so even a trailing carriage return makes it no record. Below it, lines may
  // come in any order and unknown ones are ignored.
  if (lines.empty() || lines.front() != kFirstLine) {
    return std::nullopt;
  }
  const std::optional<std::string_view> novel = Value(lines, "novel");
  const std::optional<std::string_view> size = Value(lines, "size");
  const std::optional<std::string_view> first = Value(lines, "first chapter");
  if (!novel || !size || !first) {
    return std::nullopt;
  }
  const std::size_t space = first->find(' ');
  if (space == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<std::string> name = UnescapedName(*novel);
  const std::optional<std::uint64_t> bytes = Number(*size);
  const std::optional<std::uint64_t> chapterSize = Number(first->substr(0, space));
  const std::optional<std::uint64_t> hash = Number(first->substr(space + 1), 16);
  if (!name || name->empty() || !bytes || !chapterSize || !hash) {
    return std::nullopt;
  }
  return FolderRecord{*name, *bytes, ChapterPrint{*chapterSize, *hash}};
}

std::optional<FolderRecord> ReadFolderRecord(platform::OutputFolder& folder) {
  constexpr std::size_t kMostBytes = 64 << 10;  // far more than a record takes
  const std::string name(kFolderRecordName);
  const platform::EntryFacts facts = folder.Examine(name);
  if (facts.kind != platform::EntryKind::kPlainFile) {
    return std::nullopt;
  }
  const std::unique_ptr<platform::InputFile> file = folder.OpenForReading(name, facts.identity);
  if (!file) {
    return std::nullopt;
  }
  // Limits what is read into memory; anything past 65,536 bytes is ignored.
  std::string text(kMostBytes, '\0');
  std::size_t got = 0;
  // One read may give fewer bytes than asked for, so reading goes on until it gives none.
  while (got < kMostBytes) {
    const std::size_t read = file->Read(text.data() + got, kMostBytes - got);
    if (read == 0) {
      break;
    }
    got += read;
  }
  file->Close();
  text.resize(got);
  return ReadRecord(text);
}

bool HoldsAnotherNovel(const FolderRecord& record, std::string_view novel,
                       const ChapterPrint& first) {
  // Both must differ: an edited novel keeps its name, and a renamed one keeps its first chapter.
  return record.novel != novel && record.firstChapter != first;
}

// DiskOutput removes entries that pass this test, so it must not match a user's file that merely
// begins like the record's name.
bool IsRecordTemporaryName(std::string_view name) {
  // As TemporaryFileName makes it: "." + the name + "." + the run + ".partial".
  constexpr std::string_view kSuffix = ".partial";
  if (!name.starts_with('.') || !name.ends_with(kSuffix)) {
    return false;
  }
  name.remove_prefix(1);
  if (!name.starts_with(kFolderRecordName)) {
    return false;
  }
  name.remove_prefix(kFolderRecordName.size());
  // What is left must be a dot, at least one character of the run, and the suffix. "..partial" has
  // 9 characters, not more than 8 + 1, and is refused.
  return name.size() > kSuffix.size() + 1 && name.front() == '.';
}

}  // namespace tolvane
