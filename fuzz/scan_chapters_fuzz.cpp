// A libFuzzer target for the scanner. Each input is four bytes that choose
// the sizes the scanner reads with, then the novel. The novel is scanned
// twice, once read whole and once in the chosen small blocks and reads, and
// both results are held up against a plain model of the rules
// (reference_novel.h): the chapters must be the model's.
//
//   byte 0  the block size: 1 to 48 bytes, or from F0 on the program's own
//   byte 1  the reads: at most 1 to 32 bytes each; from 80 on their sizes
//           vary at random below that; bits 20 and 40 choose 1 to 4 threads
//           to count the lines that choose the cut (the novel read whole is
//           counted by one)
//   byte 2  the longest line that comes whole: 160 to 287 bytes, or from 80
//           on the program's own
//   byte 3  the bytes that tell the encoding: 1 to 64 from C0 on, else the
//           program's own; its low bits also choose the blocks a chapter is
//           handed to its writers in (1 to 64 bytes) and 1 to 3 writers

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/reference_novel.h"
#include "platform/platform.h"
#include "split/scan_chapters.h"
#include "split/text/byte_source.h"
#include "split/write/file_output.h"

namespace {

namespace ref = tolvane::reference;

/// Serves the novel in reads of at most `largest` bytes; with `vary`, each
/// read's size is drawn at random from 1 to `largest` (a read at an offset,
/// which may come from any thread, draws it from the offset).
class NovelSource : public tolvane::ByteSource {
 public:
  NovelSource(std::string_view bytes, std::size_t largest, bool vary, std::uint32_t seed)
      : bytes_(bytes), largest_(largest), vary_(vary), seed_(seed), state_(seed | 1) {}

  std::size_t Read(char* buffer, std::size_t capacity) override {
    std::size_t count = largest_;
    if (vary_) {
      state_ ^= state_ << 13;
      state_ ^= state_ >> 17;
      state_ ^= state_ << 5;
      count = 1 + state_ % largest_;
    }
    count = std::min({count, capacity, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }

  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) override {
    if (offset >= bytes_.size()) return 0;
    std::size_t count = largest_;
    if (vary_) {
      const std::uint64_t mixed = (offset + seed_) * 0x9E3779B97F4A7C15u;
      count = 1 + static_cast<std::size_t>(mixed >> 40) % largest_;
    }
    count = std::min({count, capacity, static_cast<std::size_t>(bytes_.size() - offset)});
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }

  void Rewind() override { position_ = 0; }

 private:
  std::string_view bytes_;
  std::size_t largest_;
  bool vary_;
  std::uint32_t seed_;
  std::uint32_t state_;
  std::size_t position_ = 0;
};

using Files = std::vector<std::pair<std::string, std::string>>;

/// Keeps every file written. With several writers they are completed in
/// any order, so they are put in the order of their names' numbers: a name
/// written twice or left out still shows.
class RecordingOutput : public tolvane::FileOutput {
 public:
  std::unique_ptr<tolvane::ChapterFile> Start(const std::string& name) override {
    return std::make_unique<File>(*this, name);
  }

  Files InOrder() {
    std::sort(files_.begin(), files_.end(), [](const auto& a, const auto& b) {
      return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    return std::move(files_);
  }

 private:
  class File : public tolvane::ChapterFile {
   public:
    File(RecordingOutput& output, std::string name) : output_(output), name_(std::move(name)) {}
    void Write(std::string_view bytes) override { content_ += bytes; }
    tolvane::ChapterFileOutcome Commit() override {
      const std::lock_guard lock(output_.mutex_);
      output_.files_.emplace_back(name_, std::move(content_));
      return tolvane::ChapterFileOutcome::kWritten;
    }

   private:
    RecordingOutput& output_;
    std::string name_;
    std::string content_;
  };

  std::mutex mutex_;
  Files files_;
};

[[noreturn]] void Fail(const char* what, std::size_t chapter = 0) {
  std::fprintf(stderr, "scan_chapters_fuzz: %s", what);
  if (chapter > 0) std::fprintf(stderr, " (chapter %zu)", chapter);
  std::fprintf(stderr, "\n");
  std::abort();
}

/// The system's GB18030 and Big5 tables, made once for the whole fuzzing
/// run as a run of the program makes them once.
std::shared_ptr<const tolvane::Gb18030Table> Gb18030Table() {
  static const std::shared_ptr<const tolvane::Gb18030Table> table =
      tolvane::Gb18030Table::Make(tolvane::platform::DecodeGb18030);
  return table;
}

std::shared_ptr<const tolvane::Big5Table> Big5Table() {
  static const std::shared_ptr<const tolvane::Big5Table> table =
      tolvane::Big5Table::Make(tolvane::platform::DecodeBig5);
  return table;
}

/// What the scan foretells of the chapters it will write, which a long
/// run's progress shows as their total.
struct Foretelling : tolvane::ScanProgress {
  std::optional<std::int64_t> chapters;
  void Surveyed(std::uint64_t) override {}
  void Advanced(std::uint64_t, std::int64_t) override {}
  void Foretold(std::int64_t told) override { chapters = told; }
};

struct Scanned {
  Files files;
  tolvane::Cut cut;
  std::optional<std::int64_t> foretold;  // the chapters in all, as the census told them
  bool operator==(const Scanned&) const = default;
};

Scanned Scan(std::string_view novel, const tolvane::ScanSizes& sizes, std::size_t largestRead,
             bool varyReads, std::uint32_t seed) {
  NovelSource source(novel, largestRead, varyReads, seed);
  RecordingOutput output;
  Foretelling foretelling;
  const tolvane::ScanResult result =
      tolvane::ChapterScan(source, tolvane::ScanSettings(), {Gb18030Table, Big5Table}, sizes)
          .WriteChapters(output, &foretelling);
  Files files = output.InOrder();
  if (result.chapters < 0 || static_cast<std::size_t>(result.chapters) != files.size()) {
    Fail("the count returned is not the number of files written");
  }
  return {std::move(files), result.cut, foretelling.chapters};
}

std::string ChapterName(std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04zu.txt", number);
  return name;
}

/// `line` as a chapter file holds it: ended by CR LF, and a UTF-16 line
/// that ends in half a code unit (the novel's last) completed by a zero
/// byte before it.
std::string WithLineEnd(const std::string& line, ref::Kind kind) {
  const bool utf16 = kind == ref::Kind::kUtf16Le || kind == ref::Kind::kUtf16Be;
  return line + (utf16 && line.size() % 2 != 0 ? std::string(1, '\0') : "") + ref::LineEnd(kind);
}

/// The text of a chapter made of `lines`: the first without its leading
/// spaces, each ended by CR LF.
std::string ChapterBody(const std::vector<std::string>& lines, ref::Kind kind) {
  std::string body;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    body += WithLineEnd(i == 0 ? ref::WithoutLeadingSpaces(lines[i], kind) : lines[i], kind);
  }
  return body;
}

/// With break lines, the chapters are known exactly: the lines between the
/// breaks, each stretch a file, the last only when it is not blank.
void CheckCutAtBreaks(const ref::Novel& novel, const std::vector<std::string>& bodies) {
  std::vector<std::vector<std::string>> stretches(1);
  for (const std::string& line : novel.lines) {
    if (ref::IsBreak(line, novel.kind)) {
      stretches.emplace_back();
    } else {
      stretches.back().push_back(line);
    }
  }
  bool lastHasText = false;
  for (const std::string& line : stretches.back()) {
    lastHasText = lastHasText || !ref::IsBlank(line, novel.kind);
  }
  if (!lastHasText) stretches.pop_back();
  if (bodies.size() != stretches.size()) Fail("not one chapter per stretch between breaks");
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i] != ChapterBody(stretches[i], novel.kind)) {
      Fail("a chapter is not the lines between its breaks", i + 1);
    }
  }
}

/// Without break lines the novel may be cut anywhere (at its headings), but
/// every line comes back, in order, each chapter holding at least one; only
/// a blank tail may be left out.
void CheckEveryLineKept(const ref::Novel& novel, const std::vector<std::string>& bodies) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    std::string_view body = bodies[i];
    bool first = true;
    while (!body.empty()) {
      if (next == novel.lines.size()) Fail("a chapter holds more than the novel", i + 1);
      const std::string line =
          first ? ref::WithoutLeadingSpaces(novel.lines[next], novel.kind) : novel.lines[next];
      const std::string ended = WithLineEnd(line, novel.kind);
      if (!body.starts_with(ended)) {
        Fail("a chapter's lines are not the novel's next lines", i + 1);
      }
      body.remove_prefix(ended.size());
      first = false;
      ++next;
    }
    if (first) Fail("a chapter without a line", i + 1);
  }
  for (; next < novel.lines.size(); ++next) {
    if (!ref::IsBlank(novel.lines[next], novel.kind)) Fail("a line with text was left out");
  }
}

bool HasBreak(const ref::Novel& novel) {
  for (const std::string& line : novel.lines) {
    if (ref::IsBreak(line, novel.kind)) return true;
  }
  return false;
}

/// Holds `scanned` against the novel: names 1, 2, 3 ..., each chapter the
/// mark, its lines, an empty line and the footer, and the chapters those
/// of the model. Where the model cannot tell the cut (a line turns on the
/// kind of a character it does not know), no line may be lost or invented.
void CheckAgainstReference(const ref::Novel& novel, const Scanned& scanned,
                           std::size_t longestWholeLine) {
  const Files& files = scanned.files;
  const std::string ending =
      ref::LineEnd(novel.kind) + ref::Footer(TOLVANE_FOOTER_HOST, novel.kind);
  std::vector<std::string> bodies;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [name, content] = files[i];
    if (name != ChapterName(i + 1)) Fail("chapter names do not run 1, 2, 3 ...", i + 1);
    if (!content.starts_with(novel.mark)) Fail("a chapter without the novel's mark", i + 1);
    if (content.size() < novel.mark.size() + ending.size() || !content.ends_with(ending)) {
      Fail("a chapter does not end with an empty line and the footer", i + 1);
    }
    bodies.push_back(
        content.substr(novel.mark.size(), content.size() - novel.mark.size() - ending.size()));
  }
  if (scanned.foretold && *scanned.foretold != static_cast<std::int64_t>(files.size())) {
    // Exact, but for a line too long to be read whole, which the census
    // takes for text without looking: one of blanks alone makes no chapter.
    const bool longLine =
        std::any_of(novel.lines.begin(), novel.lines.end(),
                    [&](const auto& line) { return line.size() > longestWholeLine; });
    if (!longLine || *scanned.foretold < static_cast<std::int64_t>(files.size())) {
      Fail("the reading that chose the cut foretold another number of chapters");
    }
  }
  const ref::Cut cut = ref::CutNovel(novel, longestWholeLine);
  if (cut.sure) {
    const auto how = scanned.cut.kind == tolvane::Cut::Kind::kLayoutTitles
                         ? ref::Cut::How::kLayoutTitles
                         : static_cast<ref::Cut::How>(scanned.cut.kind);
    static_assert(static_cast<int>(tolvane::Cut::Kind::kBreakLines) ==
                  static_cast<int>(ref::Cut::How::kBreakLines));
    static_assert(static_cast<int>(tolvane::Cut::Kind::kHeadings) ==
                  static_cast<int>(ref::Cut::How::kHeadings));
    if (how != cut.how) Fail("not cut the model's way (break lines, headings, whole)");
    if (bodies.size() != cut.chapters.size()) Fail("not the model's number of chapters");
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (bodies[i] != ChapterBody(cut.chapters[i], novel.kind)) {
        Fail("a chapter is not the model's", i + 1);
      }
    }
  } else if (scanned.cut.kind == tolvane::Cut::Kind::kBreakLines) {
    if (!HasBreak(novel)) Fail("cut at break lines, but the novel has none");
    CheckCutAtBreaks(novel, bodies);
  } else {
    CheckEveryLineKept(novel, bodies);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char choice[4] = {0, 0, 0, 0};
  const std::size_t chosen = std::min(size, sizeof choice);
  std::memcpy(choice, data, chosen);
  const std::string_view novel(reinterpret_cast<const char*>(data) + chosen, size - chosen);

  tolvane::ScanSizes small;
  if (choice[0] < 0xF0) small.blockSize = 1 + choice[0] % 48;
  const std::size_t largestRead = 1 + (choice[1] & 0x1F);
  const bool varyReads = (choice[1] & 0x80) != 0;
  if (choice[2] < 0x80) small.longestWholeLine = 160 + choice[2];
  if (choice[3] >= 0xC0) small.detectionBytes = 1 + (choice[3] & 0x3F);
  small.chapterBlockSize = 1 + (choice[3] & 0x3F);
  small.writers = 1 + choice[3] % 3;
  small.counters = 1 + ((choice[1] >> 5) & 3);

  // The same novel read whole: one block, one read.
  tolvane::ScanSizes whole = small;
  whole.blockSize = std::max<std::size_t>(novel.size(), 1);
  whole.chapterBlockSize = tolvane::ScanSizes{}.chapterBlockSize;
  whole.writers = 1;
  whole.counters = 1;
  const Scanned wholeFiles = Scan(novel, whole, whole.blockSize, false, 0);

  const std::uint32_t seed = static_cast<std::uint32_t>(size) * 2654435761u ^ choice[1];
  const Scanned smallFiles = Scan(novel, small, largestRead, varyReads, seed);

  const ref::Novel reference = ref::ReadNovel(novel, small.detectionBytes);
  if (smallFiles != wholeFiles) {
    Fail("the chapters depend on the block or read sizes or the threads");
  }
  CheckAgainstReference(reference, wholeFiles, small.longestWholeLine);
  CheckAgainstReference(reference, smallFiles, small.longestWholeLine);
  return 0;
}
