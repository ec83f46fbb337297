#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "split/cut/chapter_rule.h"
#include "split/cut/cut_census.h"
#include "split/cut/cut_doubts.h"
#include "split/text/encoding.h"
#include "split/text/line_reader.h"

namespace tolvane {

/// Reads the input through from where `input` stands (its first line's
/// start) and chooses how it is cut, as a CutCensus of its lines chooses:
/// lines of up to `longestWholeLine` bytes are counted whole, longer ones
/// as text (see LineReader).
///
/// With `threads` above 1, that many threads each in turn take the next
/// stretch of the input (a quarter of `input`'s block), read it at its
/// offset from `input`'s source and tell its lines apart (see CensusPart),
/// while the calling thread adds the stretches to the census in order,
/// with the lines that straddle their edges: the same cut as one thread's,
/// in a fraction of the time, since the census alone looks at every line of
/// the novel before its first chapter can be written. Memory stays two
/// stretches per thread however the novel looks. `counted`, when given, is
/// called in the calling thread after each stretch is added; on one thread
/// it is not called. `input` is left anywhere: rewind it to read it again.
/// Sets `chapters`, when given, to how many chapters the cut makes of the
/// input, where the census can tell (see CutCensus::ChaptersOf), and
/// `doubts`, when given, to what makes the cut doubtful
/// (CutCensus::DoubtsOf), and `candidates`, when given, to the other ways
/// the census saw (CutCensus::Candidates). Throws what reading throws.
Cut ChooseCut(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
              std::size_t threads, const std::function<void()>& counted = {},
              std::optional<std::int64_t>* chapters = nullptr, CutDoubts* doubts = nullptr,
              CutCandidates* candidates = nullptr);

/// The census that ChooseCut chooses by, taken as it takes it.
CutCensus TakeCensus(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
                     std::size_t threads, const std::function<void()>& counted = {});

}  // namespace tolvane
