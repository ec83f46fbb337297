#include "split/cut/layout_title_rule.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "split/cut/chapter_break.h"
#include "split/cut/chapter_heading.h"

namespace tolvane {

namespace {

class LayoutTitleRule : public ChapterRule {
 public:
  LayoutTitleRule(const LayoutKey& key, const Encoding& encoding)
      : key_(key), encoding_(encoding) {}

  LineRole RoleOf(std::string_view line) override {
    if (IsBlank(line, encoding_)) {
      ++blanks_;
      Settle(reader_.Blanks(1, line.size()), nullptr, 0);
      return held_ == Held::kNone ? LineRole::kText : LineRole::kHeld;
    }
    const LayoutLine layout = ReadLayoutLine(line, encoding_);
    const std::int64_t blanks = std::exchange(blanks_, 0);
    Settle(reader_.Line(layout), &layout, blanks);
    if (layout.shape == LayoutLine::Shape::kMarked && key_.marked) {
      // A mark leads a title whatever follows, glued to its chapter's text.
      body_ = true;
      return LineRole::kHeadingWithText;
    }
    if (held_ == Held::kPair) return LineRole::kHeld;  // the second of the pair
    if (MayBeTitle(layout, *reader_.Waiting())) {
      held_ = Held::kOne;
      numbered_ = false;
      alone_ = !reader_.Waiting()->underTitle;
      return LineRole::kHeld;
    }
    if (!key_.marked && layout.shape == LayoutLine::Shape::kNumbered &&
        !reader_.Waiting()->afterRunOn && (key_.byShape || layout.indent == key_.indent)) {
      // Perhaps a volume's number above its first story's title (卷一).
      held_ = Held::kOne;
      numbered_ = true;
      const HeadingLine heading = ReadHeading(line, encoding_);
      volume_ =
          heading.kind == HeadingLine::Kind::kNumbered && heading.level == HeadingLevel::kVolume;
      heldBlanks_ = blanks;
      bodyAbove_ = body_;
      return LineRole::kHeld;
    }
    body_ = true;
    return LineRole::kText;
  }

  void LongLine() override {
    const LayoutLine layout{LayoutLine::Shape::kText, kLongLineIndent};
    Settle(reader_.Line(layout), &layout, std::exchange(blanks_, 0));
  }

  void End() override { Settle(reader_.End(), nullptr, 0); }

  std::optional<LineRole> HeldRole() override {
    const std::optional<LineRole> role = settled_;
    settled_.reset();
    return role;
  }

 private:
  /// What is held back: nothing; a line that may be a title, or a numbered
  /// heading, with the blank lines after it; or such a line that a title
  /// line continues, which then stands above that one as its first line (a
  /// volume's title or number above its first story's title), when that
  /// one is a title.
  enum class Held { kNone, kOne, kPair };

  /// Whether the line just read, waiting in the reader, may settle as a
  /// title of the book's layout: the lines to hold back.
  bool MayBeTitle(const LayoutLine& layout, const SettledLine& waiting) const {
    if (key_.marked || layout.shape != LayoutLine::Shape::kTitle || waiting.afterRunOn) {
      return false;
    }
    if (key_.byShape) return layout.byShape && waiting.titlesAbove <= 1;
    return layout.indent == key_.indent && waiting.blanksBefore >= key_.blanksBefore;
  }

  /// Tells the held lines' role once the reader settles the last line held
  /// that may be a title; `next` is the line that settled it, if any, with
  /// `blanks` blank lines before it.
  void Settle(const std::optional<SettledLine>& line, const LayoutLine* next, std::int64_t blanks) {
    if (!line || held_ == Held::kNone) return;
    const bool title = line->IsTitleOf(key_);
    // A title line above stands under no other title line; a numbered one
    // nearer to the title than to the text above it, or is a volume's.
    // It starts that title's chapter only where the chapter before it
    // holds text of its own, so that it joins no title's chapter above.
    const bool above = numbered_ ? (volume_ || heldBlanks_ > blanks) && bodyAbove_ : alone_;
    if (held_ == Held::kOne && !title && above && next != nullptr &&
        next->shape == LayoutLine::Shape::kTitle && next->indent == line->line.indent) {
      held_ = Held::kPair;  // the next line decides
      return;
    }
    held_ = Held::kNone;
    settled_ = title ? LineRole::kHeading : LineRole::kText;
    // The second line of a pair is its chapter's text.
    body_ = !title || held_ == Held::kPair;
  }

  LayoutKey key_;
  Encoding encoding_;
  LayoutReader reader_;
  Held held_ = Held::kNone;
  bool alone_ = false;           // the first line held stands under no title line
  bool numbered_ = false;        // the first line held is a numbered heading
  bool volume_ = false;          // ... of a volume
  std::int64_t heldBlanks_ = 0;  // ... with this many blank lines right before it
  std::int64_t blanks_ = 0;      // blank lines since the last line that is not blank
  /// Since the last title, a whole line of text that is not blank came
  /// (not counting the lines held); `bodyAbove_` as it stood before the
  /// numbered heading held.
  bool body_ = false;
  bool bodyAbove_ = false;
  std::optional<LineRole> settled_;  // the held lines' role, once told
};

}  // namespace

std::unique_ptr<ChapterRule> MakeLayoutTitleRule(const LayoutKey& key, const Encoding& encoding) {
  return std::make_unique<LayoutTitleRule>(key, encoding);
}

}  // namespace tolvane
