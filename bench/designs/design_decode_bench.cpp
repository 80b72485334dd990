// Decoding design files from memory through the byte-stream form: a
// generated DST design of 70,000 records (stitches, jumps and 10 thread
// changes), beside a bare loop over the same records that only sums their
// moves, and the same design written and decoded as an expanded stitch
// stream, beside a bare loop over its pairs. Each reports the time per stitch
// record. A loop over each format's records that also makes the model's
// entries, as the readers must, is the floor of a reader that builds the
// model: the readers' figures are read as ratios to these floors, each
// reader and its floor timed in turn in one benchmark (*ReaderToFloor), so
// that the machine's load moves both alike.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include <time.h>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_stream.h"
#include "designs/uepexp/dst_design.h"
#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/uepexp_trace.h"

namespace design_decode_bench {

namespace {

// A reader and its floor hold their entries side by side (*ReaderToFloor),
// and a reader is refused beyond the designs' room of live entries: both
// must fit into it.
constexpr std::int32_t kRecords = 70000;
static_assert(2 * (static_cast<std::size_t>(kRecords) + 1) <= UEPExp::CStitchCoord::kReadRoom);
constexpr std::int32_t kThreadChanges = 10;
constexpr std::int32_t kHeader = 512;

// One DST record for a move of -121 … 121 in each axis, with the control bits.
std::array<std::uint8_t, 3> record(std::int32_t dx, std::int32_t dy, std::uint8_t control) {
  std::array<std::uint8_t, 3> bytes{0, 0, control};
  // Balanced ternary digits of each move: weights 1, 3, 9, 27, 81.
  struct SBit {
    std::int32_t weight;
    std::uint8_t byte, plusX, minusX, plusY, minusY;
  };
  constexpr std::array<SBit, 5> kBits{{{81, 2, 0x04, 0x08, 0x20, 0x10},
                                       {27, 1, 0x04, 0x08, 0x20, 0x10},
                                       {9, 0, 0x04, 0x08, 0x20, 0x10},
                                       {3, 1, 0x01, 0x02, 0x80, 0x40},
                                       {1, 0, 0x01, 0x02, 0x80, 0x40}}};
  const auto digits = [](std::int32_t value, std::int32_t weight) {
    // The balanced ternary digit of the weight.
    std::int32_t v = value;
    std::int32_t digit = 0;
    for (std::int32_t w = 81;; w /= 3) {
      std::int32_t d = v > w / 2 ? 1 : (v < -w / 2 ? -1 : 0);
      v -= d * w;
      if (w == weight) {
        digit = d;
        break;
      }
    }
    return digit;
  };
  for (const SBit& bit : kBits) {
    const std::int32_t x = digits(dx, bit.weight);
    const std::int32_t y = digits(dy, bit.weight);
    if (x > 0) bytes[bit.byte] |= bit.plusX;
    if (x < 0) bytes[bit.byte] |= bit.minusX;
    if (y > 0) bytes[bit.byte] |= bit.plusY;
    if (y < 0) bytes[bit.byte] |= bit.minusY;
  }
  return bytes;
}

const vyxtest::TBytes& dstFile() {
  static const vyxtest::TBytes bytes = [] {
    vyxtest::TBytes file(kHeader, ' ');
    std::mt19937 random(90);
    std::uniform_int_distribution<std::int32_t> stitch(-40, 40);
    std::uniform_int_distribution<std::int32_t> jump(-121, 121);
    for (std::int32_t i = 0; i < kRecords; ++i) {
      std::array<std::uint8_t, 3> r{};
      if (i % (kRecords / kThreadChanges) == kRecords / kThreadChanges - 1) {
        r = record(0, 0, 0xC3);
      } else if (i % 200 < 3) {
        r = record(jump(random), jump(random), 0x83);
      } else {
        r = record(stitch(random), stitch(random), 0x03);
      }
      file.insert(file.end(), r.begin(), r.end());
    }
    file.insert(file.end(), {0x00, 0x00, 0xF3});
    return file;
  }();
  return bytes;
}

void setPerStitch(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["per_stitch"] =
      benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The move of one DST record's three bytes, bit by bit.
inline void addBareMove(const std::uint8_t* r, std::int64_t& x, std::int64_t& y) {
  const std::uint8_t b0 = r[0];
  const std::uint8_t b1 = r[1];
  const std::uint8_t b2 = r[2];
  x += ((b0 & 0x01) != 0) - ((b0 & 0x02) != 0) + 9 * (((b0 & 0x04) != 0) - ((b0 & 0x08) != 0)) +
       3 * (((b1 & 0x01) != 0) - ((b1 & 0x02) != 0)) + 27 * (((b1 & 0x04) != 0) - ((b1 & 0x08) != 0)) +
       81 * (((b2 & 0x04) != 0) - ((b2 & 0x08) != 0));
  y += ((b0 & 0x80) != 0) - ((b0 & 0x40) != 0) + 9 * (((b0 & 0x20) != 0) - ((b0 & 0x10) != 0)) +
       3 * (((b1 & 0x80) != 0) - ((b1 & 0x40) != 0)) + 27 * (((b1 & 0x20) != 0) - ((b1 & 0x10) != 0)) +
       81 * (((b2 & 0x20) != 0) - ((b2 & 0x10) != 0));
}

void BM_DstBareRecordLoop(benchmark::State& state) {
  const vyxtest::TBytes& file = dstFile();
  for (auto _ : state) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (std::size_t at = kHeader; at + 3 <= file.size(); at += 3) {
      addBareMove(&file[at], x, y);
    }
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
  setPerStitch(state);
}
BENCHMARK(BM_DstBareRecordLoop)->Unit(benchmark::kMillisecond);

// The bare loop that also makes what the reader must make of each record: an
// entry of the model's pool (a batch of blocks at a time, as the reader takes
// them) at the summed position, linked after the one before; the list of the
// run before is given back first, as the reader's design clears its own.
// What a reader that builds the model cannot go below.
// One entry of the floor loops: taken from the batch, written, linked after
// the last.
inline void appendEntry(UEPExp::CStitchCoordBatch& entries, UEPExp::CStitchCoord*& first,
                        UEPExp::CStitchCoord*& last, std::int64_t x, std::int64_t y, std::uint8_t kind) {
  UEPExp::CStitchCoord* const entry = entries.allocate();
  entry->x = static_cast<float>(x);
  entry->y = static_cast<float>(y);
  entry->kind = kind;
  (last != nullptr ? last->next : first) = entry;
  last = entry;
}

std::int32_t countEntries(const UEPExp::CStitchCoord* first) {
  std::int32_t entries = 0;
  for (const UEPExp::CStitchCoord* e = first; e != nullptr; e = e->next) ++entries;
  return entries;
}

// The move each value of each record byte adds, made from the bits: a
// record's move is the sum of its three bytes' moves, three looks into a
// table instead of twenty bit tests (the floor would be slower than a reader
// that looks its moves up).
struct SByteMove {
  std::int16_t dx;
  std::int16_t dy;
};
using TByteMoves = std::array<std::array<SByteMove, 256>, 3>;
const TByteMoves& byteMoves() {
  static const TByteMoves moves = [] {
    TByteMoves m{};
    for (std::size_t byte = 0; byte < 3; ++byte) {
      for (std::size_t value = 0; value < 256; ++value) {
        std::uint8_t r[3] = {0, 0, 0};
        r[byte] = static_cast<std::uint8_t>(value);
        std::int64_t x = 0;
        std::int64_t y = 0;
        addBareMove(r, x, y);
        m[byte][value] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      }
    }
    return m;
  }();
  return moves;
}

// The DST floor: the entries of the run before given back, then an entry a
// record at the summed position.
void dstFloor(const vyxtest::TBytes& file, UEPExp::CStitchCoord*& first) {
  UEPExp::CStitchCoord::deleteChain(first);
  first = nullptr;
  const TByteMoves& moves = byteMoves();
  UEPExp::CStitchCoordBatch entries;
  UEPExp::CStitchCoord* last = nullptr;
  std::int64_t x = 0;
  std::int64_t y = 0;
  for (std::size_t at = kHeader; at + 3 <= file.size(); at += 3) {
    for (std::size_t byte = 0; byte < 3; ++byte) {
      const SByteMove& move = moves[byte][file[at + byte]];
      x += move.dx;
      y += move.dy;
    }
    appendEntry(entries, first, last, x, y,
                (file[at + 2] & 0x80) != 0 ? UEPI::eStitchKindJump : UEPI::eStitchKindStitch);
  }
  benchmark::DoNotOptimize(first);
}

// A floor loop over the file, round after round: it must make an entry a
// record (the first entry and one a record but the end).
using TFloor = void (*)(const vyxtest::TBytes& file, UEPExp::CStitchCoord*& first);
void runFloor(benchmark::State& state, const vyxtest::TBytes& file, TFloor floor) {
  UEPExp::CStitchCoord* first = nullptr;
  for (auto _ : state) floor(file, first);
  const std::int32_t entries = countEntries(first);
  UEPExp::CStitchCoord::deleteChain(first);
  if (entries != kRecords + 1) state.SkipWithError("an entry per record expected");
  setPerStitch(state);
}

void BM_DstBareRecordLoopMakingEntries(benchmark::State& state) { runFloor(state, dstFile(), dstFloor); }
BENCHMARK(BM_DstBareRecordLoopMakingEntries)->Unit(benchmark::kMillisecond);

void BM_DstDecode(benchmark::State& state) {
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  const vyxtest::TBytes& file = dstFile();
  UEPExp::CDSTDesign design;
  for (auto _ : state) {
    vyxtest::readDesign(design, file.data(), file.size());
    benchmark::DoNotOptimize(design.getFirstLayer());
  }
  // The generated file must be what it claims: a layer per thread change
  // more than one, and an entry per record but the end.
  std::int32_t layers = 0;
  std::int32_t entries = 0;
  for (const UEPExp::CStopLayer* l = design.getFirstLayer(); l != nullptr; l = l->getNext(), ++layers)
    for (const UEPExp::CStitchCoord* e = l->getFirstEntry(); e != nullptr; e = e->next) ++entries;
  if (layers != kThreadChanges + 1 || entries != kRecords + 1) state.SkipWithError("unexpected design");
  setPerStitch(state);
}
BENCHMARK(BM_DstDecode)->Unit(benchmark::kMillisecond);

const vyxtest::TBytes& expFile() {
  static const vyxtest::TBytes bytes = [] {
    UEPExp::traceSource().setLevel(TCSI::eTraceOff);
    const auto dst = vyxtest::decodeBytes<UEPExp::CDSTDesign>(dstFile());
    return vyxtest::encode(*dst);
  }();
  return bytes;
}

// Where the expanded stream's moves end: its pairs of signed steps summed up
// to the end token, a token's pair skipped and a control pair after its
// token too (it moves nothing).
struct SExpEnd {
  std::int64_t x = 0;
  std::int64_t y = 0;
};
SExpEnd bareExpLoop(const vyxtest::TBytes& file) {
  constexpr std::uint8_t kEscape = 0x80;
  constexpr std::uint8_t kControl = 0x80;
  constexpr std::uint8_t kEnd = 0x81;
  constexpr std::uint8_t kOtherEnd = 0x10;
  SExpEnd end;
  for (std::size_t at = 0; at + 2 <= file.size(); at += 2) {
    const std::uint8_t first = file[at];
    const std::uint8_t second = file[at + 1];
    if (first == kEscape) {
      if (second == kEnd || second == kOtherEnd) break;
      if (second == kControl) at += 2;
      continue;
    }
    end.x += static_cast<std::int8_t>(first);
    end.y += static_cast<std::int8_t>(second);
  }
  return end;
}

void BM_ExpBareRecordLoop(benchmark::State& state) {
  const vyxtest::TBytes& file = expFile();
  for (auto _ : state) {
    SExpEnd end = bareExpLoop(file);
    benchmark::DoNotOptimize(end);
  }
  setPerStitch(state);
}
BENCHMARK(BM_ExpBareRecordLoop)->Unit(benchmark::kMillisecond);

// The EXP floor: the entries of the run before given back, then an entry a
// move at the summed position (a jump's, after its token, of the jump kind),
// up to the end token; a control pair moves nothing and makes none here.
void expFloor(const vyxtest::TBytes& file, UEPExp::CStitchCoord*& first) {
  constexpr std::uint8_t kEscape = 0x80;
  constexpr std::uint8_t kControl = 0x80;
  constexpr std::uint8_t kEnd = 0x81;
  constexpr std::uint8_t kOtherEnd = 0x10;
  UEPExp::CStitchCoord::deleteChain(first);
  first = nullptr;
  UEPExp::CStitchCoordBatch entries;
  UEPExp::CStitchCoord* last = nullptr;
  std::int64_t x = 0;
  std::int64_t y = 0;
  appendEntry(entries, first, last, x, y, UEPI::eStitchKindStitch);
  std::uint8_t kind = UEPI::eStitchKindStitch;
  for (std::size_t at = 0; at + 2 <= file.size(); at += 2) {
    const std::uint8_t a = file[at];
    const std::uint8_t b = file[at + 1];
    if (a == kEscape) {
      if (b == kEnd || b == kOtherEnd) break;
      if (b == kControl) {
        at += 2;
      } else {
        kind = UEPI::eStitchKindJump;
      }
      continue;
    }
    x += static_cast<std::int8_t>(a);
    y += static_cast<std::int8_t>(b);
    appendEntry(entries, first, last, x, y, kind);
    kind = UEPI::eStitchKindStitch;
  }
  benchmark::DoNotOptimize(first);
}

// The entries of the design, in all its layers.
std::int32_t countEntries(const UEPExp::CDesign& design) {
  std::int32_t entries = 0;
  for (const UEPExp::CStopLayer* l = design.getFirstLayer(); l != nullptr; l = l->getNext())
    entries += countEntries(l->getFirstEntry());
  return entries;
}

void BM_ExpBareRecordLoopMakingEntries(benchmark::State& state) { runFloor(state, expFile(), expFloor); }
BENCHMARK(BM_ExpBareRecordLoopMakingEntries)->Unit(benchmark::kMillisecond);

void BM_ExpDecode(benchmark::State& state) {
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  const vyxtest::TBytes& exp = expFile();
  UEPExp::CDesign design;
  for (auto _ : state) {
    vyxtest::readDesign(design, exp.data(), exp.size());
    benchmark::DoNotOptimize(design.getFirstLayer());
  }
  // The bare loop must read the same moves: it ends where the design's last
  // entry lies.
  const UEPExp::CStitchCoord* last = nullptr;
  for (const UEPExp::CStopLayer* l = design.getFirstLayer(); l != nullptr; l = l->getNext())
    for (const UEPExp::CStitchCoord* e = l->getFirstEntry(); e != nullptr; e = e->next) last = e;
  const SExpEnd end = bareExpLoop(exp);
  if (last == nullptr || static_cast<std::int64_t>(last->x) != end.x || static_cast<std::int64_t>(last->y) != end.y)
    state.SkipWithError("the bare loop reads other moves");
  setPerStitch(state);
}
BENCHMARK(BM_ExpDecode)->Unit(benchmark::kMillisecond);

// A reader and its floor in turn, each round one decode and one floor loop
// over the same file, each timed on its own by the thread's CPU clock (a
// time slice lost to another process on the loaded machine counts in
// neither): the mean of each a record and the one to the other. The reader's design and the floor's entries must
// agree in number, or the floor is not the reader's.
// The calling thread's CPU clock, as a clock of the standard library.
struct SThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<SThreadCpuClock>;
  static time_point now() noexcept {
    timespec t{};
    (void)::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec));
  }
};

template <class TDesign>
void readerToFloor(benchmark::State& state, const vyxtest::TBytes& file, TFloor floor) {
  using Clock = SThreadCpuClock;
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  TDesign design;
  UEPExp::CStitchCoord* first = nullptr;
  Clock::duration reader{};
  Clock::duration bare{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    vyxtest::readDesign(design, file.data(), file.size());
    benchmark::DoNotOptimize(design.getFirstLayer());
    const Clock::time_point read = Clock::now();
    floor(file, first);
    reader += read - start;
    bare += Clock::now() - read;
  }
  const std::int32_t made = countEntries(first);
  UEPExp::CStitchCoord::deleteChain(first);
  if (made != countEntries(design)) state.SkipWithError("the floor makes other entries than the reader");
  const double records = static_cast<double>(state.iterations()) * kRecords;
  const double readerNs = std::chrono::duration<double, std::nano>(reader).count() / records;
  const double floorNs = std::chrono::duration<double, std::nano>(bare).count() / records;
  state.counters["reader_ns_per_record"] = readerNs;
  state.counters["floor_ns_per_record"] = floorNs;
  state.counters["ratio"] = floorNs > 0.0 ? readerNs / floorNs : 0.0;
}

void BM_DstReaderToFloor(benchmark::State& state) { readerToFloor<UEPExp::CDSTDesign>(state, dstFile(), dstFloor); }
BENCHMARK(BM_DstReaderToFloor)->Unit(benchmark::kMillisecond);

void BM_ExpReaderToFloor(benchmark::State& state) { readerToFloor<UEPExp::CDesign>(state, expFile(), expFloor); }
BENCHMARK(BM_ExpReaderToFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace design_decode_bench
