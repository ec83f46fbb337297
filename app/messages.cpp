/*
 * Turns the ids of messages and operations into Chinese or English text and puts arguments into
 * its numbered places. Two constant tables hold the texts, and an id is itself the index of its
 * row, which is why the order of the rows matters and is checked when the program is built. Say
 * and SayOperation fetch a row's text and pass it to Fill; FormatRunError joins such texts into
 * the report of an error, what failed first and the cause after it. Nothing here changes at run
 * time, so the functions can be called in any order.
 */
#include "app/messages.h"

#include <array>
#include <cstddef>
#include <vector>

namespace tolvane {

namespace {

/// One text in both languages. The rows below are in the order of their
/// ids, which a check at compile time holds them to.
template <typename Id>
struct Row {
  // Read only by the check at compile time: a lookup goes by the row's place and does not compare
  // ids. A new row therefore belongs where its id stands in the enumeration, not wherever it seems
  // to fit by subject.
  Id id;
  // A view of a string literal, which lives as long as the program, so views of it can be handed
  // out freely. A place may be used more than once, as {0} is in kNotice, and a translation may
  // take the places in whatever order its grammar needs, since they are found by number.
  std::string_view chinese;
  // Must use the places with the same meaning as the Chinese text, because one list of arguments
  // serves both; the check at compile time looks at ids only and would not notice a difference.
  // Blanks are part of the layout: "Usage: " and "  or:  " are both seven columns wide, so that
  // the forms after them line up. Nothing is inflected for number, hence separate texts for one
  // chapter. In kListSummaryOne the count is gone and the places move down by one, while
  // kProgressOne keeps them, so a caller must match its arguments to the text it picks.
  std::string_view english;
};

// clang-format off
constexpr Row<Message> kMessages[] = {
    {Message::kNotice,
     "{0}创建完成,请查看<{0}>目录.",
     "{0}创建完成,请查看<{0}>目录."},
    {Message::kRefusal,
     "{0}：{1}。\n\n{2}",
     "{0}: {1}.\n\n{2}"},
    {Message::kRefusalStandsAlone,
     "“{0}”只能单独使用，不能再带其他参数",
     "\"{0}\" stands alone, with no other argument"},
    {Message::kRefusalUnknownOption,
     "未知选项“{0}”",
     "unknown option \"{0}\""},
    {Message::kRefusalEmptyArgument,
     "参数为空，没有指定小说文件",
     "an empty argument names no novel"},
    {Message::kRefusalSeveralNovels,
     "指定了 {0} 个文件，一次只能切分一部小说",
     "names {0} files; it splits one novel at a time"},
    {Message::kErrorWithNumber,
     "{0}：错误 {1}，{2}",
     "{0}: error {1}, {2}"},
    {Message::kErrorWithoutText,
     "系统没有给出说明",
     "the system has no text for it"},
    {Message::kErrorWithReason,
     "{0}：{1}",
     "{0}: {1}"},
    {Message::kOnTerminal,
     "{0}：{1}",
     "{0}: {1}"},
    {Message::kCauseNotPlainFile,
     "它不是普通文件",
     "it is not a plain file"},
    {Message::kCauseIsTheNovel,
     "它就是小说“{0}”本身，小说保持原样",
     "it is the novel \"{0}\" itself, which is left as it is"},
    {Message::kCauseReadOnly,
     "它是只读文件，保持原样；要让程序替换或删除它，请先去掉只读属性",
     "it is read-only and is left as it is; clear its read-only mark to let it be "
     "replaced or removed"},
    {Message::kCausePatternTooCostly,
     "这个正则表达式太费时：匹配引擎在太多行上放弃了（第 {0} 行……），还什么都没有写。"
     "请改写它，减少回溯，比如不要在重复里再套重复",
     "the pattern is too costly: the engine gave up on too many lines (lines {0} …), and "
     "nothing was written. Write it so that it backtracks less, without a repetition "
     "inside a repetition such as (a+)+"},
    {Message::kHelpUsageTitle,
     "用法：",
     "Usage: "},
    {Message::kHelpUsageOr,
     "  或：",
     "  or:  "},
    {Message::kHelpNovelWord,
     "小说文件",
     "NOVEL"},
    {Message::kHelpHint,
     "运行“tolvane --help”可查看切分规则和全部选项。",
     "Run \"tolvane --help\" for the rules and every option."},
    {Message::kHelpIntro,
     "{0} 把一部网络小说（一个 GBK/GB18030、Big5、UTF-8 或 UTF-16 编码的大文本文件）"
     "按章切开，每章存成一个带编号的文件。小说原文件只读不改。",
     "{0} splits a web novel, one big text file in GBK/GB18030, Big5, UTF-8 or UTF-16, "
     "into one numbered file per chapter. The novel's own file is only ever read."},
    {Message::kHelpBreakLines,
     "分隔行：恰好 21 个字符并含有字母 U（U、u、Ｕ 或 ｕ）的一行。按分隔行切分时，"
     "每个分隔行结束前面的一章，本身不写入任何文件。",
     "Break lines: a line of exactly 21 characters that holds the letter U "
     "(U, u, Ｕ or ｕ). When the novel is cut at its break lines, each ends the "
     "chapter before it and is written nowhere."},
    {Message::kHelpHeadings,
     "章节标题：较短的一行，如“第十二章 标题”“【第一章】”“第一卷”“12章”“001 标题”"
     "“一、标题”“（一）”“Chapter 12”，或“序章”“楔子”“尾声”“番外”等。"
     "程序选出编号依次递增、出现最多的一种标题；这种章标题（章内的“第一节”等小节不算）"
     "至少有两个、并且多于分隔行的两倍时，按标题切分，否则有分隔行就按分隔行切分。标题留作本章的第一行。",
     "Headings: a short line such as 第十二章 and a title, 【第一章】, 第一卷, 12章, "
     "001 and a title, 一、 and a title, （一）, Chapter 12, or 序章, 楔子, 尾声, 番外 "
     "and the like. Of these forms, the one whose numbers run in order most often "
     "is the novel's; it is cut at those headings when its chapter headings (not "
     "sections such as 第一节 within a chapter) are at least two and more than "
     "twice its break lines, otherwise at its break lines, if any. A "
     "heading stays the first line of its chapter."},
    {Message::kHelpTitles,
     "没有编号的标题：既没有章节标题也没有分隔行能切出章节时，不含句末标点、"
     "和正文排得不一样（缩进不同，或前后空行更多）、遍布全书的短行，比如短篇集的篇名，"
     "各开始一章；全书每行都排得一样时，段落之间单独成行的这种短行至少有五个、"
     "遍布全书，也算标题。按这种标题切分时，结果里会说明。",
     "Titles without numbers: where neither headings nor break lines cut the "
     "novel, short lines without sentence punctuation that stand apart from its "
     "text (at an indent of their own, or with more blank lines around them) and "
     "recur through the whole of it, as a story collection's titles do, each start "
     "a chapter; where every line stands alike, such lines alone between "
     "paragraphs do, at least five of them spread through the novel. The summary "
     "says when it was cut so."},
    {Message::kHelpChapterFiles,
     "章节文件：0001.txt、0002.txt……，放在小说所在文件夹的子文件夹“{0}”中。"
     "再次运行时替换这些文件，内容没变的章节保持原样；"
     "上次多出来的章节文件（编号大于这次最后一章的）会被删除。"
     "设为只读的章节文件不会被替换或删除：需要改动它时，程序报错并停下。"
     "文件夹会记下里面是哪部小说的章节（隐藏文件 .tolvane），换一部小说在这里运行时，程序什么也不写就停下。",
     "Chapter files: 0001.txt, 0002.txt ... in the sub-folder \"{0}\" (dandu zhangjie, "
     "Chinese for \"separate chapters\") of the folder that holds the novel. A second run "
     "replaces them; a chapter that did not "
     "change is left as it is, and those an earlier, longer run left beyond this "
     "run's last chapter are removed. A chapter file marked read-only is never "
     "replaced or removed: where it would be, the run stops with an error. The "
     "folder records whose chapters it holds (the hidden file .tolvane): a run of "
     "another novel there stops before it writes anything."},
    {Message::kHelpFooter,
     "页脚：每个章节文件的末尾是一个空行和下面这行页脚。",
     "Footer: every chapter file ends with an empty line and the footer line below."},
    {Message::kHelpOptionsTitle,
     "选项：",
     "Options:"},
    {Message::kHelpOptionNovel,
     "要切分的文件，文件名不限；以“-”开头时写在“--”之后。不指定时，切分当前文件夹中"
     "最大的 .txt 文件（一样大的按文件名取第一个）。",
     "the file to split, of any name (after \"--\" when it starts with \"-\"). "
     "Without it, the largest .txt file of the working folder is split (of "
     "several that large, the one whose name comes first)."},
    {Message::kHelpOptionNovelDropped,
     "也可以把要切分的文件拖到 tolvane.exe 上。",
     "Or drop the file onto tolvane.exe."},
    {Message::kHelpOptionHelp,
     "显示本说明后退出",
     "show this text and stop"},
    {Message::kHelpOptionVersion,
     "显示版本号后退出",
     "show the version and stop"},
    {Message::kHelpExamplesTitle,
     "示例：",
     "Examples:"},
    {Message::kHelpExampleHere,
     "切分当前文件夹中最大的 .txt 文件",
     "split the largest .txt file of the working folder"},
    {Message::kHelpExampleNamed,
     "把这部小说切分到“{0}”中",
     "split that novel into \"{0}\""},
    {Message::kHelpTermAndText,
     "{0}：{1}",
     "{0}: {1}"},
    {Message::kHelpTwoNames,
     "{0}、{1}",
     "{0}, {1}"},
    {Message::kHelpBoxBreakLines,
     "分隔行：恰好 21 个字符、含字母 U 的一行，结束前面的一章，本身不写入任何文件。",
     "Break lines: a line of exactly 21 characters holding the letter U ends a "
     "chapter and is written nowhere."},
    {Message::kHelpBoxHeadings,
     "章节标题：“第十二章”“【第一章】”“Chapter 12”这样的标题多于分隔行的两倍时，"
     "每个标题开始新的一章。",
     "Headings: where a novel has more than twice as many headings (第十二章, "
     "【第一章】, Chapter 12 …) as break lines, each starts a chapter."},
    {Message::kHelpBoxChapterFiles,
     "章节文件：放在小说旁边的“{0}”文件夹中，依次是 0001.txt、0002.txt……，"
     "各章末尾是一个空行和这行页脚：",
     "Chapter files: 0001.txt, 0002.txt ... in \"{0}\" beside the novel, each "
     "ending with an empty line and this footer:"},
    {Message::kHelpBoxOptionNovel,
     "要切分的文件；不指定时，切分当前文件夹中最大的 .txt 文件。",
     "the file to split, else the largest .txt file of the working folder."},
    {Message::kHelpBoxOptionList,
     "只列出将写出的各章，什么也不写",
     "show what a run would write; write nothing"},
    {Message::kHelpBoxOptionHeading,
     "与这个正则表达式匹配的行开始新的一章",
     "a line that matches starts a chapter"},
    {Message::kHelpBoxOptionBreak,
     "与这个正则表达式匹配的行结束前面的一章",
     "a line that matches ends a chapter"},
    {Message::kHelpBoxOptionEncoding,
     "小说的编码，gbk、gb18030、big5、utf-8、utf-16、utf-16le 或 utf-16be",
     "the novel's encoding, gbk, gb18030, big5, utf-8, utf-16, utf-16le or utf-16be"},
    {Message::kHelpBoxGuide,
     "更多说明见 tolvane.exe 旁边的 使用说明.txt。",
     "More in 使用说明.txt, beside tolvane.exe."},
    {Message::kRefusalTakesNoValue,
     "“{0}”不带值",
     "\"{0}\" takes no value"},
    {Message::kRefusalNeedsValue,
     "“{0}”需要一个值：{0}=值",
     "\"{0}\" needs a value: {0}=VALUE"},
    {Message::kRefusalGivenTwice,
     "“{0}”给了两次",
     "\"{0}\" is given twice"},
    {Message::kRefusalTwoRules,
     "--heading 和 --break 都会取代内置的规则：只能给其中一个，且只给一次",
     "--heading and --break each replace the built-in rule: give one of them, once"},
    {Message::kRefusalTwoFooters,
     "--footer 和 --no-footer 都会取代末尾那一行：只能给其中一个，且只给一次",
     "--footer and --no-footer each replace the footer: give one of them, once"},
    {Message::kRefusalEmptyPattern,
     "{0} 需要一个正则表达式；空的表达式会匹配每一行",
     "{0} needs a pattern; an empty one would match every line"},
    {Message::kRefusalNotUtf8,
     "{0} 的值不是 UTF-8 文字",
     "the {0} text is not UTF-8"},
    {Message::kRefusalBadPattern,
     "{0}：正则表达式“{1}”无法编译：{2}",
     "{0}: the pattern \"{1}\" does not compile: {2}"},
    {Message::kRefusalUnknownEncoding,
     "未知编码“{0}”；可用的名称是 {1}（不分大小写）",
     "unknown encoding \"{0}\"; the names are {1} (in any letter case)"},
    {Message::kRefusalFooterLines,
     "--footer 的文字只能是一行",
     "the --footer text must be one line"},
    {Message::kRunRefused,
     "{0}：{1}。\n",
     "{0}: {1}.\n"},
    {Message::kRefusalFooterUnencodable,
     "--footer：“{0}”（{1}）无法用小说的编码 {2} 写出",
     "--footer: \"{0}\" ({1}) cannot be written in {2}, the novel's encoding"},
    {Message::kListHeader,
     "  序号  文件名           字数  标题\n",
     "   No.  File       Characters  Title\n"},
    {Message::kListLeftAsText,
     "                         ！留作正文：{0}\n",
     "                         ! left as text: {0}\n"},
    {Message::kListSummary,
     "共 {0} 章（{1}，{2}），什么也没有写。\n",
     "{0} chapters ({1}, {2}), nothing written.\n"},
    {Message::kListSummaryOne,
     "共 1 章（{0}，{1}），什么也没有写。\n",
     "1 chapter ({0}, {1}), nothing written.\n"},
    {Message::kListStale,
     "运行时还会删除之前一次较长的运行留下的 {0} 个章节文件：{1}\n",
     "A run would also remove {0} chapter files that an earlier, longer run left: {1}\n"},
    {Message::kListRunWouldFail,
     "实际运行时将无法写出章节：{0}\n",
     "A run would write no chapter: {0}\n"},
    {Message::kHelpOptionWord,
     "选项",
     "OPTION"},
    {Message::kHelpOptionList,
     "只列出一次运行将写出的章节（编号、文件名、字数、标题）和总数，什么也不写",
     "show the chapters a run would write (number, file, characters, title) and "
     "their count; write nothing"},
    {Message::kHelpOptionHeading,
     "用自己的正则表达式代替内置的标题规则，去掉两端空白后与它匹配的行开始新的一章，"
     "并作为这一章的第一行；正则按字符匹配，与小说的编码无关，超过 200 个字符的行不参与匹配",
     "your own heading rule in place of the built-in one; a line that matches the "
     "pattern, without the blanks at its ends, starts a chapter and is its first "
     "line; the pattern sees characters, whatever the novel's encoding, and a line "
     "of more than 200 never matches"},
    {Message::kHelpOptionBreak,
     "用自己的正则表达式代替内置的分隔行规则，与它匹配的行结束前面的一章，本身不写入任何文件",
     "your own break lines in place of the built-in rule; a line that matches ends "
     "the chapter before it and is written nowhere"},
    {Message::kHelpOptionEncoding,
     "指定小说的编码（gbk、gb18030、big5、utf-8、utf-16、utf-16le 或 utf-16be，"
     "也认 gb2312、cp936、cp950、utf8 这些别名，不分大小写），不再自动判断",
     "the novel's encoding, one of gbk, gb18030, big5, utf-8, utf-16, utf-16le and "
     "utf-16be, or an alias such as gb2312, cp936, cp950 or utf8 (in any letter case), "
     "in place of the one detected"},
    {Message::kHelpOptionFooter,
     "用这段文字代替页脚那一行",
     "this text in place of the footer line"},
    {Message::kHelpOptionNoFooter,
     "不写页脚，也不写它前面的空行",
     "no footer, and no empty line before it"},
    {Message::kHelpPatternWord,
     "正则",
     "REGEX"},
    {Message::kHelpNameWord,
     "编码",
     "NAME"},
    {Message::kHelpTextWord,
     "文字",
     "TEXT"},
    {Message::kSummary,
     "已切分“{0}”（{1}，{2}）到“{3}”：共 {4} 章，写入 {5} 章，未改动 {6} 章，删除旧章节 {7} 个。",
     "Split \"{0}\" ({1}, {2}) into \"{3}\": chapters {4}, written {5}, unchanged {6}, "
     "removed {7}."},
    {Message::kCutBreakLines,
     "按章节分隔行切分",
     "cut at its chapter-break lines"},
    {Message::kCutHeadings,
     "按“{0}”这样的章节标题切分",
     "cut at its headings, like \"{0}\""},
    {Message::kCutSections,
     "按“序章”“番外”这样的章节名切分",
     "cut at its named sections, like \"序章\" and \"番外\""},
    {Message::kCutNone,
     "没有找到章节分隔行或章节标题",
     "no chapter-break line or heading found"},
    {Message::kCutLayoutTitles,
     "按没有编号的标题切分，从它们所在的位置认出",
     "cut at titles without numbers, told by where they stand"},
    {Message::kCutShapeTitles,
     "按没有编号的标题切分，只凭样子认出：段落之间单独成行的短句",
     "cut at titles without numbers, told by their shape alone: short lines between "
     "paragraphs"},
    {Message::kCutUserHeadings,
     "按 --heading 规则“{0}”切分",
     "cut at the lines that match --heading \"{0}\""},
    {Message::kCutUserBreaks,
     "按 --break 规则“{0}”切分",
     "cut at the lines that match --break \"{0}\""},
    {Message::kWarningNoChapter,
     "“{0}”超过 10 万字，却没有切出任何章节。",
     "\"{0}\" holds more than 100,000 characters but gave no chapter at all."},
    {Message::kWarningOneChapter,
     "“{0}”超过 10 万字，却只切出一章（{1}）。",
     "\"{0}\" holds more than 100,000 characters but gave a single chapter ({1})."},
    {Message::kWarningUneven,
     "“{0}”按章节分隔行切出 {1} 章，但第 {2} 章（{3}）占了全书一半以上。",
     "\"{0}\" was cut at its break lines into {1} chapters, but chapter {2} ({3}) holds more "
     "than half of it."},
    {Message::kWarningOneChapterShort,
     "“{0}”只切出一章（{1}），其中却有 {2} 行像章节标题。",
     "\"{0}\" gave a single chapter ({1}), though {2} of its lines look like headings."},
    {Message::kWarningLargeChapter,
     "“{0}”切出 {1} 章，但第 {2} 章（{3}）比中间长度的一章长十倍以上。",
     "\"{0}\" was cut into {1} chapters, but chapter {2} ({3}) is more than ten times as "
     "long as the median one."},
    {Message::kWarningHeadingsLeft,
     "“{0}”切出 {1} 章，另有 {2} 行像它的章节标题，却不合顺序，留作了正文。",
     "\"{0}\" was cut into {1} chapters; {2} more lines shaped like its headings were out of "
     "order and left as text."},
    {Message::kWarningRival,
     "“{0}”{1}，但{2}也差不多一样多，按它们切分也说得通。",
     "\"{0}\" was {1}, but it has nearly as many {2}, which could cut it as well."},
    {Message::kWarningLayoutTitles,
     "“{0}”是按没有编号的标题切出 {1} 章的，这些标题是从它们所在的位置认出来的。",
     "\"{0}\" was cut into {1} chapters at titles without numbers, told by where they stand."},
    {Message::kWarningShapeTitles,
     "“{0}”是按没有编号的标题切出 {1} 章的，这些标题只是凭样子认出来的：段落之间单独成行的短句。",
     "\"{0}\" was cut into {1} chapters at titles without numbers, told by their shape alone: "
     "short lines between paragraphs."},
    {Message::kAdviceNoBreaks,
     "章节分隔行是恰好 21 个字符、含字母 U 的行；没有分隔行的小说按“第一章”这样的标题切分。"
     "请看看小说是怎样标出章节的，可用 --list 先看切分结果，用 --heading=规则 指定章节标题。",
     "A chapter-break line is exactly 21 characters long and holds the letter U; a novel "
     "without one is cut at headings such as \"第一章\". Check how the novel marks its "
     "chapters; --list shows how it would be cut, --heading=REGEX names its headings."},
    {Message::kAdviceUneven,
     "这一章里也许有写法不同的分隔行，请打开它看看；--break=规则 可以指定分隔行。",
     "That chapter may hold break lines written differently; look at it. --break=REGEX names "
     "the break lines."},
    {Message::kAdviceCheck,
     "请用 --list 看看切分结果；--heading=规则 可以指定章节标题。",
     "--list shows how it would be cut; --heading=REGEX names its headings."},
    {Message::kWarningLine,
     "{0}{1}",
     "{0} {1}"},
    {Message::kProgress,
     "已完成 {0}%，已写 {1} 章",
     "{0}% done, {1} chapters written"},
    {Message::kProgressFinding,
     "已完成 {0}%，正在查找章节",
     "{0}% done, finding the chapters"},
    {Message::kProgressOfTotal,
     "已完成 {0}%，已写 {1}/{2} 章",
     "{0}% done, {1}/{2} chapters written"},
    {Message::kHelpOptionQuiet,
     "不显示通知、总结和进度；错误和警告仍写到标准错误，退出状态说明结果",
     "show no notice, summary or progress; errors and warnings still go to "
     "standard error, and the exit status tells the rest"},
    {Message::kVersionLicence,
     "本程序按 MIT 许可证发布：可以自由使用、复制、修改和分发，不提供任何担保。",
     "MIT License: free to use, copy, change and pass on, with no warranty."},
    {Message::kRefusalPatternTooLarge,
     "{0}：正则表达式“{1}”太大，不予使用：编译它需要超过 {2} MiB 内存",
     "{0}: the pattern \"{1}\" is refused as too large: compiled, it would take more than "
     "{2} MiB of memory"},
    {Message::kWarningPatternGaveUp,
     "“{0}”（{1}）中有 {2} 行匹配起来太费时，正则表达式没能判断，已当作正文：第 {3} 行。",
     "In \"{0}\" ({1}), the pattern gave up on {2} of its lines, too costly to match, "
     "and took them as text: {3}."},
    {Message::kAdvicePatternGaveUp,
     "请看看这几行；改写正则表达式，减少回溯，就能判断它们。",
     "Look at those lines; a pattern that backtracks less can judge them."},
    {Message::kListStaleOne,
     "运行时还会删除之前一次较长的运行留下的 1 个章节文件：{0}\n",
     "A run would also remove 1 chapter file that an earlier, longer run left: {0}\n"},
    {Message::kRefusalPatternTooLong,
     "{0}：正则表达式太长，不予使用：最多 {1} 个字符",
     "{0}: the pattern is refused as too long: it may have at most {1} characters"},
    {Message::kListRemovalWouldFail,
     "实际运行时写完章节后会出错，什么也不删除：{0}\n",
     "A run would write the chapters, then fail and remove nothing: {0}\n"},
    {Message::kCauseOtherNovelsChapters,
     "文件夹“{0}”里是另一部小说“{1}”（{2} 字节）的章节，这次运行会毁掉它们，所以什么也没有写。"
     "请把这个文件夹移走或改名，再运行一次",
     "the folder \"{0}\" holds the chapters of another novel, \"{1}\" ({2} bytes), which "
     "this run would destroy, so nothing was written. Move or rename that folder, then "
     "run again"},
    {Message::kSummaryPassedOver,
     "跳过了无法读取的文件：{0}。",
     " Passed over, since it cannot be read: {0}."},
    {Message::kSummaryPassedOverBetween,
     "；",
     "; "},
    {Message::kButtonOk,
     "确定",
     "OK"},
    {Message::kButtonPreview,
     "预览(&P)",
     "&Preview"},
    {Message::kDropOneNovel,
     "一次只能拖入一部小说。请只把一个文件拖到 tolvane.exe 上。",
     "Drop one novel at a time: drop a single file onto tolvane.exe."},
    {Message::kAdviceNoBreaksDesktop,
     "章节分隔行是恰好 21 个字符、含字母 U 的行；没有分隔行的小说按“第一章”这样的标题切分。"
     "点“预览”可以看到各章，换一种切分方法后再切分。",
     "A chapter-break line is exactly 21 characters long and holds the letter U; a novel "
     "without one is cut at headings such as \"第一章\". Press Preview to see the chapters, "
     "choose another way to cut them and split again."},
    {Message::kAdviceUnevenDesktop,
     "这一章里也许有写法不同的分隔行，请打开它看看；点“预览”可以换一种切分方法，"
     "或者写出自己的分隔行规则。",
     "That chapter may hold break lines written differently; look at it. Press Preview to "
     "choose another way to cut, or to write your own rule for the break lines."},
    {Message::kAdviceCheckDesktop,
     "点“预览”可以看到各章，换一种切分方法后再切分。",
     "Press Preview to see the chapters, choose another way to cut them and split again."},
    {Message::kPreviewCaption,
     "{0} 预览",
     "{0} Preview"},
    {Message::kPreviewNovel,
     "小说：",
     "Novel:"},
    {Message::kPreviewEncoding,
     "编码(&E)：",
     "&Encoding:"},
    {Message::kPreviewCut,
     "切分方法(&C)：",
     "&Cut at:"},
    {Message::kPreviewPattern,
     "正则表达式(&R)：",
     "&Regular expression:"},
    {Message::kPreviewFooter,
     "页脚(&F)：",
     "&Footer:"},
    {Message::kPreviewColumnNumber,
     "序号",
     "No."},
    {Message::kPreviewColumnFile,
     "文件名",
     "File"},
    {Message::kPreviewColumnCharacters,
     "字数",
     "Characters"},
    {Message::kPreviewColumnTitle,
     "标题",
     "Title"},
    {Message::kPreviewSplit,
     "切分(&S)",
     "&Split"},
    {Message::kPreviewCancel,
     "取消",
     "Cancel"},
    {Message::kPreviewCutAutomatic,
     "自动（{0}）",
     "Automatic ({0})"},
    {Message::kPreviewCutBreaks,
     "章节分隔行（{0} 行）",
     "Chapter-break lines ({0})"},
    {Message::kPreviewCutFamily,
     "“{0}”这样的标题（{1} 章）",
     "Headings like \"{0}\" ({1} chapters)"},
    {Message::kPreviewCutLayout,
     "没有编号、单独成行的短标题（{0} 章）",
     "Short title lines without numbers ({0} chapters)"},
    {Message::kPreviewCutUserHeadings,
     "自己的标题规则：与正则表达式匹配的行开始新的一章",
     "My own headings: a line that matches starts a chapter"},
    {Message::kPreviewCutUserBreaks,
     "自己的分隔行规则：与正则表达式匹配的行结束前面的一章",
     "My own break lines: a line that matches ends a chapter"},
    {Message::kPreviewEncodingAutomatic,
     "自动",
     "Automatic"},
    {Message::kPreviewFooterBuiltIn,
     "内置页脚",
     "The built-in footer"},
    {Message::kPreviewFooterNone,
     "不要页脚",
     "No footer"},
    {Message::kPreviewFooterOwn,
     "自己的文字：",
     "My own text:"},
    {Message::kPreviewReading,
     "正在读取小说……已有 {0} 章",
     "Reading the novel … {0} chapters so far"},
    {Message::kPreviewSummary,
     "共 {0} 章（{1}，{2}）。点“切分”按这些选择写出各章。",
     "{0} chapters ({1}, {2}). Split writes them with these choices."},
    {Message::kPreviewSummaryOne,
     "共 1 章（{0}，{1}）。点“切分”按这些选择写出。",
     "1 chapter ({0}, {1}). Split writes it with these choices."},
    {Message::kPreviewPatternEmpty,
     "请输入正则表达式",
     "Type a regular expression"},
    {Message::kPreviewPatternBad,
     "无法编译：{0}",
     "does not compile: {0}"},
    {Message::kPreviewPatternGood,
     "正则表达式可用",
     "The expression compiles"},
    {Message::kProgressOne,
     "已完成 {0}%，已写 {1} 章",
     "{0}% done, {1} chapter written"},
    {Message::kProgressOfTotalOne,
     "已完成 {0}%，已写 {1}/{2} 章",
     "{0}% done, {1}/{2} chapter written"},
    {Message::kRivalHeadings,
     "“{0}”这样的章节标题",
     "headings like \"{0}\""},
    {Message::kRivalLayoutTitles,
     "没有编号、从所在位置认出的标题",
     "titles without numbers, told by where they stand"},
    {Message::kRivalShapeTitles,
     "没有编号、只凭样子认出的标题（段落之间单独成行的短句）",
     "titles without numbers, told by their shape alone (short lines between paragraphs)"},
    {Message::kAdviceRival,
     "请用 --list 看看切分结果，它会在各章下面列出留作正文的{0}；"
     "要按它们切分，可用 --heading=规则 指定章节标题。",
     "--list shows how it would be cut, with the {0} left as text under each chapter; "
     "--heading=REGEX names the headings to cut at instead."},
    {Message::kAdviceRivalDesktop,
     "点“预览”可以看到各章，在切分方法里改选按{0}切分后再切分。",
     "Press Preview to see the chapters, choose to cut at the {0} instead and split again."},
};

// Each text is a clause without a full stop, since a colon and the cause follow it in a report.
// {0} is what the operation worked on, often a path but for kCutAtPattern the pattern and for
// kOpenConverter the name of an encoding. A text without {0}, such as that of kGoOn, simply leaves
// the path out.
constexpr Row<Operation> kOperations[] = {
    {Operation::kExamine, "无法查看“{0}”", "cannot examine \"{0}\""},
    {Operation::kCreateFolder, "无法创建文件夹“{0}”", "cannot create folder \"{0}\""},
    {Operation::kListWorkingDirectory, "无法列出工作文件夹“{0}”的内容",
     "cannot list the working directory \"{0}\""},
    {Operation::kFindNovel, "文件夹“{0}”中没有 .txt 文件", "no \"*.txt\" file in \"{0}\""},
    {Operation::kOpenInput, "无法打开小说文件“{0}”", "cannot open input file \"{0}\""},
    {Operation::kExamineInput, "无法查看小说文件“{0}”", "cannot examine input file \"{0}\""},
    {Operation::kReadInput, "无法读取小说文件“{0}”", "cannot read input file \"{0}\""},
    {Operation::kRewindInput, "无法回到小说文件“{0}”的开头",
     "cannot go back to the start of input file \"{0}\""},
    {Operation::kReadFile, "无法读取文件“{0}”", "cannot read file \"{0}\""},
    {Operation::kRewindFile, "无法回到文件“{0}”的开头",
     "cannot go back to the start of file \"{0}\""},
    {Operation::kOpenFile, "无法打开文件“{0}”", "cannot open file \"{0}\""},
    {Operation::kCloseFile, "无法关闭文件“{0}”", "cannot close file \"{0}\""},
    {Operation::kCreateFile, "无法创建文件“{0}”", "cannot create file \"{0}\""},
    {Operation::kWriteFile, "无法写入文件“{0}”", "cannot write file \"{0}\""},
    {Operation::kReplaceFile, "无法替换文件“{0}”", "cannot replace file \"{0}\""},
    {Operation::kReplaceChapterFile, "无法替换章节文件“{0}”",
     "cannot replace chapter file \"{0}\""},
    {Operation::kRemoveFile, "无法删除文件“{0}”", "cannot remove file \"{0}\""},
    {Operation::kListFolder, "无法列出文件夹“{0}”的内容", "cannot list folder \"{0}\""},
    {Operation::kWriteNotice, "无法把通知写到标准输出",
     "cannot write the notice to \"standard output\""},
    {Operation::kWriteText, "无法把文字写到标准输出",
     "cannot write the text to \"standard output\""},
    {Operation::kWriteSummary, "无法把总结写到标准输出",
     "cannot write the summary to \"standard output\""},
    {Operation::kShowNotice, "无法显示通知“{0}”", "cannot show the notice \"{0}\""},
    {Operation::kRegisterWindowClass, "无法注册窗口“{0}”的窗口类",
     "cannot register the window class of \"{0}\""},
    {Operation::kLayOutWindow, "无法排布窗口“{0}”", "cannot lay out the window \"{0}\""},
    {Operation::kCreateWindow, "无法创建窗口“{0}”", "cannot create the window \"{0}\""},
    {Operation::kConvertName, "无法把名称“{0}”转换为 UTF-16",
     "cannot convert the name to UTF-16 \"{0}\""},
    {Operation::kUseLongName, "名称“{0}”过长", "name too long \"{0}\""},
    {Operation::kOpenConverter, "无法打开系统的“{0}”编码转换器",
     "cannot open the system's converter from \"{0}\""},
    {Operation::kGoOn, "无法继续切分", "cannot go on splitting"},
    {Operation::kCutAtPattern, "无法按正则表达式“{0}”切分",
     "cannot cut at the lines that match \"{0}\""},
    {Operation::kSplitNovel, "无法切分“{0}”", "cannot split \"{0}\""},
};
// clang-format on

/// True when every id from 0 to kCount has its row, in its place.
template <typename Id, std::size_t kSize>
constexpr bool EveryIdInPlace(const Row<Id> (&rows)[kSize]) {
  // Settled before the loop, which can only judge the rows that exist: a table that lacks its last
  // row would otherwise pass, and a lookup of that id would read past its end.
  if (kSize != static_cast<std::size_t>(Id::kCount)) {
    return false;
  }
  for (std::size_t i = 0; i < kSize; ++i) {
    // With as many rows as ids and each row at its own number, no id can be missing or doubled. If
    // rows 3 and 4 are swapped, the check stops at place 3, where it finds the id 4.
    if (static_cast<std::size_t>(rows[i].id) != i) {
      return false;
    }
  }
  return true;
}
// A row put in the wrong place stops the build here. Without this, the program would still
// compile, and the texts around that row would be shown for each other's ids.
static_assert(EveryIdInPlace(kMessages), "each Message needs its row, in the order of the ids");
static_assert(EveryIdInPlace(kOperations), "each Operation needs its row, in the order of the ids");

// Serves both tables, with the row type and the size taken from the array itself. The id must be
// one that has a row: kCount is only the number of rows, and as an index it would lie one past the
// last.
template <typename Id, std::size_t kSize>
std::string_view TextIn(const Row<Id> (&rows)[kSize], Language language, Id id) {
  const Row<Id>& row = rows[static_cast<std::size_t>(id)];
  // English is what a reader gets for anything but Chinese, so a third language would need a
  // column in Row and a choice here.
  return language == Language::kChinese ? row.chinese : row.english;
}

/// `text` with {0} ... {9} replaced by the arguments; a brace that is not
/// one of those, or names an argument not given, stays as it is.
std::string Fill(std::string_view text, std::span<const std::string_view> given) {
  std::string filled;
  // Room for the text as it stands, which spares most of the growing; long arguments may still
  // make the string grow, and that does no harm to the result.
  filled.reserve(text.size());
  // One pass over the text alone: what an argument brings in is appended to the result and not
  // looked at again. A novel named "{1}.txt" therefore appears under that name, and a text already
  // filled can be an argument of another without its braces being taken for places.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length is tested first, so that the two characters after the brace exist before they are
    // read: in "{0}" the brace is at 0, and 0 + 2 is below 3, while a text that ends in "{0" fails
    // and is copied. Only one digit is accepted, so "{10}" stays as written. The bytes of a
    // Chinese character in UTF-8 are all above the ASCII range and can match none of these signs.
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
        text[i + 2] == '}') {
      const auto index = static_cast<std::size_t>(text[i + 1] - '0');
      // A number without an argument falls through to the plain copy below, which takes the brace;
      // the digit and the closing brace follow in the next two turns. "{0}: {1}" with only "a.txt"
      // given becomes "a.txt: {1}".
      if (index < given.size()) {
        filled += given[index];
        // Together with the loop's own step this passes the three characters of the place. The
        // continue is needed as well, or the character now at i, the closing brace, would be
        // copied after the argument.
        i += 2;
        continue;
      }
    }
    // Copies byte by byte, which leaves UTF-8 intact because the bytes keep their order and none
    // is dropped.
    filled += text[i];
  }
  return filled;
}

}  // namespace

// Only the first two letters decide, whatever follows them: "zh-CN", "ZH_TW" and a bare "zh" give
// Chinese. An empty tag, a single letter and the tag of any other language give English, so there
// is no failure to handle.
Language LanguageOfTag(std::string_view tag) {
  // Folds ASCII letters by hand, 'Z' (90) to 'z' (122), so that the outcome does not hang on the
  // locale of the process, as that of std::tolower can. Other bytes are returned unchanged.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // The size is tested first because the conditions are taken from left to right: with a tag of
  // one letter, tag[1] is not reached.
  return tag.size() >= 2 && lower(tag[0]) == 'z' && lower(tag[1]) == 'h' ? Language::kChinese
                                                                         : Language::kEnglish;
}

// Gives the text with its places still unfilled, for a caller that wants to look at the wording
// itself. The view points into the table and remains valid for the whole run.
std::string_view RawText(Language language, Message message) {
  return TextIn(kMessages, language, message);
}

// For arguments written out at the call, which may be temporary strings: they live until the
// caller's full expression ends, and by then the result holds its own copy of them. With no
// arguments given, places such as {0} would stay in the text.
std::string Say(Language language, Message message,
                std::initializer_list<std::string_view> arguments) {
  // The vector is there to give Fill the span it takes; it copies the views and not the characters
  // behind them.
  return Fill(RawText(language, message), std::vector<std::string_view>(arguments));
}

// For a list whose length is known only at run time, such as the escaped arguments of a refusal.
// It differs from the overload above only in how the arguments arrive; places are filled alike.
std::string Say(Language language, Message message, std::span<const std::string> arguments) {
  // The views refer to the caller's strings, which must stay as they are until Fill has returned;
  // nothing keeps a view after that.
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return Fill(RawText(language, message), views);
}

// The counterpart of RawText for operations, with {0} still in it.
std::string_view RawOperationText(Language language, Operation operation) {
  return TextIn(kOperations, language, operation);
}

std::string SayOperation(Language language, Operation operation, std::string_view path) {
  // An array of one makes a span of one, so {0} is the only place an operation's text can have
  // filled; a {1} in it would be shown as written.
  const std::string_view given[] = {path};
  return Fill(RawOperationText(language, operation), given);
}

// Builds one line out of two or three texts. What a RunError's Text() holds depends on its cause:
// the system's words, the novel's name, line numbers, or three parts in one. The cause must
// therefore be looked at before the text is used, and whoever throws must fill the text as the
// cause's case here reads it.
std::string FormatRunError(Language language, const RunError& error) {
  // Filled before the cause is known, since each case puts it first. It then goes into a second
  // text as an argument, and braces in the path are not read as places there either.
  const std::string what = SayOperation(language, error.What(), error.Path());
  std::string line;
  // Each cause sets the line itself, and nothing stands in for one without a case: the line would
  // stay empty and the user would be shown no reason at all. A new Cause needs its case here along
  // with its text in the table.
  switch (error.Why()) {
    case Cause::kSystem:
      // With the operation kOpenInput, the path "a.txt", the number 2 and the text "No such file
      // or directory", English gives: cannot open input file "a.txt": error 2, No such file or
      // directory. An error that came without words gets a phrase in their place, so that the line
      // does not end in a bare comma. The strings made here on the way last until the statement
      // ends, after Say has copied them.
      line = Say(language, Message::kErrorWithNumber,
                 {what, std::to_string(error.Number()),
                  error.Text().empty() ? Say(language, Message::kErrorWithoutText) : error.Text()});
      break;
    case Cause::kNotPlainFile:
      // The cause says it all here: any number or text the error carries is left out.
      line = Say(language, Message::kErrorWithReason,
                 {what, Say(language, Message::kCauseNotPlainFile)});
      break;
    case Cause::kIsTheNovel:
      // Two names meet in this report: the operation's text has the path that was to be worked on,
      // and Text() has the novel that was found there. The inner Say is finished first and its
      // result becomes {1} of the outer one.
      line = Say(language, Message::kErrorWithReason,
                 {what, Say(language, Message::kCauseIsTheNovel, {error.Text()})});
      break;
    case Cause::kReadOnly:
      // The reason also tells the user what to do about it, which needs no argument, since the
      // file is already named in the first half.
      line =
          Say(language, Message::kErrorWithReason, {what, Say(language, Message::kCauseReadOnly)});
      break;
    case Cause::kPatternTooCostly:
      // Text() has to be the line numbers ready to show, because they go straight into "lines {0}
      // …"; the pattern itself comes from the operation's text if that names it.
      line = Say(language, Message::kErrorWithReason,
                 {what, Say(language, Message::kCausePatternTooCostly, {error.Text()})});
      break;
    case Cause::kOtherNovelsChapters: {
      // The other novel, its size and the folder, apart.
      std::string_view parts[3];
      // The three parts come as one string with a NUL between them. A NUL cannot occur in a file
      // name on Linux or Windows, so no novel or folder can be cut in the wrong place, as could
      // happen with a comma or a newline.
      std::string_view rest = error.Text();
      for (std::string_view& part : parts) {
        // For "b.txt", "12" and "out" joined by NULs, the first turn finds the end at 5 and takes
        // "b.txt", the second finds it at 2 and takes "12", and the third finds none and takes all
        // that is left, "out".
        const std::size_t end = rest.find('\0');
        part = rest.substr(0, end);
        // Drops the part and the NUL after it; were the NUL left, the next search would find it at
        // 0 and give an empty part. Where no NUL was found, the whole rest is dropped instead, so
        // a text with too few parts leaves the later ones empty and is not read past its end.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      }
      // The parts arrive as novel, size and folder, but the text names the folder first: {0} is
      // parts[2], {1} is parts[0] and {2} is parts[1]. Changing the order on either side means
      // changing it here.
      line = Say(language, Message::kErrorWithReason,
                 {what, Say(language, Message::kCauseOtherNovelsChapters,
                            {parts[2], parts[0], parts[1]})});
      break;
    }
    case Cause::kUnexpected:
      // For an exception nobody foresaw, whose own words are all there is to tell. They are shown
      // as they come, in the library's language, so a Chinese report can end in English. The
      // number is left out.
      line = Say(language, Message::kErrorWithReason, {what, error.Text()});
      break;
  }
  // Done last and on the whole line, so that it covers the path and the error's text alike: a
  // newline in a file name cannot split the report in two. The fixed texts used here have no
  // control characters of their own to lose. It also has to come after the NULs have been used to
  // take the parts of another novel's record from each other.
  return EscapeControlCharacters(line);
}

}  // namespace tolvane
