/*
 * Turns the cut chosen for a novel into the rule that tells what a line is: a break, a heading or
 * plain text. MakeChapterRule picks the rule and gives its caller ownership, and the caller then
 * asks RoleOf line by line. The heading rule keeps one HeadingSequence for its whole life, while
 * the other two hold no state that changes between lines.
 */
#include "split/chapter_rule.h"

#include "split/chapter_break.h"
#include "split/heading_sequence.h"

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
  HeadingRule(const Encoding& encoding, std::optional<HeadingFamily> family)
      : encoding_(encoding), family_(family) {}

  LineRole RoleOf(std::string_view line) override {
    const HeadingLine heading = ReadHeading(line, encoding_);
    if (heading.kind == HeadingLine::Kind::kSection) {
      return LineRole::kHeading;
    }
    // The sequence is asked last, so a numbered line of another family never reaches it. Without a
    // family, only section headings count.
    if (heading.kind == HeadingLine::Kind::kNumbered && family_ && BelongsTo(heading, *family_) &&
        sequence_.Fits(heading)) {
      return LineRole::kHeading;
    }
    return LineRole::kText;
  }

 private:
  Encoding encoding_;
  std::optional<HeadingFamily> family_;
  HeadingSequence sequence_;
};

class WholeRule : public ChapterRule {
 public:
  LineRole RoleOf(std::string_view) override { return LineRole::kText; }
};

}  // namespace

// A volume heading of kDiUnit belongs to whatever family is asked for, so it can stand among
// another family's headings.
bool BelongsTo(const HeadingLine& line, HeadingFamily family) {
  return line.family == family ||
         (line.family == HeadingFamily::kDiUnit && line.level == HeadingLevel::kVolume);
}

std::unique_ptr<ChapterRule> MakeChapterRule(const Cut& cut, const Encoding& encoding) {
  switch (cut.kind) {
    case Cut::Kind::kBreakLines:
      return std::make_unique<BreakLineRule>(encoding);
    case Cut::Kind::kHeadings:
      return std::make_unique<HeadingRule>(encoding, cut.family);
    case Cut::Kind::kWhole:
      break;
  }
  return std::make_unique<WholeRule>();
}

}  // namespace tolvane
