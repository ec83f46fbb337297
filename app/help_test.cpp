/*
 * Renders the help and the usage in both languages and searches the finished text for what a
 * reader must find there. A table of readers drives the checks that terminals and boxes share,
 * while the manual page, whose lines are unwrapped, has a test of its own. Many expectations look
 * for whole lines or for text between newlines, so a changed word, indent or wrapping width can
 * fail them as surely as a lost paragraph.
 */
#include "app/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/text_wrap.h"

namespace tolvane {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The newline that ends the text adds no empty line of its own, while empty lines between
  // paragraphs are kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Reader {
  Language language;
  TextLayout layout;
  const char* name;
};

// The manual page is left out because its paragraphs stand on one line each and would break the
// limit of 80 columns.
constexpr Reader kReaders[] = {
    {Language::kEnglish, TextLayout::kTerminal, "English terminal"},
    {Language::kChinese, TextLayout::kTerminal, "Chinese terminal"},
    {Language::kEnglish, TextLayout::kMessageBox, "English box"},
    {Language::kChinese, TextLayout::kMessageBox, "Chinese box"},
};

TEST(HelpText, ExplainsTheRulesAndNamesEveryOptionWithTwoExamples) {
  for (const Reader& reader : kReaders) {
    const std::string help = HelpText(reader.language, reader.layout);
    const bool chinese = reader.language == Language::kChinese;
    // The search sees the newlines, so each phrase must stand unbroken on one line: a rewording
    // that wraps within "exactly 21 characters" fails here though no word is missing.
    const std::vector<std::string> needed = {
        chinese ? "tolvane [选项]... [小说文件]" : "tolvane [OPTION]... [NOVEL]",
        "tolvane --help | --version",
        chinese ? "恰好 21 个字符" : "exactly 21 characters",  // the break line
        "第十二章",                                            // a heading
        "单独章节",                                            // where chapters go
        " 提供最新最全的文字版小说。",                         // the footer
        "--list",
        chinese ? "--heading=正则" : "--heading=REGEX",
        chinese ? "--break=正则" : "--break=REGEX",
        chinese ? "--encoding=编码" : "--encoding=NAME",
        chinese ? "--footer=文字" : "--footer=TEXT",
        "--no-footer",
        chinese ? "-h、--help" : "-h, --help",
        "--version",
        chinese ? "示例：" : "Examples:",
        reader.layout == TextLayout::kTerminal ? "  tolvane ~/小说/青石镇的春天.txt\n"
                                               : "tolvane.exe \"D:\\小说\\青石镇的春天.txt\"\n",
    };
    for (const std::string& text : needed) {
      EXPECT_NE(help.find(text), std::string::npos) << reader.name << " lacks " << text;
    }
    // Dropping a file onto the program is for Windows, whose help is a box.
    std::string joined = help;
    // On a terminal the wrapping could split the sentence between two words and hide it from the
    // search, so that a hint shown to the wrong reader would go unnoticed.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    // Comparing two truths checks both ways at once: a box must have the hint, and a terminal must
    // not.
    EXPECT_EQ(joined.find(chinese ? "拖到 tolvane.exe 上" : "Or drop the file onto tolvane.exe.") !=
                  std::string::npos,
              reader.layout == TextLayout::kMessageBox)
        << reader.name << ": " << help;
  }
}

TEST(HelpText, FitsItsTerminalOrItsBoxInBothLanguages) {
  for (const Reader& reader : kReaders) {
    const bool box = reader.layout == TextLayout::kMessageBox;
    // On a terminal the forms of the command line stand one under the other.
    EXPECT_EQ(DisplayWidth(Say(reader.language, Message::kHelpUsageTitle)),
              DisplayWidth(Say(reader.language, Message::kHelpUsageOr)))
        << reader.name;
    for (const std::string& text :
         {HelpText(reader.language, reader.layout), UsageText(reader.language, reader.layout)}) {
      for (const std::string& line : LinesOf(text)) {
        // A box wraps its lines itself: a line broken here would be broken
        // again there, leaving a word or two alone on a line.
        if (!box) {
          // The width is measured in columns and not in bytes, since a Chinese character takes
          // three bytes in UTF-8 but two columns.
          EXPECT_LE(DisplayWidth(line), 80u) << reader.name << ": " << line;
        }
        if (box) {
          // A box's font is proportional: spaces can align nothing.
          EXPECT_EQ(line.find("  "), std::string::npos) << reader.name << ": " << line;
          EXPECT_FALSE(line.starts_with(" ")) << reader.name << ": " << line;
        }
        // The English usage title ends in a blank, "Usage: ", which has to go in a box, where the
        // title has a line to itself.
        EXPECT_FALSE(line.ends_with(" ")) << reader.name << ": [" << line << "]";
      }
    }
  }
}

TEST(HelpText, InABoxEveryParagraphIsOneLineForTheBoxToWrap) {
  for (const Language language : {Language::kChinese, Language::kEnglish}) {
    const std::vector<std::string> lines = LinesOf(HelpText(language, TextLayout::kMessageBox));
    for (const Message paragraph :
         {Message::kHelpBoxBreakLines, Message::kHelpBoxHeadings, Message::kHelpBoxGuide}) {
      // These three texts have no numbered places, so what Say gives is exactly what the help must
      // show.
      const std::string whole = Say(language, paragraph);
      EXPECT_NE(std::find(lines.begin(), lines.end(), whole), lines.end()) << whole;
    }
    const std::string heading = "--heading=" + Say(language, Message::kHelpPatternWord);
    // Puts the entry together as the help does for a box, term and text joined by the catalogue's
    // own colon, and asks for it as one whole line.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        Say(language, Message::kHelpTermAndText,
                            {heading, Say(language, Message::kHelpBoxOptionHeading)})),
              lines.end());
  }
}

TEST(HelpText, AnOptionsTextHasNoColonOfItsOwnToFollowTheOnesColon) {
  // In a box an option and its text are joined by a colon: one more inside
  // the text reads as a second heading ("--encoding=编码：小说的编码：gbk…").
  for (const Message option :
       {Message::kHelpOptionNovel, Message::kHelpOptionNovelDropped, Message::kHelpOptionList,
        Message::kHelpOptionHeading, Message::kHelpOptionBreak, Message::kHelpOptionEncoding,
        Message::kHelpOptionFooter, Message::kHelpOptionNoFooter, Message::kHelpOptionHelp,
        Message::kHelpOptionVersion, Message::kHelpOptionQuiet, Message::kHelpBoxOptionNovel,
        Message::kHelpBoxOptionList, Message::kHelpBoxOptionHeading, Message::kHelpBoxOptionBreak,
        Message::kHelpBoxOptionEncoding}) {
    for (const Language language : {Language::kChinese, Language::kEnglish}) {
      // The raw text is enough, since a colon would come from the catalogue and not from an
      // argument.
      const std::string_view text = RawText(language, option);
      EXPECT_EQ(text.find("："), std::string_view::npos) << text;
      // Only a colon with a blank after it counts here, the form in which English joins a term to
      // its text.
      EXPECT_EQ(text.find(": "), std::string_view::npos) << text;
    }
  }
}

TEST(HelpText, OnATerminalListsTheOptionsInOneColumn) {
  const std::string help = HelpText(Language::kEnglish, TextLayout::kTerminal);
  // The longest terms, such as "--heading=REGEX", have 15 columns; with an indent of 2 and a gap
  // of 2 the texts start at column 19, counted from 0, and have 61 columns left. The first line of
  // --quiet takes 56, and " still" would make it 62, so that word starts the next line.
  EXPECT_NE(
      help.find("\n  --no-footer      no footer, and no empty line before it\n"
                "  -q, --quiet      show no notice, summary or progress; errors and warnings\n"
                "                   still go to standard error, and the exit status tells the\n"
                "                   rest\n"
                "  -h, --help       show this text and stop\n"
                "  -V, --version    show the version and stop\n"),
      std::string::npos)
      << help;
}

TEST(UsageText, GivesTheFormsAndWhereTheRulesAreTold) {
  EXPECT_EQ(UsageText(Language::kEnglish, TextLayout::kTerminal),
            "Usage: tolvane [OPTION]... [NOVEL]\n"
            "  or:  tolvane --help | --version\n"
            "Run \"tolvane --help\" for the rules and every option.\n");
  // In a box the title stands alone and the second form has no "or" before it, since spaces could
  // not line the two up.
  EXPECT_EQ(UsageText(Language::kChinese, TextLayout::kMessageBox),
            "用法：\n"
            "tolvane [选项]... [小说文件]\n"
            "tolvane --help | --version\n"
            "运行“tolvane --help”可查看切分规则和全部选项。\n");
}

TEST(HelpText, ForTheManualPageEachParagraphIsOneLineUnderTitlesThatHelp2manReads) {
  struct Case {
    Language language;
    const char* forms;  // help2man's own words, with ASCII colons
    const char* optionsTitle;
    const char* examplesTitle;
  } cases[] = {
      {Language::kEnglish,
       "Usage: tolvane [OPTION]... [NOVEL]\n  or:  tolvane --help | --version\n", "\nOptions:\n",
       "\nExamples:\n"},
      {Language::kChinese,
       "用法: tolvane [选项]... [小说文件]\n  或者: tolvane --help | --version\n", "\n选项:\n",
       "\n示例:\n"},
  };
  for (const Case& c : cases) {
    const std::string help = HelpText(c.language, TextLayout::kManualPage);
    EXPECT_TRUE(help.starts_with(c.forms)) << help;
    EXPECT_NE(help.find(c.optionsTitle), std::string::npos) << help;
    EXPECT_NE(help.find(c.examplesTitle), std::string::npos) << help;
    // Unwrapped: a Chinese line broken in two would show a space on the page.
    // (Each pattern is built by appending: GCC 12 warns falsely of "x" + s.)
    std::string headings = "\n";
    // The newlines at both ends make this match only when the paragraph is one whole line; a break
    // or an indent anywhere in it fails.
    headings.append(Say(c.language, Message::kHelpHeadings)).append("\n");
    EXPECT_NE(help.find(headings), std::string::npos) << help;
    std::string titles = "\n";
    titles.append(Say(c.language, Message::kHelpTitles)).append("\n");
    EXPECT_NE(help.find(titles), std::string::npos) << help;
    // A blank and not a newline comes first, because the option's text stands beside its term; the
    // newline after it still shows that the text was not wrapped.
    std::string optionHeading = " ";
    optionHeading.append(Say(c.language, Message::kHelpOptionHeading)).append("\n");
    EXPECT_NE(help.find(optionHeading), std::string::npos) << help;
  }
}

}  // namespace
}  // namespace tolvane
