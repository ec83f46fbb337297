#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "split/scan_result.h"
#include "split/text/encoding.h"
#include "split/text/line_reader.h"
#include "split/write/file_output.h"
#include "split/write/writer_pool.h"

namespace tolvane {

/// Turns the lines of one chapter after another into numbered chapter
/// files, 0001.txt onward, handed to `writers` writers as the text comes
/// (see WriterPool): no chapter is ever held whole. A chapter file holds, in
/// the novel's encoding: the novel's byte-order mark when it has one, the
/// chapter's lines each ended by CR LF (the spaces, U+0020, at the very
/// start of the chapter trimmed), then an empty line and the footer, or
/// with no footer neither of these.
class ChapterWriter {
 public:
  /// How many bytes of a chapter are collected before they go to its
  /// writer, unless the caller chooses otherwise.
  static constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

  /// Chapters with the built-in footer.
  ChapterWriter(FileOutput& output, const Encoding& encoding, std::size_t writers = 1,
                std::size_t blockBytes = kBlockBytes);
  /// Chapters with `footer` (bytes in `encoding`), or with none.
  ChapterWriter(FileOutput& output, const Encoding& encoding, std::optional<std::string> footer,
                std::size_t writers, std::size_t blockBytes = kBlockBytes);

  /// Adds a line, or a piece of one, to the chapter being collected; a
  /// piece that ends its line is followed by CR LF. Throws the writers'
  /// failure (see WriterPool::Add).
  void AddLine(const LinePiece& piece);

  /// True when the chapter being collected holds a line that is not blank.
  bool HasText() const { return hasText_; }

  /// Ends the chapter being collected: it becomes, with the footer, the
  /// next chapter file. Throws the writers' failure.
  void WriteChapter();

  /// Drops the chapter being collected (it is written nowhere) and waits
  /// until every chapter is written. Throws the writers' failure; call it
  /// after a failed scan too, whose error it then replaces with the
  /// writers' earlier one.
  /// `whileWaiting` as WriterPool::Finish calls it.
  void Finish(const std::function<void()>& whileWaiting = {});

  /// The number of chapters ended so far.
  std::int64_t Count() const { return count_; }

  /// How many chapter files were written, and how many already held
  /// exactly their text and were left alone; known after Finish.
  std::int64_t Written() const { return writers_.Written(); }
  std::int64_t Unchanged() const { return writers_.Unchanged(); }
  /// Both together, so far: may be asked while the writers work.
  std::int64_t Done() const { return writers_.Done(); }

  /// The bytes of the chapters' text written so far, and of the largest
  /// chapter, as ScanResult counts them.
  std::uint64_t TextBytes() const { return textBytes_; }
  std::uint64_t LargestChapterBytes() const { return largestChapterBytes_; }
  std::int64_t LargestChapter() const { return largestChapter_; }

  /// The characters of the text added so far, counted up to
  /// kLongNovelCharacters + 1.
  std::uint64_t Characters() const { return characters_; }

 private:
  void Append(std::string_view bytes);
  void HandOver(bool last);

  Encoding encoding_;
  std::string lineEnd_;
  std::optional<std::string> footer_;
  std::string space_;
  std::size_t blockBytes_;
  std::string block_;               // the current chapter's bytes not yet handed over
  std::uint64_t chapterBytes_ = 0;  // the current chapter's bytes so far, mark included
  bool hasText_ = false;
  std::int64_t count_ = 0;
  std::uint64_t chapterTextBytes_ = 0;  // the current chapter's own text so far
  std::uint64_t textBytes_ = 0;
  std::uint64_t largestChapterBytes_ = 0;
  std::int64_t largestChapter_ = 0;
  std::uint64_t characters_ = 0;
  WriterPool writers_;
};

}  // namespace tolvane
