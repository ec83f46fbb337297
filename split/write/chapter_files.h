#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "split/chapter_sink.h"
#include "split/text/encoding.h"
#include "split/write/file_output.h"
#include "split/write/writer_pool.h"

namespace tolvane {

/// The sink that makes each chapter a numbered chapter file, 0001.txt
/// onward, handed to `writers` writers as the text comes (see WriterPool):
/// no chapter is ever held whole. A chapter file holds, in the novel's
/// encoding: the novel's byte-order mark when it has one, the chapter's
/// lines each ended by CR LF, then an empty line and the footer, or with
/// no footer neither of these.
class ChapterFiles : public ChapterSink {
 public:
  /// How many bytes of a chapter are collected before they go to its
  /// writer, unless the caller chooses otherwise.
  static constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

  /// Chapters with `footer` (bytes in `encoding`), or with none.
  ChapterFiles(FileOutput& output, const Encoding& encoding, std::optional<std::string> footer,
               std::size_t writers, std::size_t blockBytes = kBlockBytes);

  /// Each throws the writers' failure (see WriterPool::Add) once there is one.
  void Begin(std::int64_t number) override;
  void Title(std::string_view) override {}
  void Text(const LinePiece& piece) override;
  void End() override;
  void Drop() override;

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
  void Append(std::string_view bytes);
  void HandOver(bool last);

  Encoding encoding_;
  std::string lineEnd_;
  std::optional<std::string> footer_;
  std::size_t blockBytes_;
  std::int64_t number_ = 0;
  std::uint64_t textBytes_ = 0;  // of the current chapter, after its mark
  std::string block_;            // the current chapter's bytes not yet handed over
  WriterPool writers_;
};

}  // namespace tolvane
