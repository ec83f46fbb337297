/*
 * Puts what a run found and did into words, from its RunReport or, while it goes on, from a
 * ProgressState. The small descriptions of encoding, cut and rival are built first and handed as
 * values to the longer messages, so that summary, warning and --list name a cut alike.
 * WarningFound and WarningAdvice each switch on report.Warning(), worked out anew from the scan at
 * each call, and their texts belong together as one warning. Nothing is kept between calls. The
 * novel's name, the folder and the user's patterns pass through EscapeControlCharacters before
 * they are put into a text.
 */
#include "app/run_report.h"

#include "split/write/chapter_file_name.h"

namespace tolvane {

// A name, not a text to translate.
std::string_view EncodingName(const Encoding& encoding) {
  // Without a default a compiler can point out a kind added later that has no name here; "?" is
  // left for a value outside the enumeration. The views returned are of literals, so they outlive
  // `encoding`.
  switch (encoding.kind()) {
    case Encoding::Kind::kGb18030:
      return "GB18030";
    case Encoding::Kind::kUtf8:
      // Only UTF-8 is told apart by its mark; the UTF-16 names are the same with or without one.
      return encoding.Mark().empty() ? "UTF-8" : "UTF-8 BOM";
    case Encoding::Kind::kUtf16Le:
      return "UTF-16LE";
    case Encoding::Kind::kUtf16Be:
      return "UTF-16BE";
    case Encoding::Kind::kBig5:
      return "Big5";
  }
  return "?";
}

// A form, not a text to translate.
std::string_view FamilyExample(HeadingFamily family) {
  switch (family) {
    case HeadingFamily::kDiUnit:
      return "第一章";
    case HeadingFamily::kNumberUnit:
      return "十二章";
    case HeadingFamily::kBareNumber:
      return "001";
    case HeadingFamily::kNumberMark:
      return "1.";
    case HeadingFamily::kChineseComma:
      return "一、";
    case HeadingFamily::kParenthesized:
      return "（一）";
    case HeadingFamily::kStar:
      return "☆、";
    case HeadingFamily::kEnglish:
      return "Chapter 1";
    case HeadingFamily::kChineseBlank:
      // The blank is an ideographic space and part of the example, not padding to be trimmed.
      return "一　";
  }
  return "?";
}

std::string CutDescription(Language language, const Cut& cut) {
  switch (cut.kind) {
    case Cut::Kind::kBreakLines:
      return Say(language, Message::kCutBreakLines);
    case Cut::Kind::kHeadings:
      // `family` is optional and must be tested before it is read: a heading cut without one has
      // no example to show and gets a text of its own.
      return cut.family ? Say(language, Message::kCutHeadings, {FamilyExample(*cut.family)})
                        : Say(language, Message::kCutSections);
    case Cut::Kind::kWhole:
      return Say(language, Message::kCutNone);
    case Cut::Kind::kLayoutTitles:
      return Say(language,
                 cut.layout.byShape ? Message::kCutShapeTitles : Message::kCutLayoutTitles);
    case Cut::Kind::kUserHeadings:
      // The pattern is what the user typed and may hold control characters, which are escaped
      // before they reach a terminal. A null pattern is shown as an empty one.
      return Say(language, Message::kCutUserHeadings,
                 {EscapeControlCharacters(cut.pattern != nullptr ? cut.pattern->Text() : "")});
    case Cut::Kind::kUserBreaks:
      return Say(language, Message::kCutUserBreaks,
                 {EscapeControlCharacters(cut.pattern != nullptr ? cut.pattern->Text() : "")});
  }
  return "?";
}

std::string RivalDescription(Language language, const std::optional<Cut>& rival) {
  // Lets a caller pass the scan's rival on untested.
  if (!rival) return {};
  if (rival->kind == Cut::Kind::kLayoutTitles) {
    return Say(language,
               rival->layout.byShape ? Message::kRivalShapeTitles : Message::kRivalLayoutTitles);
  }
  // Any kind other than layout titles is worded as headings, with an empty example where there is
  // no family.
  return Say(language, Message::kRivalHeadings,
             {rival->family ? FamilyExample(*rival->family) : ""});
}

std::string SummaryLine(Language language, const RunReport& report) {
  std::string passedOver;
  for (const RunError& error : report.passedOver) {
    // The separator goes in front of the second and later errors only: two give first, separator,
    // second.
    passedOver += (passedOver.empty() ? "" : Say(language, Message::kSummaryPassedOverBetween)) +
                  FormatRunError(language, error);
  }
  // The values fill the message in the order given, and the last four are all plain counts:
  // chapters, written, unchanged, removed. Swapping two would still compile and tell the user
  // something false.
  const std::string summary =
      Say(language, Message::kSummary,
          {EscapeControlCharacters(report.novel), EncodingName(report.scan.encoding),
           CutDescription(language, report.scan.cut), EscapeControlCharacters(report.folder),
           std::to_string(report.scan.chapters), std::to_string(report.scan.written),
           std::to_string(report.scan.unchanged), std::to_string(report.removed)});
  return passedOver.empty() ? summary
                            : summary + Say(language, Message::kSummaryPassedOver, {passedOver});
}

std::string WarningFound(Language language, const RunReport& report) {
  const std::string novel = EscapeControlCharacters(report.novel);
  switch (report.Warning()) {
    case CutWarning::kNone:
      return {};
    case CutWarning::kNoChapter:
      return Say(language, Message::kWarningNoChapter, {novel});
    case CutWarning::kOneChapter:
      return Say(language, Message::kWarningOneChapter,
                 {novel, CutDescription(language, report.scan.cut)});
    case CutWarning::kUneven:
      // `largestChapter` is a chapter's number, not its size: the same value makes the file name
      // that the user is to look at.
      return Say(
          language, Message::kWarningUneven,
          {novel, std::to_string(report.scan.chapters), std::to_string(report.scan.largestChapter),
           ChapterFileName(report.scan.largestChapter)});
    case CutWarning::kOneChapterShort:
      return Say(language, Message::kWarningOneChapterShort,
                 {novel, CutDescription(language, report.scan.cut),
                  std::to_string(report.scan.doubts.headingLines)});
    case CutWarning::kLargeChapter:
      return Say(
          language, Message::kWarningLargeChapter,
          {novel, std::to_string(report.scan.chapters), std::to_string(report.scan.largestChapter),
           ChapterFileName(report.scan.largestChapter)});
    case CutWarning::kHeadingsLeft:
      return Say(language, Message::kWarningHeadingsLeft,
                 {novel, std::to_string(report.scan.chapters),
                  std::to_string(report.scan.headingsLeftAsText)});
    case CutWarning::kRival:
      // Names both ways, the one taken and the one passed by, e.g. headings like "第一章" against
      // headings like "一、".
      return Say(language, Message::kWarningRival,
                 {novel, CutDescription(language, report.scan.cut),
                  RivalDescription(language, report.scan.doubts.rival)});
    case CutWarning::kLayoutTitles:
      return Say(language,
                 report.scan.cut.layout.byShape ? Message::kWarningShapeTitles
                                                : Message::kWarningLayoutTitles,
                 {novel, std::to_string(report.scan.chapters)});
  }
  return {};
}

// A warning on a desktop needs both forms: WarnIfLooksWrong asks with false for the terminal line
// and with `desktop` for the box. A new CutWarning needs a case here as well as in WarningFound,
// or its advice is empty.
std::string WarningAdvice(Language language, const RunReport& report, bool desktop) {
  switch (report.Warning()) {
    case CutWarning::kNone:
      return {};
    case CutWarning::kNoChapter:
    case CutWarning::kOneChapter:
      return Say(language, desktop ? Message::kAdviceNoBreaksDesktop : Message::kAdviceNoBreaks);
    case CutWarning::kUneven:
      return Say(language, desktop ? Message::kAdviceUnevenDesktop : Message::kAdviceUneven);
    case CutWarning::kOneChapterShort:
      return Say(language, desktop ? Message::kAdviceNoBreaksDesktop : Message::kAdviceNoBreaks);
    case CutWarning::kRival:
      // The advice that takes a value: it repeats the rival in the words WarningFound used, so
      // that the user can match the two.
      return Say(language, desktop ? Message::kAdviceRivalDesktop : Message::kAdviceRival,
                 {RivalDescription(language, report.scan.doubts.rival)});
    case CutWarning::kLargeChapter:
    case CutWarning::kHeadingsLeft:
    case CutWarning::kLayoutTitles:
      return Say(language, desktop ? Message::kAdviceCheckDesktop : Message::kAdviceCheck);
  }
  return {};
}

std::string ProgressText(Language language, const ProgressState& state) {
  const std::string percent = std::to_string(state.percent);
  // While the cut is still being chosen there are no chapters to count, so the percent stands
  // alone.
  if (!state.writing) return Say(language, Message::kProgressFinding, {percent});
  const std::string written = std::to_string(state.chapters);
  // One chapter, or many: of all of them, where their total is known.
  if (state.total > 0) {
    // Singular or plural follows the total, not the count written: "1/20000 chapters" but "0/1
    // chapter".
    return Say(language,
               state.total == 1 ? Message::kProgressOfTotalOne : Message::kProgressOfTotal,
               {percent, written, std::to_string(state.total)});
  }
  // With the total unknown the count written decides, and 0 takes the plural.
  return Say(language, state.chapters == 1 ? Message::kProgressOne : Message::kProgress,
             {percent, written});
}

}  // namespace tolvane
