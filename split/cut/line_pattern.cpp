#include "split/cut/line_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "split/text/encoding.h"

namespace tolvane {

namespace {

// What one line may cost. The match limit counts the interpreter's steps
// (a 200-character line of "a" against (a+)+$ reaches it in about a
// millisecond); the depth limit bounds how far it backtracks, and the heap
// limit (in KiB) what its backtracking frames take. A pattern may lower
// them with (*LIMIT_...), never raise them.
constexpr std::uint32_t kMatchLimit = 100'000;
constexpr std::uint32_t kDepthLimit = 2'000;
constexpr std::uint32_t kHeapLimitKiB = 4'096;

char32_t ScalarValue(char32_t code) {
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code > 0x10FFFF || surrogate ? U'\uFFFD' : code;
}

std::string EngineMessage(int error) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(error, buffer, sizeof buffer / sizeof buffer[0]);
  std::string message;
  for (int i = 0; i < length; ++i) {
    message += static_cast<char>(buffer[i] < 0x80 ? buffer[i] : '?');  // the engine speaks ASCII
  }
  return message;
}

/// The memory that compiling a pattern, and the compiled pattern, may take
/// (see kMostCompiledBytes): each block is counted, with its size before it,
/// and one that would pass the limit is not given.
struct CompileMemory {
  std::size_t limit = 0;
  std::size_t taken = 0;
  bool refused = false;  ///< a block was asked for beyond the limit

  static void* Take(PCRE2_SIZE size, void* data) {
    auto& memory = *static_cast<CompileMemory*>(data);
    if (size > memory.limit - memory.taken) {
      memory.refused = true;
      return nullptr;
    }
    auto* block = static_cast<std::max_align_t*>(std::malloc(sizeof(std::max_align_t) + size));
    if (block == nullptr) {
      return nullptr;
    }
    *reinterpret_cast<PCRE2_SIZE*>(block) = size;
    memory.taken += size;
    return block + 1;
  }

  static void Give(void* pointer, void* data) {
    if (pointer == nullptr) {
      return;
    }
    auto* block = static_cast<std::max_align_t*>(pointer) - 1;
    static_cast<CompileMemory*>(data)->taken -= *reinterpret_cast<PCRE2_SIZE*>(block);
    std::free(block);
  }
};

}  // namespace

struct LinePattern::Engine {
  /// Lives as long as the compiled code, which gives its memory back here.
  CompileMemory memory{kMostCompiledBytes};
  pcre2_general_context* general = nullptr;
  pcre2_compile_context* compile = nullptr;
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;  // the limits: only read while matching
  ~Engine() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
    pcre2_compile_context_free(compile);
    pcre2_general_context_free(general);
  }
};

LinePattern::LinePattern(std::string_view pattern)
    : text_(pattern), engine_(std::make_unique<Engine>()) {
  std::u32string codes;
  const Encoding utf8 = Encoding::Utf8(false);
  for (std::size_t pos = 0; pos < pattern.size();) {
    const TextChar ch = utf8.CharAt(pattern, pos);
    if (ch.code == kNoCodePoint) {
      throw PatternError("it is not UTF-8 text (byte " + std::to_string(pos + 1) + ")");
    }
    codes += ch.code;
    pos += ch.length;
  }
  if (codes.size() > kLongestPattern) {
    throw PatternError("it is longer than " + std::to_string(kLongestPattern) + " characters",
                       PatternError::Why::kTooLong);
  }
  Engine& engine = *engine_;
  engine.general =
      pcre2_general_context_create(&CompileMemory::Take, &CompileMemory::Give, &engine.memory);
  engine.compile = pcre2_compile_context_create(engine.general);
  if (engine.general == nullptr || engine.compile == nullptr) {
    throw std::bad_alloc();
  }
  pcre2_set_max_pattern_length(engine.compile, kLongestPattern);
  int error = 0;
  PCRE2_SIZE offset = 0;
  engine.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(codes.data()), codes.size(),
                              PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C, &error, &offset,
                              engine.compile);
  if (engine.code == nullptr && engine.memory.refused) {
    throw PatternError("compiled, it would take more than " +
                           std::to_string(kMostCompiledBytes >> 20) + " MiB of memory",
                       PatternError::Why::kTooMuchMemory);
  }
  if (engine.code == nullptr) {
    throw PatternError(EngineMessage(error) + " (at character " + std::to_string(offset + 1) + ")");
  }
  engine_->context = pcre2_match_context_create(nullptr);
  if (engine_->context == nullptr) {
    throw std::bad_alloc();
  }
  pcre2_set_match_limit(engine_->context, kMatchLimit);
  pcre2_set_depth_limit(engine_->context, kDepthLimit);
  pcre2_set_heap_limit(engine_->context, kHeapLimitKiB);
}

LinePattern::~LinePattern() = default;

struct LinePattern::Scratch::Data {
  pcre2_match_data* matchData = pcre2_match_data_create(1, nullptr);
  ~Data() { pcre2_match_data_free(matchData); }
};

LinePattern::Scratch::Scratch() : data_(std::make_unique<Data>()) {
  if (data_->matchData == nullptr) {
    throw std::bad_alloc();
  }
}

LinePattern::Scratch::~Scratch() = default;

PatternMatch LinePattern::Match(std::u32string_view text, Scratch& scratch) const {
  std::u32string subject(text);
  for (char32_t& code : subject) {
    code = ScalarValue(code);
  }
  // The subject is valid UTF-32 by construction.
  const int result =
      pcre2_match(engine_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                  PCRE2_NO_UTF_CHECK, scratch.data_->matchData, engine_->context);
  if (result >= 0) {
    return PatternMatch::kYes;
  }
  // Anything but "no match" is the engine giving up: a limit reached, or no
  // memory for its backtracking.
  return result == PCRE2_ERROR_NOMATCH ? PatternMatch::kNo : PatternMatch::kGaveUp;
}

}  // namespace tolvane
