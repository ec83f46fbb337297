#include "split/cut/line_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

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

}  // namespace

struct LinePattern::Engine {
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  pcre2_match_context* context = nullptr;
  ~Engine() {
    pcre2_match_context_free(context);
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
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
  int error = 0;
  PCRE2_SIZE offset = 0;
  engine_->code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(codes.data()), codes.size(),
                    PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C, &error, &offset, nullptr);
  if (engine_->code == nullptr) {
    throw PatternError(EngineMessage(error) + " (at character " + std::to_string(offset + 1) + ")");
  }
  engine_->matchData = pcre2_match_data_create(1, nullptr);
  engine_->context = pcre2_match_context_create(nullptr);
  if (engine_->matchData == nullptr || engine_->context == nullptr) {
    throw std::bad_alloc();
  }
  pcre2_set_match_limit(engine_->context, kMatchLimit);
  pcre2_set_depth_limit(engine_->context, kDepthLimit);
  pcre2_set_heap_limit(engine_->context, kHeapLimitKiB);
}

LinePattern::~LinePattern() = default;

bool LinePattern::Matches(std::u32string_view text) const {
  std::u32string subject(text);
  for (char32_t& code : subject) {
    code = ScalarValue(code);
  }
  // The subject is valid UTF-32 by construction.
  const int result =
      pcre2_match(engine_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                  PCRE2_NO_UTF_CHECK, engine_->matchData, engine_->context);
  return result >= 0;
}

}  // namespace tolvane
