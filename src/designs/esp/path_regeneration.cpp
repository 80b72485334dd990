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
  const SRunEntry* (*point)(std::int32_t first, std::int32_t j, std::int32_t side) = nullptr;
  std::int32_t first = 1;
  std::int32_t rungs = 0;
};

const SRunEntry* tableRail(std::int32_t first, std::int32_t j, std::int32_t side) {
  return &runEntry(first + 2 * (j - 1) + side);
}

const SRunEntry* rowRail(std::int32_t first, std::int32_t j, std::int32_t side) {
  const PathState& s = pathState();
  const std::int32_t at = std::clamp<std::int32_t>(first + 2 * (j - 1) + side, 1, kMaxEntries);
  return &runEntry(s.rowEndList[(at % 2 == 1) ? 0 : 1][(at + 1) / 2]);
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
  const SRunEntry& a0 = *rails.point(rails.first, j, 0);
  const SRunEntry& b0 = *rails.point(rails.first, j, 1);
  const SRunEntry& a1 = *rails.point(rails.first, j + 1, 0);
  const SRunEntry& b1 = *rails.point(rails.first, j + 1, 1);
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
  const SPathPoint a0 = scaled(*rails.point(rails.first, j, 0));
  const SPathPoint b0 = scaled(*rails.point(rails.first, j, 1));
  if (u <= 0.0f || j >= rails.rungs) return SRung{a0, b0};
  const SPathPoint a1 = scaled(*rails.point(rails.first, j + 1, 0));
  const SPathPoint b1 = scaled(*rails.point(rails.first, j + 1, 1));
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
  std::int32_t row = 0;
};

// Lays one row from b to c with row stitches, the first at the row's offset.
void layRowStitches(const SPathPoint& b, const SPathPoint& c, float offset) {
  const PathState& s = pathState();
  const float length = distance(b, c);
  const float t = s.rowStitchLength;
  if (t > kMinimumSpacing && length > 0.0f) {
    float f = std::fmod(offset, t);
    if (f <= 0.0f) f += t;
    for (float d = f; length - d > 0.01f; d += t) {
      const SPathPoint p = along(b, c, d / length);
      emitPoint(p.x, p.y);
    }
  }
  emitPoint(c.x, c.y);
}

void writeColumnPoint(SColumnWriter& writer, const SPathPoint& p, std::int32_t side) {
  PathState& s = pathState();
  if (!writer.started) {
    writer.started = true;
    emitPoint(p.x, p.y);
  } else if (writer.mode == EColumnWriting::eZigzag) {
    emitZigzagStitch(writer.last.x, writer.last.y, p.x, p.y, side);
  } else {
    layRowStitches(writer.last, p, s.rowOffsets[writer.row % 2]);
    ++writer.row;
  }
  writer.last = p;
}

void writeRung(SColumnWriter& writer, const SRung& rung) {
  writeColumnPoint(writer, rung.a, 1);
  writeColumnPoint(writer, rung.b, 2);
}

// Rebuilds a section: walks both rails and places a new rung wherever the
// larger rail advance from the last rung reaches the spacing of the input
// rungs there, times the length factor.
void rebuildSection(const SRails& rails, SColumnWriter& writer) {
  PathState& s = pathState();
  if (rails.rungs < 1) return;
  SRung current = scaledRung(rails, 1, 0.0f);
  writeRung(writer, current);
  std::int32_t j = 1;
  float u = 0.0f;
  while (j < rails.rungs) {
    s.spacing = inputSpacing(rails, j) * s.lengthFactor;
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
    u = reach;
    if (u >= 1.0f) {
      ++j;
      u = 0.0f;
    }
    writeRung(writer, current);
  }
  // The section ends on its own last rung, so that the next one joins it.
  const SRung last = scaledRung(rails, rails.rungs, 0.0f);
  if (distance(last.a, current.a) > 0.0f || distance(last.b, current.b) > 0.0f) writeRung(writer, last);
}

// The row-end list and the row stitch length of a row run.
void measureRows(std::int32_t n) {
  PathState& s = pathState();
  std::int32_t listed = 0;
  const auto enter = [&](std::int32_t entry) {
    if (listed >= kMaxEntries) return;
    ++listed;
    s.rowEndList[(listed % 2 == 1) ? 0 : 1][(listed + 1) / 2] = entry;
  };
  float longest = 0.0f;
  for (std::int32_t e = 2; e <= n; ++e) longest = std::max(longest, std::min(runEntry(e).length, s.maximumStep / 10.0f));
  float sum = 0.0f;
  std::int32_t counted = 0;
  enter(1);
  for (std::int32_t e = 2; e <= n; ++e) {
    const SRunEntry& entry = runEntry(e);
    if (entry.length > longest / 2.0f) {
      sum += entry.length;
      ++counted;
    }
    if (entry.rowEnd != 0 && e < n) enter(e);
  }
  enter(n);
  s.rowPairs = listed;
  s.rowStitchLength = counted > 0 ? sum / static_cast<float>(counted) : longest;
  s.rowOffsets = {s.rowStitchLength * 0.25f, s.rowStitchLength * 0.75f};
}

}  // namespace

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
  SRails rails{tableRail, 1, valid / 2};
  rebuildSection(rails, writer);
  if (valid % 2 == 1) writeColumnPoint(writer, scaled(runEntry(valid)), 1);
  s.columnRunWriting = false;
  if (!s.pointEmitted) {
    s.skipCount = skip;
    copyRun(n);
    return;
  }
  if (valid >= 1) s.lastPoint = scaled(runEntry(valid));
}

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
  SColumnWriter writer;
  writer.mode = EColumnWriting::eRows;
  // The row ends form the two rails: rows run from one rail to the other.
  SRails rails{rowRail, 1, s.rowPairs / 2};
  rebuildSection(rails, writer);
  if (s.rowPairs % 2 == 1) writeColumnPoint(writer, scaled(runEntry(valid)), 1);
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
