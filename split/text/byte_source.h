#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvane {

/// Where the scanner's input bytes come from: the novel file in a run, a
/// string in a test.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  /// Reads up to `capacity` bytes into `buffer`; returns how many, 0 only at
  /// the end of the input. Throws RunError when reading fails.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;

  /// Reads up to `capacity` bytes that stand `offset` bytes into the input
  /// (counted from its very first byte, whatever Read has read) into
  /// `buffer`; returns how many, which may be fewer than asked before the
  /// end, and 0 only at or past the end. Leaves where Read goes on as it
  /// was. Safe on several threads at once, and beside Read on another.
  /// Throws RunError when reading fails.
  virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) = 0;

  /// Goes back to the start of the input, so that it can be read again.
  /// Throws RunError when that fails.
  virtual void Rewind() = 0;

  /// The input's name, for a message about it; empty where it has none.
  virtual std::string Name() const { return {}; }
};

}  // namespace tolvane
