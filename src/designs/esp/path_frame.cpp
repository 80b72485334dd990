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
      s.lookAhead = SPathRecord{};
      s.lookAhead.codes[0] = eCodeInputEndFirst;
      s.lookAhead.codes[1] = eCodeInputEndSecond;
    }
  }
  s.inputX += dx;
  s.inputY += dy;
  if (dx == 0.0f && dy == 0.0f) appendCode(s.currentCodes, eCodeZeroLength);
  return SPathPoint{s.inputX, s.inputY};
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
    moveTo(10.0f * x, 10.0f * y);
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
  const float dX = x - static_cast<float>(s.outputX);
  const float dY = y - static_cast<float>(s.outputY);
  const float m = std::max(std::fabs(dX), std::fabs(dY));
  // Points and targets stay within -34000 to 34000 units: the count stays small.
  std::int32_t n = 1;
  std::int32_t jump = 0;
  if (m > s.maximumStep) {
    n = static_cast<std::int32_t>(std::ceil(m / s.stepDivisor));
    jump = 1;
  }
  const float stepX = n > 1 ? dX / static_cast<float>(n) : dX;
  const float stepY = n > 1 ? dY / static_cast<float>(n) : dY;
  float currentX = stepX, currentY = stepY;
  const float limit = s.maximumStep;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i == n) jump = 0;
    // A step may round up past the limit only by float error: it is held at
    // the limit and the rest carried on.
    const float sx = std::clamp(roundHalfAway(currentX), -limit, limit);
    const float sy = std::clamp(roundHalfAway(currentY), -limit, limit);
    const auto ix = static_cast<std::int32_t>(sx);
    const auto iy = static_cast<std::int32_t>(sy);
    takeRecord(ix, iy, s.forceJump ? 1 : jump);
    s.outputX += ix;
    s.outputY += iy;
    currentX = stepX + currentX - sx;
    currentY = stepY + currentY - sy;
  }
  s.forceJump = false;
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
