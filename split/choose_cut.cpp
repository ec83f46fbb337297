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

/// Bytes most stretches hold.
constexpr std::size_t kStretchBytes = std::size_t{256} << 10;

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
  Stretch(const Encoding& encoding, std::size_t size) : bytes(size), part(encoding) {}

  std::vector<char> bytes;  // as many as are read into it at most
  std::size_t size = 0;     // bytes read into `bytes`
  std::size_t first = 0;    // the whole lines to count are bytes [first, last)
  std::size_t last = 0;
  /// Instead of lines: the start of one line too long to be read whole.
  bool longLine = false;
  // Set by the thread that tells the lines apart.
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

/// The reading on several threads: the input read into stretches of whole
/// lines, each handed to the crew, and the parts they give added to the
/// census in the input's order.
class ParallelCensus {
 public:
  ParallelCensus(const Encoding& encoding, std::size_t longestWholeLine, std::size_t threads)
      : encoding_(encoding),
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
        mostInFlight_(threads + 2),
        census_(encoding),
        crew_(encoding, longestWholeLine, threads) {}

  /// Reads `input` from its start to its end and chooses the cut.
  Cut Run(InputBuffer& input);

 private:
  /// Reads into `stretch` until it is full; true when the input ended first.
  bool Fill(InputBuffer& input, Stretch& stretch);
  /// An empty stretch, once fewer than mostInFlight_ are in flight.
  std::unique_ptr<Stretch> Fresh();
  /// A fresh stretch that starts with the bytes of `from` from `start` on.
  std::unique_ptr<Stretch> CarryOn(const Stretch& from, std::size_t start);
  /// Puts `stretch` in flight.
  void Hand(std::unique_ptr<Stretch> stretch);
  /// Adds the first stretch in flight to the census, once it is told apart.
  void AddFirst();

  const Encoding& encoding_;
  std::size_t unit_;
  std::size_t longestWholeLine_;
  std::size_t largest_;   // bytes a stretch holds at most
  std::size_t smallest_;  // bytes a stretch holds at first
  std::size_t mostInFlight_;
  CutCensus census_;
  std::deque<std::unique_ptr<Stretch>> inFlight_;  // handed to the crew, in the input's order
  std::vector<std::unique_ptr<Stretch>> spare_;
  CensusCrew crew_;  // the last member: stopped before the stretches go
};

Cut ParallelCensus::Run(InputBuffer& input) {
  SkipMark(input, encoding_);
  std::unique_ptr<Stretch> current = Fresh();
  bool inLongLine = false;  // current starts within a line counted as too long
  for (;;) {
    Stretch& stretch = *current;
    const bool atEnd = Fill(input, stretch);
    const std::string_view data(stretch.bytes.data(), stretch.size);
    std::size_t first = 0;
    if (inLongLine) {
      const std::optional<std::size_t> end = EndOfLongLine(data, encoding_, atEnd);
      if (!end) {
        if (atEnd) break;
        // Keep only what may yet start its end: a CR, or half a unit.
        const std::size_t keep =
            std::min(FindCrOrLf(data, 0, encoding_), data.size() / unit_ * unit_);
        std::unique_ptr<Stretch> next = CarryOn(stretch, keep);
        spare_.push_back(std::move(current));
        current = std::move(next);
        continue;
      }
      first = *end;
      inLongLine = false;
    }
    stretch.first = first;
    if (atEnd) {
      stretch.last = stretch.size;
      Hand(std::move(current));
      break;
    }
    const std::size_t cut = AfterLastLineEnd(data.substr(first), encoding_);
    if (cut > 0) {
      stretch.last = first + cut;
      std::unique_ptr<Stretch> next = CarryOn(stretch, stretch.last);
      Hand(std::move(current));
      current = std::move(next);
    } else if (first == 0 && stretch.bytes.size() < largest_) {
      // One line fills the stretch: it grows, and reads on.
      stretch.bytes.resize(std::min(largest_, 2 * stretch.bytes.size()));
    } else if (first == 0) {
      // One line fills the largest stretch: it is longer than any whole
      // line. Its last unit goes on, in case it is the CR of its end.
      stretch.longLine = true;
      std::unique_ptr<Stretch> next = CarryOn(stretch, data.size() / unit_ * unit_ - unit_);
      Hand(std::move(current));
      current = std::move(next);
      inLongLine = true;
    } else {
      // The rest of a line whose end is not read yet: read on behind it.
      std::unique_ptr<Stretch> next = CarryOn(stretch, first);
      spare_.push_back(std::move(current));
      current = std::move(next);
    }
  }
  while (!inFlight_.empty()) AddFirst();
  return census_.Choose();
}

bool ParallelCensus::Fill(InputBuffer& input, Stretch& stretch) {
  while (stretch.size < stretch.bytes.size()) {
    const std::size_t got =
        input.Take(stretch.bytes.data() + stretch.size, stretch.bytes.size() - stretch.size);
    if (got == 0) return true;
    stretch.size += got;
  }
  return false;
}

std::unique_ptr<Stretch> ParallelCensus::Fresh() {
  while (inFlight_.size() >= mostInFlight_) AddFirst();
  std::unique_ptr<Stretch> stretch;
  if (spare_.empty()) {
    stretch = std::make_unique<Stretch>(encoding_, smallest_);
  } else {
    stretch = std::move(spare_.back());
    spare_.pop_back();
    if (stretch->bytes.size() != smallest_) {
      // One that grew for a long line: its memory goes back.
      stretch->bytes.resize(smallest_);
      stretch->bytes.shrink_to_fit();
    }
  }
  stretch->size = stretch->first = stretch->last = stretch->told = 0;
  stretch->longLine = false;
  stretch->failure = nullptr;
  stretch->done = false;
  return stretch;
}

std::unique_ptr<Stretch> ParallelCensus::CarryOn(const Stretch& from, std::size_t start) {
  std::unique_ptr<Stretch> next = Fresh();
  next->size = from.size - start;
  if (next->bytes.size() < next->size) next->bytes.resize(next->size);
  if (next->size > 0) std::memcpy(next->bytes.data(), from.bytes.data() + start, next->size);
  return next;
}

void ParallelCensus::Hand(std::unique_ptr<Stretch> stretch) {
  crew_.Hand(*stretch);
  inFlight_.push_back(std::move(stretch));
}

void ParallelCensus::AddFirst() {
  std::unique_ptr<Stretch> stretch = std::move(inFlight_.front());
  inFlight_.pop_front();
  crew_.WaitFor(*stretch);
  if (stretch->failure) std::rethrow_exception(stretch->failure);
  if (stretch->longLine) {
    census_.CountLongLine();
  } else {
    census_.Add(stretch->part);
    // What the part had no room for.
    WholeCensus whole{census_};
    CountLines({stretch->bytes.data() + stretch->told, stretch->last - stretch->told}, encoding_,
               longestWholeLine_, whole);
  }
  spare_.push_back(std::move(stretch));
}

}  // namespace

Cut ChooseCut(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
              std::size_t threads) {
  if (threads <= 1) {
    return ChooseCutInOneThread(input, encoding, longestWholeLine);
  }
  return ParallelCensus(encoding, longestWholeLine, threads).Run(input);
}

}  // namespace tolvane
