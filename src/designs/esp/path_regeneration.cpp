// Run regeneration of the path calculation module: each collected run is
// written anew for the scaled geometry, as a copy, as running stitches of
// their own length, as rebuilt zigzag or row columns, or as a repeat fan.
#include <algorithm>
#include <cmath>

#include "designs/esp/path_module.h"

namespace ESP {

namespace {

constexpr float kMinimumSpacing = 0.09f;
constexpr float kLengthMargin = 0.05f;
constexpr float kRoundingAllowance = 0.3f;
constexpr float kRemainderThreshold = 0.1f;
// Emitted points lie within +-3400 mm and a maximum length is at least
// 1 mm: a stitch between two of them has fewer pieces than this.
constexpr std::int32_t kMaxZigzagCuts = 10000;

bool missing(const SRunEntry& e) noexcept { return !(e.x < kMissing); }

SPathPoint scaled(const SRunEntry& e) noexcept {
  const PathState& s = pathState();
  return SPathPoint{e.x * s.scaleX, e.y * s.scaleY};
}

SPathPoint along(const SPathPoint& from, const SPathPoint& to, float fraction) noexcept {
  return SPathPoint{from.x + fraction * (to.x - from.x), from.y + fraction * (to.y - from.y)};
}

float distance(const SPathPoint& a, const SPathPoint& b) noexcept { return pointDistance(a.x, a.y, b.x, b.y); }

// The running regeneration's delay ring: points wait here so that the
// remainder at the run's end can still be spread over the last stitches.
void clearRing() noexcept {
  PathState& s = pathState();
  s.ring.fill(SPathPoint{});
  s.ringSlot = 0;
}

void placeInRing(const SPathPoint& p) {
  PathState& s = pathState();
  s.ringSlot = (s.ringSlot + 1) % kRingSize;
  SPathPoint& slot = s.ring[s.ringSlot];
  if (slot.x < kMissing) emitPoint(slot.x, slot.y);
  slot = p;
}

// The ring's points, oldest first; gives their number.
int ringInOrder(SPathPoint (&points)[kRingSize]) noexcept {
  const PathState& s = pathState();
  int count = 0;
  for (int i = 1; i <= kRingSize; ++i) {
    const SPathPoint& p = s.ring[(s.ringSlot + i) % kRingSize];
    if (p.x < kMissing) points[count++] = p;
  }
  return count;
}

// Moves point `p` by `shift` along the stitch that arrives at it from `before`.
SPathPoint shifted(const SPathPoint& before, const SPathPoint& p, float shift) noexcept {
  const float length = distance(before, p);
  if (length < 1e-6f) return p;
  return along(before, p, (length + shift) / length);
}

// --- column rebuild

// A rail point of a section: rung j (1-based), side 0 or 1, before scaling.
struct SRails {
  SPathPoint (*point)(std::int32_t first, std::int32_t j, std::int32_t side) = nullptr;
  std::int32_t first = 1;
  std::int32_t rungs = 0;
  // The run table's column of rung 1 where the rungs are the table's
  // columns; 0 otherwise.
  std::int32_t column = 0;
  // The section's first or last rung is the run's: it stays where the run
  // before or after joins it.
  bool runStart = false;
  bool runEnd = false;
};

SPathPoint entryAt(std::int32_t k) noexcept {
  const SRunEntry& e = runEntry(k);
  return SPathPoint{e.x, e.y};
}

SPathPoint scaledPoint(const SPathPoint& p) noexcept {
  const PathState& s = pathState();
  return SPathPoint{p.x * s.scaleX, p.y * s.scaleY};
}

SPathPoint tableRail(std::int32_t first, std::int32_t j, std::int32_t side) {
  return entryAt(first + 2 * (j - 1) + side);
}

// Rows of single stitches as a zigzag column: each row is a rung, and as
// the rows alternate their direction every other one is turned round, so
// that each rail keeps to one edge.
SPathPoint stretchRail(std::int32_t first, std::int32_t j, std::int32_t side) {
  const bool turned = j % 2 == 0;
  return entryAt(first + 2 * (j - 1) + ((side == 1) != turned ? 1 : 0));
}

// Rows alternate their direction: the rungs of a row section are every
// other row (`first` is the section's first row), the rows between are laid
// between the rungs. A rung runs along its row from the row's start to its
// end, lengthened at the start as far as the row before reached beyond it
// (rows often turn back over a stitch that reaches into the next row: the
// rails are then the outer ends of both).
SPathPoint rowRail(std::int32_t first, std::int32_t j, std::int32_t side) {
  const PathState& s = pathState();
  const std::int32_t row = std::clamp<std::int32_t>(first + 2 * (j - 1), 1, kColumns);
  const SPathPoint start = entryAt(s.rowEndList[0][row]);
  const SPathPoint end = entryAt(s.rowEndList[1][row]);
  if (side == 1) return end;
  if (row <= first) return start;
  const SPathPoint before = entryAt(s.rowEndList[1][row - 1]);
  const float length = distance(start, end);
  if (!(length > 1e-6f)) return start;
  // How far the row before ended behind this row's start, along this row.
  const float behind = ((start.x - before.x) * (end.x - start.x) + (start.y - before.y) * (end.y - start.y)) / length;
  return behind > 0.0f ? along(start, end, -behind / length) : start;
}

// The unit normal of the rung from a to b; a rung without length takes its
// column's direction (`columnStep`) instead. False when that has no length either.
bool rungNormal(const SPathPoint& a, const SPathPoint& b, const SPathPoint& columnStep, float& nx,
                float& ny) noexcept {
  nx = -(b.y - a.y);
  ny = b.x - a.x;
  float length = std::sqrt(nx * nx + ny * ny);
  if (length < 1e-6f) {
    nx = columnStep.x;
    ny = columnStep.y;
    length = std::sqrt(nx * nx + ny * ny);
    if (length < 1e-6f) return false;
  }
  nx /= length;
  ny /= length;
  return true;
}

// The larger of the two rails' advances from rung j to rung j + 1, measured
// perpendicular to rung j, before scaling.
float inputSpacing(const SRails& rails, std::int32_t j) noexcept {
  const SPathPoint a0 = rails.point(rails.first, j, 0);
  const SPathPoint b0 = rails.point(rails.first, j, 1);
  const SPathPoint a1 = rails.point(rails.first, j + 1, 0);
  const SPathPoint b1 = rails.point(rails.first, j + 1, 1);
  float nx = 0.0f, ny = 0.0f;
  if (!rungNormal(SPathPoint{a0.x, a0.y}, SPathPoint{b0.x, b0.y}, SPathPoint{a1.x - a0.x, a1.y - a0.y}, nx, ny)) {
    return 0.0f;
  }
  const float advanceA = std::fabs((a1.x - a0.x) * nx + (a1.y - a0.y) * ny);
  const float advanceB = std::fabs((b1.x - b0.x) * nx + (b1.y - b0.y) * ny);
  return std::max(advanceA, advanceB);
}

struct SRung {
  SPathPoint a;
  SPathPoint b;
};

SRung scaledRung(const SRails& rails, std::int32_t j, float u) noexcept {
  const SPathPoint a0 = scaledPoint(rails.point(rails.first, j, 0));
  const SPathPoint b0 = scaledPoint(rails.point(rails.first, j, 1));
  if (u <= 0.0f || j >= rails.rungs) return SRung{a0, b0};
  const SPathPoint a1 = scaledPoint(rails.point(rails.first, j + 1, 0));
  const SPathPoint b1 = scaledPoint(rails.point(rails.first, j + 1, 1));
  return SRung{along(a0, a1, u), along(b0, b1, u)};
}

// The smallest u in (from, 1] at which a rail, moving linearly from p0 to p1
// over the interval, is `spacing` away from the line of `rung`; 2 when none.
float reachAt(const SRung& rung, const SPathPoint& p0, const SPathPoint& p1, const SPathPoint& origin, float from,
              float spacing) noexcept {
  float nx = 0.0f, ny = 0.0f;
  if (!rungNormal(rung.a, rung.b, SPathPoint{p1.x - p0.x, p1.y - p0.y}, nx, ny)) return 2.0f;
  const float c = (p0.x - origin.x) * nx + (p0.y - origin.y) * ny;
  const float d = (p1.x - p0.x) * nx + (p1.y - p0.y) * ny;
  float best = 2.0f;
  if (std::fabs(c + d * from) >= spacing) return from;
  if (d != 0.0f) {
    for (const float target : {spacing, -spacing}) {
      const float u = (target - c) / d;
      if (u > from && u <= 1.0f) best = std::min(best, u);
    }
  }
  return best;
}

enum class EColumnWriting { eZigzag, eRows };

struct SColumnWriter {
  EColumnWriting mode = EColumnWriting::eZigzag;
  SPathPoint last{};
  bool started = false;
  // A measuring pass writes nothing; it sums the spacing of its rungs.
  bool measuring = false;
  float spacingSum = 0.0f;
  std::int32_t rungsPlaced = 0;
  // Rows: the rung before, and whether the section's first rung is written.
  SPathPoint q1{};
  SPathPoint q2{};
  bool rowStarted = false;
  // The last column whose stored ratio moved the stagger on.
  std::int32_t staggeredColumn = 0;
  // How far the section's rungs are lengthened at each rail.
  float push = 0.0f;
};

// The point where the line through b and c meets the line through r1 and
// r2; b where the lines are parallel or the rung has no length.
SPathPoint lineIntersection(const SPathPoint& b, const SPathPoint& c, const SPathPoint& r1,
                            const SPathPoint& r2) noexcept {
  const float dx = c.x - b.x, dy = c.y - b.y;
  const float ex = r2.x - r1.x, ey = r2.y - r1.y;
  const float cross = dx * ey - dy * ex;
  const float scale = std::sqrt((dx * dx + dy * dy) * (ex * ex + ey * ey));
  if (!(scale > 1e-9f) || std::fabs(cross) < 1e-3f * scale) return b;
  const float t = ((r1.x - b.x) * ey - (r1.y - b.y) * ex) / cross;
  return along(b, c, t);
}

}  // namespace

void layRowStitches(const SPathPoint& b, const SPathPoint& c, float offset, const SPathPoint& rungA,
                    const SPathPoint& rungB) {
  PathState& s = pathState();
  const float length = distance(b, c);
  const float t = s.rowStitchLength;
  if (!(t > kMinimumSpacing) || !(length > 0.0f)) return;
  // The phase counts from where the stretch crosses the rung before it, so
  // that the stitches of neighbouring rows keep their offset where the
  // rows are not parallel.
  const SPathPoint i = lineIntersection(b, c, rungA, rungB);
  float f = (length - distance(i, c)) + s.rowRemainder + offset;
  if (!std::isfinite(f)) f = offset;
  f = std::fmod(f, t);
  if (f < 0.0f) f += t;
  if (f > length) {
    float carried = length - f;
    while (carried < 0.0f) carried += t;
    s.rowRemainder = carried;
    return;
  }
  float d = f;
  for (;;) {
    if (length - d >= 0.01f) {
      const SPathPoint p = along(b, c, d / length);
      emitPoint(p.x, p.y);
    }
    if (!(length - d > t)) break;
    d += t;
  }
  s.rowRemainder = length - d;
}

namespace {

void writeColumnPoint(SColumnWriter& writer, const SPathPoint& p, std::int32_t side) {
  if (!writer.started) {
    writer.started = true;
    emitPoint(p.x, p.y);
  } else {
    emitZigzagStitch(writer.last.x, writer.last.y, p.x, p.y, side);
  }
  writer.last = p;
}

SPathPoint midpoint(const SPathPoint& a, const SPathPoint& b) noexcept {
  return SPathPoint{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

// A row rung (P1, P2) after the rung (Q1, Q2): the row between them runs
// from the middle of Q2 and P2 back to the middle of Q1 and P1, then the
// rung's own row from P1 to P2.
void writeRowRung(SColumnWriter& writer, const SRung& rung) {
  PathState& s = pathState();
  if (s.skipCount == 2) {
    // Written already, by the section before: the rows go on from it.
    s.skipCount = 0;
    writer.rowStarted = true;
    writer.q1 = rung.a;
    writer.q2 = rung.b;
    s.rowRemainder = 0.0f;
    return;
  }
  if (!writer.rowStarted) {
    writer.rowStarted = true;
    writer.q1 = rung.a;
    writer.q2 = rung.b;
    s.rowRemainder = 0.0f;
  } else {
    const SPathPoint m1 = midpoint(writer.q1, rung.a);
    const SPathPoint m2 = midpoint(writer.q2, rung.b);
    layRowStitches(m2, m1, s.rowOffsets[1], writer.q2, writer.q1);
  }
  emitPoint(rung.a.x, rung.a.y);
  layRowStitches(rung.a, rung.b, s.rowOffsets[0], writer.q1, writer.q2);
  emitPoint(rung.b.x, rung.b.y);
  writer.q1 = rung.a;
  writer.q2 = rung.b;
}

void writeRung(SColumnWriter& writer, const SRingRung& held) {
  PathState& s = pathState();
  const SRung rung{held.a, held.b};
  if (writer.mode == EColumnWriting::eRows) {
    writeRowRung(writer, rung);
    return;
  }
  // Columns the corner search left pending with a short stitch on the
  // searched rail lie in a corner's fan, where the rungs crowd together on
  // that rail: the stagger moves on once more at each of them, so that the
  // cuts of the crowded stitches do not fall in line with the ones before.
  if (held.column > 0 && held.column != writer.staggeredColumn) {
    const float ratio = s.columnRatios[static_cast<std::size_t>(std::min(held.column, kColumns))];
    if (ratio > 0.0f && ratio < 1.0f) {
      s.staggerIndex = (s.staggerIndex + 1) % 6;
      writer.staggeredColumn = held.column;
    }
  }
  writeColumnPoint(writer, rung.a, 1);
  writeColumnPoint(writer, rung.b, 2);
}

// --- the rung ring and the rail treatment

// At enlargement a dense column pulls the fabric in more than the scaled
// rails allow for: below this mean spacing its rails are pushed apart.
constexpr float kPushSpacing = 0.9f;
// A rail that turns by more than 20 degrees at a point keeps the point as
// it is: the smoothing rounds steps of the input, not corners. The cosine
// of that turn, squared.
constexpr float kSmoothingCornerCosine2 = 0.9396926f * 0.9396926f;

// The rung lengthened at either end by `extension` along its own line
// (times its length when `relative`); a rung that would have a negative
// length collapses to its midpoint.
SRung lengthenedRung(const SRung& rung, float extension, bool relative) noexcept {
  const float length = distance(rung.a, rung.b);
  const float s = relative ? extension * length : extension;
  if (2.0f * s + length < 0.0f || !(length > 1e-6f)) {
    const SPathPoint middle{(rung.a.x + rung.b.x) / 2.0f, (rung.a.y + rung.b.y) / 2.0f};
    return 2.0f * s + length < 0.0f ? SRung{middle, middle} : rung;
  }
  return SRung{along(rung.a, rung.b, -s / length), along(rung.a, rung.b, (length + s) / length)};
}

// Where the rungs p and q cross strictly inside both: the point and its
// place along each (0 at rail a, 1 at rail b). False when they do not cross.
bool rungsCross(const SRingRung& p, const SRingRung& q, SPathPoint& at, float& alongP, float& alongQ) noexcept {
  const float rx = p.b.x - p.a.x, ry = p.b.y - p.a.y;
  const float qx = q.b.x - q.a.x, qy = q.b.y - q.a.y;
  const float cross = rx * qy - ry * qx;
  // Rungs without length or all but parallel do not cross.
  const float scale2 = (rx * rx + ry * ry) * (qx * qx + qy * qy);
  if (!(scale2 > 1e-18f) || !(cross * cross > 1e-8f * scale2)) return false;
  const float wx = q.a.x - p.a.x, wy = q.a.y - p.a.y;
  alongP = (wx * qy - wy * qx) / cross;
  alongQ = (wx * ry - wy * rx) / cross;
  constexpr float kInside = 1e-3f;
  if (!(alongP > kInside && alongP < 1.0f - kInside && alongQ > kInside && alongQ < 1.0f - kInside)) return false;
  at = along(p.a, p.b, alongP);
  return true;
}

// At a corner the inner rail steps back: the rung crosses the one before
// it. The rail points of both on the inner side (the side nearer the
// crossing) move to the crossing, so that the stitches fan out from it
// instead of crossing over each other.
void treatCorner(SRingRung& before, SRingRung& rung) noexcept {
  SPathPoint at{};
  float alongBefore = 0.0f, alongRung = 0.0f;
  if (!rungsCross(before, rung, at, alongBefore, alongRung)) return;
  if (alongBefore + alongRung < 1.0f) {
    before.a = rung.a = at;
    before.cornered |= 1u;
    rung.cornered |= 1u;
  } else {
    before.b = rung.b = at;
    before.cornered |= 2u;
    rung.cornered |= 2u;
  }
}

// The rail turns sharply at p1, from p0 over p1 to p2, or a step has no
// length there.
bool railCornerAt(const SPathPoint& p0, const SPathPoint& p1, const SPathPoint& p2) noexcept {
  const float ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p2.x - p1.x, by = p2.y - p1.y;
  const float la2 = ax * ax + ay * ay, lb2 = bx * bx + by * by;
  if (!(la2 > 1e-12f) || !(lb2 > 1e-12f)) return true;
  const float dot = ax * bx + ay * by;
  return !(dot > 0.0f) || dot * dot < kSmoothingCornerCosine2 * la2 * lb2;
}

// Enlarged, the input's steps of 0.1 mm grow into visible kinks of the
// rails: each rail point of the middle rung moves a quarter of the way
// towards its neighbours' mean, unless a corner placed it or the rail
// turns sharply there.
void smoothRung(const SRingRung& before, SRingRung& middle, const SRingRung& after) noexcept {
  const auto smooth = [](const SPathPoint& p0, SPathPoint& p1, const SPathPoint& p2) {
    if (railCornerAt(p0, p1, p2)) return;
    p1 = SPathPoint{(p0.x + 2.0f * p1.x + p2.x) / 4.0f, (p0.y + 2.0f * p1.y + p2.y) / 4.0f};
  };
  if ((middle.cornered & 1u) == 0) smooth(before.a, middle.a, after.a);
  if ((middle.cornered & 2u) == 0) smooth(before.b, middle.b, after.b);
}

bool railsSmoothed() noexcept { return pathState().averageScale > 1.0f; }

void clearRungRing() noexcept {
  PathState& s = pathState();
  s.rungRing.fill(SRingRung{});
  s.rungRingSlot = 0;
}

// The rung held `back` places before the newest one; null where the slot is free.
SRingRung* heldRung(std::int32_t back) noexcept {
  PathState& s = pathState();
  SRingRung& held = s.rungRing[static_cast<std::size_t>((s.rungRingSlot - back + 2 * kRingSize) % kRingSize)];
  return held.a.x < kMissing ? &held : nullptr;
}

// Places a new rung of the section: the oldest rung of the ring, beyond the
// reach of the treatment, is written.
void placeRung(SColumnWriter& writer, SRung rung, std::int32_t column, bool runsEnd = false) {
  PathState& s = pathState();
  ++writer.rungsPlaced;
  if (writer.measuring) {
    writer.spacingSum += s.spacing;
    return;
  }
  if (!runsEnd && writer.push > 0.0f) rung = lengthenedRung(rung, writer.push, false);
  s.rungRingSlot = (s.rungRingSlot + 1) % kRingSize;
  SRingRung& slot = s.rungRing[static_cast<std::size_t>(s.rungRingSlot)];
  if (slot.a.x < kMissing) {
    const SRingRung leaving = slot;
    writeRung(writer, leaving);
  }
  slot = SRingRung{rung.a, rung.b, column, 0};
  SRingRung* before = heldRung(1);
  if (before == nullptr) return;
  treatCorner(*before, slot);
  SRingRung* second = heldRung(2);
  if (second != nullptr && railsSmoothed()) smoothRung(*second, *before, slot);
}

// Writes the rungs the ring holds, oldest first.
void flushRungRing(SColumnWriter& writer) {
  PathState& s = pathState();
  for (std::int32_t i = 1; i <= kRingSize; ++i) {
    SRingRung& held = s.rungRing[static_cast<std::size_t>((s.rungRingSlot + i) % kRingSize)];
    if (!(held.a.x < kMissing)) continue;
    const SRingRung leaving = held;
    held = SRingRung{};
    writeRung(writer, leaving);
  }
  clearRungRing();
}

// Rebuilds a section: walks both rails and places a new rung wherever the
// larger rail advance from the last rung reaches the spacing of the input
// rungs there, times the length factor.
// A `fixedSpacing` above 0 is used throughout instead. A section that
// joins the one before starts on that one's last rung, written already.
void rebuildSection(const SRails& rails, SColumnWriter& writer, float fixedSpacing = 0.0f, bool joined = false) {
  PathState& s = pathState();
  if (rails.rungs < 1) return;
  const auto spacingAt = [&](std::int32_t j) {
    return fixedSpacing > 0.0f ? fixedSpacing : inputSpacing(rails, j) * s.lengthFactor;
  };
  const auto columnAt = [&](std::int32_t j) { return rails.column > 0 ? rails.column + j - 1 : 0; };
  clearRungRing();
  // At enlargement a dense section's rails are pushed apart by (average
  // scale - 1) x 0.5 mm, half at each rail. Whether it is dense is judged
  // on the whole section, so that the input's rounding does not make the
  // push come and go from rung to rung.
  writer.push = 0.0f;
  if (!writer.measuring && s.averageScale > 1.0f && rails.rungs > 1) {
    float sum = 0.0f;
    for (std::int32_t j = 1; j < rails.rungs; ++j) sum += spacingAt(j);
    if (sum / static_cast<float>(rails.rungs - 1) < kPushSpacing) writer.push = (s.averageScale - 1.0f) * 0.25f;
  }
  SRung current = scaledRung(rails, 1, 0.0f);
  if (!joined) {
    if (rails.rungs > 1) s.spacing = spacingAt(1);
    placeRung(writer, current, columnAt(1), rails.runStart);
  }
  std::int32_t j = 1;
  float u = 0.0f;
  while (j < rails.rungs) {
    s.spacing = spacingAt(j);
    if (s.spacing <= kMinimumSpacing) break;
    const SRung start = scaledRung(rails, j, 0.0f);
    const SRung end = scaledRung(rails, j + 1, 0.0f);
    const float reachA = reachAt(current, start.a, end.a, current.a, u, s.spacing);
    const float reachB = reachAt(current, start.b, end.b, current.b, u, s.spacing);
    const float reach = std::min(reachA, reachB);
    if (reach > 1.0f) {
      ++j;
      u = 0.0f;
      continue;
    }
    current = SRung{along(start.a, end.a, reach), along(start.b, end.b, reach)};
    // The rung lies before the input rung j + 1.
    const std::int32_t column = columnAt(j + 1);
    u = reach;
    if (u >= 1.0f) {
      ++j;
      u = 0.0f;
    }
    placeRung(writer, current, column, rails.runEnd && j == rails.rungs && u == 0.0f);
  }
  // The section ends on its own last rung, so that the next one joins it.
  const SRung last = scaledRung(rails, rails.rungs, 0.0f);
  if (distance(last.a, current.a) > 0.0f || distance(last.b, current.b) > 0.0f) {
    placeRung(writer, last, columnAt(rails.rungs), rails.runEnd);
  }
  flushRungRing(writer);
}

std::int32_t rowStartEntry(std::int32_t row) noexcept {
  return pathState().rowEndList[0][std::clamp<std::int32_t>(row, 1, kColumns)];
}

std::int32_t rowEndEntry(std::int32_t row) noexcept {
  return pathState().rowEndList[1][std::clamp<std::int32_t>(row, 1, kColumns)];
}

// A phase as the measures give it: 0 when its magnitude is below 0.001 mm.
float phase(float value) noexcept { return std::fabs(value) < 0.001f ? 0.0f : value; }

// Going back from entry `from` over at most `count` entries (not before the
// first), the first whose stitch has at least 0.9 times the row stitch
// length; 0 when there is none.
std::int32_t fullStitchBefore(std::int32_t from, std::int32_t count) noexcept {
  const PathState& s = pathState();
  for (std::int32_t k = from - 1; k >= 2 && k >= from - count; --k) {
    if (runEntry(k).length >= 0.9f * s.rowStitchLength) return k;
  }
  return 0;
}

}  // namespace

void measureRows(std::int32_t n) {
  PathState& s = pathState();
  const std::int32_t last = std::clamp<std::int32_t>(n, 1, kMaxEntries);
  for (auto& side : s.rowEndList) side.fill(0);
  std::int32_t listed = 0;
  const auto enter = [&](std::int32_t entry) {
    if (listed >= kMaxEntries) return;
    ++listed;
    s.rowEndList[(listed % 2 == 1) ? 0 : 1][(listed + 1) / 2] = entry;
  };
  s.straightRows = true;
  float longest = 0.0f;
  float keptSum = 0.0f;
  std::int32_t keptCount = 0;
  const SPathThresholds& t = s.thresholds;
  // The first row begins at the run's first entry, or at its second when
  // the run turns there into its first row.
  std::int32_t previousEnd = 1;
  if (last >= 3 && runEntry(3).turn > t.straight && runEntry(3).turn <= angle::kTwoPi - t.straight &&
      runEntry(2).rowEnd == 0) {
    runEntry(2).rowEnd = 1;
    previousEnd = 2;
  }
  enter(previousEnd);
  for (std::int32_t e = previousEnd + 1; e <= last; ++e) {
    const SRunEntry& entry = runEntry(e);
    longest = std::max(longest, std::min(entry.length, s.maximumStep / 10.0f));
    if (entry.rowEnd != 0) {
      enter(e);
      if (e > previousEnd + 2) {
        float sum = 0.0f;
        std::int32_t count = 0;
        for (std::int32_t k = previousEnd + 2; k <= e - 1; ++k) {
          if (runEntry(k).length > longest / 2.0f) {
            sum += runEntry(k).length;
            ++count;
          }
        }
        // The last row of more than two such stitches decides.
        if (e - 1 - (previousEnd + 2) + 1 > 2 && count > 0) {
          keptSum = sum;
          keptCount = count;
        }
      }
      previousEnd = e;
    } else if (e < last) {
      const float turn = runEntry(e + 1).turn;
      if (turn > t.corner && turn < angle::kTwoPi - t.corner) s.straightRows = false;
    }
  }
  const std::int32_t lastListed = listed == 0 ? 0 : s.rowEndList[(listed % 2 == 1) ? 0 : 1][(listed + 1) / 2];
  if (lastListed != last) enter(last);
  s.rowPairs = (listed + 1) / 2;
  s.rowStitchLength = keptCount > 0 ? keptSum / static_cast<float>(keptCount) : longest;
}

float measureRowPhaseAtEnd(std::int32_t entry) {
  const std::int32_t e = std::clamp<std::int32_t>(entry, 1, kMaxEntries - 1);
  const std::int32_t before = (e % 2 == 0 && e > 2) ? e - 1 : e;
  return phase(distance(entryAt(e), entryAt(e + 1)) - distance(entryAt(before), entryAt(e)));
}

bool measureRowPhaseAlongRow(std::int32_t row, float& startPhase, float& endPhase) {
  const std::int32_t a = rowStartEntry(row), b = rowEndEntry(row);
  if (a < 1 || b <= a) return false;
  const std::int32_t count = b - a + 1;
  const SPathPoint pa = entryAt(a), pb = entryAt(b);
  const float rowLength = distance(pa, pb);
  if (!(rowLength > 0.0f)) return false;
  const std::int32_t limit = std::min<std::int32_t>(kMaxEntries, pathState().entryCount);
  // Start: how far the last full stitch before the row lies behind its
  // start, measured along the row, against the first point beyond that.
  const std::int32_t p = fullStitchBefore(a, count + 1);
  if (p == 0) return false;
  const SPathPoint pp = entryAt(p);
  const float across = std::fabs((pb.x - pa.x) * (pp.y - pa.y) - (pb.y - pa.y) * (pp.x - pa.x)) / rowLength;
  const float pa2 = distance(pp, pa);
  const float h = std::sqrt(std::fabs(pa2 * pa2 - across * across));
  std::int32_t q = 0;
  for (std::int32_t k = a + 1; k <= std::min(limit, a + count + 1); ++k) {
    if (distance(pa, entryAt(k)) >= h) {
      q = k;
      break;
    }
  }
  if (q == 0) return false;
  startPhase = phase(distance(pa, entryAt(q)) - h);
  // End: the same from the row's end, measured back along the row.
  const std::int32_t pe = fullStitchBefore(b, count + 1);
  if (pe == 0) return false;
  const float reach = distance(entryAt(pe), pb);
  const float ux = (pa.x - pb.x) / rowLength, uy = (pa.y - pb.y) / rowLength;
  for (std::int32_t k = b + 1; k <= std::min(limit, b + count + 1); ++k) {
    const SPathPoint pk = entryAt(k);
    const float back = (pk.x - pb.x) * ux + (pk.y - pb.y) * uy;
    if (back >= reach) {
      endPhase = phase(back - reach);
      return true;
    }
  }
  return false;
}

void rowOffsets(std::int32_t firstRow, std::int32_t lastRow) {
  PathState& s = pathState();
  const float t = s.rowStitchLength;
  const std::int32_t from = firstRow >= 2 ? firstRow - 1 : firstRow;
  float p1 = s.rowPhaseStart, p2 = s.rowPhaseEnd;
  const auto entriesOf = [](std::int32_t row) { return rowEndEntry(row) - rowStartEntry(row) + 1; };
  if (s.straightRows) {
    std::int32_t found = 0;
    for (std::int32_t i = std::max<std::int32_t>(2, from); i < lastRow; ++i) {
      if (entriesOf(i) > 2 && ++found == 2) {
        p1 = measureRowPhaseAtEnd(rowStartEntry(i));
        p2 = measureRowPhaseAtEnd(rowEndEntry(i - 1));
        break;
      }
    }
  } else {
    const std::int32_t low = std::min(from + 1, std::max<std::int32_t>(1, s.rowPairs - 1));
    const std::int32_t high = std::max<std::int32_t>(low, s.rowPairs - 1);
    std::int32_t r = low;
    for (std::int32_t i = low; i <= std::min(high, lastRow); ++i) {
      if (entriesOf(i) > entriesOf(r)) r = i;
    }
    const bool along = entriesOf(r) > 4 && measureRowPhaseAlongRow(r, p1, p2);
    if (!along) {
      p1 = measureRowPhaseAtEnd(rowStartEntry(r));
      p2 = measureRowPhaseAtEnd(rowEndEntry(r));
    }
  }
  s.rowPhaseStart = p1;
  s.rowPhaseEnd = p2;
  if (t > 0.0f) {
    while (p1 < 0.0f) p1 += t;
    while (p2 < 0.0f) p2 += t;
  }
  s.rowOffsets = p2 < p1 ? std::array<float, 2>{0.75f * t, 0.25f * t} : std::array<float, 2>{0.25f * t, 0.75f * t};
}

void copyRun(std::int32_t n) {
  const std::int32_t last = std::min<std::int32_t>(n, kMaxEntries);
  for (std::int32_t k = 1; k <= last; ++k) {
    const SRunEntry& e = runEntry(k);
    if (missing(e)) break;
    const SPathPoint p = scaled(e);
    emitPoint(p.x, p.y);
  }
}

void regenerateRunning(std::int32_t n) {
  PathState& s = pathState();
  const SPathThresholds& t = s.thresholds;
  clearRing();
  const std::int32_t count = std::min<std::int32_t>(n, kMaxEntries);
  float previousL = 0.0f;
  float stitch = 0.0f;
  float lastD = 0.0f;
  SPathPoint placed{};
  SPathPoint segmentStart{};
  SPathPoint p{};
  for (std::int32_t i = 1; i <= count; ++i) {
    const SRunEntry& e = runEntry(i);
    if (missing(e)) break;
    float l = e.length;
    if (s.averageScale < 1.0f && e.turn > t.corner && e.turn < angle::kTwoPi - t.corner) l *= s.averageScale;
    if (previousL > 0.0f) l = (previousL + l) / 2.0f;
    p = scaled(e);
    if (i == 1) {
      placeInRing(p);
      placed = p;
      segmentStart = p;
      previousL = l;
      continue;
    }
    if (l != 0.0f) {
      stitch = l;
      float d0 = distance(placed, segmentStart);
      for (;;) {
        const float d = distance(placed, p);
        if (stitch > d) break;
        const float span = d - d0;
        const float fraction = span > 1e-6f ? (stitch - d0) / span : 1.0f;
        const SPathPoint next = along(segmentStart, p, std::clamp(fraction, 0.0f, 1.0f));
        if (next.x == placed.x && next.y == placed.y) break;
        placeInRing(next);
        placed = next;
        segmentStart = next;
        d0 = 0.0f;
      }
    }
    lastD = distance(placed, p);
    segmentStart = p;
    previousL = l;
  }
  // The run ends on its last point; the remainder is spread over the last
  // stitches so that none of them is much shorter than the others.
  const float r = lastD;
  if (std::fabs(r) >= kRemainderThreshold) placeInRing(p);
  const float correction = r > stitch / 2.0f ? r - stitch : r;
  SPathPoint points[kRingSize];
  int held = ringInOrder(points);
  if (std::fabs(correction) >= kRemainderThreshold && std::fabs(r) >= kRemainderThreshold && held >= 3) {
    if (correction > 0.0f) {
      // The short last stitch joins the one before: its start point goes.
      points[held - 2] = points[held - 1];
      --held;
    }
    // The points between the last stitches move by a quarter of the
    // correction per stitch, from the end backwards.
    const int movable = std::min(3, held - 2);
    for (int m = 1; m <= movable; ++m) {
      const int at = held - 1 - m;
      const float shift = correction * static_cast<float>(movable + 1 - m) / static_cast<float>(movable + 1);
      points[at] = shifted(points[at - 1], points[at], shift);
    }
  }
  for (int i = 0; i < held; ++i) emitPoint(points[i].x, points[i].y);
  clearRing();
}

void emitZigzagStitch(float fromX, float fromY, float x, float y, std::int32_t side) {
  PathState& s = pathState();
  const float length = pointDistance(fromX, fromY, x, y);
  if (s.maximumLengthGiven && length > s.maximumLength - kLengthMargin) {
    if (s.staggerSide != 0 && s.staggerSide == side) {
      s.staggerIndex = (s.staggerIndex + 1) % 6;
    }
    s.staggerSide = 3 - side;
    const float pieces = std::trunc(length / s.maximumLength + kRoundingAllowance) + 1.0f;
    const float part = length / pieces;
    const float stagger = s.staggerTable[s.staggerIndex];
    // No more cuts than pieces: the count ends even where float steps of
    // `part` would no longer advance.
    const auto cuts = static_cast<std::int32_t>(std::min(pieces, static_cast<float>(kMaxZigzagCuts)));
    for (std::int32_t k = 1; k <= cuts; ++k) {
      const float d = (static_cast<float>(k) - stagger) * part;
      if (d <= 1.0f) continue;
      if (length - d < 1.0f) break;
      const float fraction = d / length;
      emitPoint(fromX + fraction * (x - fromX), fromY + fraction * (y - fromY));
      if (length - d < s.maximumLength) break;
    }
  }
  emitPoint(x, y);
}

namespace {

// Entry of a column's rail (side 0 or 1) and the stitch length that arrives there.
std::int32_t railEntry(std::int32_t column, std::int32_t side) noexcept { return 2 * column - 1 + side; }

float railLength(std::int32_t column, std::int32_t side) noexcept {
  return runEntry(railEntry(column, side)).length;
}

// The shares of the entries on each side that the zigzag test marked as
// rail corners, among the run's first `entries`.
std::array<float, 2> cornerShares(std::int32_t entries) noexcept {
  const PathState& s = pathState();
  const std::array<std::int32_t, 2> perSide{(entries + 1) / 2, entries / 2};
  std::array<float, 2> shares{};
  for (int side = 0; side < 2; ++side) {
    shares[side] = perSide[side] > 0 ? static_cast<float>(s.railCorners[side]) / static_cast<float>(perSide[side]) : 0.0f;
  }
  return shares;
}

// The section from `first` to `last` (columns), joined to the one before at
// its first rung (written already, unless it is the run's first section).
void rebuildColumns(std::int32_t first, std::int32_t last, std::int32_t lastColumn, SColumnWriter& writer) {
  if (last < first) return;
  SRails rails{tableRail, railEntry(first, 0), last - first + 1, first, first == 1, last >= lastColumn};
  rebuildSection(rails, writer, 0.0f, first > 1);
}

}  // namespace

SColumnSection findColumnSection(std::int32_t startColumn, std::int32_t lastColumn, std::int32_t entries) {
  PathState& s = pathState();
  if (startColumn < 1 || lastColumn > kColumns || lastColumn < startColumn) return SColumnSection{eSectionFailed, lastColumn};
  std::fill(s.columnRatios.begin() + startColumn, s.columnRatios.begin() + lastColumn + 1, 0.0f);
  const std::int32_t count = entries > 0 ? entries : 2 * lastColumn;
  const std::array<float, 2> shares = cornerShares(2 * lastColumn);
  const SColumnSection failed{eSectionFailed, lastColumn};
  // The quiet rail has few corners; the other one is searched.
  std::int32_t quiet = -1;
  for (std::int32_t side = 0; side < 2; ++side) {
    if (shares[side] <= 0.1f && shares[side] <= shares[1 - side]) {
      quiet = side;
      break;
    }
  }
  if (quiet < 0) return failed;
  std::int32_t searched = 1 - quiet;
  const bool quietEmpty = shares[quiet] == 0.0f;
  // The length of the stitch that arrives on a rail behind column c; 0
  // behind the entries that are rebuilt (the entries handed back to the
  // next run are not the rail's).
  const auto nextLength = [&](std::int32_t c, std::int32_t side) {
    const std::int32_t e = railEntry(c + 1, side);
    return e <= count ? runEntry(e).length : 0.0f;
  };
  // A rail dips at c when its stitch there is short and the next one is
  // longer again; only the lone side-1 entry of an odd count lies behind
  // the last column.
  const auto dips = [&](std::int32_t side, std::int32_t c, float running, bool behindLast) {
    if (!(c < lastColumn || behindLast)) return false;
    return railLength(c, side) < 0.95f * running && nextLength(c, side) > railLength(c, side);
  };
  if (!quietEmpty) {
    float runS = railLength(startColumn, searched);
    if (runS == 0.0f && startColumn < lastColumn) runS = railLength(startColumn + 1, searched);
    float runQ = railLength(startColumn, quiet);
    bool dipped = false;
    for (std::int32_t c = startColumn; c < lastColumn && !dipped; ++c) {
      for (std::int32_t side = 0; side < 2 && !dipped; ++side) {
        const float running = side == searched ? runS : runQ;
        if (!dips(side, c, running, false)) continue;
        dipped = true;
        // The opposite rail at the same place: side 1 of this column for a
        // dip on side 2, side 2 of the column before for a dip on side 1.
        const std::int32_t other = 1 - side;
        const std::int32_t at = side == 1 ? c : c - 1;
        if (at >= startColumn && railLength(at, other) < 0.95f * running) std::swap(searched, quiet);
      }
      runS = railLength(c, searched);
      runQ = railLength(c, quiet);
    }
    if (!dipped) return SColumnSection{eSectionAtRunEnd, lastColumn};
  }
  const auto point = [](std::int32_t c, std::int32_t side) { return entryAt(railEntry(c, side)); };
  SPathPoint reference = point(startColumn, searched);
  float referenceLength = railLength(startColumn, searched);
  if (referenceLength == 0.0f) referenceLength = distance(point(startColumn, 0), point(startColumn, 1));
  float quietLength = railLength(startColumn, quiet);
  bool hasDirection = false;
  float referenceDirection = 0.0f;
  std::int32_t pending = 0;
  const SPathThresholds& t = s.thresholds;
  // Settles the pending columns before column c; gives a section end (result
  // 3) or a failure, else nothing.
  const auto settle = [&](std::int32_t c, bool atEnd) -> SColumnSection {
    for (std::int32_t i = pending; i >= 1; --i) {
      const std::int32_t column = c - i;
      if (i == pending && !quietEmpty && !atEnd) {
        const std::int32_t at = searched == 0 ? column - 1 : column;
        if (at > startColumn + 1 && railLength(at, quiet) < 0.95f * quietLength) {
          return SColumnSection{eSectionAtDip, column};
        }
      }
      if (referenceLength > 0.0f) {
        const float ratio = railLength(column, searched) / referenceLength;
        s.columnRatios[static_cast<std::size_t>(column)] = ratio;
        if (ratio > 1.05f) return failed;
      }
    }
    return SColumnSection{eSectionNone, 0};
  };
  for (std::int32_t c = startColumn + 1; c <= lastColumn; ++c) {
    const bool oddEnd = c == lastColumn && count % 2 == 1;
    if (!dips(searched, c, referenceLength, oddEnd)) {
      const float dA = distance(point(c, searched), reference);
      const float dB = distance(point(c, quiet), point(c - 1, quiet));
      if (dB - dA >= (1.0f + 0.25f * static_cast<float>(pending)) * dB && dB > 0.0f) {
        // The searched rail pivots on the reference point.
        if (c - pending > 4) return SColumnSection{eSectionAtPivot, c - 1 - pending};
        return failed;
      }
      const SPathPoint here = point(c, searched);
      const float direction = directionAngle(reference.x, reference.y, here.x, here.y);
      if (hasDirection) {
        float turn = direction - referenceDirection;
        if (turn < 0.0f) turn += angle::kTwoPi;
        if (turn > t.angle95 && turn < angle::kTwoPi - t.angle95) return failed;
      }
      const float lengthS = railLength(c, searched), lengthQ = railLength(c, quiet);
      referenceLength = referenceLength > 0.0f ? (referenceLength + lengthS) / 2.0f : lengthS;
      quietLength = quietLength > 0.0f ? (quietLength + lengthQ) / 2.0f : lengthQ;
      const SColumnSection settled = settle(c, false);
      if (settled.result != eSectionNone) return settled;
      reference = here;
      referenceLength = lengthS;
      quietLength = lengthQ;
      referenceDirection = direction;
      hasDirection = true;
      pending = 0;
    } else if (++pending >= 6) {
      return failed;
    }
  }
  const SColumnSection settled = settle(lastColumn + 1, true);
  if (settled.result == eSectionFailed) return failed;
  return SColumnSection{eSectionAtRunEnd, lastColumn};
}

void regenerateColumn(std::int32_t n) {
  PathState& s = pathState();
  if (s.rowRun) {
    regenerateRows(n);
    return;
  }
  const std::int32_t count = std::min<std::int32_t>(n, kMaxEntries);
  std::int32_t valid = 0;
  while (valid < count && !missing(runEntry(valid + 1))) ++valid;
  const std::int32_t skip = s.skipCount;
  s.pointEmitted = false;
  s.staggerIndex = 0;
  s.staggerSide = 0;
  s.columnRunWriting = true;
  SColumnWriter writer;
  const std::int32_t lastColumn = valid / 2;
  std::fill(s.columnRatios.begin(), s.columnRatios.begin() + lastColumn + 1, 0.0f);
  const std::array<float, 2> shares = cornerShares(valid);
  const bool noCorners = s.railCorners[0] == 0 && s.railCorners[1] == 0;
  std::int32_t start = 1;
  if (!(noCorners || (shares[0] > 0.3f && shares[1] > 0.3f))) {
    bool search = !(shares[0] <= 0.1f && shares[1] <= 0.1f);
    if (!search) {
      // Few corners: a section ends at the first ordinary rung behind the
      // corners met since it began.
      bool corner = false;
      for (std::int32_t e = railEntry(start, 0); e <= valid; ++e) {
        const SRunEntry& entry = runEntry(e);
        if (entry.railCorner != 0) {
          corner = true;
          continue;
        }
        if (!corner || e < railEntry(start, 0) + 3 || entry.rungChange > angle::kTwoPi) continue;
        const float d = std::fabs(entry.rungChange);
        if (d > s.thresholds.angle90 && d < angle::kTwoPi - s.thresholds.angle90) {
          search = true;
          break;
        }
        const std::int32_t end = (e + 1) / 2;
        if (end > start && end < lastColumn) {
          rebuildColumns(start, end, lastColumn, writer);
          start = end;
        }
        corner = false;
      }
    }
    while (search && start < lastColumn) {
      const SColumnSection section = findColumnSection(start, lastColumn, valid);
      if (section.result == eSectionAtDip && section.endColumn > start && section.endColumn < lastColumn) {
        rebuildColumns(start, section.endColumn, lastColumn, writer);
        start = section.endColumn;
        continue;
      }
      if (section.result == eSectionAtPivot && section.endColumn > start && section.endColumn < lastColumn) {
        rebuildColumns(start, section.endColumn, lastColumn, writer);
        start = section.endColumn;
      }
      break;
    }
  }
  rebuildColumns(start, lastColumn, lastColumn, writer);
  if (valid % 2 == 1) writeColumnPoint(writer, scaled(runEntry(valid)), 1);
  s.columnRunWriting = false;
  if (!s.pointEmitted) {
    s.skipCount = skip;
    copyRun(n);
    return;
  }
  if (valid >= 1) s.lastPoint = scaled(runEntry(valid));
}

namespace {

// Rebuilds the rows from `firstRow` to `lastRow` as one section.
void rebuildRowSection(std::int32_t firstRow, std::int32_t lastRow) {
  PathState& s = pathState();
  if (lastRow < firstRow) return;
  rowOffsets(firstRow, lastRow);
  SRails rails{rowRail, firstRow, (lastRow - firstRow + 2) / 2, 0, firstRow == 1, lastRow >= s.rowPairs};
  // A measuring pass first: the rows are then written at the mean spacing
  // of the section's rungs.
  SColumnWriter measure;
  measure.mode = EColumnWriting::eRows;
  measure.measuring = true;
  rebuildSection(rails, measure);
  const float mean = measure.rungsPlaced > 1 ? measure.spacingSum / static_cast<float>(measure.rungsPlaced - 1) : 0.0f;
  SColumnWriter writer;
  writer.mode = EColumnWriting::eRows;
  rebuildSection(rails, writer, mean > 0.01f ? mean : 0.0f);
  if ((lastRow - firstRow + 1) % 2 == 0) {
    // The last row runs back: it is laid from its start to its end.
    const SPathPoint from = scaled(runEntry(rowStartEntry(lastRow)));
    const SPathPoint to = scaled(runEntry(rowEndEntry(lastRow)));
    emitPoint(from.x, from.y);
    layRowStitches(from, to, s.rowOffsets[1], writer.q2, writer.q1);
    emitPoint(to.x, to.y);
  }
}

}  // namespace

void regenerateRows(std::int32_t n) {
  PathState& s = pathState();
  const std::int32_t count = std::min<std::int32_t>(n, kMaxEntries);
  std::int32_t valid = 0;
  while (valid < count && !missing(runEntry(valid + 1))) ++valid;
  if (valid < 2) {
    copyRun(n);
    return;
  }
  measureRows(valid);
  const std::int32_t skip = s.skipCount;
  s.pointEmitted = false;
  s.columnRunWriting = true;
  // Rows that are single stitches, turned by single stitches, and longer
  // than a row stitch (or 8 mm) are a zigzag inside the rows: a stretch of
  // more than two of them is rebuilt as a zigzag column, the rows before
  // and after as row sections.
  const float measured = s.rowStitchLength;
  const auto single = [&](std::int32_t row) {
    const std::int32_t a = rowStartEntry(row), b = rowEndEntry(row);
    if (b != a + 1 || (row > 1 && a != rowEndEntry(row - 1) + 1)) return false;
    const float span = distance(entryAt(a), entryAt(b));
    return span > measured || span > 8.0f;
  };
  std::int32_t sectionStart = 1;
  // The row section after a zigzag begins on the zigzag's last row, whose
  // rung is written already: the skip count of 2 keeps it from being
  // written again, and the rows go on from it.
  bool onWrittenRung = false;
  const auto rowSection = [&](std::int32_t firstRow, std::int32_t lastRow) {
    if (onWrittenRung) s.skipCount = 2;
    rebuildRowSection(firstRow, lastRow);
    if (s.skipCount == 2) s.skipCount = 0;
    onWrittenRung = false;
  };
  for (std::int32_t row = 1; row <= s.rowPairs; ++row) {
    if (!single(row)) continue;
    std::int32_t stretchEnd = row;
    while (stretchEnd < s.rowPairs && single(stretchEnd + 1)) ++stretchEnd;
    if (stretchEnd - row + 1 > 2) {
      rowSection(sectionStart, row - 1);
      // The zigzag takes an odd number of the rows: it then ends on its
      // last row's own end, where the rows after it go on. (After an even
      // number it would end on that row's start, and the next row would
      // begin with a stitch back across.) A row left over is laid as a row.
      const std::int32_t zigzagEnd = (stretchEnd - row) % 2 == 0 ? stretchEnd : stretchEnd - 1;
      const std::int32_t first = rowStartEntry(row);
      SColumnWriter zigzag;
      zigzag.started = first > 1;
      zigzag.last = scaled(runEntry(std::max<std::int32_t>(1, first - 1)));
      SRails rails{stretchRail, first, (rowEndEntry(zigzagEnd) - first + 1) / 2};
      rebuildSection(rails, zigzag);
      if ((rowEndEntry(zigzagEnd) - first + 1) % 2 == 1) {
        writeColumnPoint(zigzag, scaled(runEntry(rowEndEntry(zigzagEnd))), 1);
      }
      sectionStart = zigzagEnd;
      onWrittenRung = true;
    }
    row = stretchEnd;
  }
  rowSection(sectionStart, s.rowPairs);
  s.columnRunWriting = false;
  if (!s.pointEmitted) {
    s.skipCount = skip;
    copyRun(n);
    return;
  }
  s.lastPoint = scaled(runEntry(valid));
}

void regenerateRepeat() {
  PathState& s = pathState();
  SPathPoint q[4];
  for (int i = 0; i < 4; ++i) {
    if (!(s.repeatPoints[i].x < kMissing)) return;
    q[i] = SPathPoint{s.repeatPoints[i].x * s.scaleX, s.repeatPoints[i].y * s.scaleY};
  }
  const SPathPoint& p1 = q[0];
  const SPathPoint& p2 = q[1];
  const SPathPoint& p3 = q[2];
  const SPathPoint& p4 = q[3];
  const float l = s.repeatLength;
  if (!(l > 0.0f)) return;
  const bool nearApex = distance(p2, p3) <= 4.0f;
  float l0 = l;
  float lp = distance(p2, p4) > 4.0f ? 0.9f * l : 0.75f * l;
  const float alpha = std::fabs(directionAngle(p2.x, p2.y, p4.x, p4.y) - directionAngle(p2.x, p2.y, p1.x, p1.y));
  if (alpha <= angle::kPi / 4.0f && !nearApex) l0 = 0.8f * l;
  if (alpha > angle::kPi / 2.0f) lp = ((alpha - angle::kPi / 2.0f) * 0.318f + 0.75f) * l;
  if (alpha > 3.0f * angle::kPi / 4.0f) lp = l;
  const float m = std::max(distance(p3, p1), distance(p3, p4));
  const float f = std::fabs((m - l0) / l);
  // The fan never has more spokes than the run table has entries.
  const auto spokes = static_cast<std::int32_t>(std::min(f, static_cast<float>(kMaxEntries)));
  const auto towards = [](const SPathPoint& from, const SPathPoint& to, float by) {
    const float d = distance(from, to);
    return d > 1e-6f ? along(from, to, by / d) : from;
  };
  const SPathPoint start = towards(p2, p3, f * lp);
  const float d32 = distance(p3, p2);
  const SPathPoint u = d32 > 1e-6f ? SPathPoint{(p2.x - p3.x) / d32 * lp, (p2.y - p3.y) / d32 * lp}
                                   : SPathPoint{0.0f, 0.0f};
  for (std::int32_t i = 1; i <= spokes; ++i) {
    const auto step = static_cast<float>(i - 1);
    const SPathPoint r{start.x + step * u.x, start.y + step * u.y};
    const float d = l0 + step * l;
    const SPathPoint a = towards(p3, p1, d);
    const SPathPoint dd = towards(p3, p4, d);
    emitPoint(r.x, r.y);
    emitPoint(dd.x, dd.y);
    emitPoint(r.x, r.y);
    emitPoint(a.x, a.y);
  }
  emitPoint(p2.x, p2.y);
  if (nearApex) {
    emitPoint(p3.x, p3.y);
    emitPoint(p2.x, p2.y);
  }
  if (!s.repeatEndPoint) emitPoint(p4.x, p4.y);
}

}  // namespace ESP
