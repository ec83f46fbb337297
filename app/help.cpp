#include "app/help.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "app/run_split.h"
#include "app/text_wrap.h"
#include "app/version.h"
#include "split/text/encoding.h"
#include "split/write/chapter_footer.h"

namespace tolvane {

namespace {

constexpr std::size_t kTerminalWidth = 80;
constexpr std::string_view kWideColon = "：";
/// A manual page's source: never wrapped.
constexpr std::size_t kUnwrapped = 1'000'000;
/// A box wraps its lines itself, at the width it has: a paragraph goes to
/// it whole, since a line broken here would be broken again there.
constexpr std::size_t kBoxWidth = kUnwrapped;

/// One entry of a list: what is written (an option, a command) and what it
/// does.
struct Entry {
  std::string term;
  std::string text;
};

/// The options, in the order the help lists them. A new option needs its
/// line here and its text in the catalogue.
std::vector<Entry> Options(Language language, TextLayout layout) {
  const bool box = layout == TextLayout::kMessageBox;
  // A box tells the longer options in short.
  const auto text = [&](Message terminal, Message inBox) {
    return Say(language, box ? inBox : terminal);
  };
  std::string novel = text(Message::kHelpOptionNovel, Message::kHelpBoxOptionNovel);
  if (box) {  // where files are dropped onto programs
    if (language == Language::kEnglish) novel += ' ';
    novel += Say(language, Message::kHelpOptionNovelDropped);
  }
  const std::string pattern = Say(language, Message::kHelpPatternWord);
  std::vector<Entry> options = {
      {Say(language, Message::kHelpNovelWord), novel},
      {"--list", text(Message::kHelpOptionList, Message::kHelpBoxOptionList)},
      {"--heading=" + pattern, text(Message::kHelpOptionHeading, Message::kHelpBoxOptionHeading)},
      {"--break=" + pattern, text(Message::kHelpOptionBreak, Message::kHelpBoxOptionBreak)},
      {"--encoding=" + Say(language, Message::kHelpNameWord),
       text(Message::kHelpOptionEncoding, Message::kHelpBoxOptionEncoding)},
      {"--footer=" + Say(language, Message::kHelpTextWord),
       Say(language, Message::kHelpOptionFooter)},
      {"--no-footer", Say(language, Message::kHelpOptionNoFooter)},
  };
  // Quiet is for scripts, which run the program from a terminal's shell; a
  // box, which must fit a small screen, leaves it to the guide.
  if (!box) {
    options.push_back({Say(language, Message::kHelpTwoNames, {"-q", "--quiet"}),
                       Say(language, Message::kHelpOptionQuiet)});
  }
  options.push_back({Say(language, Message::kHelpTwoNames, {"-h", "--help"}),
                     Say(language, Message::kHelpOptionHelp)});
  options.push_back({Say(language, Message::kHelpTwoNames, {"-V", "--version"}),
                     Say(language, Message::kHelpOptionVersion)});
  return options;
}

/// Two ways to start the program, as a user of each system would.
std::vector<Entry> Examples(Language language, TextLayout layout) {
  if (layout == TextLayout::kMessageBox) {
    return {
        {"tolvane.exe", Say(language, Message::kHelpExampleHere)},
        {"tolvane.exe \"D:\\小说\\青石镇的春天.txt\"",
         Say(language, Message::kHelpExampleNamed, {"D:\\小说\\" + std::string(kOutputFolder)})},
    };
  }
  return {
      {"tolvane", Say(language, Message::kHelpExampleHere)},
      {"tolvane ~/小说/青石镇的春天.txt",
       Say(language, Message::kHelpExampleNamed, {"~/小说/" + std::string(kOutputFolder)})},
  };
}

/// The chapter files' footer line, as a run with the built-in footer ends
/// every file with it.
std::string FooterLine() { return ChapterFooter(Encoding::Utf8(false)); }

void AddLines(std::string& text, const std::vector<std::string>& lines,
              std::string_view firstPrefix = {}, std::string_view restPrefix = {}) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += i == 0 ? firstPrefix : restPrefix;
    text += lines[i];
    text += '\n';
  }
}

void AddParagraph(std::string& text, std::string_view paragraph, std::size_t width,
                  Language language) {
  AddLines(text, WrapParagraph(paragraph, width, language));
}

/// A list for a terminal: each term indented by two, its text beside it in
/// one column for the whole list, wrapped there; a term too wide for the
/// column has its text on the lines below.
void AddColumns(std::string& text, const std::vector<Entry>& entries, std::size_t width,
                Language language) {
  constexpr std::size_t kIndent = 2;
  constexpr std::size_t kGap = 2;
  constexpr std::size_t kWidestColumn = 24;
  std::size_t column = 0;
  for (const Entry& entry : entries) {
    const std::size_t wanted = kIndent + DisplayWidth(entry.term) + kGap;
    if (wanted <= kWidestColumn) column = std::max(column, wanted);
  }
  const std::string margin(column, ' ');
  for (const Entry& entry : entries) {
    const std::vector<std::string> lines = WrapParagraph(entry.text, width - column, language);
    std::string term = std::string(kIndent, ' ') + entry.term;
    if (DisplayWidth(term) + kGap > column) {
      text += term + '\n';
      AddLines(text, lines, margin, margin);
      continue;
    }
    term += std::string(column - DisplayWidth(term), ' ');
    AddLines(text, lines, term, margin);
  }
}

/// A list for a box: each entry one paragraph, "term: text".
void AddRuns(std::string& text, const std::vector<Entry>& entries, Language language) {
  for (const Entry& entry : entries) {
    AddParagraph(text, Say(language, Message::kHelpTermAndText, {entry.term, entry.text}),
                 kBoxWidth, language);
  }
}

/// Examples: each command on a line of its own, what it does below it,
/// indented on a terminal; in a box, where nothing is indented, an empty
/// line between two examples keeps each text with its command.
void AddExamples(std::string& text, const std::vector<Entry>& entries, Language language,
                 TextLayout layout) {
  const bool terminal = layout != TextLayout::kMessageBox;
  const std::string margin = terminal ? "      " : "";
  for (const Entry& entry : entries) {
    if (!terminal && &entry != &entries.front()) text += '\n';
    text += (terminal ? "  " : "") + entry.term + '\n';
    const std::size_t width = layout == TextLayout::kManualPage ? kUnwrapped
                              : terminal                        ? kTerminalWidth - margin.size()
                                                                : kBoxWidth;
    AddLines(text, WrapParagraph(entry.text, width, language), margin, margin);
  }
}

/// The lines of the usage: the title, then each form of the command line.
std::string Forms(Language language, TextLayout layout) {
  const std::string novel = Say(language, Message::kHelpNovelWord);
  const std::string option = Say(language, Message::kHelpOptionWord);
  const std::string forms[] = {"tolvane [" + option + "]... [" + novel + "]",
                               "tolvane --help | --version"};
  std::string title = Say(language, Message::kHelpUsageTitle);
  std::string text;
  if (layout == TextLayout::kMessageBox) {
    while (!title.empty() && title.back() == ' ') title.pop_back();
    text = title + '\n';
    for (const std::string& form : forms) text += form + '\n';
    return text;
  }
  std::string more = Say(language, Message::kHelpUsageOr);
  if (layout == TextLayout::kManualPage) {
    // help2man reads the forms after its own words, in its page's language
    // and with an ASCII colon ("用法: ", "或者: "); they show nowhere.
    if (title.ends_with("：")) title = title.substr(0, title.size() - kWideColon.size()) + ": ";
    more = language == Language::kChinese ? "  或者: " : "  or:  ";
  }
  for (const std::string& form : forms) {
    text += (text.empty() ? title : more) + form + '\n';
  }
  return text;
}

}  // namespace

std::string UsageText(Language language, TextLayout layout) {
  return Forms(language, layout) + Say(language, Message::kHelpHint) + '\n';
}

std::string HelpText(Language language, TextLayout layout) {
  const bool terminal = layout != TextLayout::kMessageBox;
  const std::size_t width = layout == TextLayout::kManualPage ? kUnwrapped
                            : terminal                        ? kTerminalWidth
                                                              : kBoxWidth;
  // A list's title as help2man knows one: ending in an ASCII colon.
  const auto title = [&](Message message) {
    std::string said = Say(language, message);
    if (layout == TextLayout::kManualPage && said.ends_with("：")) {
      said = said.substr(0, said.size() - kWideColon.size()) + ":";
    }
    return said;
  };
  std::string text = Forms(language, layout) + '\n';
  const std::string folder(kOutputFolder);
  // A box must fit a screen 768 pixels high: it tells the rules in short,
  // the footer with the chapter files.
  std::vector<std::string> paragraphs = {
      Say(language, Message::kHelpIntro, {TOLVANE_PRODUCT_NAME})};
  if (terminal) {
    paragraphs.push_back(Say(language, Message::kHelpBreakLines));
    paragraphs.push_back(Say(language, Message::kHelpHeadings));
    paragraphs.push_back(Say(language, Message::kHelpTitles));
    paragraphs.push_back(Say(language, Message::kHelpChapterFiles, {folder}));
  } else {
    paragraphs.push_back(Say(language, Message::kHelpBoxBreakLines));
    paragraphs.push_back(Say(language, Message::kHelpBoxHeadings));
  }
  for (const std::string& paragraph : paragraphs) {
    AddParagraph(text, paragraph, width, language);
    text += '\n';
  }
  // The footer, as it stands in the files: on a line of its own, whole.
  AddParagraph(text,
               terminal ? Say(language, Message::kHelpFooter)
                        : Say(language, Message::kHelpBoxChapterFiles, {folder}),
               width, language);
  text += (terminal ? "  " : "") + FooterLine() + "\n\n";
  text += title(Message::kHelpOptionsTitle) + '\n';
  if (terminal) {
    AddColumns(text, Options(language, layout), width, language);
  } else {
    AddRuns(text, Options(language, layout), language);
  }
  text += '\n' + title(Message::kHelpExamplesTitle) + '\n';
  AddExamples(text, Examples(language, layout), language, layout);
  if (!terminal) {
    text += '\n';
    AddParagraph(text, Say(language, Message::kHelpBoxGuide), width, language);
  }
  return text;
}

}  // namespace tolvane
