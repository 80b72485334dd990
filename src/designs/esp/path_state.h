// The one working record of the path calculation module: every field that a
// recalculation pass reads or writes, from the parameters of the call over
// the buffered input block and the run table to the output writer.
//
// The record is process-wide and lives for the program: the module allocates
// nothing, and the entry sets every field to its initial value at the start
// of a call, so that nothing survives from one pass to the next. Only one
// call may run at a time (the entry takes a flag beside the record and
// asserts when it is taken already). Positions inside the module
// are millimetres relative to the design's start point; the input and output
// stages count in 0.1 mm.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace ESP {

class IEspDataProvider;

// The mark of a missing point, in millimetres as well as in 0.1 mm.
inline constexpr float kMissing = 30000.0f;
inline constexpr int kCodeCount = 5;

// Point codes the module gives meaning to; any other code is carried
// through to the output.
enum EPathCode : std::int8_t {
  eCodeNone = 0,
  eCodeJump = 1,
  eCodeColourChange = 2,
  eCodeEnd = 3,
  eCodeZeroLength = 10,
  eCodeInputEndFirst = 11,
  eCodeJumpAfterStop = 88,
  eCodeNotWritten96 = 96,
  eCodeNotWritten97 = 97,
  eCodeRunMarker = 98,
  eCodeInputEndSecond = 99,
};

// The writer's states.
enum EWriterState : std::int32_t { eWriterOpen = 0, eWriterClosing = 1, eWriterClosed = 2 };

// One record as the provider gives it and as the writer holds it back.
struct SPathRecord {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::array<std::int32_t, kCodeCount> codes{};
};

struct SPathPoint {
  float x = kMissing;
  float y = kMissing;
};

// A rung of a rebuilt column on its way to the output: its two rail
// points, the column of the run table it lies before (0 where the rails
// are not the table's columns), and which of its rail points a corner
// moved (bit 0 rail a, bit 1 rail b).
struct SRingRung {
  SPathPoint a;
  SPathPoint b;
  std::int32_t column = 0;
  std::uint8_t cornered = 0;
};

// The codes of one point; unused places hold 0.
using TPointCodes = std::array<std::int8_t, kCodeCount>;

// The point holds a code. Most points hold none: one word and one byte
// tell.
inline bool hasAnyCode(const TPointCodes& codes) noexcept {
  std::uint32_t head = 0;
  std::memcpy(&head, codes.data(), sizeof head);
  return head != 0 || codes[kCodeCount - 1] != 0;
}

// Block sizes: points are 1-based; the reader fills up to index 3000 (a
// coded point takes two places), the rest is room for the guard.
inline constexpr int kBlockCapacity = 3003;
inline constexpr int kBlockFill = 3000;
// Run table: two sides of this many columns.
inline constexpr int kColumns = 1000;
inline constexpr int kMaxEntries = 2 * kColumns;
inline constexpr int kRingSize = 5;

// One entry of the run table.
struct SRunEntry {
  float x = kMissing;
  float y = 0.0f;
  float length = 0.0f;
  float direction = 0.0f;
  float turn = 0.0f;
  std::uint8_t kindMark = 0;
  // The row test found a row's end or the start of the row after it here
  // (the two ends of a turn-around).
  std::uint8_t rowEnd = 0;
  // Set by the zigzag test: this rung changes its direction sharply against
  // the rung before (a rail corner on its side).
  std::uint8_t railCorner = 0;
  // The change of the rung direction against the rung before, or more than
  // 2 pi when none was recorded.
  float rungChange = 10.0f;
  // Where the entry's point lies in the block (for handing entries back).
  std::int32_t blockIndex = 0;
};

// Limits of the run tests, in millimetres and radians; set at every call.
struct SPathThresholds {
  float reversal = 80.0f * 0.0174532f;
  float rowReversal = 40.0f * 0.0174532f;
  float straight = 45.0f * 0.0174532f;
  float rowDirection = 15.0f * 0.0174532f;
  float corner = 10.0f * 0.0174532f;
  float angle5 = 5.0f * 0.0174532f;
  float angle20 = 20.0f * 0.0174532f;
  float angle30 = 30.0f * 0.0174532f;
  float angle60 = 60.0f * 0.0174532f;
  float angle70 = 70.0f * 0.0174532f;
  float angle90 = 90.0f * 0.0174532f;
  float angle95 = 95.0f * 0.0174532f;
  float angle180 = 180.0f * 0.0174532f;
  float lengthRatio = 0.4f;
  float lengthDifference = 6.0f;
  float runningLengthDifference = 3.0f;
  float narrowLength = 9.0f;
  float narrowWidth = 1.5f;
  float zeroStitch = 0.09f;
  float repeatLength = 0.3f;
  float repeatPosition = 1.0f;
  float repeatFollow = 0.05f;
  float repeatRatioLow = 0.6f;
  float repeatRatioHigh = 1.4f;
  float repeatDirection = 1.05f;
  float repeatWrap = 4.71f;
};

struct PathState {
  SPathThresholds thresholds;
  // The least square whose root is not below the zero stitch: a stitch is
  // shorter exactly when its square is below this.
  float zeroSquare = 0.0f;

  // --- frame: parameters of the call
  IEspDataProvider* provider = nullptr;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float averageScale = 1.0f;
  float lengthFactor = 1.0f;
  float maximumLength = 12.2f;
  bool maximumLengthGiven = false;
  float maximumStep = 12.7f;
  float stepDivisor = 92.0f;
  bool recalculationWanted = false;
  bool geometryChanged = false;

  // --- input reader
  bool firstRead = true;
  bool inputMore = false;
  SPathRecord lookAhead;
  float inputX = 0.0f;
  float inputY = 0.0f;
  std::int32_t inputRecordsRead = 0;
  bool inputEnded = false;
  // The codes of the point the reader delivered last.
  TPointCodes currentCodes{};

  // --- output writer
  std::int32_t outputX = 0;
  std::int32_t outputY = 0;
  SPathRecord pending;
  TPointCodes nextCodes{};
  std::int32_t writerState = eWriterOpen;
  bool writerFirst = true;
  bool forceJump = false;
  std::int32_t skipCount = 0;
  SPathPoint lastPoint;
  bool pointEmitted = false;
  SPathPoint pendingStart{0.0f, 0.0f};
  bool pendingStartSet = false;
  std::int32_t targetX = 0;
  std::int32_t targetY = 0;

  // --- block
  std::array<float, kBlockCapacity> blockX{};
  std::array<float, kBlockCapacity> blockY{};
  std::array<TPointCodes, kBlockCapacity> blockCodes{};
  std::int32_t blockSize = 0;
  std::int32_t cursor = 1;
  std::int32_t runStartCursor = 1;
  std::int32_t previousRunStart = 1;
  bool blockExhausted = false;
  bool runCutAtBlockEnd = false;
  bool endReached = false;
  // The next block is the first of the call (it starts with the guard points).
  bool firstBlock = true;
  // No coded point has been met yet: the guard point's codes are not handled.
  bool firstRound = true;
  // The main loop runs: a block being read is then processed as far as its
  // runs are read, when the pass recalculates nothing.
  bool processingBlocks = false;
  // A pass that recalculates nothing writes plain points as it reads them
  // while every point read is processed or written: the copy then only
  // counts the block's points from the cursor up to `writtenAhead`.
  bool writingAhead = false;
  std::int32_t writtenAhead = 0;

  // --- run table (entries 1 to 2000; entry k is side (k odd ? 1 : 2), column (k + 1) / 2)
  std::array<std::array<SRunEntry, kColumns + 1>, 2> table{};
  std::int32_t entryCount = 0;
  std::int32_t tailCount = 0;
  bool runFinished = false;
  bool repeatRun = false;
  bool zigzagRun = false;
  bool rowRun = false;
  bool narrowZigzag = false;
  bool runningRun = false;
  bool plainRun = false;
  std::int32_t confirmations = 1;
  // Reference values of the continuation tests.
  float referenceDirection = 0.0f;
  float columnWidth = 0.0f;
  float previousRatio = 1.0f;
  std::int32_t bends = 0;
  std::int32_t rowStart = 0;
  std::int32_t lastRowEnd = 0;
  std::int32_t previousRowEnd = 1;
  std::int32_t rowEnds = 0;
  float rowDirection = 10.0f;
  float rowLength = 0.0f;
  float previousRowLength = 0.0f;
  std::int32_t rowSense = 0;
  std::array<std::int32_t, 2> railCorners{};
  // Set while a zigzag or row run is written (emitted points are then not
  // kept as the last point).
  bool columnRunWriting = false;

  // --- repeat scan
  std::array<SPathPoint, 4> repeatPoints{};
  float repeatLength = 0.0f;
  bool repeatEndPoint = false;
  // The scan wrote the repeat itself (as a fan).
  bool repeatWritten = false;

  // --- regenerations
  std::array<SPathPoint, kRingSize> ring{};
  std::int32_t ringSlot = 0;
  // The column regeneration's ring: rungs placed but not yet written, so
  // that a corner or the smoothing can still move their rail points; a free
  // slot holds a rail point a with X = 30000.
  std::array<SRingRung, kRingSize> rungRing{};
  std::int32_t rungRingSlot = 0;
  float spacing = 0.0f;
  std::array<float, 6> staggerTable{0.05f, 0.15f, 0.15f, 0.05f, 0.25f, 0.25f};
  std::int32_t staggerIndex = 0;
  std::int32_t staggerSide = 0;
  // Per column of a zigzag run: the searched rail's stitch length against
  // the reference length, stored by the corner search for the columns it
  // had to leave pending; 0 where none was stored.
  std::array<float, kColumns + 1> columnRatios{};
  float rowStitchLength = 0.0f;
  // The row-start and the row-end offset.
  std::array<float, 2> rowOffsets{};
  // The row-end list: pair i holds the start and the end entry of row i.
  std::array<std::array<std::int32_t, kColumns + 1>, 2> rowEndList{};
  std::int32_t rowPairs = 0;
  // Every row turns within 10 degrees of straight on between its ends.
  bool straightRows = true;
  // What a row stretch left to its end, for the next stretch's phase.
  float rowRemainder = 0.0f;
  // The phases that `rowOffsets` measured last (kept where it finds none).
  float rowPhaseStart = 0.0f;
  float rowPhaseEnd = 0.0f;
};

namespace detail {
// The module's one record; reach it through `pathState`.
extern PathState gPathState;
// Set while a call of the entry runs. It lives beside the record, not in
// it: the entry resets the record wholesale while it holds the flag, and a
// second caller must see the flag set throughout.
extern std::atomic<bool> gPathBusy;
// Whether a pass that recalculates nothing copies its runs straight from
// the block; beside the record as well, which every pass resets.
extern std::atomic<bool> gCopyFromBlock;
}  // namespace detail

// The module's record.
inline PathState& pathState() noexcept { return detail::gPathState; }

// Angles of the run tests, in radians.
namespace angle {
inline constexpr float kDegree = 0.0174532f;
inline constexpr float kPi = 3.14159265f;
inline constexpr float kTwoPi = 6.2831853f;
}  // namespace angle

}  // namespace ESP
