#include "split/cut/layout_title_rule.h"

#include <optional>
#include <string_view>

#include "split/cut/chapter_break.h"

namespace tolvane {

namespace {

class LayoutTitleRule : public ChapterRule {
 public:
  LayoutTitleRule(const LayoutKey& key, const Encoding& encoding)
      : key_(key), encoding_(encoding) {}

  LineRole RoleOf(std::string_view line) override {
    if (IsBlank(line, encoding_)) {
      Settle(reader_.Blanks(1, line.size()), nullptr);
      return held_ == Held::kNone ? LineRole::kText : LineRole::kHeld;
    }
    const LayoutLine layout = ReadLayoutLine(line, encoding_);
    Settle(reader_.Line(layout), &layout);
    if (layout.shape == LayoutLine::Shape::kMarked && key_.marked) {
      // A mark leads a title whatever follows, glued to its chapter's text.
      return LineRole::kHeadingWithText;
    }
    if (held_ == Held::kPair) return LineRole::kHeld;  // the second of the pair
    if (MayBeTitle(layout, *reader_.Waiting())) {
      held_ = Held::kOne;
      alone_ = !reader_.Waiting()->underTitle;
      return LineRole::kHeld;
    }
    return LineRole::kText;
  }

  void LongLine() override {
    const LayoutLine layout{LayoutLine::Shape::kText, kLongLineIndent};
    Settle(reader_.Line(layout), &layout);
  }

  void End() override { Settle(reader_.End(), nullptr); }

  std::optional<LineRole> HeldRole() override {
    const std::optional<LineRole> role = settled_;
    settled_.reset();
    return role;
  }

 private:
  /// What is held back: nothing; a line that may be a title, with the
  /// blank lines after it; or such a line that another title line
  /// continues, which then stands above that one as its first line (a
  /// volume's title above its first chapter's), when that one is a title.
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
  /// that may be a title; `next` is the line that settled it, if any.
  void Settle(const std::optional<SettledLine>& line, const LayoutLine* next) {
    if (!line || held_ == Held::kNone) return;
    const bool title = line->IsTitleOf(key_);
    if (held_ == Held::kOne && !title && alone_ && next != nullptr &&
        next->shape == LayoutLine::Shape::kTitle && next->indent == line->line.indent) {
      held_ = Held::kPair;  // the next line decides
      return;
    }
    held_ = Held::kNone;
    settled_ = title ? LineRole::kHeading : LineRole::kText;
  }

  LayoutKey key_;
  Encoding encoding_;
  LayoutReader reader_;
  Held held_ = Held::kNone;
  bool alone_ = false;               // the first line held stands under no title line
  std::optional<LineRole> settled_;  // the held lines' role, once told
};

}  // namespace

std::unique_ptr<ChapterRule> MakeLayoutTitleRule(const LayoutKey& key, const Encoding& encoding) {
  return std::make_unique<LayoutTitleRule>(key, encoding);
}

}  // namespace tolvane
