#include "app/text_wrap.h"

#include <array>

namespace tolvane {

namespace {

/// The length of the UTF-8 character that starts with `lead`; 1 for a byte
/// that starts none, so that every byte is gone through once.
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool IsAscii(std::string_view piece) { return static_cast<unsigned char>(piece.front()) < 0x80; }

/// Marks that close a phrase: no line may start with one.
bool IsClosingMark(std::string_view piece) {
  constexpr std::array<std::string_view, 14> kClosing = {"，", "。", "、", "：", "；", "！", "？",
                                                         "）", "》", "”",  "’",  "…",  "—",  "」"};
  for (const std::string_view mark : kClosing) {
    if (piece == mark) return true;
  }
  return false;
}

/// Marks that open a phrase: no line may end with one.
bool IsOpeningMark(std::string_view piece) {
  return piece == "（" || piece == "《" || piece == "“" || piece == "‘" || piece == "「";
}

/// One unit of a paragraph: a run of blanks, an ASCII word, or one other
/// character.
struct Piece {
  std::string_view text;
  bool blank;
};

std::vector<Piece> PiecesOf(std::string_view paragraph) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (i < paragraph.size()) {
    const auto byte = static_cast<unsigned char>(paragraph[i]);
    std::size_t end = i;
    if (byte == ' ') {
      while (end < paragraph.size() && paragraph[end] == ' ') ++end;
    } else if (byte < 0x80) {
      while (end < paragraph.size() && paragraph[end] != ' ' &&
             static_cast<unsigned char>(paragraph[end]) < 0x80) {
        ++end;
      }
    } else {
      end = std::min(paragraph.size(), i + CharacterLength(byte));
    }
    pieces.push_back({paragraph.substr(i, end - i), byte == ' '});
    i = end;
  }
  return pieces;
}

/// Whether a line may end between the non-blank pieces `before` and `after`.
bool MayBreakBetween(const Piece& before, const Piece& after, Language language) {
  if (language != Language::kChinese || (IsAscii(before.text) && IsAscii(after.text))) {
    return false;
  }
  return !IsClosingMark(after.text) && !IsOpeningMark(before.text);
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    width += byte < 0x80 ? 1 : 2;
    i += CharacterLength(byte);
  }
  return width;
}

std::vector<std::string> WrapParagraph(std::string_view paragraph, std::size_t width,
                                       Language language) {
  const std::vector<Piece> pieces = PiecesOf(paragraph);
  std::vector<std::string> lines;
  std::string line;
  std::size_t lineWidth = 0;
  // Pieces that must stay together, gathered until a break may follow them.
  std::string group;
  std::size_t groupWidth = 0;
  bool blankBefore = false;  // a blank stands between the line and the group

  const auto placeGroup = [&] {
    if (group.empty()) return;
    const std::size_t joined = lineWidth + (blankBefore ? 1 : 0) + groupWidth;
    if (!line.empty() && joined > width) {
      lines.push_back(line);
      line.clear();
      lineWidth = 0;
    } else if (!line.empty() && blankBefore) {
      line += ' ';
      ++lineWidth;
    }
    line += group;
    lineWidth += groupWidth;
    group.clear();
    groupWidth = 0;
    blankBefore = false;
  };

  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (piece.blank) {
      placeGroup();
      blankBefore = !line.empty();
      continue;
    }
    group += piece.text;
    groupWidth += DisplayWidth(piece.text);
    const bool last = i + 1 == pieces.size();
    if (last || pieces[i + 1].blank || MayBreakBetween(piece, pieces[i + 1], language)) {
      placeGroup();
    }
  }
  placeGroup();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace tolvane
