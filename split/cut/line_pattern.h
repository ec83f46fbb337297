#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane {

/// A pattern that does not compile: `what()` is the engine's own message
/// and where in the pattern it stopped.
class PatternError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A user's regular expression (Perl syntax, as PCRE2 reads it), matched
/// against a line's characters as Unicode code points, whatever encoding
/// the novel has: `第.{1,9}章` means the same in GB18030, UTF-8 and UTF-16.
/// \d, \w and \s are Unicode's, not just ASCII's.
///
/// Matching one line costs a bounded amount whatever the pattern: the
/// engine's interpreter (never its JIT) keeps its backtracking on the heap,
/// not the stack, and gives up past a match limit, a depth limit and a heap
/// limit; a line it gives up on counts as no match.
class LinePattern {
 public:
  /// Compiles `pattern`, given in UTF-8. Throws PatternError when it does
  /// not compile or is not UTF-8.
  explicit LinePattern(std::string_view pattern);
  ~LinePattern();
  LinePattern(const LinePattern&) = delete;
  LinePattern& operator=(const LinePattern&) = delete;

  /// True when the pattern matches somewhere in `text` (code points; any
  /// that is no Unicode scalar value is taken as U+FFFD). ^ and $ are the
  /// ends of `text`.
  bool Matches(std::u32string_view text) const;

  /// The pattern as the user gave it.
  const std::string& Text() const { return text_; }

 private:
  struct Engine;
  std::string text_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace tolvane
