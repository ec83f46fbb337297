#pragma once

#include <memory>

#include "split/cut/chapter_rule.h"
#include "split/cut/layout_titles.h"
#include "split/text/encoding.h"

namespace tolvane {

/// The rule that cuts at the titles of the layout `key` (see LayoutReader):
/// each is a heading; every other line is text, break lines and numbered
/// headings too. A line that may be such a title is held back (kHeld), with
/// the blank lines after it, until the next line that is not blank tells.
/// A title line right above a title, under no other title line, starts
/// that title's chapter (a volume's title, then its first story's); so
/// does a numbered heading right above it at its indent (卷一) that is a
/// volume's or has more blank lines before it than after it, where the
/// chapter before it holds text of its own.
std::unique_ptr<ChapterRule> MakeLayoutTitleRule(const LayoutKey& key, const Encoding& encoding);

}  // namespace tolvane
