#include "split/choose_cut.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "split/cut_choice.h"
#include "split/line_ends.h"

namespace tolvane {

namespace {

Cut ChooseCutInOneThread(InputBuffer& input, const Encoding& encoding,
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
  return census.Choose();
}

/// A stretch of the input, and what its lines hold once a thread has told
/// them apart.
struct Stretch {
  Stretch(const Encoding& encoding, std::size_t capacity) : bytes(capacity), part(encoding) {}

  std::vector<char> bytes;
  std::size_t size = 0;   // bytes read into `bytes`
  std::size_t first = 0;  // the whole lines to count are bytes [first, last)
  std::size_t last = 0;
  /// Instead of lines: the start of one line too long to be read whole.
  bool longLine = false;
  // Set by the thread that tells the lines apart.
  CensusPart part;
  std::size_t told = 0;  // the lines before this are in `part`; the rest are left
  std::exception_ptr failure;
  bool done = false;
};

/// Counts lines [from, to) of `bytes` into `census`, as LineReader would
/// hand them out; returns where it stopped.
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

/// The threads that tell the lines of stretches apart, in the order they
/// are handed over.
class CensusCrew {
 public:
  CensusCrew(const Encoding& encoding, std::size_t longestWholeLine, std::size_t threads)
      : encoding_(encoding), longestWholeLine_(longestWholeLine) {
    for (std::size_t index = 0; index < threads; ++index) {
      threads_.emplace_back([this] { Work(); });
    }
  }

  ~CensusCrew() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  CensusCrew(const CensusCrew&) = delete;
  CensusCrew& operator=(const CensusCrew&) = delete;

  /// A thread tells `stretch` apart, once those handed over before it are taken.
  void Hand(Stretch& stretch) {
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(&stretch);
    }
    work_.notify_one();
  }

  /// Waits until `stretch` is told apart.
  void WaitFor(const Stretch& stretch) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return stretch.done; });
  }

 private:
  void Work() {
    for (;;) {
      Stretch* stretch = nullptr;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        stretch = waiting_.front();
        waiting_.pop_front();
      }
      Tell(*stretch);
      {
        const std::lock_guard lock(mutex_);
        stretch->done = true;
      }
      done_.notify_all();
    }
  }

  void Tell(Stretch& stretch) const {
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

  const Encoding& encoding_;
  std::size_t longestWholeLine_;
  std::mutex mutex_;
  std::condition_variable work_;  // a stretch is waiting, or the crew stops
  std::condition_variable done_;  // a stretch is told apart
  std::deque<Stretch*> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

/// Where the line that `data` starts within, already counted as too long
/// to be read whole, ends: just after its line end; nothing when `data`
/// does not tell yet (unless it is the input's last, `atEnd`).
std::optional<std::size_t> EndOfLongLine(std::string_view data, const Encoding& encoding,
                                         bool atEnd) {
  const std::size_t unit = encoding.UnitSize();
  const std::size_t at = FindCrOrLf(data, 0, encoding);
  if (at == data.size()) return std::nullopt;
  const auto isLf = [&](std::size_t pos) { return encoding.UnitAt(data, pos) == '\n'; };
  if (isLf(at)) return at + unit;
  if (at + 2 * unit <= data.size()) return at + (isLf(at + unit) ? 2 : 1) * unit;
  if (atEnd) return at + unit;
  return std::nullopt;
}

Cut ChooseCutInParallel(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
                        std::size_t threads) {
  SkipMark(input, encoding);
  const std::size_t unit = encoding.UnitSize();
  // A stretch holds a little more than the longest whole line (the
  // program's 1 MiB keeps a thread busy a while, and a handful of stretches
  // stay well within the run's memory), so that a stretch that one line
  // fills is known to start a line too long to be read whole.
  const std::size_t capacity = longestWholeLine + 8;
  const std::size_t mostInFlight = threads + 2;

  CutCensus census(encoding);
  std::deque<std::unique_ptr<Stretch>> inFlight;  // handed to the crew, in the input's order
  std::vector<std::unique_ptr<Stretch>> spare;
  CensusCrew crew(encoding, longestWholeLine, threads);  // stopped before the stretches go

  // Adds the first stretch in flight to the census, once it is told apart.
  const auto addFirst = [&] {
    std::unique_ptr<Stretch> stretch = std::move(inFlight.front());
    inFlight.pop_front();
    crew.WaitFor(*stretch);
    if (stretch->failure) std::rethrow_exception(stretch->failure);
    if (stretch->longLine) {
      census.CountLongLine();
    } else {
      census.Add(stretch->part);
      // What the part had no room for.
      WholeCensus whole{census};
      CountLines({stretch->bytes.data() + stretch->told, stretch->last - stretch->told}, encoding,
                 longestWholeLine, whole);
    }
    spare.push_back(std::move(stretch));
  };
  const auto hand = [&](std::unique_ptr<Stretch> stretch) {
    crew.Hand(*stretch);
    inFlight.push_back(std::move(stretch));
  };
  // An empty stretch, once fewer than mostInFlight are in flight.
  const auto fresh = [&] {
    while (inFlight.size() >= mostInFlight) addFirst();
    std::unique_ptr<Stretch> stretch;
    if (spare.empty()) {
      stretch = std::make_unique<Stretch>(encoding, capacity);
    } else {
      stretch = std::move(spare.back());
      spare.pop_back();
    }
    stretch->size = stretch->first = stretch->last = stretch->told = 0;
    stretch->longLine = false;
    stretch->failure = nullptr;
    stretch->done = false;
    return stretch;
  };
  // A fresh stretch that starts with the bytes of `from` from `start` on.
  const auto carryOn = [&](const Stretch& from, std::size_t start) {
    std::unique_ptr<Stretch> next = fresh();
    next->size = from.size - start;
    if (next->size > 0) std::memcpy(next->bytes.data(), from.bytes.data() + start, next->size);
    return next;
  };

  std::unique_ptr<Stretch> current = fresh();
  bool inLongLine = false;  // current starts within a line counted as too long
  for (;;) {
    Stretch& stretch = *current;
    bool atEnd = false;
    while (stretch.size < capacity) {
      const std::size_t got =
          input.Take(stretch.bytes.data() + stretch.size, capacity - stretch.size);
      if (got == 0) {
        atEnd = true;
        break;
      }
      stretch.size += got;
    }
    const std::string_view data(stretch.bytes.data(), stretch.size);
    std::size_t first = 0;
    if (inLongLine) {
      const std::optional<std::size_t> end = EndOfLongLine(data, encoding, atEnd);
      if (!end) {
        if (atEnd) break;
        // Keep only what may yet start its end: a CR, or half a unit.
        const std::size_t keep = std::min(FindCrOrLf(data, 0, encoding), data.size() / unit * unit);
        std::unique_ptr<Stretch> next = carryOn(stretch, keep);
        spare.push_back(std::move(current));
        current = std::move(next);
        continue;
      }
      first = *end;
      inLongLine = false;
    }
    stretch.first = first;
    if (atEnd) {
      stretch.last = stretch.size;
      hand(std::move(current));
      break;
    }
    const std::size_t cut = AfterLastLineEnd(data.substr(first), encoding);
    if (cut > 0) {
      stretch.last = first + cut;
      std::unique_ptr<Stretch> next = carryOn(stretch, stretch.last);
      hand(std::move(current));
      current = std::move(next);
    } else if (first == 0) {
      // One line fills the whole stretch: it is longer than any whole line.
      // Its last unit goes on, in case it is the CR of its end.
      stretch.longLine = true;
      std::unique_ptr<Stretch> next = carryOn(stretch, data.size() / unit * unit - unit);
      hand(std::move(current));
      current = std::move(next);
      inLongLine = true;
    } else {
      // The rest of a line whose end is not read yet: read on behind it.
      std::unique_ptr<Stretch> next = carryOn(stretch, first);
      spare.push_back(std::move(current));
      current = std::move(next);
    }
  }
  while (!inFlight.empty()) addFirst();
  return census.Choose();
}

}  // namespace

Cut ChooseCut(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
              std::size_t threads) {
  if (threads <= 1) {
    return ChooseCutInOneThread(input, encoding, longestWholeLine);
  }
  return ChooseCutInParallel(input, encoding, longestWholeLine, threads);
}

}  // namespace tolvane
