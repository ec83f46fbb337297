/*
 * Checks the message tables and the functions that turn them into text for the user. EveryText()
 * gathers the raw entries of two enums, placeholders unfilled, and two tests walk that list to
 * hold the Chinese and English columns to the same rules, so a new message is covered without
 * touching them. The remaining tests compare the exact output of Say(), LanguageOfTag() and
 * FormatRunError().
 */
#include "app/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tolvane {
namespace {

/// Every text of the table, by a name for messages, in both languages.
struct Texts {
  std::string name;
  std::string_view chinese;
  std::string_view english;
};

// Both loops run from 0 up to kCount, so the enums must stay contiguous with kCount last. The
// views copy nothing; the texts they point at must outlive the vector.
std::vector<Texts> EveryText() {
  std::vector<Texts> texts;
  for (int i = 0; i < static_cast<int>(Message::kCount); ++i) {
    const auto id = static_cast<Message>(i);
    texts.push_back({"message " + std::to_string(i), RawText(Language::kChinese, id),
                     RawText(Language::kEnglish, id)});
  }
  for (int i = 0; i < static_cast<int>(Operation::kCount); ++i) {
    const auto id = static_cast<Operation>(i);
    texts.push_back({"operation " + std::to_string(i), RawOperationText(Language::kChinese, id),
                     RawOperationText(Language::kEnglish, id)});
  }
  return texts;
}

/// The placeholders {0} ... {9} that `text` uses.
std::set<char> Placeholders(std::string_view text) {
  std::set<char> used;
  // Written as i + 2 < size() because size() - 2 is unsigned and would wrap for a text shorter
  // than two characters. For "{0}" the size is 3, so i = 0 is still tested.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
      // A set drops order and repetition: a translation may put {1} before {0}, or use one twice,
      // and still compare equal.
      used.insert(text[i + 1]);
    }
  }
  return used;
}

/// The half-width punctuation in a Chinese text, outside its placeholders:
/// any , ( ) < >, and a . that does not start a file name's extension or
/// stand inside a name (".txt", "tolvane.exe", "2.00"). A control's access
/// key is written "(&P)" in Chinese as Windows writes it, and is no
/// punctuation.
std::string HalfWidthPunctuation(std::string_view text) {
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // For "(&P)" i moves on by 3 and the loop adds 1, which passes all four characters.
    if (text.substr(i, 2) == "(&" && i + 3 < text.size() && text[i + 3] == ')') {
      i += 3;
      continue;
    }
    // The cast matters because bytes of UTF-8 Chinese can be negative as char, and std::isalnum is
    // undefined for such values. In "2.00" a digit follows the dot, so it is let through; a dot at
    // the very end is reported.
    const bool nameFollows =
        i + 1 < text.size() && (std::isalnum(static_cast<unsigned char>(text[i + 1])) != 0);
    if (c == ',' || c == '(' || c == ')' || c == '<' || c == '>' || (c == '.' && !nameFollows)) {
      found += c;
    }
  }
  return found;
}

TEST(MessageCatalogue, EveryTextIsThereInBothLanguagesWithTheSameArguments) {
  for (const Texts& t : EveryText()) {
    EXPECT_FALSE(t.chinese.empty()) << t.name;
    EXPECT_FALSE(t.english.empty()) << t.name;
    EXPECT_EQ(Placeholders(t.chinese), Placeholders(t.english)) << t.name << ": " << t.english;
  }
}

TEST(MessageCatalogue, ChineseTextsAreTranslatedAndUseChinesePunctuation) {
  const std::string_view notice = RawText(Language::kChinese, Message::kNotice);
  for (const Texts& t : EveryText()) {
    // Texts keeps no message id, so the notice is recognised by its wording. It has to be left
    // out: it reads the same in both languages and ends in a half-width dot.
    if (t.chinese == notice) continue;
    EXPECT_NE(t.chinese, t.english) << t.name << " is not translated";
    EXPECT_EQ(HalfWidthPunctuation(t.chinese), "") << t.name << ": " << t.chinese;
  }
}

TEST(MessageCatalogue, TheNoticeIsTheSameFixedTextInBothLanguages) {
  for (const Language language : {Language::kChinese, Language::kEnglish}) {
    EXPECT_EQ(Say(language, Message::kNotice, {"单独章节"}),
              "单独章节创建完成,请查看<单独章节>目录.");
  }
}

// In these cases the language part decides: region and charset make no difference, and "ZH" counts
// like "zh". A lone "z" is too short, and the empty tag falls to English.
TEST(LanguageOfTag, ChineseForEveryZhLocaleAndEnglishOtherwise) {
  struct Case {
    const char* tag;
    Language language;
  } cases[] = {
      {"zh_CN.UTF-8", Language::kChinese}, {"zh_CN.GB18030", Language::kChinese},
      {"zh_TW.UTF-8", Language::kChinese}, {"zh", Language::kChinese},
      {"zh-CN", Language::kChinese},       {"ZH-hans", Language::kChinese},
      {"en_US.UTF-8", Language::kEnglish}, {"en-GB", Language::kEnglish},
      {"C", Language::kEnglish},           {"C.UTF-8", Language::kEnglish},
      {"POSIX", Language::kEnglish},       {"", Language::kEnglish},
      {"z", Language::kEnglish},           {"de_DE.UTF-8", Language::kEnglish},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOfTag(c.tag), c.language) << c.tag;
  }
}

TEST(Say, PutsTheArgumentsInPlaceAndNeverReadsThemForPlaceholders) {
  EXPECT_EQ(Say(Language::kEnglish, Message::kRefusalSeveralNovels, {"3"}),
            "names 3 files; it splits one novel at a time");
  EXPECT_EQ(Say(Language::kChinese, Message::kRefusalSeveralNovels, {"3"}),
            "指定了 3 个文件，一次只能切分一部小说");
  // The argument itself looks like placeholders. Repeated search and replace would expand the
  // inserted {0} again, so it has to come out exactly as given.
  EXPECT_EQ(Say(Language::kEnglish, Message::kRefusalUnknownOption, {"--{0}{1}"}),
            "unknown option \"--{0}{1}\"");
  // An argument not given leaves its placeholder visible rather than empty.
  EXPECT_EQ(Say(Language::kEnglish, Message::kRefusalUnknownOption), "unknown option \"{0}\"");
}

// The system's own reason is quoted unchanged in either language, as with "Is a directory" inside
// the Chinese text. In the expected strings "\\x1b" is a backslash followed by x1b, whereas "\x1b"
// in a name is one escape byte.
TEST(FormatRunError, SaysWhatFailedOnWhichFileAndWhyInTheUserLanguage) {
  struct Case {
    RunError error;
    const char* english;
    const char* chinese;
  } cases[] = {
      {RunError(21, "Is a directory", Operation::kCreateFile, "单独章节/0003.txt"),
       "cannot create file \"单独章节/0003.txt\": error 21, Is a directory",
       "无法创建文件“单独章节/0003.txt”：错误 21，Is a directory"},
      {RunError(2, "系统找不到指定的文件。", Operation::kOpenInput, "C:\\书\\a.txt"),
       "cannot open input file \"C:\\书\\a.txt\": error 2, 系统找不到指定的文件。",
       "无法打开小说文件“C:\\书\\a.txt”：错误 2，系统找不到指定的文件。"},
      // An error number the system has no text for.
      {RunError(15100, "", Operation::kShowNotice, "Tolvane"),
       "cannot show the notice \"Tolvane\": error 15100, the system has no text for it",
       "无法显示通知“Tolvane”：错误 15100，系统没有给出说明"},
      {RunError(Cause::kNotPlainFile, Operation::kReadInput, "books"),
       "cannot read input file \"books\": it is not a plain file",
       "无法读取小说文件“books”：它不是普通文件"},
      {RunError(Cause::kIsTheNovel, Operation::kReplaceChapterFile, "单独章节/0001.txt", "a.txt"),
       "cannot replace chapter file \"单独章节/0001.txt\": it is the novel \"a.txt\" itself, "
       "which is left as it is",
       "无法替换章节文件“单独章节/0001.txt”：它就是小说“a.txt”本身，小说保持原样"},
      {RunError(28, "No space left on device", Operation::kWriteNotice, ""),
       "cannot write the notice to \"standard output\": error 28, No space left on device",
       "无法把通知写到标准输出：错误 28，No space left on device"},
      {RunError(Cause::kUnexpected, Operation::kGoOn, ".", "std::bad_alloc"),
       "cannot go on splitting: std::bad_alloc", "无法继续切分：std::bad_alloc"},
      // Control characters in a name, or in a name inside the reason, are
      // shown, never sent to the terminal.
      {RunError(21, "Is a directory", Operation::kCreateFile, "单独章节/\x1b]0;x"),
       "cannot create file \"单独章节/\\x1b]0;x\": error 21, Is a directory",
       "无法创建文件“单独章节/\\x1b]0;x”：错误 21，Is a directory"},
      {RunError(Cause::kIsTheNovel, Operation::kReplaceChapterFile, "a\nb", "\x1b[2J.txt"),
       "cannot replace chapter file \"a\\nb\": it is the novel \"\\x1b[2J.txt\" itself, which "
       "is left as it is",
       "无法替换章节文件“a\\nb”：它就是小说“\\x1b[2J.txt”本身，小说保持原样"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRunError(Language::kEnglish, c.error), c.english);
    EXPECT_EQ(FormatRunError(Language::kChinese, c.error), c.chinese);
  }
}

}  // namespace
}  // namespace tolvane
