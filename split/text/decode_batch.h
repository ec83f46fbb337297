#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

/// A system converter from one legacy encoding, strict: the code points of
/// `bytes`, or nothing when it refuses any of them.
using SystemDecoder = std::function<std::optional<std::u32string>(std::string_view bytes)>;

/// Fills `codes` with the code point of each of the `width`-byte characters
/// of `characters`, asking the converter for all of them at once and halving
/// the batch where it refuses one; a character it refuses alone gets
/// kNoCodePoint. So a table of every character costs a few calls, not one a
/// character.
void DecodeBatch(const SystemDecoder& decode, std::string_view characters, std::size_t width,
                 char32_t* codes);

}  // namespace tolvane
