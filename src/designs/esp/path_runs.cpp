// Blocks, runs and run kinds of the path calculation module: the input is
// buffered in blocks of points, cut into runs at every coded point, and each
// run is collected into the run table, where its kind of stitching is
// recognised before it is handed to the regeneration of that kind.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "designs/esp/path_module.h"

namespace ESP {

namespace {

bool hasCode(const TPointCodes& codes, std::int8_t code) noexcept {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Every code of the point is a jump code: a jump inside a run.
bool onlyJumps(const TPointCodes& codes) noexcept {
  bool any = false;
  for (std::int8_t c : codes) {
    if (c == eCodeNone) continue;
    if (c != eCodeJump) return false;
    any = true;
  }
  return any;
}

bool isEndMarker(std::int8_t code) noexcept {
  return code == eCodeInputEndFirst || code == eCodeInputEndSecond;
}

// A position in 0.1 mm as a whole number, held inside the 32-bit range.
std::int32_t toUnits(float value) noexcept {
  const float rounded = roundHalfAway(value);
  if (!(rounded > -2.0e9f)) return -2000000000;
  if (!(rounded < 2.0e9f)) return 2000000000;
  return static_cast<std::int32_t>(rounded);
}

// Codes of up to seven places, cut to five: the markers the loop needs (the
// end markers, the zero length and the run marker) outrank carried codes.
TPointCodes fitCodes(const std::int8_t* codes, int count) noexcept {
  TPointCodes out{};
  int keepOthers = kCodeCount;
  for (int i = 0; i < count; ++i) {
    const std::int8_t c = codes[i];
    if (isEndMarker(c) || c == eCodeZeroLength || c == eCodeRunMarker) --keepOthers;
  }
  int at = 0;
  for (int i = 0; i < count && at < kCodeCount; ++i) {
    const std::int8_t c = codes[i];
    const bool marker = isEndMarker(c) || c == eCodeZeroLength || c == eCodeRunMarker;
    if (!marker) {
      if (keepOthers <= 0) continue;
      --keepOthers;
    }
    out[at++] = c;
  }
  return out;
}

void storePoint(std::int32_t index, float x, float y, const TPointCodes& codes) noexcept {
  PathState& s = pathState();
  s.blockX[index] = x;
  s.blockY[index] = y;
  s.blockCodes[index] = codes;
}

float angleDifference(float a, float b) noexcept {
  float d = std::fabs(a - b);
  while (d > angle::kTwoPi) d -= angle::kTwoPi;
  return d > angle::kPi ? angle::kTwoPi - d : d;
}

// The turn lies within `tolerance` of straight on.
bool continuesStraight(float turn, float tolerance) noexcept {
  return turn < tolerance || turn > angle::kTwoPi - tolerance;
}

float reversalDeviation(float turn) noexcept { return std::fabs(turn - angle::kPi); }

// +1 for a turn to the left, -1 to the right.
std::int32_t senseOf(float turn) noexcept { return turn < angle::kPi ? 1 : -1; }

// Distance of point p from the line through a and b (from a when they meet).
float distanceFromLine(float ax, float ay, float bx, float by, float px, float py) noexcept {
  const float lx = bx - ax, ly = by - ay;
  const float length = std::sqrt(lx * lx + ly * ly);
  if (length < 1e-6f) return pointDistance(ax, ay, px, py);
  return std::fabs(lx * (py - ay) - ly * (px - ax)) / length;
}

float entryDistanceFromLine(std::int32_t a, std::int32_t b, std::int32_t p) noexcept {
  const SRunEntry& ea = runEntry(a);
  const SRunEntry& eb = runEntry(b);
  const SRunEntry& ep = runEntry(p);
  return distanceFromLine(ea.x, ea.y, eb.x, eb.y, ep.x, ep.y);
}

float lengthRatio(float a, float b) noexcept {
  const float longer = std::max(a, b);
  return longer > 0.0f ? std::min(a, b) / longer : 1.0f;
}

bool narrowTest(std::int32_t k) noexcept {
  const PathState& s = pathState();
  return runEntry(k).length < s.thresholds.narrowLength &&
         entryDistanceFromLine(k - 2, k - 1, k) < s.thresholds.narrowWidth;
}

void clearKinds() noexcept {
  PathState& s = pathState();
  s.zigzagRun = s.rowRun = s.narrowZigzag = s.runningRun = s.plainRun = false;
}

void confirm(std::int32_t k) noexcept {
  PathState& s = pathState();
  runEntry(k).kindMark = 1;
  ++s.confirmations;
}

// A stitch that passes the narrow test turns the run into a narrow zigzag.
bool becomesNarrow(std::int32_t k) noexcept {
  if (!narrowTest(k)) return false;
  PathState& s = pathState();
  clearKinds();
  s.narrowZigzag = true;
  s.rowStart = k;
  return true;
}

// The run continues as rows whose last row end is entry `end`.
void startRows(std::int32_t end) noexcept {
  PathState& s = pathState();
  clearKinds();
  s.rowRun = true;
  s.rowStart = end;
  s.previousRowEnd = 1;
  s.lastRowEnd = end;
  runEntry(end).kindMark = 1;
  // The turn-around is the reversing stitch: the row ends at `end`, the
  // next one begins at the entry after it.
  runEntry(end).rowEnd = 1;
  runEntry(end + 1).rowEnd = 1;
  const SRunEntry& first = runEntry(1);
  const SRunEntry& last = runEntry(end);
  s.rowDirection = directionAngle(first.x, first.y, last.x, last.y);
  s.rowLength = pointDistance(first.x, first.y, last.x, last.y);
  s.rowEnds = 1;
  s.rowSense = senseOf(runEntry(end + 1).turn);
}

std::int32_t endRun(std::int32_t tail) noexcept {
  pathState().tailCount = tail;
  return -1;
}

std::int32_t initialTest(std::int32_t k) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  SRunEntry& e = runEntry(k);
  const float previous = runEntry(k - 1).length;
  const float deviation = reversalDeviation(e.turn);
  const float difference = std::fabs(e.length - previous);
  if (deviation < t.reversal) {
    if (lengthRatio(e.length, previous) > t.lengthRatio && difference < t.lengthDifference) {
      s.zigzagRun = true;
      confirm(k);
      const SRunEntry& back = runEntry(k - 2);
      s.referenceDirection = directionAngle(back.x, back.y, e.x, e.y);
      s.columnWidth = entryDistanceFromLine(k - 2, k - 1, k);
      s.rowSense = senseOf(e.turn);
      s.previousRatio = lengthRatio(e.length, previous);
    } else if (deviation < t.rowReversal) {
      startRows(k - 1);
    } else if (narrowTest(k)) {
      s.narrowZigzag = true;
    }
  } else if (continuesStraight(e.turn, t.straight)) {
    if (difference < t.runningLengthDifference) {
      s.runningRun = true;
      s.referenceDirection = e.direction;
    } else if (narrowTest(k)) {
      s.narrowZigzag = true;
    }
  }
  const bool recognised = s.zigzagRun || s.rowRun || s.narrowZigzag || s.runningRun;
  if (s.narrowZigzag) s.rowStart = k;
  if (!recognised) {
    s.plainRun = true;
    return 0;
  }
  if (s.plainRun) {
    // The pattern begins a run of its own.
    clearKinds();
    return endRun(2);
  }
  return 0;
}

std::int32_t zigzagTest(std::int32_t k) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  SRunEntry& e = runEntry(k);
  const float deviation = reversalDeviation(e.turn);
  const std::int32_t failTail = s.previousRatio < 0.6f ? 2 : 1;
  if (deviation >= t.reversal) {
    if (continuesStraight(e.turn, t.angle20)) {
      startRows(k - 2);
      return 0;
    }
    if (becomesNarrow(k)) return 0;
    return endRun(1);
  }
  const std::int32_t sense = senseOf(e.turn);
  const float previous = runEntry(k - 1).length;
  const float ratio = lengthRatio(e.length, previous);
  if (sense == s.rowSense || ratio < t.lengthRatio || std::fabs(e.length - previous) > t.lengthDifference) {
    return endRun(failTail);
  }
  const SRunEntry& back = runEntry(k - 2);
  const float column = directionAngle(back.x, back.y, e.x, e.y);
  if (angleDifference(column, s.referenceDirection) > t.angle30) return endRun(failTail);
  const float width = entryDistanceFromLine(k - 2, k - 1, k);
  const bool wider = width > 3.0f * s.columnWidth && width > 1.1f;
  const bool narrower = width < 0.2f * s.columnWidth && width < 0.1f;
  if ((wider || narrower) && deviation > t.corner) return endRun(failTail);
  s.columnWidth = (s.columnWidth + width) / 2.0f;
  s.referenceDirection = column;
  if (s.confirmations >= 3) {
    e.rungChange = e.direction - back.direction;
    if (angleDifference(e.direction, back.direction) >= t.angle70) {
      e.railCorner = 1;
      ++s.railCorners[(k % 2 == 1) ? 0 : 1];
    }
  }
  confirm(k);
  s.rowSense = sense;
  s.previousRatio = ratio;
  return 0;
}

std::int32_t runningTest(std::int32_t k) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  const SRunEntry& e = runEntry(k);
  const float previous = runEntry(k - 1).length;
  const bool keeps = angleDifference(e.direction, s.referenceDirection) <= t.straight &&
                     continuesStraight(e.turn, t.angle60) && std::fabs(e.length - previous) <= 3.0f &&
                     lengthRatio(e.length, previous) >= 0.5f;
  if (keeps) {
    s.referenceDirection = e.direction;
    if (!continuesStraight(e.turn, t.angle5)) ++s.bends;
    return 0;
  }
  if (s.bends == 0) {
    if (reversalDeviation(e.turn) < t.rowReversal) {
      startRows(k - 1);
      return 0;
    }
    if (becomesNarrow(k)) return 0;
  }
  return endRun(1);
}

// Ends a row run, handing back the entries since its last confirmed row end.
std::int32_t endRows(std::int32_t k) {
  const PathState& s = pathState();
  return endRun(std::max<std::int32_t>(1, k - std::max<std::int32_t>(s.lastRowEnd, 2)));
}

std::int32_t rowTest(std::int32_t k) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  const SRunEntry& e = runEntry(k);
  if (!s.rowRun) {
    // A narrow zigzag goes on while its stitches stay short, close to the
    // line of the stitch before and do not turn back.
    const bool stays = e.length < t.narrowLength && entryDistanceFromLine(k - 2, k - 1, k) < t.narrowWidth &&
                       reversalDeviation(e.turn) > t.angle20;
    return stays ? 0 : endRun(1);
  }
  if (continuesStraight(e.turn, t.straight)) return 0;
  if (reversalDeviation(e.turn) >= t.angle20) return endRows(k);
  // A row ends at entry k - 1.
  const std::int32_t end = k - 1;
  const SRunEntry& from = runEntry(s.lastRowEnd);
  const SRunEntry& to = runEntry(end);
  const float direction = directionAngle(from.x, from.y, to.x, to.y);
  const float length = pointDistance(from.x, from.y, to.x, to.y);
  if (s.rowEnds >= 2 && angleDifference(direction, s.rowDirection + angle::kPi) > t.rowDirection) return endRows(k);
  // The first row may have begun inside the run: lengths count from the second on.
  if (s.rowEnds >= 2 && (lengthRatio(length, s.rowLength) < 0.2f || std::fabs(length - s.rowLength) > 9.0f)) {
    return endRows(k);
  }
  if (entryDistanceFromLine(s.previousRowEnd, s.lastRowEnd, end) > t.narrowWidth) return endRows(k);
  const std::int32_t sense = senseOf(e.turn);
  if (sense == s.rowSense) return endRows(k);
  s.previousRowEnd = s.lastRowEnd;
  s.lastRowEnd = end;
  s.rowDirection = direction;
  s.rowLength = length;
  s.rowSense = sense;
  ++s.rowEnds;
  confirm(end);
  runEntry(end).rowEnd = 1;
  runEntry(k).rowEnd = 1;
  return 0;
}

std::int32_t kindTest(std::int32_t k) {
  const PathState& s = pathState();
  if (s.rowRun || s.narrowZigzag) return rowTest(k);
  if (s.runningRun) return runningTest(k);
  if (s.zigzagRun) return zigzagTest(k);
  return initialTest(k);
}

// A missing point, or one outside the range that points are moved to, sets
// no target either.
void setTargetFrom(std::int32_t index) noexcept {
  PathState& s = pathState();
  if (!(s.blockX[index] < kMissing)) return;
  const float x = s.blockX[index] * s.scaleX;
  const float y = s.blockY[index] * s.scaleY;
  if (!(std::fabs(x) < 3400.5f && std::fabs(y) < 3400.5f)) return;
  s.targetX = toUnits(x * 10.0f);
  s.targetY = toUnits(y * 10.0f);
}

// Codes of a coded point that ends no run: the pending jump target, a move
// to the colour-change point, and the codes themselves.
void handleCodes(std::int32_t index) {
  PathState& s = pathState();
  const TPointCodes codes = s.blockCodes[index];
  if (s.pendingStartSet) {
    s.skipCount = 0;
    s.forceJump = true;
    s.pendingStartSet = false;
    emitPoint(s.pendingStart.x * s.scaleX, s.pendingStart.y * s.scaleY);
  }
  if (hasCode(codes, eCodeColourChange) && (s.outputX != s.targetX || s.outputY != s.targetY)) {
    s.forceJump = true;
    s.nextCodes = TPointCodes{};
    moveTo(static_cast<float>(s.targetX), static_cast<float>(s.targetY));
    // The next run starts where the output now stands.
    s.lastPoint = SPathPoint{static_cast<float>(s.targetX) / 10.0f, static_cast<float>(s.targetY) / 10.0f};
  }
  if (hasCode(codes, eCodeRunMarker)) {
    // The codes travel with the record that arrives at the point.
    int at = 0;
    for (std::int8_t c : codes) {
      switch (c) {
        case eCodeNone:
        case eCodeZeroLength:
        case eCodeInputEndFirst:
        case eCodeInputEndSecond:
        case eCodeRunMarker:
        case eCodeNotWritten96:
        case eCodeNotWritten97:
        case eCodeEnd:
          break;
        default:
          s.pending.codes[at++] = c < 0 ? c + 256 : c;
          break;
      }
    }
  } else {
    s.nextCodes = codes;
    moveTo(static_cast<float>(s.targetX), static_cast<float>(s.targetY));
  }
}

void regenerate(std::int32_t n) {
  PathState& s = pathState();
  const bool unscaled = s.scaleX == 1.0f && s.scaleY == 1.0f;
  if (!s.recalculationWanted || (s.repeatRun && unscaled) || (s.runningRun && unscaled)) {
    copyRun(n);
  } else if (s.zigzagRun || s.rowRun) {
    regenerateColumn(n);
  } else if (s.runningRun) {
    regenerateRunning(n);
  } else {
    copyRun(n);
  }
}

}  // namespace

float directionAngle(float x1, float y1, float x2, float y2) noexcept {
  if (x1 == x2) {
    if (y1 == y2) return 0.0f;
    return y2 >= y1 ? angle::kPi / 2.0f : 3.0f * angle::kPi / 2.0f;
  }
  if (y1 == y2) return x1 < x2 ? 0.0f : angle::kPi;
  float a = std::atan((y2 - y1) / (x2 - x1));
  if (a > 0.0f && y2 < y1) {
    a += angle::kPi;
  } else if (a < 0.0f && y2 > y1) {
    a += angle::kPi;
  } else if (a < 0.0f && y2 < y1) {
    a += angle::kTwoPi;
  }
  return a;
}

float leastSquareNotBelow(float length) noexcept {
  // No square lies below a length that is not above 0 (nor below one that
  // is not a number).
  if (!(length > 0.0f)) return 0.0f;
  float square = length * length;
  while (square > 0.0f && std::sqrt(square) >= length) square = std::nextafter(square, 0.0f);
  while (!(std::sqrt(square) >= length)) square = std::nextafter(square, std::numeric_limits<float>::infinity());
  return square;
}

namespace {
bool blockTurn();
}  // namespace

void readInputBlock() {
  PathState& s = pathState();
  std::int32_t index = s.blockSize + 1;
  s.cursor = 1;
  if (s.firstBlock) {
    s.firstBlock = false;
    storePoint(1, 31000.0f, 1.0f, TPointCodes{});
    storePoint(2, 0.0f, 0.0f, TPointCodes{eCodeZeroLength, 0, 0, 0, 0});
    index = 3;
  }
  bool stop = s.inputEnded;
  // Runs are processed as they are read only in the main loop of a pass
  // that recalculates nothing. Points are written as they are read only
  // where the copy has nothing left to write before them: every point the
  // block keeps was written so (or is a jump it passes).
  const bool processing = processesWhileReading();
  s.writingAhead = !stop && s.writtenAhead == s.blockSize && writesAhead();
  // The point that ends a run, as the main loop's search finds it.
  const auto endsRun = [](const TPointCodes& codes) { return hasAnyCode(codes) && !onlyJumps(codes); };
  while (index < kBlockFill && !stop) {
    if (s.writingAhead) index = writeAheadPlainInputPoints(index, kBlockFill);
    index = readPlainInputPoints(index, kBlockFill);
    if (index >= kBlockFill) break;
    const std::int32_t from = index;
    SPathPoint p = readInputPoint();
    // X truncated toward zero lies below 30000 exactly when X does.
    if (p.x < kMissing) {
      p.x /= 10.0f;
      p.y /= 10.0f;
    }
    const TPointCodes codes = s.currentCodes;
    if (!hasAnyCode(codes)) {
      storePoint(index++, p.x, p.y, codes);
      stop = s.inputEnded;
      s.writingAhead = false;
      continue;
    }
    bool simple = true;
    bool endMet = false;
    for (std::int8_t c : codes) {
      if (c == eCodeNone || c == eCodeJump || c == eCodeZeroLength) continue;
      if (isEndMarker(c)) endMet = true;
      if (!endMet) simple = false;
      break;
    }
    for (std::int8_t c : codes) endMet = endMet || isEndMarker(c);
    if (simple) {
      storePoint(index++, p.x, p.y, codes);
    } else {
      // A coded point twice: the first copy ends the stitch that arrives
      // here, the second, of zero length, holds the codes for that record.
      TPointCodes first{};
      int at = 0;
      for (std::int8_t c : codes) {
        if (c == eCodeZeroLength || c == eCodeJump) first[at++] = c;
      }
      std::int8_t second[kCodeCount + 2] = {};
      int count = 0;
      for (std::int8_t c : codes) {
        if (c == eCodeNone || (c == eCodeJump && endMet)) continue;
        second[count++] = c;
      }
      if (!hasCode(codes, eCodeZeroLength)) second[count++] = eCodeZeroLength;
      second[count++] = eCodeRunMarker;
      storePoint(index++, p.x, p.y, first);
      storePoint(index++, p.x, p.y, fitCodes(second, count));
    }
    if (endMet) s.inputEnded = true;
    stop = hasCode(codes, eCodeInputEndSecond) || s.inputEnded;
    if (!processing) continue;
    // The runs that end here are processed now (a coded point's plain first
    // copy is left to them); a jump inside a run is passed over by the copy.
    std::int32_t runEnd = 0;
    for (std::int32_t i = from; i < index; ++i) {
      if (endsRun(s.blockCodes[i])) runEnd = i;
    }
    if (runEnd == 0) {
      if (s.writingAhead) s.writtenAhead = index - 1;
      continue;
    }
    s.blockSize = index - 1;
    while (s.cursor <= runEnd && blockTurn()) {
    }
    s.writingAhead = !stop && s.cursor == index && writesAhead();
    if (s.writingAhead) s.writtenAhead = index - 1;
  }
  s.blockSize = index - 1;
  s.blockExhausted = false;
}

namespace {

// Keeps the points from `from` on at the front of the block; gives their
// number. The places behind them are left as they were.
std::int32_t keepBlockTail(std::int32_t from) noexcept {
  PathState& s = pathState();
  std::int32_t kept = 0;
  if (from >= 1 && from <= s.blockSize) {
    kept = s.blockSize - from + 1;
    for (std::int32_t i = 0; i < kept; ++i) {
      storePoint(1 + i, s.blockX[from + i], s.blockY[from + i], s.blockCodes[from + i]);
    }
  }
  s.writtenAhead = s.writtenAhead >= from ? s.writtenAhead - from + 1 : 0;
  return kept;
}

void clearBlockPlaces(std::int32_t first, std::int32_t last) noexcept {
  for (std::int32_t i = first; i <= last; ++i) storePoint(i, kMissing, 0.0f, TPointCodes{});
}

// `shiftBlock` and then `readInputBlock`: the places behind the kept points
// that the reader fills are not cleared first.
void shiftAndReadBlock(std::int32_t from) {
  PathState& s = pathState();
  const std::int32_t size = s.blockSize;
  const std::int32_t kept = keepBlockTail(from);
  s.blockSize = kept;
  readInputBlock();
  clearBlockPlaces(std::max(s.blockSize, kept) + 1, size);
}

}  // namespace

void shiftBlock(std::int32_t from) {
  PathState& s = pathState();
  const std::int32_t kept = keepBlockTail(from);
  clearBlockPlaces(kept + 1, s.blockSize);
  s.blockSize = kept;
  s.cursor = kept + 1;
}

// The fan of a repeat that goes forward over two stitches and back (A, B,
// C, B, A, ...): B is the apex, its rays run towards A and C (C being the
// outer point where the repeat ends), and the fan's spokes start on the
// line from the middle of A and C towards B. Made when the three distances
// between A, B and C differ by no more than 3 mm; the repeat length is the
// mean length of the repeat's stitches. A repeat of one stitch has no
// corner and a loop of four points no apex: neither makes a fan (both are
// copied). `points` are the block indexes of the repeat's `count` points.
bool writesFan(const std::int32_t* points, std::int32_t count) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  const auto x = [&](std::int32_t i) { return s.blockX[points[i]]; };
  const auto y = [&](std::int32_t i) { return s.blockY[points[i]]; };
  const auto between = [&](std::int32_t i, std::int32_t j) { return pointDistance(x(i), y(i), x(j), y(j)); };
  // Forward and back: a point comes again two points later. The scan may
  // meet the repeat at the apex (B, C, B, A) or beside it (A, B, C, B).
  std::int32_t first = 0, apex = 1, second = 2;
  if (between(3, 1) > t.repeatPosition) {
    if (between(2, 0) > t.repeatPosition) return false;
    first = 1;
    apex = 0;
    second = 3;
  }
  // The fan ends on the outer point where the repeat ends, or that it left
  // last when it ends on the apex: the next run goes on from there.
  const std::int32_t last = between(count - 1, apex) <= t.repeatPosition ? count - 2 : count - 1;
  if (between(last, first) < between(last, second)) std::swap(first, second);
  const float ab = between(first, apex), bc = between(apex, second), ca = between(second, first);
  if (std::max({ab, bc, ca}) - std::min({ab, bc, ca}) > 3.0f) return false;
  float sum = 0.0f;
  for (std::int32_t i = 1; i < count; ++i) sum += between(i - 1, i);
  s.repeatLength = sum / static_cast<float>(count - 1);
  const SPathPoint a{x(first), y(first)}, b{x(apex), y(apex)}, c{x(second), y(second)};
  s.repeatPoints = {a, SPathPoint{(a.x + c.x) / 2.0f, (a.y + c.y) / 2.0f}, b, c};
  // Where C is the middle of A and C (the repeat has no width), the fan
  // already ends there.
  s.repeatEndPoint = pointDistance(s.repeatPoints[1].x, s.repeatPoints[1].y, c.x, c.y) < t.repeatFollow;
  return true;
}

std::int32_t scanRepeat(std::int32_t runEnd) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  // The run's stitch points from the cursor on, up to the repeat's limit.
  constexpr std::int32_t kLookAhead = 12;
  constexpr std::int32_t kLimit = 100;
  std::int32_t points[kLimit + 1] = {};
  std::int32_t count = 0;
  for (std::int32_t i = s.cursor; i < runEnd && i <= s.blockSize && count < kLimit + 1; ++i) {
    if (!hasAnyCode(s.blockCodes[i])) points[count++] = i;
  }
  if (count < 6) return 0;
  const auto x = [&](std::int32_t i) { return s.blockX[points[i]]; };
  const auto y = [&](std::int32_t i) { return s.blockY[points[i]]; };
  const auto length = [&](std::int32_t i) { return pointDistance(x(i - 1), y(i - 1), x(i), y(i)); };
  const auto direction = [&](std::int32_t i) { return directionAngle(x(i - 1), y(i - 1), x(i), y(i)); };
  const std::int32_t ahead = std::min(count, kLookAhead);
  // A period of one or two stitches that goes forward and back again: the
  // points return to their places after twice the period, the first within
  // the looser tolerance, the ones after it as closely as while following.
  for (std::int32_t period = 1; period <= 2; ++period) {
    const std::int32_t back = 2 * period;
    bool found = true;
    for (std::int32_t i = back + 1; i < ahead && found; ++i) {
      const float l = length(i), lBack = length(i - back);
      const float before = length(i - 1);
      const float ratio = before > 0.0f ? l / before : 0.0f;
      found = std::fabs(l - lBack) <= t.repeatLength &&
              pointDistance(x(i), y(i), x(i - back), y(i - back)) <= (i == back + 1 ? t.repeatPosition : t.repeatFollow) &&
              ratio >= t.repeatRatioLow && ratio <= t.repeatRatioHigh &&
              angleDifference(direction(i), direction(i - back)) <= t.repeatDirection && l >= t.zeroStitch;
    }
    if (!found) continue;
    std::int32_t end = ahead;
    while (end < count && end < kLimit &&
           pointDistance(x(end), y(end), x(end - back), y(end - back)) <= t.repeatFollow) {
      ++end;
    }
    s.repeatRun = true;
    const std::int32_t behind = end < count ? points[end] : runEnd;
    if (period == 2 && !(s.scaleX == 1.0f && s.scaleY == 1.0f) && writesFan(points, end)) {
      s.repeatWritten = true;
      // The fan starts from where the output stands.
      s.skipCount = 0;
      regenerateRepeat();
    }
    return behind;
  }
  return 0;
}

std::int32_t collectRun(std::int32_t runEnd, bool endsAtCodedPoint) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  s.entryCount = 0;
  s.tailCount = 0;
  s.runFinished = false;
  s.confirmations = 1;
  s.bends = 0;
  s.railCorners = {0, 0};
  s.columnWidth = 0.0f;
  s.previousRatio = 1.0f;
  s.rowEnds = 0;
  s.lastRowEnd = 0;
  s.previousRowEnd = 1;
  clearKinds();

  const auto addEntry = [&](float x, float y, std::int32_t blockIndex) -> SRunEntry& {
    ++s.entryCount;
    SRunEntry& e = runEntry(s.entryCount);
    e = SRunEntry{};
    e.x = x;
    e.y = y;
    e.blockIndex = blockIndex;
    return e;
  };
  if (s.lastPoint.x < kMissing) {
    addEntry(s.lastPoint.x / s.scaleX, s.lastPoint.y / s.scaleY, 0);
  } else {
    s.skipCount = 0;
  }
  std::int32_t index = s.cursor;
  for (; index < runEnd && index <= s.blockSize; ++index) {
    if (hasAnyCode(s.blockCodes[index])) continue;
    if (s.entryCount >= kMaxEntries) break;
    SRunEntry& e = addEntry(s.blockX[index], s.blockY[index], index);
    const std::int32_t k = s.entryCount;
    if (k < 2) continue;
    const SRunEntry& previous = runEntry(k - 1);
    e.length = pointDistance(previous.x, previous.y, e.x, e.y);
    if (e.length < t.zeroStitch) {
      if (k == 2) {
        s.runFinished = true;
        ++index;
      } else {
        s.tailCount = 1;
      }
      break;
    }
    // Directions serve the kind tests and the regenerations only.
    if (!s.recalculationWanted) continue;
    e.direction = directionAngle(previous.x, previous.y, e.x, e.y);
    if (k < 3) continue;
    e.turn = e.direction - previous.direction;
    if (e.turn < 0.0f) e.turn += angle::kTwoPi;
    if (!s.repeatRun && kindTest(k) < 0) {
      ++index;
      break;
    }
  }
  s.cursor = index;
  if (s.entryCount < kMaxEntries) runEntry(s.entryCount + 1).x = kMissing;

  if (s.entryCount <= 1) return 0;
  if (endsAtCodedPoint && s.entryCount == 2 && s.tailCount == 0) {
    clearKinds();
    s.repeatRun = false;
    return 2;
  }
  // At least one point of the block is taken, so the walk moves on.
  std::int32_t tail = std::clamp<std::int32_t>(s.tailCount, 0, s.entryCount - 2);
  if (s.endReached) tail = 0;
  const std::int32_t n = s.entryCount - tail;
  if (tail > 0) {
    s.cursor = runEntry(n + 1).blockIndex;
    runEntry(n + 1).x = kMissing;
  }
  return n;
}

void processRun(std::int32_t runEnd, bool endsAtCodedPoint) {
  PathState& s = pathState();
  s.previousRunStart = s.runStartCursor;
  s.runStartCursor = s.cursor;
  s.skipCount = 1;
  s.repeatRun = false;
  // A run that is only copied needs no repeat either.
  s.repeatWritten = false;
  if (!s.recalculationWanted && detail::gCopyFromBlock.load(std::memory_order_relaxed)) {
    copyRunFromBlock(runEnd);
    return;
  }
  const std::int32_t repeatEnd = s.recalculationWanted ? scanRepeat(runEnd) : 0;
  if (s.repeatWritten) {
    // The fan's last point stands for the repeat's last one and begins the
    // next run.
    s.cursor = repeatEnd;
    return;
  }
  if (repeatEnd > 0 && repeatEnd < runEnd) {
    runEnd = repeatEnd;
    endsAtCodedPoint = false;
  }
  const std::int32_t n = collectRun(runEnd, endsAtCodedPoint);
  if (n <= 0) return;
  regenerate(n);
}

namespace {

// The first point from `at` to `last` that holds a code, or `last` + 1.
// Eight points are tested at a time: their 40 bytes of codes as five words.
std::int32_t firstCoded(std::int32_t at, std::int32_t last) noexcept {
  const PathState& s = pathState();
  static_assert(sizeof(TPointCodes) == kCodeCount && sizeof(s.blockCodes) == kCodeCount * kBlockCapacity);
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.blockCodes.data());
  while (at + 7 <= last) {
    std::uint64_t words[kCodeCount] = {};
    std::memcpy(words, bytes + static_cast<std::size_t>(kCodeCount) * static_cast<std::size_t>(at), sizeof words);
    if ((words[0] | words[1] | words[2] | words[3] | words[4]) != 0) break;
    at += 8;
  }
  while (at <= last && !hasAnyCode(s.blockCodes[at])) ++at;
  return at;
}

// One turn of the main loop: the run or the coded point at the cursor, or
// the next block; false once the input is over.
bool blockTurn() {
  PathState& s = pathState();
  const std::int32_t start = s.cursor;
  std::int32_t at = start;
  std::int32_t found = 0;
  bool coded = false;
  for (; at <= s.blockSize; ++at) {
    // Most points hold no code: a stretch of them is passed at once.
    const std::int32_t plain = at;
    const std::int32_t last = s.blockSize;
    at = firstCoded(at, last);
    if (at > plain) {
      found += at - plain;
      s.pendingStartSet = false;
      if (at > last) break;
    }
    const TPointCodes& codes = s.blockCodes[at];
    if (codes[0] == eCodeJump) {
      s.pendingStart = SPathPoint{s.blockX[at], s.blockY[at]};
      if (!hasCode(codes, eCodeZeroLength)) s.pendingStartSet = true;
    }
    if (onlyJumps(codes)) {
      ++found;
      continue;
    }
    coded = true;
    if (hasCode(codes, eCodeInputEndSecond)) {
      setTargetFrom(at);
      s.endReached = true;
      s.inputEnded = true;
    } else if (hasCode(codes, eCodeColourChange) || hasCode(codes, eCodeInputEndFirst)) {
      setTargetFrom(at);
    }
    break;
  }
  if (found > 0) {
    s.blockExhausted = !coded;
    s.runCutAtBlockEnd = s.blockExhausted && !s.inputEnded;
    if (s.runCutAtBlockEnd && start > 1) {
      // Room for the rest of the run: keep it and read on behind it.
      shiftAndReadBlock(start);
      return true;
    }
    s.cursor = start;
    processRun(at, coded);
    return true;
  }
  if (coded) {
    s.cursor = at + 1;
    if (!s.firstRound) handleCodes(at);
    s.firstRound = false;
    return !hasCode(s.blockCodes[at], eCodeInputEndSecond);
  }
  if (s.inputEnded) return false;
  shiftAndReadBlock(s.blockSize + 1);
  return true;
}

}  // namespace

void processBlocks() {
  PathState& s = pathState();
  s.lastPoint = SPathPoint{kMissing, kMissing};
  s.processingBlocks = true;
  while (blockTurn()) {
  }
  s.processingBlocks = false;
}

}  // namespace ESP
