#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "split/chapter_sink.h"
#include "split/text/byte_source.h"
#include "split/text/encoding.h"
#include "split/write/file_output.h"
#include "split/write/writer_pool.h"

namespace tolvane {

/// The sink that makes each chapter a numbered chapter file, 0001.txt
/// onward. A chapter file holds, in the novel's encoding: the novel's
/// byte-order mark when it has one, the chapter's lines each ended by CR
/// LF, then an empty line and the footer, or with no footer neither of
/// these.
///
/// Of each chapter the scan's thread notes only where its text stands in
/// the novel (after the spaces trimmed from its start) and hands that range
/// to `writers` writers (see WriterPool): each copies its chapter's text
/// from the novel itself, with a read at an offset, a block at a time, and
/// turns its line ends into CR LF on the way. So the scan copies no byte,
/// and no chapter is ever held whole, however large. A novel that is
/// shorter when a writer reads it than when the scan did (it was cut while
/// it was read) is an error of the run; one that cannot be read at an
/// offset at all (a pipe) never comes this far, since it is refused when
/// it is opened.
class ChapterFiles : public ChapterSink {
 public:
  /// How many bytes of the novel a writer reads at once, and collects for
  /// its file, unless the caller chooses otherwise.
  static constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

  /// Chapters of `novel` (the scan's input, read at offsets) with `footer`
  /// (bytes in `encoding`), or with none.
  ChapterFiles(FileOutput& output, ByteSource& novel, const Encoding& encoding,
               std::optional<std::string> footer, std::size_t writers,
               std::size_t blockBytes = kBlockBytes);

  void Begin(std::int64_t number) override;
  void Title(std::string_view) override {}
  void Text(const LinePiece& piece) override;
  /// Throws the writers' failure once there is one (see WriterPool::Add).
  void End() override;
  void Drop() override {}

  /// Waits until every chapter ended is written. Throws the writers'
  /// failure; call it after a failed scan too, whose error it then
  /// replaces with the writers' earlier one. `whileWaiting` as
  /// WriterPool::Finish calls it.
  void Finish(const std::function<void()>& whileWaiting = {});

  /// How many chapter files were written, and how many already held
  /// exactly their text and were left alone; known after Finish.
  std::int64_t Written() const { return writers_.Written(); }
  std::int64_t Unchanged() const { return writers_.Unchanged(); }
  /// Both together, so far: may be asked while the writers work.
  std::int64_t Done() const { return writers_.Done(); }

 private:
  /// Writes the file of `chapter`, on a writer's thread.
  ChapterFileOutcome WriteFile(const ChapterRange& chapter, std::vector<char>& buffer) const;

  FileOutput& output_;
  ByteSource& novel_;
  Encoding encoding_;
  std::string lineEnd_;
  std::optional<std::string> footer_;
  std::size_t blockBytes_;  // a whole number of code units
  ChapterRange chapter_;    // the one the scan is in
  bool hasText_ = false;    // a piece of it has come
  WriterPool writers_;      // last: its threads see everything above made
};

}  // namespace tolvane
