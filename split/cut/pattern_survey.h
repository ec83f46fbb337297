#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "split/cut/chapter_rule.h"
#include "split/text/encoding.h"
#include "split/text/line_reader.h"

namespace tolvane {

/// The most lines of a novel that a user's pattern may give up on (see
/// PatternMatch::kGaveUp) in a run that goes on; the run then says which.
/// Each costs the most a line may cost (about a millisecond), and a pattern
/// that gives up on more is taken as one that would cost that on every
/// line.
inline constexpr std::size_t kMostLinesGivenUp = 10;

/// Reads the input through from where `input` stands (its first line's
/// start) with the rule of `cut`, a user's pattern, as the scan will apply
/// it (lines of up to `longestWholeLine` bytes whole, longer ones text),
/// before any chapter is written: a pattern too costly for the novel is
/// found before anything is written, and the lines it gives up on are
/// never silently taken as lines it does not match. Returns the numbers of
/// those lines (the first line is 1), at most kMostLinesGivenUp of them.
/// Throws RunError (Cause::kPatternTooCostly) once it gives up on more,
/// which it stops reading at. Throws what reading throws.
std::vector<std::uint64_t> SurveyPattern(InputBuffer& input, const Encoding& encoding,
                                         std::size_t longestWholeLine, const Cut& cut);

/// `lines` as the error and the warning list them: "3, 4, 5".
std::string LineNumbers(const std::vector<std::uint64_t>& lines);

}  // namespace tolvane
