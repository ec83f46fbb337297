/*
 * Checks that a folder record survives being written and read back, that damaged or foreign text
 * yields no record, and that a first chapter's print depends on its bytes, not on the pieces they
 * came in.
 */
#include "app/folder_record.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(FolderRecord, ReadsBackWhatItWroteAndNothingFromWhatItCannotRead) {
  // Names as a file system may hold them: a newline, a percent sign, GBK.
  for (const std::string name : {"书名 1-500章.txt", "a\nb%41.txt", "\xb7\xe7.txt"}) {
    const FolderRecord record{name, 123456789, ChapterPrint{4096, 0x0123456789abcdef}};
    EXPECT_EQ(ReadRecord(RecordText(record)), record) << name;
  }
  const std::string good = RecordText(FolderRecord{"a.txt", 10, ChapterPrint{5, 0xff}});
  struct Case {
    const char* what;
    std::string text;
  } unreadable[] = {
      {"empty", ""},
      {"another program's file", "[settings]\nnovel: a.txt\n"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"a size that is no number",
       "Tolvane chapter folder 1\nnovel: a.txt\nsize: ten\n"
       "first chapter: 5 ff\n"},
      {"a broken escape", "Tolvane chapter folder 1\nnovel: a%4\nsize: 10\nfirst chapter: 5 ff\n"},
  };
  for (const Case& c : unreadable) {
    EXPECT_EQ(ReadRecord(c.text), std::nullopt) << c.what;
  }
  // Builds "..tolvane.0123456789abcdef.partial": a dot before the record's own name, which keeps
  // its dot.
  EXPECT_TRUE(IsRecordTemporaryName(".." + std::string(kFolderRecordName).substr(1) +
                                    ".0123456789abcdef.partial"));
  // A chapter's temporary name has the same shape, so the shape alone must not be enough.
  EXPECT_FALSE(IsRecordTemporaryName(".0001.txt.0123456789abcdef.partial"));
}

TEST(ChapterPrinter, TellsFirstChaptersApartByTheirSizeAndTheirFirstMebibyte) {
  const auto print = [](const std::string& text, std::size_t piece) {
    ChapterPrinter printer;
    for (std::size_t at = 0; at < text.size(); at += piece) printer.Add(text.substr(at, piece));
    return printer.Print();
  };
  // Two mebibytes of x, so that the text runs on well past the hashed part.
  const std::string chapter = "第一章\r\n" + std::string(2 << 20, 'x');
  EXPECT_EQ(print(chapter, 7), print(chapter, 1 << 20));  // however it is handed over
  std::string edited = chapter;
  // Byte 100 is hashed and the size stays the same, so only the hash can differ.
  edited[100] = 'y';
  EXPECT_NE(print(edited, 4096), print(chapter, 4096));
  // The added byte lies beyond the hashed mebibyte, so the size alone tells.
  EXPECT_NE(print(chapter + "z", 4096), print(chapter, 4096));
}

}  // namespace
}  // namespace tolvane
