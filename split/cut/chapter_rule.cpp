#include "split/cut/chapter_rule.h"

#include <string>
#include <utility>

#include "split/cut/chapter_break.h"
#include "split/cut/heading_sequence.h"
#include "split/cut/layout_title_rule.h"

namespace tolvane {

namespace {

class BreakLineRule : public ChapterRule {
 public:
  explicit BreakLineRule(const Encoding& encoding) : encoding_(encoding) {}

  LineRole RoleOf(std::string_view line) override {
    return IsChapterBreak(line, encoding_) ? LineRole::kBreak : LineRole::kText;
  }

 private:
  Encoding encoding_;
};

class HeadingRule : public ChapterRule {
 public:
  HeadingRule(const Encoding& encoding, const Cut& cut)
      : encoding_(encoding),
        family_(cut.family),
        contentsBegin_(cut.contentsBegin),
        contentsEnd_(cut.contentsEnd),
        sectionsAreText_(cut.sectionsAreText) {}

  LineRole RoleOf(std::string_view line) override {
    left_ = false;
    if (IsBlank(line, encoding_)) {
      ++blanks_;
      if (!held_) return LineRole::kText;
      heldBlankBytes_ += line.size();
      if (heldBlankBytes_ <= kMostHeldBlankBytes) return LineRole::kHeld;
      SettleHeld(false);
      return LineRole::kText;
    }
    const HeadingLine heading = ReadHeading(line, encoding_);
    const LineRole role = Sort(heading);
    const std::int64_t blanks = std::exchange(blanks_, 0);
    if (held_) {
      // The line held heads this heading's chapter when the heading opens a
      // run and the line stands nearer to it than to the text above.
      const bool opens =
          !headed_ || (heading.kind == HeadingLine::Kind::kNumbered && heading.number == 1);
      SettleHeld(role == LineRole::kHeading && opens && (heldVolume_ || heldBlanks_ > blanks));
    }
    if (role == LineRole::kHeading) {
      headed_ = true;
      body_ = false;
      return role;
    }
    // A title's shape, below text of the chapter and not right under it:
    // held back until the next line that is not blank tells (a book's or a
    // volume's title above its first chapter).
    const bool volume =
        heading.kind == HeadingLine::Kind::kNumbered && heading.level == HeadingLevel::kVolume;
    if (body_ && (blanks > 0 || volume) && ReadLayoutShape(line, encoding_).IsTitleShaped()) {
      held_ = true;
      heldBlanks_ = blanks;
      heldVolume_ = volume;
      heldBlankBytes_ = 0;
      return LineRole::kHeld;
    }
    body_ = true;
    return LineRole::kText;
  }

  void LongLine() override {
    if (held_) SettleHeld(false);
    blanks_ = 0;
  }

  void End() override {
    if (held_) SettleHeld(false);
  }

  std::optional<LineRole> HeldRole() override { return std::exchange(settled_, std::nullopt); }

  std::int64_t HeadingsLeftAsText() const override { return leftAsText_; }
  bool LeftHeadingAsText() const override { return left_; }

 private:
  /// The role of a line that is not blank, as the family's headings go.
  LineRole Sort(const HeadingLine& heading) {
    if (heading.kind == HeadingLine::Kind::kSection) {
      sequence_.Restart();
      return LineRole::kHeading;
    }
    if (heading.kind != HeadingLine::Kind::kNumbered) {
      return LineRole::kText;
    }
    if (heading.glued) {
      // A heading with its first sentence: only the next of the 第 run, and
      // none between a table of contents' first entry and the body.
      if (numbered_ > contentsBegin_ && numbered_ <= contentsEnd_) return LineRole::kText;
      const bool next = family_ == HeadingFamily::kDiUnit && sequence_.FitsGlued(heading);
      return next && sequence_.Fits(heading) ? LineRole::kHeading : LineRole::kText;
    }
    const std::int64_t ordinal = numbered_++;
    if (ordinal >= contentsBegin_ && ordinal < contentsEnd_) {
      return LineRole::kText;  // an entry of the table of contents
    }
    if (sectionsAreText_ && heading.level == HeadingLevel::kSection) {
      return LineRole::kText;  // a site's page marker
    }
    if (family_ && BelongsTo(heading, *family_)) {
      if (sequence_.Fits(heading)) return LineRole::kHeading;
      if (heading.family == *family_) {
        ++leftAsText_;
        left_ = true;
      }
    }
    return LineRole::kText;
  }

  /// Tells the role of the line held: a heading, or text.
  void SettleHeld(bool heads) {
    held_ = false;
    settled_ = heads ? LineRole::kHeading : LineRole::kText;
    body_ = !heads;
  }

  Encoding encoding_;
  std::optional<HeadingFamily> family_;
  std::int64_t leftAsText_ = 0;  // the family's own lines out of order
  bool left_ = false;            // the last line was one
  std::int64_t contentsBegin_;
  std::int64_t contentsEnd_;
  bool sectionsAreText_;
  std::int64_t numbered_ = 0;  // numbered heading lines so far, of any family, not glued
  HeadingSequence sequence_;
  bool headed_ = false;  // a heading came
  /// Since the last heading, a whole line of text that is not blank came
  /// (not counting the line held): the chapter holds text of its own, so
  /// a line moved from its end into the next never leaves it empty.
  bool body_ = false;
  std::int64_t blanks_ = 0;          // blank lines since the last line that is not blank
  bool held_ = false;                // a line of a title's shape is held back
  std::int64_t heldBlanks_ = 0;      // the blank lines right before it
  bool heldVolume_ = false;          // it is a volume heading (one out of order)
  std::size_t heldBlankBytes_ = 0;   // the bytes of the blank lines held after it
  std::optional<LineRole> settled_;  // its role, once told
};

/// The user's rule: a line that matches `pattern` has `role`.
class PatternRule : public ChapterRule {
 public:
  PatternRule(std::shared_ptr<const LinePattern> pattern, LineRole role, const Encoding& encoding)
      : pattern_(std::move(pattern)), role_(role), encoding_(encoding) {
    chars_.reserve(kLongestMatchedLine + 1);
  }

  LineRole RoleOf(std::string_view line) override {
    // The line's characters, without the blanks at its ends; a line too
    // long to match is not decoded further than that.
    chars_.clear();
    std::size_t kept = 0;  // chars_ up to the last character that is no blank
    for (std::size_t pos = 0; pos < line.size();) {
      const TextChar ch = encoding_.CharAt(line, pos);
      pos += ch.length;
      if (chars_.empty() && IsBlankChar(ch.code)) {
        continue;
      }
      chars_ += ch.code;
      if (!IsBlankChar(ch.code)) {
        kept = chars_.size();
      }
      if (kept > kLongestMatchedLine) {
        return LineRole::kText;
      }
    }
    chars_.resize(kept);
    switch (pattern_->Match(chars_, scratch_)) {
      case PatternMatch::kYes:
        return role_;
      case PatternMatch::kGaveUp:
        ++givenUp_;
        return LineRole::kText;
      case PatternMatch::kNo:
        break;
    }
    return LineRole::kText;
  }

  std::uint64_t LinesGivenUp() const override { return givenUp_; }

 private:
  std::shared_ptr<const LinePattern> pattern_;
  LineRole role_;
  Encoding encoding_;
  std::u32string chars_;  // reused from line to line
  LinePattern::Scratch scratch_;
  std::uint64_t givenUp_ = 0;
};

class WholeRule : public ChapterRule {
 public:
  explicit WholeRule(const Encoding& encoding) : encoding_(encoding) {}

  LineRole RoleOf(std::string_view line) override {
    // Every line is text; those shaped as headings are worth a look.
    left_ = ReadHeading(line, encoding_).kind != HeadingLine::Kind::kNone;
    return LineRole::kText;
  }
  bool LeftHeadingAsText() const override { return left_; }

 private:
  Encoding encoding_;
  bool left_ = false;
};

}  // namespace

bool BelongsTo(const HeadingLine& line, HeadingFamily family) {
  return line.family == family ||
         (line.family == HeadingFamily::kDiUnit && line.level == HeadingLevel::kVolume);
}

std::unique_ptr<ChapterRule> MakeChapterRule(const Cut& cut, const Encoding& encoding) {
  switch (cut.kind) {
    case Cut::Kind::kBreakLines:
      return std::make_unique<BreakLineRule>(encoding);
    case Cut::Kind::kHeadings:
      return std::make_unique<HeadingRule>(encoding, cut);
    case Cut::Kind::kUserHeadings:
      return std::make_unique<PatternRule>(cut.pattern, LineRole::kHeading, encoding);
    case Cut::Kind::kUserBreaks:
      return std::make_unique<PatternRule>(cut.pattern, LineRole::kBreak, encoding);
    case Cut::Kind::kLayoutTitles:
      return MakeLayoutTitleRule(cut.layout, encoding);
    case Cut::Kind::kWhole:
      break;
  }
  return std::make_unique<WholeRule>(encoding);
}

}  // namespace tolvane
