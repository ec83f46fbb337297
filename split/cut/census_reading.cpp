#include "split/cut/census_reading.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "split/cut/cut_census.h"
#include "split/text/line_ends.h"

namespace tolvane {

namespace {

/// Bytes most stretches hold.
constexpr std::size_t kStretchBytes = std::size_t{256} << 10;

CutCensus CensusInOneThread(InputBuffer& input, const Encoding& encoding,
                            std::size_t longestWholeLine) {
  CutCensus census(encoding);
  LineReader reader(input, encoding, longestWholeLine);
  LinePiece piece;
  while (reader.NextLine(piece)) {
    if (piece.WholeLine()) {
      census.Count(piece.bytes);
    } else if (piece.startsLine) {
      census.CountLongLine();
    }
  }
  return census;
}

/// A stretch of the input, and what its lines hold once a thread has told
/// them apart.
struct Stretch {
  Stretch(const Encoding& encoding, std::size_t size, std::size_t counter)
      : bytes(size), owner(counter), part(encoding) {}

  std::vector<char> bytes;  // as many as are read into it at most
  std::size_t owner;        // the counter that reads into it, and tells it apart
  std::size_t size = 0;     // bytes read into `bytes`
  std::size_t first = 0;    // the whole lines to count are bytes [first, last)
  std::size_t last = 0;
  /// Instead of lines: the start of one line too long to be read whole.
  bool longLine = false;
  CensusPart part;
  std::size_t told = 0;  // the lines before this are in `part`; the rest are left
  std::exception_ptr failure;
  bool done = false;
};

/// Counts the lines of `bytes` (whole lines, see LineSpan) into `census`
/// as a LineReader would hand them out, until it has no room; returns
/// where it stopped.
template <typename Census>
std::size_t CountLines(std::string_view bytes, const Encoding& encoding,
                       std::size_t longestWholeLine, Census& census) {
  LineSpan span(bytes, encoding);
  std::string_view line;
  while (census.HasRoom() && span.Next(line)) {
    if (LineReader::ComesWhole(line.size(), longestWholeLine, encoding)) {
      census.Count(line);
    } else {
      census.CountLongLine();
    }
  }
  return span.Position();
}

/// The census itself in CountLines: it always has room.
struct WholeCensus {
  CutCensus& census;
  bool HasRoom() const { return true; }
  void Count(std::string_view line) { census.Count(line); }
  void CountLongLine() { census.CountLongLine(); }
};

/// Where the line that `data` starts within, already counted as too long
/// to be read whole, ends: just after its line end; nothing when `data`
/// does not tell yet (unless it is the input's last, `atEnd`).
std::optional<std::size_t> EndOfLongLine(std::string_view data, const Encoding& encoding,
                                         bool atEnd) {
  const std::size_t unit = encoding.UnitSize();
  const std::size_t at = FindCrOrLf(data, 0, encoding);
  if (at == data.size()) return std::nullopt;
  if (IsLfAt(data, at, encoding)) return at + unit;
  if (at + 2 * unit <= data.size()) return at + (IsLfAt(data, at + unit, encoding) ? 2 : 1) * unit;
  if (atEnd) return at + unit;
  return std::nullopt;
}

/// The reading on several threads. Each counter thread in turn reads the
/// next stretch of whole lines into one of its own stretches, then tells
/// its lines apart while the others read on; the calling thread adds the
/// parts to the census in the input's order. A counter reads into memory
/// that it last used itself: the copy out of the file system's cache runs
/// at a few times the speed of one into memory another core has just read.
class ParallelCensus {
 public:
  ParallelCensus(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
                 std::size_t threads)
      : input_(input),
        encoding_(encoding),
        unit_(encoding.UnitSize()),
        longestWholeLine_(longestWholeLine),
        // A stretch grows, where a line does not fit, up to a little more
        // than the longest whole line, so that a stretch that one line
        // fills is known to start a line too long to be read whole.
        largest_(longestWholeLine + 8),
        // Most are a quarter of the program's 1 MiB: enough to keep a
        // thread busy a while, few enough bytes that the stretches in
        // flight stay a small part of the run's memory.
        smallest_(std::clamp<std::size_t>(largest_ / 4, 8, kStretchBytes)),
        spare_(threads),
        made_(threads, 0),
        census_(encoding) {}

  /// Stops the counters; what they still hold is dropped.
  ~ParallelCensus();

  ParallelCensus(const ParallelCensus&) = delete;
  ParallelCensus& operator=(const ParallelCensus&) = delete;

  /// Reads the input from where it stands to its end and chooses the cut,
  /// calling `counted` in this thread after each stretch is added.
  CutCensus Run(const std::function<void()>& counted);

 private:
  /// Stretches each counter reads into: one being told apart while the
  /// one before waits to be added.
  static constexpr std::size_t kStretchesPerCounter = 2;

  /// A counter thread's work: read, tell apart, until the input ends.
  void Count(std::size_t counter);
  void CountStretches(std::size_t counter);
  /// One of `counter`'s stretches, once it has one back; null when the
  /// census stops.
  std::unique_ptr<Stretch> TakeSpare(std::size_t counter);
  /// With readMutex_ held: reads the next stretch of the input into
  /// `stretch`; false when the input has nothing more to count.
  bool ReadStretch(Stretch& stretch);
  /// Reads into `stretch` until it is full; true when the input ended first.
  bool Fill(Stretch& stretch);
  /// Tells the lines of `stretch` apart.
  void Tell(Stretch& stretch) const;
  /// Adds `stretch` to the census; throws its failure.
  void Add(const Stretch& stretch);

  InputBuffer& input_;
  const Encoding& encoding_;
  std::size_t unit_;
  std::size_t longestWholeLine_;
  std::size_t largest_;   // bytes a stretch holds at most
  std::size_t smallest_;  // bytes a stretch holds at first

  // The reading, one counter at a time.
  std::mutex readMutex_;     // taken before mutex_, never after
  std::vector<char> carry_;  // the bytes that start the next stretch
  bool inLongLine_ = false;  // the next stretch starts within a line counted as too long
  bool ended_ = false;       // nothing more is read

  // What the counters and the calling thread share.
  std::mutex mutex_;
  std::condition_variable told_;    // a stretch is told apart, or a counter ended
  std::condition_variable spared_;  // a stretch went back to its counter, or the census stops
  std::deque<std::unique_ptr<Stretch>> inFlight_;             // read, in the input's order
  std::vector<std::vector<std::unique_ptr<Stretch>>> spare_;  // per counter, one per thread
  std::vector<std::size_t> made_;                             // stretches made, per counter
  std::size_t running_ = 0;                                   // counters that have not ended
  bool stopping_ = false;
  std::exception_ptr failure_;  // a counter's own, not a stretch's

  CutCensus census_;  // the calling thread's
  std::vector<std::thread> threads_;
};

ParallelCensus::~ParallelCensus() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  spared_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

CutCensus ParallelCensus::Run(const std::function<void()>& counted) {
  SkipMark(input_, encoding_);
  const std::size_t counters = spare_.size();
  running_ = counters;
  for (std::size_t counter = 0; counter < counters; ++counter) {
    try {
      threads_.emplace_back([this, counter] { Count(counter); });
    } catch (...) {
      const std::lock_guard lock(mutex_);
      running_ -= counters - counter;
      throw;
    }
  }
  for (;;) {
    std::unique_ptr<Stretch> stretch;
    {
      std::unique_lock lock(mutex_);
      told_.wait(lock, [this] {
        return failure_ || (!inFlight_.empty() && inFlight_.front()->done) ||
               (inFlight_.empty() && running_ == 0);
      });
      if (failure_) std::rethrow_exception(failure_);
      if (inFlight_.empty()) break;
      stretch = std::move(inFlight_.front());
      inFlight_.pop_front();
    }
    Add(*stretch);
    if (counted) counted();
    {
      const std::lock_guard lock(mutex_);
      spare_[stretch->owner].push_back(std::move(stretch));
    }
    spared_.notify_all();
  }
  return census_;
}

void ParallelCensus::Count(std::size_t counter) {
  try {
    CountStretches(counter);
  } catch (...) {  // no memory for a stretch
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex_);
    --running_;
  }
  told_.notify_one();
}

void ParallelCensus::CountStretches(std::size_t counter) {
  for (;;) {
    std::unique_ptr<Stretch> stretch = TakeSpare(counter);
    if (!stretch) break;
    Stretch* const read = stretch.get();
    {
      const std::lock_guard reading(readMutex_);
      bool toCount = false;
      try {
        toCount = ReadStretch(*read);
      } catch (...) {
        // Counted as the stretch in its place: no stretch after it is read.
        read->failure = std::current_exception();
        ended_ = true;
        toCount = true;
      }
      const std::lock_guard lock(mutex_);
      if (!toCount) {
        spare_[counter].push_back(std::move(stretch));
        break;
      }
      inFlight_.push_back(std::move(stretch));
    }
    if (!read->failure) Tell(*read);
    {
      const std::lock_guard lock(mutex_);
      read->done = true;
    }
    told_.notify_one();
  }
}

std::unique_ptr<Stretch> ParallelCensus::TakeSpare(std::size_t counter) {
  std::unique_ptr<Stretch> stretch;
  {
    std::unique_lock lock(mutex_);
    std::vector<std::unique_ptr<Stretch>>& spare = spare_[counter];
    if (spare.empty() && made_[counter] < kStretchesPerCounter) {
      ++made_[counter];
      lock.unlock();
      return std::make_unique<Stretch>(encoding_, smallest_, counter);
    }
    spared_.wait(lock, [&] { return stopping_ || !spare.empty(); });
    if (stopping_) return nullptr;
    stretch = std::move(spare.back());
    spare.pop_back();
  }
  if (stretch->bytes.size() != smallest_) {
    // One that grew for a long line: its memory goes back.
    stretch->bytes.resize(smallest_);
    stretch->bytes.shrink_to_fit();
  }
  stretch->size = stretch->first = stretch->last = stretch->told = 0;
  stretch->longLine = false;
  stretch->failure = nullptr;
  stretch->done = false;
  return stretch;
}

bool ParallelCensus::ReadStretch(Stretch& stretch) {
  if (ended_) return false;
  // The bytes the stretch before left begin this one.
  stretch.size = carry_.size();
  if (stretch.bytes.size() < stretch.size) stretch.bytes.resize(stretch.size);
  if (stretch.size > 0) std::memcpy(stretch.bytes.data(), carry_.data(), stretch.size);
  carry_.clear();
  const auto keepFrom = [&](std::size_t start) {
    std::memmove(stretch.bytes.data(), stretch.bytes.data() + start, stretch.size - start);
    stretch.size -= start;
  };
  const auto carryFrom = [&](std::size_t start) {
    carry_.assign(stretch.bytes.data() + start, stretch.bytes.data() + stretch.size);
  };
  for (;;) {
    const bool atEnd = Fill(stretch);
    const std::string_view data(stretch.bytes.data(), stretch.size);
    std::size_t first = 0;
    if (inLongLine_) {
      const std::optional<std::size_t> end = EndOfLongLine(data, encoding_, atEnd);
      if (!end) {
        if (atEnd) {
          ended_ = true;
          return false;
        }
        // Keep only what may yet start its end: a CR, or half a unit.
        keepFrom(std::min(FindCrOrLf(data, 0, encoding_), data.size() / unit_ * unit_));
        continue;
      }
      first = *end;
      inLongLine_ = false;
    }
    stretch.first = first;
    if (atEnd) {
      stretch.last = stretch.size;
      ended_ = true;
      return true;
    }
    const std::size_t cut = AfterLastLineEnd(data.substr(first), encoding_);
    if (cut > 0) {
      stretch.last = first + cut;
      carryFrom(stretch.last);
      return true;
    }
    if (first == 0 && stretch.bytes.size() < largest_) {
      // One line fills the stretch: it grows, and reads on.
      stretch.bytes.resize(std::min(largest_, 2 * stretch.bytes.size()));
    } else if (first == 0) {
      // One line fills the largest stretch: it is longer than any whole
      // line. Its last unit goes on, in case it is the CR of its end.
      stretch.longLine = true;
      carryFrom(data.size() / unit_ * unit_ - unit_);
      inLongLine_ = true;
      return true;
    } else {
      // The rest of a line whose end is not read yet: read on behind it.
      keepFrom(first);
    }
  }
}

bool ParallelCensus::Fill(Stretch& stretch) {
  while (stretch.size < stretch.bytes.size()) {
    const std::size_t got =
        input_.Take(stretch.bytes.data() + stretch.size, stretch.bytes.size() - stretch.size);
    if (got == 0) return true;
    stretch.size += got;
  }
  return false;
}

void ParallelCensus::Tell(Stretch& stretch) const {
  stretch.part.Clear();
  stretch.told = stretch.first;
  if (stretch.longLine) return;
  try {
    const std::string_view lines(stretch.bytes.data() + stretch.first,
                                 stretch.last - stretch.first);
    stretch.told += CountLines(lines, encoding_, longestWholeLine_, stretch.part);
  } catch (...) {
    stretch.failure = std::current_exception();
  }
}

void ParallelCensus::Add(const Stretch& stretch) {
  if (stretch.failure) std::rethrow_exception(stretch.failure);
  if (stretch.longLine) {
    census_.CountLongLine();
    return;
  }
  census_.Add(stretch.part);
  // What the part had no room for.
  WholeCensus whole{census_};
  CountLines({stretch.bytes.data() + stretch.told, stretch.last - stretch.told}, encoding_,
             longestWholeLine_, whole);
}

}  // namespace

Cut ChooseCut(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
              std::size_t threads, const std::function<void()>& counted,
              std::optional<std::int64_t>* chapters) {
  const CutCensus census =
      threads <= 1 ? CensusInOneThread(input, encoding, longestWholeLine)
                   : ParallelCensus(input, encoding, longestWholeLine, threads).Run(counted);
  const Cut cut = census.Choose();
  if (chapters != nullptr) *chapters = census.ChaptersOf(cut);
  return cut;
}

}  // namespace tolvane
