#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "split/text/encoding.h"

namespace tolvane {

/// A heading has at most this many characters, not counting the blanks and
/// the decoration at its ends.
inline constexpr std::size_t kLongestHeading = 50;

/// One way a book numbers its chapters. A novel's headings are of one
/// family (see ChooseCut); the lines of the others are text.
enum class HeadingFamily : std::uint8_t {
  kDiUnit,  // 第一章, 正文 第1章, 【第一章】, 第一卷 风起 第一章 初见, 第3话, 第一幕
  kNumberUnit,     // 12章 标题, 二十四章 标题
  kBareNumber,     // 001, 001 标题
  kNumberMark,     // 1. 标题, 1、标题
  kChineseComma,   // 一、标题
  kParenthesized,  // （一）, (12) 标题
  kStar,           // ☆、标题 (no number)
  kEnglish,        // Chapter 1, Chapter 12: 标题, CHAPTER ONE, Chapter XII, No.12
  kChineseBlank,  // 七　雪夜, 一○  十年, 二 (a Chinese numeral alone, or a blank and a title)
};
inline constexpr std::size_t kHeadingFamilies = 9;

/// The level of a heading: a volume holds chapters, a chapter may hold
/// sections (第一节). Numbers restart at 1 after a heading of a higher level.
enum class HeadingLevel : std::uint8_t { kVolume, kChapter, kSection };

/// What a line is as a heading, read from its shape alone; whether it is one
/// of the novel's headings depends on the novel (see ChapterRule).
struct HeadingLine {
  enum class Kind : std::uint8_t {
    kNone,      // no heading's shape: text
    kNumbered,  // a heading of `family`, numbered `number` at `level`
    kSection,   // a named section (序章, 番外, 后记 ...): a heading in every family
  };
  Kind kind = Kind::kNone;
  HeadingFamily family = HeadingFamily::kDiUnit;
  HeadingLevel level = HeadingLevel::kChapter;
  std::int64_t number = 0;  // 0 for ☆, which has none
  /// The number of a volume heading that comes first on the same line
  /// ("第一卷 风起 第一章 初见"), 0 when there is none.
  std::int64_t volume = 0;
  /// The words before a 第 heading ("七侠五义" in "七侠五义 第一回", the
  /// story's title repeated in "合影楼 合影楼 第一回"), as a hash of their
  /// characters without blanks; 0 when there are none.
  std::uint64_t prefix = 0;
  /// No mark that ends a sentence or clause (。！？；!?;) in it, or a
  /// chapter heading of 第 whose title, after a blank or a colon, has
  /// ！？!? only at its end ("第十章 谁？"): a heading may skip a number or
  /// two, a sentence may not.
  bool plain = true;
  /// A chapter heading (第N章, 第N回 …) at the start of a line longer than
  /// any heading: its chapter's first sentence glued to it. It is one only
  /// where it is the next in order (see HeadingSequence::FitsGlued).
  bool glued = false;
  /// A volume heading of episodes (第一集), under which a script numbers
  /// its scenes.
  bool episode = false;
};

/// A heading's words before 第 have at most this many characters, blanks
/// among them.
inline constexpr std::size_t kLongestPrefix = 24;

/// Reads `line` (without its line end) as a heading in `encoding`. Its
/// blanks (U+0020, U+3000, tab) and decoration (【】〖〗[]〔〕《》=*#~- and
/// their full-width forms) at both ends are dropped; what is left must be 1
/// to 50 characters and have the shape of one family:
/// - kDiUnit: an optional prefix (正文, VIP章节, VIP), "第", 1 to 10
///   numerals (see ReadNumber), a unit: volumes 卷 部 集 篇, chapters 章 回
///   话 話 幕 则 則 段, sections 节 節. After 章 anything may follow; after
///   the others only the end or a character that is no Chinese character,
///   letter or digit ("第三回合", "第一节课" are sentences). A volume heading
///   may have a title and the chapter heading after it on the same line.
///   Volumes without 第 are of this family too: "卷一", "卷之一", "卷第一",
///   "卷十一　标题" (卷, then numerals and what may follow a unit), their
///   chapter heading after them on the same line too ("卷一 第1章"). So is a
///   heading that repeats its number in front ("12.第12章 标题", "12|第12章"):
///   it is the 第 heading. So is one with words before it, a blank between
///   ("七侠五义 第一回 标题", "上卷 第一回", "《书名》 第三回"): 第 at most
///   kLongestPrefix characters in, right after a blank, and before it no
///   mark that ends or divides a sentence (，。！？；：、 quotes …), so a
///   sentence is none.
/// - kNumberUnit: numerals, 章, then the end, a blank or a colon.
/// - kBareNumber: 1 to 10 digits, then the end, a blank and a title, or "|"
///   ("12|【12】 标题").
/// - kNumberMark: digits, then "." "．" or "、" that no digit follows.
/// - kChineseComma: Chinese numerals, then "、".
/// - kParenthesized: "（" or "(", numerals, "）" or ")".
/// - kStar: "☆、".
/// - kEnglish: "Chapter" in any letter case, a blank, a number in digits,
///   words (one to ninety-nine) or Roman numerals, then the end or a
///   character that is no letter or digit; or "No." in any letter case,
///   digits and the same end ("NO.12", "No. 3 标题").
/// - kChineseBlank: Chinese numerals worth at least 1, then the end, or
///   blanks and a title ("七　雪夜", "一○  十年", "二").
/// A named section is one of 序章 序言 序幕 楔子 引子 前言 尾声 尾聲 后记
/// 後記 终章 終章 最终章 最終章 大结局 大結局 番外 上架感言 完本感言 完结感言
/// 完結感言 新书感言 新書感言, then optional numerals and 篇, then the end or
/// a character that is no Chinese character, letter or digit ("番外一
/// 小师妹", not "番外的故事").
/// A line with a leader and a page number beside it ("后记 322……",
/// "第一章 风起……12": two or more "…", or three or more "." "．" "·", a
/// digit right before or after them) is an entry of a table of contents:
/// text.
/// A line longer than that whose text starts with "第", numerals and a
/// chapter unit (章 回 话 話 幕 则 則 段, with what may follow the unit) reads
/// as that chapter heading, `glued`.
HeadingLine ReadHeading(std::string_view line, const Encoding& encoding);

}  // namespace tolvane
