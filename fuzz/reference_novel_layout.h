#pragma once

// The model's statement of titles by layout: which short lines without a
// number are a book's titles, from the whole novel in memory.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/reference_novel.h"

namespace tolvane::reference {

/// The novel as cut at its titles by layout: `titles` of them (0 when no
/// layout is the book's), and per line whether a chapter starts there and
/// whether that line holds its chapter's text as well (a title glued to
/// it behind a mark). `sure` is false when a line's shape turns on a
/// character the model does not know.
struct LayoutCut {
  std::int64_t titles = 0;
  std::vector<bool> starts;
  std::vector<bool> withText;
  bool sure = true;
};

/// `whole`: the lines short enough to be read whole; `heading`: the lines
/// that are numbered headings or named sections; `goesOn`: of those, the
/// numbered ones past the first of a run (number above 1, no volume);
/// `volume`: the volume headings.
LayoutCut CutByLayout(const Novel& novel, const std::vector<bool>& whole,
                      const std::vector<bool>& heading, const std::vector<bool>& goesOn,
                      const std::vector<bool>& volume);

/// True when `line` (whole, not blank) has a title's shape: short, with no
/// sentence mark, not speech (a numbered heading's shape too). `unsure`
/// when that turns on a character the model does not know.
bool IsTitleShaped(const std::string& line, Kind kind, bool& unsure);

}  // namespace tolvane::reference
