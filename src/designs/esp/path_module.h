// The path calculation module: recalculates the stitch path of one design
// for new scale factors.
//
// One pass reads the design's relative stitch records from a provider, turns
// them into absolute points in millimetres, buffers them in blocks, cuts the
// blocks into runs at every coded point (colour changes, stops, the end),
// recognises the kind of stitching a run holds (running stitches, zigzag or
// row columns, repeats) and writes each run anew for the scaled geometry:
//   - a copy writes the run's points scaled;
//   - running stitches keep their own length along the scaled path;
//   - zigzag and row columns get a new rung spacing (the old one times the
//     length factor), and long zigzag stitches are split when a maximum
//     length is given.
// The output goes back to the provider as relative records in 0.1 mm; a move
// longer than one record can hold (127 units on an axis) is cut into equal
// steps, all jumps but the last. The writer runs one record behind, so that
// codes that belong to a point (a colour change, a jump after a stop) can
// still be put on the record that arrives there.
//
// Everything works on the one record of path_state.h: plain functions, no
// allocation. Only one pass may run at a time in the process. The functions
// below the entry are the module's inner steps, open to its tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "designs/esp/esp_data_provider.h"
#include "designs/esp/path_state.h"

namespace ESP {

// The entry: one pass over the provider's records; ends with the end record
// (0, 0, code 3) written directly to the provider.
void calculateStitchPath(float scaleX, float scaleY, float lengthFactor, float maximumLength,
                         IEspDataProvider* provider);

// --- frame

// Sets every field of the record to its initial value and keeps the provider.
void resetPathState(IEspDataProvider* provider);
// Takes the call's factors, clamped to what the module accepts.
void setParameters(float scaleX, float scaleY, float lengthFactor, float maximumLength);
// Below 0: value - 0.5, else value + 0.5, truncated toward zero.
float roundHalfAway(float value) noexcept;
// The next absolute input point in 0.1 mm; its codes are left in
// `currentCodes`.
SPathPoint readInputPoint();
// Reads the points of the records that move and hold no code straight into
// the block from `index` on, as `readInputPoint` and the block would take
// them, until one that does not or index `end`; gives the index behind them.
std::int32_t readPlainInputPoints(std::int32_t index, std::int32_t end);
// Whether the block being read is processed as far as its runs are read:
// in the main loop of a pass that recalculates nothing, copying from the
// block.
bool processesWhileReading() noexcept;
// Whether a pass that recalculates nothing may write the points it reads
// next as they are read, once every point read before them is processed or
// written: the copy's next run then starts from the point written last.
bool writesAhead() noexcept;
// As `readPlainInputPoints`, and writes each point as the copy from the
// block would write it; a jump inside a run (a moving record with the jump
// code alone) is stored as the reader stores it and passed over, as the copy
// passes it. Stops before a point where the copy would stop writing, keep an
// earlier point to write from or cut the run (a missing point, a short
// stitch), and clears `writingAhead` there. `writtenAhead` holds the index
// of the last point stored.
std::int32_t writeAheadPlainInputPoints(std::int32_t index, std::int32_t end);
// Emits a point given in millimetres (the skip count, missing points and the
// range of -3400 to 3400 mm are honoured here).
void emitPoint(float x, float y);
// Moves the output to a position in 0.1 mm, in steps of at most 127 units.
void moveTo(float x, float y);
// Takes one output record; hands the record taken before it to the provider.
void takeRecord(std::int32_t dx, std::int32_t dy, std::int32_t jumpFlag);

// --- blocks, runs and run kinds

// Fills the block behind the points it holds. In the main loop of a pass
// that recalculates nothing, each run is processed as soon as the point that
// ends it is read, as the main loop would process it once the block is full,
// and plain points are written as they are read where the copy would write
// them so.
void readInputBlock();
// Keeps the points from `from` on at the front of the block.
void shiftBlock(std::int32_t from);
// The main loop over all blocks of the call.
void processBlocks();
// Collects the run that begins at the cursor and ends before `runEnd` into
// the run table, recognising its kind. Gives the number of entries to
// regenerate (0 when the run is not regenerated).
std::int32_t collectRun(std::int32_t runEnd, bool endsAtCodedPoint);
// Collects and regenerates the run that begins at the cursor.
void processRun(std::int32_t runEnd, bool endsAtCodedPoint);
// The copy of a pass that recalculates nothing: writes the run that begins
// at the cursor and ends before `runEnd` straight from the block, the
// records that `collectRun` and `copyRun` would write, without the run
// table, and moves the cursor as the collection would.
void copyRunFromBlock(std::int32_t runEnd);
// Whether a pass that recalculates nothing copies its runs straight from
// the block (the default) or collects them into the run table as every
// other pass does. Both write the same records; tests hold them side by side.
void setCopyFromBlock(bool fromBlock) noexcept;
// Looks for a repeating pattern from the cursor on; gives the block index
// behind the repeat (0 when there is none). Where the repeat makes a fan it
// writes it at once and sets `repeatWritten`.
std::int32_t scanRepeat(std::int32_t runEnd);
// Direction from (x1, y1) to (x2, y2), in radians from 0 up to 2 pi.
float directionAngle(float x1, float y1, float x2, float y2) noexcept;
// The square of the distance, as `pointDistance` takes its root.
inline float squaredDistance(float x1, float y1, float x2, float y2) noexcept {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::fabs(dx * dx + dy * dy);
}
inline float pointDistance(float x1, float y1, float x2, float y2) noexcept {
  return std::sqrt(squaredDistance(x1, y1, x2, y2));
}
// The least square whose root is not below `length`: a distance is below
// the length exactly when its square is below this (the root is rounded
// correctly and never falls as its argument grows).
float leastSquareNotBelow(float length) noexcept;
// Entry k (1 to 2000) of the run table; an index outside is held to the
// nearest entry.
inline SRunEntry& runEntry(std::int32_t k) noexcept {
  const std::int32_t entry = std::clamp<std::int32_t>(k, 1, kMaxEntries);
  return pathState().table[(entry % 2 == 1) ? 0 : 1][(entry + 1) / 2];
}

// --- regenerations

// How a corner search of a zigzag column ended.
enum ESectionResult : std::int32_t {
  eSectionNone = 0,
  eSectionFailed = -1,
  eSectionAtRunEnd = 1,
  eSectionAtPivot = 2,
  eSectionAtDip = 3,
};
struct SColumnSection {
  ESectionResult result = eSectionNone;
  // The section's last column (its rung is the next section's first).
  std::int32_t endColumn = 0;
};
// Searches the zigzag run's columns from `startColumn` to `lastColumn` for
// the end of a section at a corner; `entries` is the number of entries of
// the run that is rebuilt (0: twice the last column). The ratios of the
// columns it leaves pending go to `columnRatios`.
SColumnSection findColumnSection(std::int32_t startColumn, std::int32_t lastColumn, std::int32_t entries = 0);

void copyRun(std::int32_t n);
void regenerateRunning(std::int32_t n);
void regenerateColumn(std::int32_t n);
void regenerateRows(std::int32_t n);
void regenerateRepeat();
// The row-end list of a row run of n entries, the straight-rows flag and the
// row stitch length.
void measureRows(std::int32_t n);
// The row-start and row-end offsets of the rows from `firstRow` to `lastRow`.
void rowOffsets(std::int32_t firstRow, std::int32_t lastRow);
// The phase of the row stitches at a row end: the stitch after the entry
// against the one before it.
float measureRowPhaseAtEnd(std::int32_t entry);
// The phases at the start and at the end of a row, measured along it; false
// when an entry it needs is not found.
bool measureRowPhaseAlongRow(std::int32_t row, float& startPhase, float& endPhase);
// Lays row stitches from b towards c, the first at the phase that the offset,
// the carried remainder and the crossing with the rung (rungA, rungB) before
// give; what is left to c is carried to the next stretch. Neither b nor c is
// emitted.
void layRowStitches(const SPathPoint& b, const SPathPoint& c, float offset, const SPathPoint& rungA,
                    const SPathPoint& rungB);
// Emits the stitch from the last emitted zigzag point to (x, y), split into
// parts when it exceeds the maximum length; `side` is the rail of (x, y).
void emitZigzagStitch(float fromX, float fromY, float x, float y, std::int32_t side);

}  // namespace ESP
