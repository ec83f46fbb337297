#pragma once

#include <cstddef>
#include <string_view>

#include "split/encoding.h"

namespace tolvane {

/// A heading has at most this many characters, not counting the blanks at
/// its ends.
inline constexpr std::size_t kLongestHeading = 40;

/// True when `line` (without its line end), once the blanks (U+0020,
/// U+3000, tab) at both its ends are dropped, is at most 40 characters long
/// in `encoding` and is a chapter heading, one of:
/// - "第", optional blanks, 1 to 10 numerals (0-9, ０-９,
///   〇零一二三四五六七八九十百千万两, 壹贰叁肆伍陆柒捌玖拾佰仟), optional
///   blanks, then a unit 章 回 节 卷 部 集 篇. After 章 anything may follow;
///   after the others only the end or a character that is not a Chinese
///   character, letter or digit, since "第三回合" or "第一部分" begin
///   sentences;
/// - a section word 序章 序言 楔子 引子 前言 尾声 后记 终章 番外, optional
///   numerals, an optional 篇, then the end or a character that is not a
///   Chinese character, letter or digit ("番外一 小师妹", not "番外的故事").
bool IsChapterHeading(std::string_view line, const Encoding& encoding);

}  // namespace tolvane
