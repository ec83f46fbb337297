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
#include <span>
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
  /// A refused command line: {0} the command's name, {1} why, {2} the
  /// usage text.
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
  /// An error report, a warning or the progress as a line of a terminal:
  /// {0} the command's name, {1} the report.
  kOnTerminal,
  kCauseNotPlainFile,
  kCauseIsTheNovel,  ///< {0} the novel's name
  kCauseReadOnly,
  kCausePatternTooCostly,  ///< {0} the numbers of the first lines it gave up on
  // The usage and the help (app/help.cpp lays them out).
  kHelpUsageTitle,  ///< before the first form of the command line
  kHelpUsageOr,     ///< before each further form, as wide as the title
  kHelpNovelWord,   ///< the novel's argument in the usage
  kHelpHint,        ///< after the usage: where the rules are told
  kHelpIntro,
  kHelpBreakLines,
  kHelpHeadings,
  kHelpTitles,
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
  // The help as a box shows it, shorter than a terminal's, since a box must
  // fit a small screen: the rest is in the guide beside the program.
  kHelpBoxBreakLines,
  kHelpBoxHeadings,
  kHelpBoxChapterFiles,  ///< {0} the output folder's name; the footer line follows
  kHelpBoxOptionNovel,   ///< with kHelpOptionNovelDropped after it
  kHelpBoxOptionList,
  kHelpBoxOptionHeading,
  kHelpBoxOptionBreak,
  kHelpBoxOptionEncoding,
  kHelpBoxGuide,            ///< where the rest is told
  kRefusalTakesNoValue,     ///< {0} the option
  kRefusalNeedsValue,       ///< {0} the option
  kRefusalGivenTwice,       ///< {0} the option
  kRefusalTwoRules,         ///< --heading with --break
  kRefusalTwoFooters,       ///< --footer with --no-footer
  kRefusalEmptyPattern,     ///< {0} the option
  kRefusalNotUtf8,          ///< {0} the option whose value is not UTF-8
  kRefusalBadPattern,       ///< {0} the option, {1} the pattern, {2} the engine's message
  kRefusalUnknownEncoding,  ///< {0} the name given, {1} the names known
  kRefusalFooterLines,      ///< a --footer text with a line end
  /// A run refused once the novel was read: {0} the command's name, {1} why.
  kRunRefused,
  /// {0} the character, {1} its code point ("U+1F600"), {2} the encoding.
  kRefusalFooterUnencodable,
  /// The column names of the --list table, aligned with its rows.
  kListHeader,
  /// Under a chapter's row of --list: {0} a line shaped as a heading that
  /// was left as text, shown as a title is; ends with its line end.
  kListLeftAsText,
  /// The line after the --list table: {0} how many chapters, {1} the
  /// novel's encoding, {2} how it is cut (kCutBreakLines…).
  kListSummary,
  kListSummaryOne,  ///< the same for one chapter: {0} the encoding, {1} the cut
  /// After the --list table, when a run would remove the chapter files of an
  /// earlier, longer run: {0} how many, {1} their names. A line of its own.
  kListStale,
  /// After the --list table, when a run would fail at its first chapter:
  /// {0} the report of that failure. A line of its own.
  kListRunWouldFail,
  kHelpOptionWord,  ///< what stands for the options in the usage
  kHelpOptionList,
  kHelpOptionHeading,   ///< --heading=REGEX
  kHelpOptionBreak,     ///< --break=REGEX
  kHelpOptionEncoding,  ///< --encoding=NAME
  kHelpOptionFooter,    ///< --footer=TEXT
  kHelpOptionNoFooter,
  kHelpPatternWord,  ///< the value of --heading and --break, in the help
  kHelpNameWord,     ///< the value of --encoding
  kHelpTextWord,     ///< the value of --footer
  /// The closing summary, one line: {0} the novel, {1} its encoding, {2} how
  /// it was cut (one of the kCut texts), {3} the output folder, {4} the
  /// chapters, {5} of them written, {6} unchanged; {7} old chapter files
  /// removed.
  kSummary,
  kCutBreakLines,
  kCutHeadings,  ///< {0} how its headings look ("第一章", "Chapter 1")
  kCutSections,  ///< at named sections alone (序章, 番外 ...)
  kCutNone,
  kCutLayoutTitles,  ///< at titles without numbers, told by their layout
  kCutShapeTitles,   ///< at titles without numbers, told by their shape alone
  kCutUserHeadings,  ///< {0} the user's --heading pattern
  kCutUserBreaks,    ///< {0} the user's --break pattern
  /// What a warning says was found, {0} the novel: none; one, {1} how it
  /// was cut; uneven, {1} the chapters, {2} the largest one's number, {3}
  /// its file.
  kWarningNoChapter,
  kWarningOneChapter,
  kWarningUneven,
  /// Doubtful cuts, {0} the novel: one chapter of a shorter novel, {1} how
  /// it was cut, {2} its lines shaped as headings; one large chapter, {1}
  /// the chapters, {2} the large one's number, {3} its file; headings left
  /// as text, {1} the chapters, {2} the lines left; another way of cutting
  /// nearly as strong, {1} how it was cut (kCut…), {2} the other way
  /// (kRivalHeadings, kRivalLayoutTitles …); titles by layout, {1} the
  /// chapters.
  kWarningOneChapterShort,
  kWarningLargeChapter,
  kWarningHeadingsLeft,
  kWarningRival,
  kWarningLayoutTitles,
  kWarningShapeTitles,  ///< titles by their shape alone, {1} the chapters
  /// What a warning advises.
  kAdviceNoBreaks,
  kAdviceUneven,
  kAdviceCheck,
  /// A warning in one line (a terminal's): {0} what was found, {1} what to
  /// try, with the space between sentences that the language uses.
  kWarningLine,
  /// A long run's progress: {0} the percent done (of both readings of the
  /// novel), {1} the chapters written; before the first chapter, while the
  /// novel is read through to find how it is cut, {0} alone.
  kProgress,
  kProgressFinding,
  /// The same once the census has told how many chapters there will be:
  /// {0} the percent, {1} the chapters written, {2} all of them.
  kProgressOfTotal,
  kHelpOptionQuiet,  ///< -q, --quiet
  /// What --version says after the version and the copyright line.
  kVersionLicence,
  /// {0} the option, {1} the pattern, {2} the most memory, in MiB, that
  /// compiling it may take.
  kRefusalPatternTooLarge,
  /// A warning: {0} the novel, {1} how it was cut (with the pattern), {2}
  /// how many lines the pattern gave up on, {3} their numbers.
  kWarningPatternGaveUp,
  kAdvicePatternGaveUp,
  kListStaleOne,           ///< kListStale for one file: {0} its name
  kRefusalPatternTooLong,  ///< {0} the option, {1} the most characters a pattern may have
  /// After the --list table, when a run would write its chapters but then
  /// fail before it removes anything: {0} the error it would end with.
  kListRemovalWouldFail,
  /// {0} the folder, {1} the other novel whose chapters it holds, {2} its
  /// size in bytes.
  kCauseOtherNovelsChapters,
  /// After the summary, when candidates for the novel could not be read:
  /// {0} why, each as an error report, kSummaryPassedOverBetween between.
  kSummaryPassedOver,
  kSummaryPassedOverBetween,
  /// The buttons of the program's own boxes.
  kButtonOk,
  kButtonPreview,
  /// Two or more files dropped onto the program at once.
  kDropOneNovel,
  /// What a warning advises a desktop user, who has the preview at hand
  /// rather than a command line: none or one chapter; uneven.
  kAdviceNoBreaksDesktop,
  kAdviceUnevenDesktop,
  kAdviceCheckDesktop,  ///< for the doubts that kAdviceCheck answers
  // The preview window: {0} of the caption is the program's title.
  kPreviewCaption,
  kPreviewNovel,
  kPreviewEncoding,
  kPreviewCut,
  kPreviewPattern,
  kPreviewFooter,
  kPreviewColumnNumber,
  kPreviewColumnFile,
  kPreviewColumnCharacters,
  kPreviewColumnTitle,
  kPreviewSplit,
  kPreviewCancel,
  kPreviewCutAutomatic,  ///< {0} how the novel is cut when left to the program
  kPreviewCutBreaks,     ///< {0} how many break lines the novel has
  kPreviewCutFamily,     ///< {0} how its headings look, {1} the chapters they make
  kPreviewCutLayout,     ///< titles told by their layout: {0} the chapters they make
  kPreviewCutUserHeadings,
  kPreviewCutUserBreaks,
  kPreviewEncodingAutomatic,
  kPreviewFooterBuiltIn,
  kPreviewFooterNone,
  kPreviewFooterOwn,
  kPreviewReading,  ///< while the table fills: {0} the chapters so far
  /// Once it is full: {0} the chapters, {1} the encoding, {2} how it is cut.
  kPreviewSummary,
  kPreviewSummaryOne,    ///< the same for one chapter: {0} the encoding, {1} the cut
  kPreviewPatternEmpty,  ///< no pattern typed yet
  kPreviewPatternBad,    ///< {0} the engine's message
  kPreviewPatternGood,   ///< the pattern compiles
  /// kProgress and kProgressOfTotal for one chapter: written, or in all.
  kProgressOne,
  kProgressOfTotalOne,
  /// The other way a doubtful cut could have gone, for kWarningRival's {2}:
  /// at headings, {0} how they look; at titles without numbers.
  kRivalHeadings,
  kRivalLayoutTitles,
  kRivalShapeTitles,  ///< at titles without numbers, told by their shape alone
  /// What kWarningRival advises: {0} the other way, as kRivalHeadings,
  /// kRivalLayoutTitles or kRivalShapeTitles say it; on a command line and
  /// on the desktop.
  kAdviceRival,
  kAdviceRivalDesktop,
  kCount  ///< not a message: how many there are
};

/// The text `message` in `language`, with `arguments` put in place of {0},
/// {1} ... The arguments are put in as they are, never read for braces.
std::string Say(Language language, Message message,
                std::initializer_list<std::string_view> arguments = {});

/// The same, with the arguments as a list of their own.
std::string Say(Language language, Message message, std::span<const std::string> arguments);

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
