#pragma once

// Every text the program shows, in Simplified Chinese and in English, and
// the one value that picks between them. The platform only says which
// language the user reads (platform::UserLanguageTag); the words are here.
//
// To add a text: add its id to Message (anywhere before kCount), then its
// row to the table in messages.cpp, in the same place, with both texts.
// Arguments are written {0}, {1} ... in the texts and given to Say() in
// that order; the Chinese and the English text may use them in any order.
// The Chinese texts use Chinese punctuation (，。：“”《》（）); the table test
// checks that they hold no half-width , . ( ) < > outside their arguments.

#include <initializer_list>
#include <string>
#include <string_view>

#include "split/run_error.h"

namespace tolvane {

enum class Language { kChinese, kEnglish };

/// The language for the user's locale or language tag, as the system gives
/// it ("zh_CN.UTF-8", "zh-TW", "en_US.UTF-8", "C"): Chinese when it starts
/// with "zh", in any letter case; English for anything else, an empty tag
/// (no locale set at all) included.
Language LanguageOfTag(std::string_view tag);

/// The texts, by what they say. Each has a row in messages.cpp.
enum class Message {
  /// Shown on every run: {0} the output folder's name. The same in both
  /// languages, its comma, angle brackets and full stop ASCII.
  kNotice,
  /// A refused command line: {0} why, {1} the usage text.
  kRefusal,
  kRefusalStandsAlone,    ///< {0} the option
  kRefusalUnknownOption,  ///< {0} the option
  kRefusalEmptyArgument,
  kRefusalSeveralNovels,  ///< {0} how many
  /// The run-time error report: {0} what failed, on what; {1} the system's
  /// error number; {2} the system's own text.
  kErrorWithNumber,
  /// The system's text, where the system has none for its error number.
  kErrorWithoutText,
  /// The run-time error report of the program's own: {0} what failed, on
  /// what; {1} why.
  kErrorWithReason,
  /// The error report as a line of a terminal: {0} the program's title,
  /// {1} the report.
  kErrorOnTerminal,
  kCauseNotPlainFile,
  kCauseIsTheNovel,  ///< {0} the novel's name
  // The usage and the help (app/help.cpp lays them out).
  kHelpUsageTitle,  ///< before the first form of the command line
  kHelpUsageOr,     ///< before each further form, as wide as the title
  kHelpNovelWord,   ///< the novel's argument in the usage
  kHelpHint,        ///< after the usage: where the rules are told
  kHelpIntro,
  kHelpBreakLines,
  kHelpHeadings,
  kHelpChapterFiles,  ///< {0} the output folder's name
  kHelpFooter,        ///< the footer line itself follows
  kHelpOptionsTitle,
  kHelpOptionNovel,
  kHelpOptionNovelDropped,  ///< how a novel is named on Windows, too
  kHelpOptionHelp,
  kHelpOptionVersion,
  kHelpExamplesTitle,
  kHelpExampleHere,
  kHelpExampleNamed,  ///< {0} the folder the chapters go to
  kHelpTermAndText,   ///< {0} an option, {1} what it does, on one line
  kHelpTwoNames,      ///< {0} an option's short name, {1} its long one
  /// After a run that removed chapter files of an earlier, longer run: {0}
  /// how many. One line, ended by a line end.
  kStaleChapterFilesRemoved,
  kCount  ///< not a message: how many there are
};

/// The text `message` in `language`, with `arguments` put in place of {0},
/// {1} ... The arguments are put in as they are, never read for braces.
std::string Say(Language language, Message message,
                std::initializer_list<std::string_view> arguments = {});

/// The text with its placeholders, as the table holds it.
std::string_view RawText(Language language, Message message);

/// What `operation` on `path` was, in `language`, the path quoted:
/// `cannot create file "单独章节/0001.txt"`.
std::string SayOperation(Language language, Operation operation, std::string_view path);

/// The text with its placeholder {0} for the path, as the table holds it.
std::string_view RawOperationText(Language language, Operation operation);

/// The report of `error` in `language`, in one line, e.g.
/// `cannot create file "单独章节/0003.txt": error 21, Is a directory`; the
/// system's text is kept as the system gives it. Control characters are
/// escaped, so that a file name cannot drive the terminal.
std::string FormatRunError(Language language, const RunError& error);

}  // namespace tolvane
