/*
 * Runs a cut's rule over the whole lines of the input and drops the roles it returns; what matters
 * is whether the rule's count of given-up lines grew, which ties each such line to its number.
 */
#include "split/cut/pattern_survey.h"

#include <memory>
#include <string>

#include "split/run_error.h"

namespace tolvane {

std::string LineNumbers(const std::vector<std::uint64_t>& lines) {
  std::string numbers;
  for (const std::uint64_t line : lines) {
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
  }
  return numbers;
}

std::vector<std::uint64_t> SurveyPattern(InputBuffer& input, const Encoding& encoding,
                                         std::size_t longestWholeLine, const Cut& cut) {
  LineReader reader(input, encoding, longestWholeLine);
  const std::unique_ptr<ChapterRule> rule = MakeChapterRule(cut, encoding);
  std::vector<std::uint64_t> givenUp;
  std::uint64_t line = 0;
  LinePiece piece;
  while (reader.NextLine(piece)) {
    // Only a line's first piece raises the number, and it does so before the skip below, so a line
    // too long to come whole still counts.
    line += piece.startsLine ? 1 : 0;
    if (!piece.WholeLine()) {
      continue;
    }
    rule->RoleOf(piece.bytes);
    // A count above the numbers stored so far means this line raised it.
    if (rule->LinesGivenUp() > givenUp.size()) {
      if (givenUp.size() == kMostLinesGivenUp) {
        throw RunError(Cause::kPatternTooCostly, Operation::kCutAtPattern,
                       cut.pattern != nullptr ? cut.pattern->Text() : "",
                       LineNumbers(givenUp) + ", " + std::to_string(line));
      }
      givenUp.push_back(line);
    }
  }
  return givenUp;
}

}  // namespace tolvane
