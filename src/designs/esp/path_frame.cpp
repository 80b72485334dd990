// The frame of the path calculation module: the entry, the parameters, the
// input reader and the output writer.
#include <algorithm>
#include <cmath>
#include <memory>

#include "designs/esp/path_module.h"
#include "system/tcsi/assertion.h"

namespace ESP {

PathState detail::gPathState;
std::atomic<bool> detail::gPathBusy{false};
std::atomic<bool> detail::gCopyFromBlock{true};

namespace {

constexpr const char* kSourcePath = "esp/defaultconfig/pathstate";
constexpr float kShortestMaximumLength = 1.0f;

PathState& gPathState = detail::gPathState;

// Puts a code into the first free place; a full list keeps its codes.
void appendCode(TPointCodes& codes, std::int8_t code) noexcept {
  for (std::int8_t& place : codes) {
    if (place == eCodeNone) {
      place = code;
      return;
    }
  }
}

// The end markers must reach the block even when the record's own codes
// fill every place: they then take the last two places.
void appendEndMarkers(TPointCodes& codes) noexcept {
  int free = 0;
  for (std::int8_t place : codes) free += place == eCodeNone ? 1 : 0;
  if (free < 2) {
    codes[kCodeCount - 2] = eCodeNone;
    codes[kCodeCount - 1] = eCodeNone;
  }
  appendCode(codes, eCodeInputEndFirst);
  appendCode(codes, eCodeInputEndSecond);
}

// A factor that is not a number is out of range as well.
float clampedScale(float factor) noexcept {
  if (std::isnan(factor) || factor < 0.01f || factor > 3.0f) return 1.0f;
  return factor;
}

// The provider's codes as point codes (their low byte), non-zero ones first.
TPointCodes compactedCodes(const SPathRecord& record) noexcept {
  TPointCodes codes{};
  if ((record.codes[0] | record.codes[1] | record.codes[2] | record.codes[3] | record.codes[4]) == 0) return codes;
  int at = 0;
  for (std::int32_t code : record.codes) {
    const auto byte = static_cast<std::int8_t>(static_cast<std::uint8_t>(code & 0xFF));
    if (byte != eCodeNone) codes[at++] = byte;
  }
  return codes;
}

bool takeFromProvider(SPathRecord& record) {
  PathState& s = gPathState;
  record = SPathRecord{};
  int dx = 0, dy = 0;
  int codes[kCodeCount] = {0, 0, 0, 0, 0};
  const bool more = s.provider->getNextStitch(dx, dy, codes);
  if (more) {
    record.dx = dx;
    record.dy = dy;
    std::copy(codes, codes + kCodeCount, record.codes.begin());
  }
  return more;
}

// A step of at most `limit` units, rounded half away from zero and held at
// the limit as `moveTo` takes it. The rounding never passes a whole limit:
// the step is then the rounding alone.
inline std::int32_t stepWithin(float d, float limit) noexcept {
  if (limit == static_cast<float>(static_cast<std::int32_t>(limit))) {
    return static_cast<std::int32_t>(d + std::copysign(0.5f, d));
  }
  return static_cast<std::int32_t>(std::clamp(roundHalfAway(d), -limit, limit));
}

// The step of the copy's plain writing to the scaled point (px, py): the
// point is present and in range, and one step from where the output stands.
inline bool plainStep(float px, float py, std::int32_t outputX, std::int32_t outputY, float limit, std::int32_t& ix,
                      std::int32_t& iy) noexcept {
  if (!(py < kMissing && std::fabs(px) < 3400.5f && std::fabs(py) < 3400.5f)) return false;
  const float dX = 10.0f * px - static_cast<float>(outputX);
  const float dY = 10.0f * py - static_cast<float>(outputY);
  if (std::max(std::fabs(dX), std::fabs(dY)) > limit) return false;
  ix = stepWithin(dX, limit);
  iy = stepWithin(dY, limit);
  return true;
}

// Takes one output record while the writer is open and no codes wait for
// it: the record held is handed over and this one held in its place. Any
// other state goes through the full writer.
inline void takePlainRecord(std::int32_t dx, std::int32_t dy, std::int32_t jumpFlag) {
  PathState& s = gPathState;
  if (s.writerFirst || s.writerState != eWriterOpen || hasAnyCode(s.nextCodes)) {
    takeRecord(dx, dy, jumpFlag);
    return;
  }
  s.provider->addStitch(s.pending.dx, s.pending.dy, s.pending.codes[0]);
  s.pending.dx = dx;
  s.pending.dy = dy;
  s.pending.codes = {jumpFlag == 1 ? eCodeJump : eCodeNone, 0, 0, 0, 0};
}

// The copy's writer: while the writer is open, nothing is to be skipped
// or forced and a point is one step away, it writes the point as
// `emitPoint` would, with the writer's fields kept in registers; any other
// point goes through `emitPoint`. `load` takes the fields, `store` puts
// them back.
class CCopyWriter {
 public:
  CCopyWriter() noexcept
      : s_(gPathState), provider_(s_.provider), limit_(s_.maximumStep), scaleX_(s_.scaleX), scaleY_(s_.scaleY) {}
  CCopyWriter(const CCopyWriter&) = delete;
  CCopyWriter& operator=(const CCopyWriter&) = delete;

  void load() noexcept {
    outputX_ = s_.outputX;
    outputY_ = s_.outputY;
    heldDx_ = s_.pending.dx;
    heldDy_ = s_.pending.dy;
    heldCode_ = s_.pending.codes[0];
    heldOwn_ = false;
    plain_ = !s_.writerFirst && s_.writerState == eWriterOpen && !s_.forceJump && s_.skipCount == 0 &&
             !s_.columnRunWriting;
  }
  void store() noexcept {
    s_.outputX = outputX_;
    s_.outputY = outputY_;
    if (heldOwn_) {
      s_.pending = SPathRecord{};
      s_.pending.dx = heldDx_;
      s_.pending.dy = heldDy_;
    }
    if (emitted_) {
      s_.nextCodes = TPointCodes{};
      s_.pointEmitted = true;
      s_.lastPoint = last_;
      emitted_ = false;
    }
  }
  bool plain() const noexcept { return plain_; }
  bool standsOn(std::int32_t x, std::int32_t y) const noexcept { return outputX_ == x && outputY_ == y; }
  // A stretch of plain steps that the caller hands to the provider itself:
  // it takes the held record here and gives back the record it holds, where
  // the output stands and the last point it wrote, scaled.
  void heldRecord(int& dx, int& dy, int& code) const noexcept {
    dx = heldDx_;
    dy = heldDy_;
    code = heldCode_;
  }
  void tookSteps(int heldDx, int heldDy, std::int32_t outputX, std::int32_t outputY, SPathPoint last) noexcept {
    heldDx_ = heldDx;
    heldDy_ = heldDy;
    heldCode_ = eCodeNone;
    heldOwn_ = true;
    outputX_ = outputX;
    outputY_ = outputY;
    last_ = last;
    emitted_ = true;
  }
  // Writes the block's point (x, y), whose X is not missing, scaled.
  // Inlined at each of its few places, so that the fields stay in
  // registers.
  __attribute__((always_inline)) void write(float x, float y) {
    const float px = x * scaleX_;
    const float py = y * scaleY_;
    std::int32_t ix = 0, iy = 0;
    if (plain_ && plainStep(px, py, outputX_, outputY_, limit_, ix, iy)) {
      // Handed over as copies: the provider must not see the fields
      // themselves, which would keep them in memory.
      const int dx = heldDx_, dy = heldDy_, code = heldCode_;
      provider_->addStitch(dx, dy, code);
      heldDx_ = ix;
      heldDy_ = iy;
      heldCode_ = eCodeNone;
      heldOwn_ = true;
      outputX_ += ix;
      outputY_ += iy;
      last_ = SPathPoint{px, py};
      emitted_ = true;
      return;
    }
    store();
    emitPoint(px, py);
    load();
  }

 private:
  PathState& s_;
  IEspDataProvider* const provider_;
  const float limit_;
  const float scaleX_;
  const float scaleY_;
  std::int32_t outputX_ = 0;
  std::int32_t outputY_ = 0;
  // The held record; its codes are the writer's while `heldOwn_` is false.
  int heldDx_ = 0;
  int heldDy_ = 0;
  int heldCode_ = 0;
  bool heldOwn_ = false;
  SPathPoint last_;
  bool emitted_ = false;
  bool plain_ = false;
};

// The move of `moveTo` once no codes wait for a zero move.
void moveWithoutCodes(float x, float y) {
  PathState& s = gPathState;
  const float dX = x - static_cast<float>(s.outputX);
  const float dY = y - static_cast<float>(s.outputY);
  const float m = std::max(std::fabs(dX), std::fabs(dY));
  const float limit = s.maximumStep;
  if (!(m > limit)) {
    // One step, as nearly every stitch is.
    const std::int32_t ix = stepWithin(dX, limit);
    const std::int32_t iy = stepWithin(dY, limit);
    takePlainRecord(ix, iy, s.forceJump ? 1 : 0);
    s.outputX += ix;
    s.outputY += iy;
    s.forceJump = false;
    return;
  }
  // Points and targets stay within -34000 to 34000 units: the count stays small.
  const auto n = static_cast<std::int32_t>(std::ceil(m / s.stepDivisor));
  std::int32_t jump = 1;
  const float stepX = n > 1 ? dX / static_cast<float>(n) : dX;
  const float stepY = n > 1 ? dY / static_cast<float>(n) : dY;
  float currentX = stepX, currentY = stepY;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i == n) jump = 0;
    // A step may round up past the limit only by float error: it is held at
    // the limit and the rest carried on.
    const float sx = std::clamp(roundHalfAway(currentX), -limit, limit);
    const float sy = std::clamp(roundHalfAway(currentY), -limit, limit);
    const auto ix = static_cast<std::int32_t>(sx);
    const auto iy = static_cast<std::int32_t>(sy);
    takePlainRecord(ix, iy, s.forceJump ? 1 : jump);
    s.outputX += ix;
    s.outputY += iy;
    currentX = stepX + currentX - sx;
    currentY = stepY + currentY - sy;
  }
  s.forceJump = false;
}

// The zero-length point behind a last move, which carries the end markers.
SPathRecord endMarkerRecord() noexcept {
  SPathRecord record;
  record.codes[0] = eCodeInputEndFirst;
  record.codes[1] = eCodeInputEndSecond;
  return record;
}

// The record the reader looks at next, as the provider handed it: kept in
// the provider's own form while plain records are read in a loop.
struct SAheadRecord {
  int dx = 0;
  int dy = 0;
  int codes[kCodeCount] = {0, 0, 0, 0, 0};
  // Holds a code in the low byte of one of its codes.
  bool coded = false;

  explicit SAheadRecord(const SPathRecord& record) noexcept
      : dx(record.dx),
        dy(record.dy),
        codes{record.codes[0], record.codes[1], record.codes[2], record.codes[3], record.codes[4]},
        coded(((record.codes[0] | record.codes[1] | record.codes[2] | record.codes[3] | record.codes[4]) & 0xFF) !=
              0) {}
  // A record that moves and holds no code.
  bool plain() const noexcept { return !coded && (dx != 0 || dy != 0); }
  // A record that moves and holds the jump code alone: a jump inside a run.
  bool movingJump() const noexcept {
    return (dx != 0 || dy != 0) && (codes[0] & 0xFF) == eCodeJump &&
           ((codes[1] | codes[2] | codes[3] | codes[4]) & 0xFF) == 0;
  }
  // Takes the provider's next record; false when there is none.
  bool take(IEspDataProvider* provider) {
    dx = 0;
    dy = 0;
    for (int& code : codes) code = 0;
    if (!provider->getNextStitch(dx, dy, codes)) return false;
    // One by one: the provider has just stored them one by one, and a
    // wider load of them would wait for those stores to land.
    coded = false;
    for (int code : codes) {
      if ((code & 0xFF) != 0) {
        coded = true;
        break;
      }
    }
    return true;
  }
  SPathRecord record() const noexcept {
    SPathRecord r;
    r.dx = dx;
    r.dy = dy;
    std::copy(codes, codes + kCodeCount, r.codes.begin());
    return r;
  }
};

// Puts the reader's fields back behind a loop that kept them and read
// `read` more records; `more` tells whether `ahead` is one.
void putBackReader(const SAheadRecord& ahead, bool more, float inputX, float inputY, std::int32_t read) noexcept {
  PathState& s = gPathState;
  s.lookAhead = more ? ahead.record() : endMarkerRecord();
  s.inputMore = more;
  s.inputX = inputX;
  s.inputY = inputY;
  s.inputRecordsRead += read;
  s.currentCodes = TPointCodes{};
}

}  // namespace


void resetPathState(IEspDataProvider* provider) {
  // In place: the record is too large for a temporary on a task's stack.
  std::destroy_at(&gPathState);
  std::construct_at(&gPathState);
  gPathState.provider = provider;
  gPathState.zeroSquare = leastSquareNotBelow(gPathState.thresholds.zeroStitch);
}

void setParameters(float scaleX, float scaleY, float lengthFactor, float maximumLength) {
  PathState& s = gPathState;
  s.scaleX = scaleX;
  s.scaleY = scaleY;
  s.lengthFactor = lengthFactor;
  if (maximumLength > 0.0f) {
    // The zigzag split leaves 1 mm free at both ends of a stitch, so a
    // shorter maximum could not be kept there and would only multiply the
    // points of every stitch (without end as it nears 0).
    s.maximumLength = std::max(maximumLength, kShortestMaximumLength);
    s.maximumLengthGiven = true;
  } else {
    s.maximumLength = s.maximumStep - 0.5f;
  }
  if (s.maximumStep < 0.5f || s.maximumStep > 12.7f) s.maximumStep = 9.2f;
  if (!(s.maximumLength > 0.0f)) s.maximumLength = s.maximumStep - 0.5f;
  s.maximumStep *= 10.0f;
  s.stepDivisor = s.maximumStep;

  s.scaleX = clampedScale(s.scaleX);
  s.scaleY = clampedScale(s.scaleY);
  if (s.scaleX != 1.0f || s.scaleY != 1.0f) {
    s.recalculationWanted = true;
    s.geometryChanged = true;
  }
  // A given maximum length always leads to a recalculation.
  if (s.maximumLengthGiven && s.scaleX == 1.0f && s.scaleY == 1.0f) {
    s.scaleX = 1.01f;
    s.scaleY = 1.01f;
    s.recalculationWanted = true;
    s.geometryChanged = true;
  }
  if (std::isnan(s.lengthFactor)) {
    s.lengthFactor = 1.0f;
  } else {
    s.lengthFactor = std::clamp(s.lengthFactor, 0.1f, 4.0f);
  }
  if (s.lengthFactor != 1.0f) {
    s.recalculationWanted = true;
    s.geometryChanged = true;
  }
  s.averageScale = (s.scaleX + s.scaleY) / 2.0f;
}

float roundHalfAway(float value) noexcept {
  const float shifted = value < 0.0f ? value - 0.5f : value + 0.5f;
  // Whole numbers within the 32-bit range truncate through the integer
  // conversion; beyond it (and for NaN) the float is whole already or is
  // left to the library.
  if (shifted > -2.0e9f && shifted < 2.0e9f) return static_cast<float>(static_cast<std::int32_t>(shifted));
  return std::trunc(shifted);
}

SPathPoint readInputPoint() {
  PathState& s = gPathState;
  s.currentCodes = TPointCodes{};
  float dx = 0.0f, dy = 0.0f;
  bool atEnd = false;
  bool take = true;
  if (s.firstRead) {
    s.firstRead = false;
    s.inputMore = takeFromProvider(s.lookAhead);
    if (!s.inputMore) {
      atEnd = true;
      take = false;
    }
  }
  if (take) {
    dx = static_cast<float>(s.lookAhead.dx);
    dy = static_cast<float>(s.lookAhead.dy);
    s.currentCodes = compactedCodes(s.lookAhead);
    if (!s.inputMore) {
      s.inputEnded = true;
    } else {
      s.inputMore = takeFromProvider(s.lookAhead);
      if (s.inputMore) {
        ++s.inputRecordsRead;
      } else {
        atEnd = true;
      }
    }
  }
  if (atEnd) {
    if (dx == 0.0f && dy == 0.0f) {
      appendEndMarkers(s.currentCodes);
      s.inputEnded = true;
    } else {
      // One more zero-length point carries the end markers.
      s.lookAhead = endMarkerRecord();
    }
  }
  s.inputX += dx;
  s.inputY += dy;
  if (dx == 0.0f && dy == 0.0f) appendCode(s.currentCodes, eCodeZeroLength);
  return SPathPoint{s.inputX, s.inputY};
}

std::int32_t readPlainInputPoints(std::int32_t index, std::int32_t end) {
  PathState& s = gPathState;
  if (s.firstRead || !s.inputMore) return index;
  // The reader's fields are kept here while the loop runs and put back
  // behind it: each record would otherwise store and reload them.
  const std::int32_t first = index;
  SAheadRecord ahead(s.lookAhead);
  float inputX = s.inputX, inputY = s.inputY;
  bool more = true;
  std::int32_t read = 0;
  // What `readInputPoint` does for a record that moves and holds no code
  // (in its low byte), with a record still behind it.
  while (more && index < end && ahead.plain()) {
    inputX += static_cast<float>(ahead.dx);
    inputY += static_cast<float>(ahead.dy);
    more = ahead.take(s.provider);
    if (more) ++read;
    s.blockX[index] = inputX;
    s.blockY[index] = inputY;
    s.blockCodes[index] = TPointCodes{};
    ++index;
  }
  // Into millimetres where the point is not missing; in a loop of its own,
  // so that it divides several points at a time.
  for (std::int32_t i = first; i < index; ++i) {
    const float x = s.blockX[i], y = s.blockY[i];
    const bool present = x < kMissing;
    s.blockX[i] = present ? x / 10.0f : x;
    s.blockY[i] = present ? y / 10.0f : y;
  }
  if (index > first) putBackReader(ahead, more, inputX, inputY, read);
  return index;
}

bool processesWhileReading() noexcept {
  const PathState& s = gPathState;
  return s.processingBlocks && !s.recalculationWanted && detail::gCopyFromBlock.load(std::memory_order_relaxed);
}

bool writesAhead() noexcept {
  const PathState& s = gPathState;
  if (!processesWhileReading()) return false;
  // The copy's next run starts from the point written last, and skips it
  // (which also drops codes left for a zero move).
  return s.lastPoint.x < kMissing && s.skipCount == 0;
}

std::int32_t writeAheadPlainInputPoints(std::int32_t index, std::int32_t end) {
  PathState& s = gPathState;
  if (s.firstRead || !s.inputMore) return index;
  IEspDataProvider* const provider = s.provider;
  const float zeroSquare = s.zeroSquare;
  const float scaleX = s.scaleX, scaleY = s.scaleY;
  const bool unitScales = scaleX == 1.0f && scaleY == 1.0f;
  const std::int32_t first = index;
  CCopyWriter writer;
  writer.load();
  // The reader's fields, kept here while the loop runs.
  SAheadRecord ahead(s.lookAhead);
  float inputX = s.inputX, inputY = s.inputY;
  // The point the copy measures the next stitch from, in the block's terms.
  float lastX = s.lastPoint.x / scaleX, lastY = s.lastPoint.y / scaleY;
  bool more = true;
  std::int32_t read = 0;
  // A jump inside a run is passed over by the copy: the reader stores it as
  // it stores any other such point and goes on.
  const auto goesOn = [&] { return more && index < end && (ahead.plain() || ahead.movingJump()); };
  while (goesOn()) {
    if (ahead.coded) {
      const float nextX = inputX + static_cast<float>(ahead.dx);
      const float nextY = inputY + static_cast<float>(ahead.dy);
      const bool present = nextX < kMissing;
      s.blockX[index] = present ? nextX / 10.0f : nextX;
      s.blockY[index] = present ? nextY / 10.0f : nextY;
      s.blockCodes[index] = TPointCodes{eCodeJump, 0, 0, 0, 0};
      ++index;
      inputX = nextX;
      inputY = nextY;
      more = ahead.take(provider);
      if (more) ++read;
      continue;
    }
    // Where the output stands on the point read last and the copy measures
    // from it, a stitch of up to 126 units to a point within 3400.4 mm is
    // written as its own move: every whole position of that range divided
    // into millimetres and multiplied back is the position again, so the
    // step is the record's move, one step (below 127), and lands on the
    // point; and no such stitch is short (0.1 mm at least, within 0.0003 mm
    // of rounding).
    if (unitScales && writer.plain() && std::fabs(inputX) <= 34004.0f && std::fabs(inputY) <= 34004.0f &&
        lastX == inputX / 10.0f && lastY == inputY / 10.0f) {
      auto unitX = static_cast<std::int32_t>(inputX), unitY = static_cast<std::int32_t>(inputY);
      if (writer.standsOn(unitX, unitY)) {
        // Only what the loop needs is kept in it: each record's move is the
        // step of the record held next.
        int heldDx = 0, heldDy = 0, heldCode = 0;
        writer.heldRecord(heldDx, heldDy, heldCode);
        const std::int32_t from = index;
        while (more && index < end && ahead.plain() && ahead.dx >= -126 && ahead.dx <= 126 && ahead.dy >= -126 &&
               ahead.dy <= 126 && unitX + ahead.dx >= -34004 && unitX + ahead.dx < 30000 &&
               unitY + ahead.dy >= -34004 && unitY + ahead.dy <= 34004) {
          provider->addStitch(heldDx, heldDy, heldCode);
          heldDx = ahead.dx;
          heldDy = ahead.dy;
          heldCode = eCodeNone;
          unitX += ahead.dx;
          unitY += ahead.dy;
          s.blockX[index] = static_cast<float>(unitX);
          s.blockY[index] = static_cast<float>(unitY);
          s.blockCodes[index] = TPointCodes{};
          ++index;
          more = ahead.take(provider);
          if (more) ++read;
        }
        if (index > from) {
          // Into millimetres, several points at a time.
          for (std::int32_t i = from; i < index; ++i) {
            s.blockX[i] /= 10.0f;
            s.blockY[i] /= 10.0f;
          }
          inputX = static_cast<float>(unitX);
          inputY = static_cast<float>(unitY);
          lastX = s.blockX[index - 1];
          lastY = s.blockY[index - 1];
          writer.tookSteps(heldDx, heldDy, unitX, unitY, SPathPoint{lastX, lastY});
        }
        if (!goesOn()) break;
        if (ahead.coded) continue;
      }
    }
    const float nextX = inputX + static_cast<float>(ahead.dx);
    const float nextY = inputY + static_cast<float>(ahead.dy);
    // Where the copy would stop writing, keep the point it writes from, or
    // cut the run, the reader goes on alone.
    if (!(nextX < kMissing)) {
      s.writingAhead = false;
      break;
    }
    const float x = nextX / 10.0f, y = nextY / 10.0f;
    if (!(y * scaleY < kMissing) || squaredDistance(lastX, lastY, x, y) < zeroSquare) {
      s.writingAhead = false;
      break;
    }
    writer.write(x, y);
    lastX = x;
    lastY = y;
    inputX = nextX;
    inputY = nextY;
    more = ahead.take(provider);
    if (more) ++read;
    s.blockX[index] = x;
    s.blockY[index] = y;
    s.blockCodes[index] = TPointCodes{};
    ++index;
  }
  writer.store();
  if (index > first) {
    putBackReader(ahead, more, inputX, inputY, read);
    s.writtenAhead = index - 1;
  }
  return index;
}

void emitPoint(float x, float y) {
  PathState& s = gPathState;
  s.nextCodes = TPointCodes{};
  if (s.skipCount >= 1) {
    --s.skipCount;
    return;
  }
  if (!(x < kMissing) || !(y < kMissing)) return;
  // Rounded half away from zero, x and y lie within -3400 to 3400.
  if (std::fabs(x) < 3400.5f && std::fabs(y) < 3400.5f) {
    moveWithoutCodes(10.0f * x, 10.0f * y);
    s.pointEmitted = true;
  }
  if (!s.columnRunWriting) s.lastPoint = SPathPoint{x, y};
}

void moveTo(float x, float y) {
  PathState& s = gPathState;
  if (hasAnyCode(s.nextCodes)) {
    takeRecord(0, 0, 0);
    return;
  }
  moveWithoutCodes(x, y);
}

void takeRecord(std::int32_t dx, std::int32_t dy, std::int32_t jumpFlag) {
  PathState& s = gPathState;
  if (s.writerFirst) {
    s.pending = SPathRecord{};
    s.writerState = eWriterOpen;
  }
  if (s.writerState == eWriterClosed) return;
  const bool wasClosing = s.writerState == eWriterClosing;
  if (wasClosing) s.writerState = eWriterClosed;

  SPathRecord record;
  record.dx = dx;
  record.dy = dy;
  int at = 0;
  bool jumpCode = false;
  if (hasAnyCode(s.nextCodes)) {
    for (std::int8_t code : s.nextCodes) {
      switch (code) {
        case eCodeNone:
        case eCodeZeroLength:
          break;
        case eCodeInputEndFirst:
        case eCodeInputEndSecond:
          if (!wasClosing) s.writerState = eWriterClosing;
          break;
        // Only the entry's own end record ends the output.
        case eCodeEnd:
        case eCodeRunMarker:
        case eCodeNotWritten96:
        case eCodeNotWritten97:
          break;
        default:
          if (code == eCodeJump) jumpCode = true;
          record.codes[at++] = code < 0 ? code + 256 : code;
          break;
      }
    }
  }
  if (!jumpCode && jumpFlag == 1 && at < kCodeCount) record.codes[at] = eCodeJump;
  if (!s.writerFirst) s.provider->addStitch(s.pending.dx, s.pending.dy, s.pending.codes[0]);
  s.writerFirst = false;
  s.pending = record;
}

void copyRunFromBlock(std::int32_t runEnd) {
  PathState& s = gPathState;
  const float zeroSquare = s.zeroSquare;
  CCopyWriter writer;
  // As in `copyRun`, a missing point ends the writing, not the run.
  bool writing = true;
  const auto write = [&](float x, float y) __attribute__((always_inline)) {
    if (!writing) return;
    if (!(x < kMissing)) {
      writing = false;
      return;
    }
    writer.write(x, y);
  };

  // The entries that `collectRun` would make, counted, and the point of the
  // last one.
  std::int32_t entries = 0;
  float lastX = kMissing, lastY = kMissing;
  if (s.lastPoint.x < kMissing) {
    entries = 1;
    lastX = s.lastPoint.x / s.scaleX;
    lastY = s.lastPoint.y / s.scaleY;
  } else {
    s.skipCount = 0;
  }
  writer.load();
  const std::int32_t end = std::min(runEnd, s.blockSize + 1);
  std::int32_t index = s.cursor;
  // Points written as they were read are only passed: each was written as
  // this loop would write it, a run cut among them included (the run's first
  // entry is then the point written last, which the start skips).
  if (index <= s.writtenAhead && entries == 1) {
    const std::int32_t behind = std::min(s.writtenAhead + 1, end);
    std::int32_t lastIndex = 0;
    if (entries + (end - index) <= kMaxEntries) {
      // The run ends before the run table would be full: only its last
      // point is wanted, and that it has one. The count stays below the
      // true one, so neither the table's end nor the run's start is met.
      for (std::int32_t i = behind - 1; i >= index && lastIndex == 0; --i) {
        if (!hasAnyCode(s.blockCodes[i])) lastIndex = i;
      }
      if (lastIndex > 0) {
        write(lastX, lastY);
        entries = 2;
      }
      index = behind;
    } else {
      for (; index < behind; ++index) {
        if (hasAnyCode(s.blockCodes[index])) continue;
        if (entries >= kMaxEntries) break;
        if (++entries == 2) write(lastX, lastY);
        lastIndex = index;
      }
    }
    if (lastIndex > 0) {
      lastX = s.blockX[lastIndex];
      lastY = s.blockY[lastIndex];
    }
  }
  for (; index < end; ++index) {
    if (hasAnyCode(s.blockCodes[index])) continue;
    if (entries >= kMaxEntries) break;
    const float x = s.blockX[index], y = s.blockY[index];
    ++entries;
    if (entries == 1) {
      lastX = x;
      lastY = y;
      continue;
    }
    // A run of one entry writes nothing: the first waits for the second.
    if (entries == 2) write(lastX, lastY);
    if (squaredDistance(lastX, lastY, x, y) < zeroSquare) {
      // A short stitch right behind the run's start ends the run with it;
      // later, it is left to begin the next run (the input's last keeps it).
      if (entries == 2) {
        write(x, y);
        ++index;
      } else if (s.endReached) {
        write(x, y);
      }
      break;
    }
    write(x, y);
    lastX = x;
    lastY = y;
  }
  writer.store();
  s.cursor = index;
}

void setCopyFromBlock(bool fromBlock) noexcept { detail::gCopyFromBlock.store(fromBlock, std::memory_order_relaxed); }

void calculateStitchPath(float scaleX, float scaleY, float lengthFactor, float maximumLength,
                         IEspDataProvider* provider) {
  TCSI::assertThat(provider != nullptr, kSourcePath);
  // Checked and taken in one step; a second caller finds it taken.
  TCSI::assertThat(!detail::gPathBusy.exchange(true), kSourcePath);
  // Given back also when a provider's failure unwinds the pass.
  struct SBusy {
    SBusy() = default;
    ~SBusy() { detail::gPathBusy.store(false); }
    SBusy(const SBusy&) = delete;
    SBusy& operator=(const SBusy&) = delete;
  } busy;
  resetPathState(provider);
  PathState& s = gPathState;
  setParameters(scaleX, scaleY, lengthFactor, maximumLength);

  readInputBlock();
  processBlocks();

  if (s.pendingStartSet) {
    s.skipCount = 0;
    s.forceJump = true;
    s.pendingStartSet = false;
    emitPoint(s.pendingStart.x * s.scaleX, s.pendingStart.y * s.scaleY);
  }
  // The record the writer holds at the end is, as a rule, the zero move
  // that the end markers took (no codes): it is not written.
  const auto endFiller = [] {
    const SPathRecord& held = gPathState.pending;
    return held.dx == 0 && held.dy == 0 && held.codes[0] == eCodeNone;
  };
  if (s.outputX != s.targetX || s.outputY != s.targetY) {
    // The path must end on the target: the move goes on behind the filler.
    if (endFiller()) s.writerFirst = true;
    s.writerState = eWriterOpen;
    s.forceJump = true;
    s.nextCodes = TPointCodes{};
    moveTo(static_cast<float>(s.targetX), static_cast<float>(s.targetY));
  }
  // Any other record still held belongs to the path (a move to the target,
  // a colour change at the very end) and is written before the end record.
  if (!s.writerFirst && s.writerState == eWriterOpen && !endFiller()) {
    s.provider->addStitch(s.pending.dx, s.pending.dy, s.pending.codes[0]);
  }
  const int zero = 0;
  const int end = eCodeEnd;
  s.provider->addStitch(zero, zero, end);
}

}  // namespace ESP
