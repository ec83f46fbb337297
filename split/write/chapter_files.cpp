#include "split/write/chapter_files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "split/run_error.h"
#include "split/text/line_ends.h"
#include "split/write/chapter_file_name.h"

namespace tolvane {

namespace {

/// What a writer hands its chapter file: the small pieces (a mark, a line
/// end, a line) collected into blocks, the large ones as they are, so that
/// a novel whose lines already end in CR LF goes to the file without a
/// copy.
class FileBlocks {
 public:
  FileBlocks(ChapterFile& file, char* memory, std::size_t capacity)
      : file_(file), memory_(memory), capacity_(capacity) {}

  void Put(std::string_view bytes) {
    if (bytes.empty()) {
      return;
    }
    if (size_ + bytes.size() <= capacity_) {
      std::memcpy(memory_ + size_, bytes.data(), bytes.size());
      size_ += bytes.size();
      return;
    }
    Flush();
    if (bytes.size() >= capacity_ / 2) {
      file_.Write(bytes);
    } else {
      std::memcpy(memory_, bytes.data(), bytes.size());
      size_ = bytes.size();
    }
  }

  void Flush() {
    if (size_ > 0) {
      file_.Write(std::string_view(memory_, size_));
      size_ = 0;
    }
  }

 private:
  ChapterFile& file_;
  char* memory_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

/// Reads exactly `count` bytes at `offset` of `novel` into `buffer`.
/// Throws RunError when the novel ends before them: it was shortened since
/// the scan read them.
void ReadExactly(ByteSource& novel, std::uint64_t offset, char* buffer, std::size_t count) {
  while (count > 0) {
    const std::size_t got = novel.ReadAt(offset, buffer, count);
    if (got == 0) {
      throw RunError(Cause::kUnexpected, Operation::kReadInput, novel.Name(),
                     "it was shortened while it was read");
    }
    offset += got;
    buffer += got;
    count -= got;
  }
}

}  // namespace

ChapterFiles::ChapterFiles(FileOutput& output, ByteSource& novel, const Encoding& encoding,
                           std::optional<std::string> footer, std::size_t writers,
                           std::size_t blockBytes)
    : output_(output),
      novel_(novel),
      encoding_(encoding),
      lineEnd_(encoding.Encode(u8"\r\n")),
      footer_(std::move(footer)),
      blockBytes_(std::max(blockBytes / encoding.UnitSize(), std::size_t{1}) * encoding.UnitSize()),
      writers_(writers, [this](const ChapterRange& chapter, std::vector<char>& buffer) {
        return WriteFile(chapter, buffer);
      }) {}

void ChapterFiles::Begin(std::int64_t number) {
  chapter_ = ChapterRange{number, 0, 0};
  hasText_ = false;
}

void ChapterFiles::Text(const LinePiece& piece) {
  if (!hasText_) {
    chapter_.begin = piece.offset;
    hasText_ = true;
  }
  chapter_.end = piece.Next();
}

void ChapterFiles::End() { writers_.Add(chapter_); }

void ChapterFiles::Finish(const std::function<void()>& whileWaiting) {
  writers_.Finish(whileWaiting);
}

ChapterFileOutcome ChapterFiles::WriteFile(const ChapterRange& chapter,
                                           std::vector<char>& buffer) const {
  buffer.resize(2 * blockBytes_);
  char* const input = buffer.data();
  const std::unique_ptr<ChapterFile> file = output_.Start(ChapterFileName(chapter.number));
  FileBlocks out(*file, buffer.data() + blockBytes_, blockBytes_);
  out.Put(encoding_.Mark());
  // The text is its lines with their ends as the novel has them, which
  // become CR LF: a CR LF stays in the stretch copied as it is, an LF or a
  // lone CR ends the stretch and CR LF is put in its place. A CR at the end
  // of a block is told by the next block's first unit.
  const std::size_t unit = encoding_.UnitSize();
  bool crBefore = false;  // the last block ended in a CR, not yet written
  bool lineOpen = false;  // text was written since the last line end
  for (std::uint64_t at = chapter.begin; at < chapter.end;) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(blockBytes_, chapter.end - at));
    ReadExactly(novel_, at, input, count);
    at += count;
    const bool lastBlock = at == chapter.end;
    const std::string_view data(input, count);
    std::size_t stretch = 0;  // the start of what is still to be written
    std::size_t from = 0;     // where to look for the next line end
    if (crBefore) {
      out.Put(lineEnd_);
      crBefore = false;
      if (data.size() >= unit && encoding_.UnitAt(data, 0) == '\n') {
        stretch = from = unit;
      }
    }
    for (;;) {
      const std::size_t end = FindCrOrLf(data, from, encoding_);
      if (end == data.size()) {
        break;
      }
      const std::optional<std::size_t> length = LineEndAt(data, end, encoding_, lastBlock);
      if (length == 2 * unit) {
        from = end + 2 * unit;  // CR LF, as it is
        continue;
      }
      out.Put(data.substr(stretch, end - stretch));
      stretch = from = end + unit;
      if (!length) {
        crBefore = true;  // a CR that the next block tells
        break;
      }
      out.Put(lineEnd_);  // an LF, a lone CR, or the CR that ends the chapter
    }
    out.Put(data.substr(stretch));
    if (lastBlock) {
      // Whether the chapter's last line has an end of its own: only the
      // novel's very last line may have none.
      lineOpen = crBefore || data.size() < unit || data.size() % unit != 0 ||
                 LineEndAt(data, data.size() - unit, encoding_, true) == 0;
    }
  }
  if (lineOpen) {
    // Only the novel's last line can end in half a UTF-16 code unit: that
    // byte is kept as it is, and a zero byte completes its unit, so that
    // the line end and the footer after it stay on code units.
    if ((chapter.end - chapter.begin) % unit != 0) {
      out.Put(std::string_view("\0", 1));
    }
    out.Put(lineEnd_);
  }
  if (footer_) {
    out.Put(lineEnd_);
    out.Put(*footer_);
  }
  out.Flush();
  return file->Commit();
}

}  // namespace tolvane
