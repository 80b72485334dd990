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

}  // namespace


void resetPathState(IEspDataProvider* provider) {
  // In place: the record is too large for a temporary on a task's stack.
  std::destroy_at(&gPathState);
  std::construct_at(&gPathState);
  gPathState.provider = provider;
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
  SPathRecord ahead = s.lookAhead;
  std::int32_t anyCode = ahead.codes[0] | ahead.codes[1] | ahead.codes[2] | ahead.codes[3] | ahead.codes[4];
  float inputX = s.inputX, inputY = s.inputY;
  bool more = true;
  std::int32_t read = 0;
  // What `readInputPoint` does for a record that moves and holds no code
  // (in its low byte), with a record still behind it.
  while (more && index < end && (anyCode & 0xFF) == 0 && (ahead.dx != 0 || ahead.dy != 0)) {
    inputX += static_cast<float>(ahead.dx);
    inputY += static_cast<float>(ahead.dy);
    int dx = 0, dy = 0;
    int codes[kCodeCount] = {0, 0, 0, 0, 0};
    more = s.provider->getNextStitch(dx, dy, codes);
    if (more) {
      ++read;
      ahead.dx = dx;
      ahead.dy = dy;
      anyCode = 0;
      for (int i = 0; i < kCodeCount; ++i) {
        ahead.codes[i] = codes[i];
        anyCode |= codes[i];
      }
    } else {
      ahead = endMarkerRecord();
    }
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
  if (index > first) {
    s.lookAhead = ahead;
    s.inputMore = more;
    s.inputX = inputX;
    s.inputY = inputY;
    s.inputRecordsRead += read;
    s.currentCodes = TPointCodes{};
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
  IEspDataProvider* const provider = s.provider;
  const float zeroSquare = leastSquareNotBelow(s.thresholds.zeroStitch);
  const float limit = s.maximumStep;
  const float scaleX = s.scaleX, scaleY = s.scaleY;
  // The writer's fields are kept here while the writer is open, nothing
  // is to be skipped or forced and each point is one step away: then a
  // point is written as `emitPoint` writes it, without storing and
  // reloading the fields. Any other point goes through `emitPoint`.
  std::int32_t outputX = 0, outputY = 0;
  // The held record; its codes are the writer's while `heldOwn` is false.
  int heldDx = 0, heldDy = 0, heldCode = 0;
  bool heldOwn = false;
  SPathPoint last;
  bool emitted = false;
  bool plain = false;
  const auto load = [&] {
    outputX = s.outputX;
    outputY = s.outputY;
    heldDx = s.pending.dx;
    heldDy = s.pending.dy;
    heldCode = s.pending.codes[0];
    heldOwn = false;
    plain = !s.writerFirst && s.writerState == eWriterOpen && !s.forceJump && s.skipCount == 0 &&
            !s.columnRunWriting;
  };
  const auto store = [&] {
    s.outputX = outputX;
    s.outputY = outputY;
    if (heldOwn) {
      s.pending = SPathRecord{};
      s.pending.dx = heldDx;
      s.pending.dy = heldDy;
    }
    if (emitted) {
      s.nextCodes = TPointCodes{};
      s.pointEmitted = true;
      s.lastPoint = last;
      emitted = false;
    }
  };
  // As in `copyRun`, a missing point ends the writing, not the run.
  bool writing = true;
  // Inlined at each of its few places, so that the kept fields stay in
  // registers.
  const auto write = [&](float x, float y) __attribute__((always_inline)) {
    if (!writing) return;
    if (!(x < kMissing)) {
      writing = false;
      return;
    }
    const float px = x * scaleX;
    const float py = y * scaleY;
    if (plain && py < kMissing && std::fabs(px) < 3400.5f && std::fabs(py) < 3400.5f) {
      const float tx = 10.0f * px;
      const float ty = 10.0f * py;
      const float dX = tx - static_cast<float>(outputX);
      const float dY = ty - static_cast<float>(outputY);
      if (!(std::max(std::fabs(dX), std::fabs(dY)) > limit)) {
        const std::int32_t ix = stepWithin(dX, limit);
        const std::int32_t iy = stepWithin(dY, limit);
        provider->addStitch(heldDx, heldDy, heldCode);
        heldDx = ix;
        heldDy = iy;
        heldCode = eCodeNone;
        heldOwn = true;
        outputX += ix;
        outputY += iy;
        last = SPathPoint{px, py};
        emitted = true;
        return;
      }
    }
    store();
    emitPoint(px, py);
    load();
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
  load();
  const std::int32_t end = std::min(runEnd, s.blockSize + 1);
  std::int32_t index = s.cursor;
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
  store();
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
