#pragma once

// A second, deliberately plain statement of how the scanner sees a novel:
// the whole input in memory, walked with simple loops, sharing no code with
// split/. The fuzz target holds the scanner's output up against it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::reference {

enum class Kind { kGb18030, kUtf8, kUtf16Le, kUtf16Be, kBig5 };

/// A novel as lines: its encoding, the byte-order mark it starts with (empty
/// when it has none), and its lines without their line ends.
struct Novel {
  Kind kind;
  std::string mark;
  std::vector<std::string> lines;
};

/// The novel held in `input`, its encoding told from its first
/// `detectionBytes` bytes: a mark; else UTF-16 when, in one byte order,
/// more units are CR or LF than in the other and under one in fifty is no
/// text; else UTF-8 when those bytes are valid UTF-8 (a sequence cut off by
/// their end allowed) with at least one whole multi-byte character; else
/// Big5 when more of its characters are common ones than of GB18030's,
/// else GB18030.
Novel ReadNovel(std::string_view input, std::size_t detectionBytes);

/// True for a chapter-break line: exactly 21 characters, one of them U, u,
/// full-width U or full-width u.
bool IsBreak(std::string_view line, Kind kind);

/// True when `line` holds only spaces, tabs and ideographic spaces.
bool IsBlank(std::string_view line, Kind kind);

/// `line` without the U+0020 spaces it starts with.
std::string WithoutLeadingSpaces(std::string_view line, Kind kind);

/// Stand for characters in CodePoints: a byte that is no character, and a
/// GB18030 character whose code point the model does not know (it knows
/// ASCII, the full-width forms and the characters the rules look at). A
/// Big5 character's code point is the system converter's.
inline constexpr std::uint32_t kInvalid = 0xFFFFFFFE;
inline constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
/// A GB18030 character of GB2312's Chinese characters whose code point the
/// model does not know.
inline constexpr std::uint32_t kChinese = 0xFFFFFFFD;

/// The characters of `line`, as code points.
std::vector<std::uint32_t> CodePoints(std::string_view line, Kind kind);

/// How the rules cut `novel`: each chapter as its lines, the break lines
/// left out when it is cut at them. A line longer than `longestWholeLine`
/// bytes is text. `sure` is false when a line's part turns on whether a
/// character is a letter or digit and the model cannot tell (a character of
/// a script it does not list, or one it does not know): the cut is then
/// not known.
struct Cut {
  enum class How { kWhole, kBreakLines, kHeadings, kLayoutTitles };
  How how = How::kWhole;
  std::vector<std::vector<std::string>> chapters;
  bool sure = true;
};
Cut CutNovel(const Novel& novel, std::size_t longestWholeLine);

/// CR LF in the encoding.
std::string LineEnd(Kind kind);

/// The footer line for the site `host`, in the encoding.
std::string Footer(std::string_view host, Kind kind);

}  // namespace tolvane::reference
