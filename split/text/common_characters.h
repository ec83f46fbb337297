#pragma once

namespace tolvane {

/// True for one of the few hundred characters that make up most of any
/// Chinese text, in simplified and traditional forms alike (的 是 說 说 …),
/// and for the punctuation of Chinese prose (，。「」…). Text read in an
/// encoding that is not its own is a jumble of rare characters, so counting
/// these tells which of two readings of the same bytes makes sense.
bool IsCommonCharacter(char32_t code);

}  // namespace tolvane
