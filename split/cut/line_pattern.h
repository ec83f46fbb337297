#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane {

/// A pattern that does not compile: `what()` is the engine's own message
/// and where in the pattern it stopped (kSyntax); or one refused as too
/// large: longer than LinePattern::kLongestPattern characters (kTooLong),
/// or one whose compiled form would take more than
/// LinePattern::kMostCompiledBytes (kTooMuchMemory).
class PatternError : public std::runtime_error {
 public:
  enum class Why { kSyntax, kTooLong, kTooMuchMemory };
  explicit PatternError(const std::string& message, Why why = Why::kSyntax)
      : std::runtime_error(message), why(why) {}
  Why why;
};

/// What matching one line found.
enum class PatternMatch : std::uint8_t {
  kNo,
  kYes,
  kGaveUp,  ///< the line would cost more than a line may: neither yes nor no
};

/// A user's regular expression (Perl syntax, as PCRE2 reads it), matched
/// against a line's characters as Unicode code points, whatever encoding
/// the novel has: `第.{1,9}章` means the same in GB18030, UTF-8 and UTF-16.
/// \d, \w and \s are Unicode's, not just ASCII's.
///
/// Matching one line costs a bounded amount whatever the pattern: the
/// engine's interpreter (never its JIT) keeps its backtracking on the heap,
/// not the stack, and gives up past a match limit, a depth limit and a heap
/// limit, which Match reports as such. So does compiling it: a pattern
/// longer than kLongestPattern, or whose compiled form would take more than
/// kMostCompiledBytes (a repetition of a repetition, `(?:x{6500}){6500}`,
/// would take gigabytes), is refused.
class LinePattern {
 public:
  /// The memory one matcher reuses from line to line. The compiled pattern
  /// is only read while matching, so threads may share one LinePattern;
  /// each needs its own Scratch.
  class Scratch {
   public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

   private:
    friend class LinePattern;
    struct Data;
    std::unique_ptr<Data> data_;
  };

  static constexpr std::size_t kLongestPattern = 10'000;  ///< characters
  static constexpr std::size_t kMostCompiledBytes = std::size_t{16} << 20;

  /// Compiles `pattern`, given in UTF-8. Throws PatternError when it does
  /// not compile, is too large or is not UTF-8.
  explicit LinePattern(std::string_view pattern);
  ~LinePattern();
  LinePattern(const LinePattern&) = delete;
  LinePattern& operator=(const LinePattern&) = delete;

  /// Whether the pattern matches somewhere in `text` (code points; any
  /// that is no Unicode scalar value is taken as U+FFFD), or gave up on it.
  /// ^ and $ are the ends of `text`. Uses `scratch` for the engine's
  /// working memory.
  PatternMatch Match(std::u32string_view text, Scratch& scratch) const;

  /// The pattern as the user gave it.
  const std::string& Text() const { return text_; }

 private:
  struct Engine;
  std::string text_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace tolvane
