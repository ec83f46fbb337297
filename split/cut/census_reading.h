#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "split/cut/chapter_rule.h"
#include "split/text/encoding.h"
#include "split/text/line_reader.h"

namespace tolvane {

/// Reads the input through from where `input` stands (its first line's
/// start) and chooses how it is cut, as a CutCensus of its lines chooses:
/// lines of up to `longestWholeLine` bytes are counted whole, longer ones
/// as text (see LineReader).
///
/// With `threads` above 1 the input is read in stretches of whole lines
/// that that many threads tell apart at once (see CensusPart), added to the
/// census in order: the same cut as one thread's, in a fraction of the
/// time, since the census alone looks at every line of the novel before its
/// first chapter can be written. Memory stays a few stretches' worth
/// however the novel looks. Those threads read the input too, one at a
/// time; `counted`, when given, is called in the calling thread as the
/// census goes on, after each stretch. On one thread every read is made in
/// the calling thread, and `counted` is not called. Sets `chapters`, when
/// given, to how many chapters the cut makes of the input, where the census
/// can tell (see CutCensus::ChaptersOf). Throws what reading throws.
Cut ChooseCut(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
              std::size_t threads, const std::function<void()>& counted = {},
              std::optional<std::int64_t>* chapters = nullptr);

}  // namespace tolvane
