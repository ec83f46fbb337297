#include "split/cut/census_reading.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "split/cut/cut_census.h"
#include "split/text/line_ends.h"

namespace tolvane {

namespace {

/// Bytes a stretch holds, for the program's 1 MiB blocks: enough to keep a
/// counter busy a while, few enough that the stretches in flight stay a
/// small part of the run's memory.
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

/// Counts `line` (without its end) into `census` as a LineReader hands it
/// out: whole when it comes whole, else as a line too long for that.
template <typename Census>
void CountLine(std::string_view line, const Encoding& encoding, std::size_t longestWholeLine,
               Census& census) {
  if (LineReader::ComesWhole(line.size(), longestWholeLine, encoding)) {
    census.Count(line);
  } else {
    census.CountLongLine();
  }
}

/// What a counter makes of one stretch of the input. A stretch is the bytes
/// [begin, end) of the input; the counter reads them with the unit before
/// and the unit after, so that it tells by itself every line end that ends
/// within the stretch, and so where each line starts that starts within it.
/// The lines that start and end within it it counts; the bytes before its
/// first line start end a line that started before it, and those from its
/// last line start on start one that ends after it: those are the merge's.
/// Each on cache lines of its own: a counter writes its stretch's counts
/// line by line while the others write theirs.
struct alignas(64) Stretch {
  explicit Stretch(const Encoding& encoding) : part(encoding) {}

  std::vector<char>
      bytes;  // as read: the unit before (but for the first), the stretch, the unit after
  std::size_t begin = 0;  // where the stretch starts in `bytes`
  std::size_t end = 0;    // where it ends
  /// The first and the last line start within the stretch; `npos` for none.
  std::size_t first = std::string::npos;
  std::size_t last = std::string::npos;
  /// The lines from `first` to here are in `part`; the rest, to `last`, had
  /// no room there.
  std::size_t told = 0;
  bool endsInput = false;  // no byte of the input comes after it
  CensusPart part;
  std::exception_ptr failure;
  bool inFlight = false;  // taken, and not yet added
  bool done = false;      // told

  std::string_view Bytes(std::size_t from, std::size_t to) const {
    return {bytes.data() + from, to - from};
  }
};

/// The reading on several threads. Each counter takes the next stretch,
/// reads it at its offset and tells its lines apart, while the calling
/// thread adds the stretches to the census in the input's order and counts
/// the lines that straddle their edges.
class ParallelCensus {
 public:
  ParallelCensus(ByteSource& source, std::uint64_t start, const Encoding& encoding,
                 std::size_t longestWholeLine, std::size_t threads, std::size_t stretchBytes)
      : source_(source),
        start_(start),
        encoding_(encoding),
        unit_(encoding.UnitSize()),
        longestWholeLine_(longestWholeLine),
        stretchBytes_(stretchBytes),
        threads_(threads),
        census_(encoding) {
    // Two per counter: one being told apart while the one before waits.
    for (std::size_t slot = 0; slot < 2 * threads; ++slot) stretches_.emplace_back(encoding);
    inFlight_.resize(stretches_.size());
  }

  /// Stops the counters; what they still hold is dropped.
  ~ParallelCensus() {
    Stop();
    for (std::thread& counter : counters_) counter.join();
  }

  ParallelCensus(const ParallelCensus&) = delete;
  ParallelCensus& operator=(const ParallelCensus&) = delete;

  /// Reads the input from `start` to its end and takes its census, calling
  /// `counted` in this thread after each stretch is added.
  CutCensus Run(const std::function<void()>& counted);

 private:
  /// The work of counter number `counter`: take a stretch, read it into
  /// one of its own, tell it apart, until the input ends or the census stops.
  void Count(std::size_t counter);
  /// Reads stretch number `index` into `stretch` and sorts its lines.
  void ReadAndSort(std::uint64_t index, Stretch& stretch) const;
  /// Adds `stretch` to the census, the line that ends in it first.
  void Add(const Stretch& stretch);
  /// Adds bytes of the line that straddles the stretches' edges.
  void Carry(std::string_view bytes);
  /// Counts the line held in carry_, if any, and starts the next.
  void CountCarried();
  void Stop();

  ByteSource& source_;
  std::uint64_t start_;
  const Encoding& encoding_;
  std::size_t unit_;
  std::size_t longestWholeLine_;
  std::size_t stretchBytes_;
  std::size_t threads_;

  std::mutex mutex_;
  std::condition_variable told_;  // a stretch is told: the calling thread waits for it
  std::condition_variable free_;  // a stretch may be taken, or none will be again
  /// Two per counter, stretches_[2c] and [2c + 1] counter c's own, which
  /// it reads into in turn: a copy out of the file system's cache into
  /// memory that another core has just used runs at a fraction of the speed.
  std::vector<Stretch> stretches_;
  /// Stretch number n, once taken, is told in *inFlight_[n % size]: one is
  /// taken only once the one told there before is added, into one of the
  /// taking counter's own that is not in flight.
  std::vector<Stretch*> inFlight_;
  std::uint64_t taken_ = 0;                 // stretches taken by counters
  std::uint64_t added_ = 0;                 // stretches added to the census
  std::uint64_t lastStretch_ = UINT64_MAX;  // the number of the one that ends the input
  bool stopping_ = false;

  // The calling thread's.
  CutCensus census_;
  std::string carry_;          // the line that straddles the edges, with its end
  bool carryTooLong_ = false;  // so long that its bytes no longer matter
  std::vector<std::thread> counters_;
};

CutCensus ParallelCensus::Run(const std::function<void()>& counted) {
  for (std::size_t counter = 0; counter < threads_; ++counter) {
    counters_.emplace_back([this, counter] { Count(counter); });
  }
  for (std::uint64_t index = 0;; ++index) {
    Stretch*& slot = inFlight_[index % inFlight_.size()];
    {
      std::unique_lock lock(mutex_);
      told_.wait(lock, [&] { return slot != nullptr && slot->done; });
    }
    Stretch& stretch = *slot;
    if (stretch.failure) std::rethrow_exception(stretch.failure);
    Add(stretch);
    if (counted) counted();
    const bool last = stretch.endsInput;
    {
      const std::lock_guard lock(mutex_);
      stretch.done = false;
      stretch.inFlight = false;
      slot = nullptr;
      ++added_;
    }
    // The counter whose stretch it was may be waiting for it.
    free_.notify_all();
    if (last) break;
  }
  CountCarried();
  // A stretch past the input's end may still have been read, and a read
  // that failed there fails the census too.
  Stop();
  for (std::thread& counter : counters_) counter.join();
  counters_.clear();
  for (const Stretch* stretch : inFlight_) {
    if (stretch != nullptr && stretch->failure) std::rethrow_exception(stretch->failure);
  }
  return census_;
}

void ParallelCensus::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  free_.notify_all();
}

void ParallelCensus::Count(std::size_t counter) {
  for (std::size_t turn = 0;; turn ^= 1) {
    Stretch& stretch = stretches_[2 * counter + turn];
    std::uint64_t index = 0;
    {
      std::unique_lock lock(mutex_);
      free_.wait(lock, [&] {
        return stopping_ || taken_ > lastStretch_ ||
               (!stretch.inFlight && taken_ < added_ + inFlight_.size());
      });
      if (stopping_ || taken_ > lastStretch_) return;
      index = taken_++;
      stretch.inFlight = true;
      inFlight_[index % inFlight_.size()] = &stretch;
    }
    ReadAndSort(index, stretch);
    const bool last = stretch.endsInput || stretch.failure;
    {
      const std::lock_guard lock(mutex_);
      stretch.done = true;
      if (last) lastStretch_ = std::min(lastStretch_, index);
    }
    told_.notify_one();
    if (last) free_.notify_all();
  }
}

void ParallelCensus::ReadAndSort(std::uint64_t index, Stretch& stretch) const {
  stretch.failure = nullptr;
  stretch.part.Clear();
  stretch.first = stretch.last = std::string::npos;
  try {
    const std::uint64_t begin = start_ + index * stretchBytes_;
    stretch.begin = index == 0 ? 0 : unit_;
    const std::size_t wanted = stretch.begin + stretchBytes_ + unit_;
    stretch.bytes.resize(wanted);
    std::size_t got = 0;
    while (got < wanted) {
      const std::size_t more =
          source_.ReadAt(begin - stretch.begin + got, stretch.bytes.data() + got, wanted - got);
      if (more == 0) break;
      got += more;
    }
    const bool atEnd = got < wanted;
    const std::string_view bytes(stretch.bytes.data(), got);
    stretch.end = std::clamp(got, stretch.begin, stretch.begin + stretchBytes_);
    stretch.endsInput = got <= stretch.end;
    // Every line end found from the first unit read on ends where a reading
    // from the input's start would end it: only the lines that start within
    // the stretch count here.
    const std::size_t end = stretch.end;
    std::size_t lineStart = std::string::npos;
    std::size_t told = 0;
    for (std::size_t pos = 0;;) {
      const std::size_t at = FindCrOrLf(bytes, pos, encoding_);
      if (at == bytes.size()) break;
      const std::optional<std::size_t> length = LineEndAt(bytes, at, encoding_, atEnd);
      if (!length || at + *length >= end) break;
      if (lineStart == std::string::npos) {
        stretch.first = told = at + *length;
      } else if (told == lineStart && stretch.part.HasRoom()) {
        CountLine(bytes.substr(lineStart, at - lineStart), encoding_, longestWholeLine_,
                  stretch.part);
        told = at + *length;
      }
      lineStart = pos = at + *length;
    }
    stretch.told = told;
    stretch.last = lineStart;
  } catch (...) {
    stretch.failure = std::current_exception();
  }
}

void ParallelCensus::Add(const Stretch& stretch) {
  if (stretch.first == std::string::npos) {
    // Within one line from end to end.
    Carry(stretch.Bytes(stretch.begin, stretch.end));
    return;
  }
  Carry(stretch.Bytes(stretch.begin, stretch.first));
  CountCarried();
  census_.Add(stretch.part);
  LineSpan rest(stretch.Bytes(stretch.told, stretch.last), encoding_);
  for (std::string_view line; rest.Next(line);) {
    CountLine(line, encoding_, longestWholeLine_, census_);
  }
  Carry(stretch.Bytes(stretch.last, stretch.end));
}

void ParallelCensus::Carry(std::string_view bytes) {
  if (carryTooLong_) return;
  // Past a whole line's length and its end's, the line is too long to be
  // read whole however it ends.
  if (carry_.size() + bytes.size() > longestWholeLine_ + 2 * unit_ + encoding_.MaxCharBytes()) {
    carryTooLong_ = true;
    carry_.clear();
    carry_.shrink_to_fit();
    return;
  }
  carry_.append(bytes);
}

void ParallelCensus::CountCarried() {
  if (carryTooLong_) {
    census_.CountLongLine();
  } else if (!carry_.empty()) {
    std::string_view line;
    LineSpan(carry_, encoding_).Next(line);
    CountLine(line, encoding_, longestWholeLine_, census_);
  }
  carry_.clear();
  carryTooLong_ = false;
}

}  // namespace

Cut ChooseCut(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
              std::size_t threads, const std::function<void()>& counted,
              std::optional<std::int64_t>* chapters, CutDoubts* doubts, CutCandidates* candidates) {
  const CutCensus census = TakeCensus(input, encoding, longestWholeLine, threads, counted);
  const Cut cut = census.Choose();
  if (chapters != nullptr) *chapters = census.ChaptersOf(cut);
  if (doubts != nullptr) *doubts = census.DoubtsOf(cut);
  if (candidates != nullptr) *candidates = census.Candidates();
  return cut;
}

CutCensus TakeCensus(InputBuffer& input, const Encoding& encoding, std::size_t longestWholeLine,
                     std::size_t threads, const std::function<void()>& counted) {
  if (threads <= 1) {
    return CensusInOneThread(input, encoding, longestWholeLine);
  }
  SkipMark(input, encoding);
  // A quarter of a block, in whole units of any encoding.
  const std::size_t stretchBytes =
      std::max<std::size_t>(2, std::min(kStretchBytes, input.BlockSize() / 4) / 2 * 2);
  return ParallelCensus(input.Source(), input.Position(), encoding, longestWholeLine, threads,
                        stretchBytes)
      .Run(counted);
}

}  // namespace tolvane
