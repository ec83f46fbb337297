#pragma once

// In-memory stand-ins for the scanner's input and output, and a helper
// for building test lines.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "split/run_error.h"
#include "split/text/byte_source.h"
#include "split/text/encoding.h"
#include "split/write/chapter_file_name.h"
#include "split/write/file_output.h"

namespace tolvane::fakes {

/// `piece`, `times` times over.
inline std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}
inline std::u16string Repeat(std::u16string_view piece, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

/// UTF-16 code units as bytes, little-endian or big-endian, so that tests
/// can write UTF-16 text as u"..." literals.
inline std::string Utf16Bytes(std::u16string_view units, bool bigEndian) {
  std::string out;
  for (const char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

/// UTF-16 text (surrogate pairs included) as UTF-8 bytes, so that one
/// u"..." literal can serve a test in every Unicode encoding.
inline std::string Utf8FromUtf16(std::u16string_view units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t code = units[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size()) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

/// UTF-8 text from a u8"..." literal as plain bytes.
inline std::string Utf8Bytes(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

/// Serves a string, at most `chunk` bytes per read, so that tests can put
/// block boundaries anywhere. Throws a RunError on read number `failAt`
/// (counted from 1, reads at an offset too, on whichever thread) when that
/// is set.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 1 << 20, int failAt = 0)
      : bytes_(std::move(bytes)), chunk_(chunk), failAt_(failAt) {}

  /// Makes every read at `offset` or past it fail once the source has been
  /// rewound `rewinds` times: a bad sector, found by whichever thread reads
  /// there first. Unlike a count of reads, that does not depend on the order
  /// in which the scan's and the writers' threads happen to read.
  void FailFrom(std::uint64_t offset, int rewinds) {
    failFrom_ = offset;
    failAfterRewinds_ = rewinds;
  }

  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t count = ReadAt(position_, buffer, capacity);
    position_ += count;
    return count;
  }

  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) override {
    if (++reads_ == failAt_ || (offset >= failFrom_ && rewinds_ >= failAfterRewinds_)) {
      throw RunError(5, "Input/output error", Operation::kReadInput, "novel.txt");
    }
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min({capacity, chunk_, bytes_.size() - offset});
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }

  void Rewind() override {
    position_ = 0;
    ++rewinds_;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  int failAt_;
  std::atomic<int> reads_ = 0;
  std::uint64_t failFrom_ = UINT64_MAX;
  int failAfterRewinds_ = 0;
  std::atomic<int> rewinds_ = 0;
  std::size_t position_ = 0;
};

/// Keeps written files as path -> content ("单独章节/0001.txt"), each only
/// once its text is complete; one that already holds exactly its new text
/// is left alone. Writing chapter number `failAt` (counted from 1) throws a
/// RunError, as a full disk would, when that is set. Safe for several
/// writers at once.
class MemoryOutput : public FileOutput {
 public:
  explicit MemoryOutput(std::int64_t failAt = 0) : failAt_(failAt) {}

  std::unique_ptr<ChapterFile> Start(const std::string& name) override {
    return std::make_unique<File>(*this, "单独章节/" + name, name == ChapterFileName(failAt_));
  }

  std::map<std::string, std::string> files;
  int unchanged = 0;

 private:
  class File : public ChapterFile {
   public:
    File(MemoryOutput& output, std::string path, bool fails)
        : output_(output), path_(std::move(path)), fails_(fails) {}
    void Write(std::string_view bytes) override {
      if (fails_) throw RunError(28, "No space left on device", Operation::kWriteFile, path_);
      text_ += bytes;
    }
    ChapterFileOutcome Commit() override {
      const std::lock_guard lock(output_.mutex_);
      auto [file, isNew] = output_.files.try_emplace(path_);
      if (!isNew && file->second == text_) {
        ++output_.unchanged;
        return ChapterFileOutcome::kUnchanged;
      }
      file->second = std::move(text_);
      return ChapterFileOutcome::kWritten;
    }

   private:
    MemoryOutput& output_;
    std::string path_;
    bool fails_;
    std::string text_;
  };

  std::int64_t failAt_;
  std::mutex mutex_;
};

}  // namespace tolvane::fakes
