#pragma once

// Searching a text for any of a few bytes, or short runs of bytes, in one
// pass, sixteen bytes at a time where the processor can: the scan looks
// for line ends in every byte of a novel, and for the bytes of a break
// line's marker in many of its lines. A search per byte wanted would read
// the text once per byte wanted.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvane::byte_search {

#if defined(__SSE2__)
inline __m128i Load(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline unsigned Mask(__m128i hits) { return static_cast<unsigned>(_mm_movemask_epi8(hits)); }

/// The first position from `from` on at which `hits` holds, or
/// text.size(). `hits(at)` tells the sixteen positions from `at`, each
/// byte all ones where it holds; it may look `reach` bytes past the
/// sixteen, and holds at no position of bytes that are all zero: the
/// text's end is searched in a copy padded with zeros. Long stretches
/// without a hit go sixty-four bytes a step.
template <typename Hits>
std::size_t Search(std::string_view text, std::size_t from, std::size_t reach, Hits hits) {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t pos = from;
  for (; pos + 64 + reach <= size; pos += 64) {
    const __m128i first = hits(data + pos);
    const __m128i second = hits(data + pos + 16);
    const __m128i third = hits(data + pos + 32);
    const __m128i fourth = hits(data + pos + 48);
    if (Mask(_mm_or_si128(_mm_or_si128(first, second), _mm_or_si128(third, fourth))) != 0) {
      const std::uint64_t mask = std::uint64_t{Mask(first)} | std::uint64_t{Mask(second)} << 16 |
                                 std::uint64_t{Mask(third)} << 32 |
                                 std::uint64_t{Mask(fourth)} << 48;
      return pos + static_cast<std::size_t>(__builtin_ctzll(mask));
    }
  }
  for (; pos + 16 + reach <= size; pos += 16) {
    if (const unsigned mask = Mask(hits(data + pos))) {
      return pos + static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
  if (pos >= size) return size;
  const std::size_t left = size - pos;  // less than 16 + reach
  char padded[64] = {};
  std::memcpy(padded, data + pos, left);
  for (std::size_t at = 0; at < left; at += 16) {
    unsigned mask = Mask(hits(padded + at));
    if (left - at < 16) mask &= (1u << (left - at)) - 1;
    if (mask != 0) return pos + at + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return size;
}
#endif

/// The position of the first byte of `text` at or after `from` that is
/// `a`, `b` or `c` (none of them zero; one may be named twice), or
/// text.size() when none is.
inline std::size_t FindAnyOf(std::string_view text, std::size_t from, char a, char b, char c) {
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(a);
  const __m128i wantB = _mm_set1_epi8(b);
  const __m128i wantC = _mm_set1_epi8(c);
  return Search(text, from, 0, [=](const char* at) {
    const __m128i bytes = Load(at);
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB)),
                        _mm_cmpeq_epi8(bytes, wantC));
  });
#else
  for (std::size_t pos = from; pos < text.size(); ++pos) {
    if (text[pos] == a || text[pos] == b || text[pos] == c) return pos;
  }
  return text.size();
#endif
}

/// The position of the first byte of `text` that is `a` or `b`, or where
/// `one` or `other` starts (two or three bytes each, the same number; no
/// byte zero), or text.size() when there is none.
inline std::size_t FindByteOrSequence(std::string_view text, char a, char b, std::string_view one,
                                      std::string_view other) {
#if defined(__SSE2__)
  const bool three = one.size() == 3;
  const __m128i wantA = _mm_set1_epi8(a);
  const __m128i wantB = _mm_set1_epi8(b);
  const __m128i oneFirst = _mm_set1_epi8(one[0]);
  const __m128i oneSecond = _mm_set1_epi8(one[1]);
  const __m128i oneThird = _mm_set1_epi8(one.back());
  const __m128i otherFirst = _mm_set1_epi8(other[0]);
  const __m128i otherSecond = _mm_set1_epi8(other[1]);
  const __m128i otherThird = _mm_set1_epi8(other.back());
  return Search(text, 0, one.size() - 1, [=](const char* at) {
    const __m128i first = Load(at);
    const __m128i second = Load(at + 1);
    __m128i inOne =
        _mm_and_si128(_mm_cmpeq_epi8(first, oneFirst), _mm_cmpeq_epi8(second, oneSecond));
    __m128i inOther =
        _mm_and_si128(_mm_cmpeq_epi8(first, otherFirst), _mm_cmpeq_epi8(second, otherSecond));
    if (three) {
      const __m128i third = Load(at + 2);
      inOne = _mm_and_si128(inOne, _mm_cmpeq_epi8(third, oneThird));
      inOther = _mm_and_si128(inOther, _mm_cmpeq_epi8(third, otherThird));
    }
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(first, wantA), _mm_cmpeq_epi8(first, wantB)),
                        _mm_or_si128(inOne, inOther));
  });
#else
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const std::string_view rest = text.substr(pos);
    if (rest[0] == a || rest[0] == b || rest.starts_with(one) || rest.starts_with(other)) {
      return pos;
    }
  }
  return text.size();
#endif
}

/// The start of the run of bytes `low` to FE (low at least 81) that ends
/// at `last` (inclusive) in `text`: the position after the nearest byte
/// before `last` that is outside that range, or 0. `last` itself is in the
/// range.
inline std::size_t StartOfHighRun(std::string_view text, std::size_t last, unsigned low = 0x81) {
  const auto high = [low](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= low && value <= 0xFE;
  };
  std::size_t end = last + 1;  // text[pos, end) are all in the range
#if defined(__SSE2__)
  // Bytes 81 to FE are, as signed bytes less 0x80, 1 to 7E.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i below = _mm_set1_epi8(static_cast<char>(low - 0x81));
  const __m128i top = _mm_set1_epi8(0x7F);
  while (end >= 16) {
    const __m128i bytes = _mm_xor_si128(Load(text.data() + end - 16), flip);
    const unsigned inRange =
        Mask(_mm_and_si128(_mm_cmpgt_epi8(bytes, below), _mm_cmplt_epi8(bytes, top)));
    if (inRange != 0xFFFF) {
      // The last byte outside the range among these sixteen.
      return end - 16 + static_cast<std::size_t>(32 - __builtin_clz(~inRange & 0xFFFF));
    }
    end -= 16;
  }
#endif
  while (end > 0 && high(text[end - 1])) --end;
  return end;
}

/// The first CR or LF byte of `text` at or after `from`, or text.size().
inline std::size_t FindCrOrLf(std::string_view text, std::size_t from) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  return Search(text, from, 0, [=](const char* at) {
    const __m128i bytes = Load(at);
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
  });
#else
  return FindAnyOf(text, from, '\r', '\n', '\n');
#endif
}

}  // namespace tolvane::byte_search
