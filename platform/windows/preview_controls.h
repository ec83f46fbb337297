#pragma once

// The numbers of the preview window's controls, for the window and for the
// test driver that plays its user.

namespace tolvane::platform::preview {

inline constexpr int kNovel = 200;           // the novel's name
inline constexpr int kCut = 201;             // how it is cut: a drop-down list
inline constexpr int kPattern = 202;         // the user's regular expression
inline constexpr int kPatternMessage = 203;  // the engine's word on it
inline constexpr int kEncoding = 204;        // a drop-down list
inline constexpr int kFooter = 205;          // a drop-down list
inline constexpr int kFooterText = 206;      // the user's own footer
inline constexpr int kStatus = 207;          // the chapters, encoding and cut
inline constexpr int kWarning = 208;         // when the cut looks doubtful
inline constexpr int kTable = 209;           // the chapters: a list view
// Split and Cancel are the dialog's IDOK and IDCANCEL.

}  // namespace tolvane::platform::preview
