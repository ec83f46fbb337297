#pragma once

namespace tolvane {

/// The main class of a character's Unicode general category: the first
/// letter of its two-letter name (Lo, Nd, Po ...).
enum class GeneralCategory : unsigned char {
  kLetter,       ///< L*: letters of every script, the Han ideographs among them
  kMark,         ///< M*: combining marks
  kNumber,       ///< N*: digits, 〇 and Ⅻ, ① and ²
  kPunctuation,  ///< P*
  kSymbol,       ///< S*: © ® ¥ and the like
  kSeparator,    ///< Z*: spaces, the ideographic space among them
  kOther,        ///< C*: controls, format characters, private use, surrogates, unassigned
};

/// The main general category of `code`, from Unicode's own data; kOther for
/// anything beyond U+10FFFF, kNoCodePoint among them.
GeneralCategory GeneralCategoryOf(char32_t code);

/// True for a letter or a digit in Unicode's sense (general category L* or
/// N*): Chinese characters, the letters of every script, digits and
/// numerals, in their full-width forms too.
bool IsLetterOrDigit(char32_t code);

}  // namespace tolvane
