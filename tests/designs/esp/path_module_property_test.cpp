// The path calculation module over many generated designs, scale factors
// and length factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "designs/esp/generated_designs.h"
#include "designs/esp/path_module.h"
#include "designs/esp/recording_provider.h"

namespace path_module_property_test {
namespace {

using vyxtest::EDesignKind;
using vyxtest::SStitchRecord;
using vyxtest::SWrittenRecord;

std::vector<SWrittenRecord> pass(const std::vector<SStitchRecord>& input, float scaleX, float scaleY,
                                 float lengthFactor, float maximumLength = 0.0f) {
  vyxtest::CRecordingProvider provider(input);
  ESP::calculateStitchPath(scaleX, scaleY, lengthFactor, maximumLength, &provider);
  return provider.output;
}

// Where the path must end: the last end or colour-change point, scaled and
// rounded as the module rounds it.
std::pair<int, int> scaledEnd(const std::vector<SStitchRecord>& input, float scaleX, float scaleY) {
  int x = 0, y = 0, endX = 0, endY = 0;
  for (const SStitchRecord& r : input) {
    x += r.dx;
    y += r.dy;
    if (r.type == 2 || r.type == 3) {
      endX = x;
      endY = y;
    }
  }
  const auto units = [](int v, float scale) {
    return static_cast<int>(ESP::roundHalfAway(static_cast<float>(v) / 10.0f * scale * 10.0f));
  };
  return {units(endX, scaleX), units(endY, scaleY)};
}

// Lengths in mm of the records that are stitches and move.
std::vector<float> stitchLengths(const std::vector<SWrittenRecord>& out) {
  std::vector<float> lengths;
  for (const SWrittenRecord& r : out) {
    if (r.code == 0 && (r.dx != 0 || r.dy != 0)) lengths.push_back(std::hypot(float(r.dx), float(r.dy)) / 10.0f);
  }
  return lengths;
}

float mean(const std::vector<float>& values) {
  float sum = 0;
  for (float v : values) sum += v;
  return values.empty() ? 0.0f : sum / static_cast<float>(values.size());
}

// No record moves more than 127 units on an axis, the one end record comes
// last, and the records add up to the given end point.
void expectFitsEndsOnceAndLands(const std::vector<SWrittenRecord>& out, std::pair<int, int> end) {
  ASSERT_FALSE(out.empty());
  int x = 0, y = 0, ends = 0;
  for (const SWrittenRecord& r : out) {
    ASSERT_LE(std::abs(r.dx), 127);
    ASSERT_LE(std::abs(r.dy), 127);
    ends += r.code == 3 ? 1 : 0;
    x += r.dx;
    y += r.dy;
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(out.back(), (SWrittenRecord{0, 0, 3}));
  EXPECT_EQ(std::make_pair(x, y), end);
}

TEST(PathModuleProperty, RecordsFitEndOnceAndLandOnTheScaledEnd) {
  std::mt19937 random(20261218);
  std::uniform_real_distribution<float> scale(0.5f, 3.0f);
  std::uniform_real_distribution<float> factor(0.5f, 2.0f);
  const std::array<EDesignKind, 4> kinds{EDesignKind::eRunning, EDesignKind::eZigzag, EDesignKind::eRows,
                                         EDesignKind::eMixed};
  for (int round = 0; round < 120; ++round) {
    const EDesignKind kind = kinds[static_cast<std::size_t>(round) % kinds.size()];
    const std::uint32_t seed = random();
    const float sx = scale(random), sy = round % 3 == 0 ? sx : scale(random), lf = factor(random);
    const float maximumLength = round % 5 == 0 ? 8.0f : 0.0f;
    SCOPED_TRACE(testing::Message() << "seed " << seed << " kind " << static_cast<int>(kind) << " scales " << sx
                                    << ", " << sy << " factor " << lf << " maximum " << maximumLength);
    const std::vector<SStitchRecord> input = vyxtest::generateDesign(kind, seed, kind == EDesignKind::eMixed ? 6 : 1);
    const std::vector<SWrittenRecord> out = pass(input, sx, sy, lf, maximumLength);
    // A given maximum length at scale 1 recalculates at 1.01.
    const float ex = maximumLength > 0 && sx == 1.0f && sy == 1.0f ? 1.01f : sx;
    const float ey = maximumLength > 0 && sx == 1.0f && sy == 1.0f ? 1.01f : sy;
    expectFitsEndsOnceAndLands(out, scaledEnd(input, ex, ey));
  }
}

TEST(PathModuleProperty, RunningStitchesKeepTheirLengthWhenEnlarged) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    vyxtest::CDesignWriter w;
    vyxtest::addRunning(w, random, 40, (seed % 5) * 2.0);
    w.end();
    const std::vector<float> lengths = stitchLengths(pass(w.records, 2.0f, 2.0f, 1.0f));
    // Twice the path in stitches of about 3 mm: about twice as many.
    EXPECT_NEAR(mean(lengths), 3.0f, 0.3f);
    EXPECT_NEAR(static_cast<float>(lengths.size()), 80.0f, 8.0f);
  }
}

TEST(PathModuleProperty, RunningStitchesShrinkAtCornersWhenReduced) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    vyxtest::CDesignWriter w;
    // Each stitch bends by 20 degrees: every point is a corner.
    vyxtest::addRunning(w, random, 40, 20.0);
    w.end();
    const std::vector<float> bent = stitchLengths(pass(w.records, 0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(mean(bent), 1.5f, 0.25f);
    // A straight line keeps its 3 mm.
    vyxtest::CDesignWriter straight;
    vyxtest::addRunning(straight, random, 40, 0.0);
    straight.end();
    EXPECT_NEAR(mean(stitchLengths(pass(straight.records, 0.5f, 0.5f, 1.0f))), 3.0f, 0.3f);
  }
}

TEST(PathModuleProperty, AZigzagHasAboutHalfTheRungsAtLengthFactorTwo) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> width(25, 60), spacing(4, 7), rungs(40, 120);
    std::uniform_real_distribution<float> scale(0.8f, 2.5f);
    vyxtest::CDesignWriter w;
    vyxtest::addZigzag(w, rungs(random), width(random), spacing(random));
    w.end();
    const float s = scale(random);
    const auto once = static_cast<float>(pass(w.records, s, s, 1.0f).size());
    const auto twice = static_cast<float>(pass(w.records, s, s, 2.0f).size());
    EXPECT_NEAR(twice / once, 0.5f, 0.1f) << once << " " << twice;
  }
}

// The lengths of the stitches that a zigzag column is written with at the
// given factors and maximum length, the first one (from the start to the
// column's first point, before the column) left out.
std::vector<float> zigzagStitchLengths(int rungs, int width, int spacing, float scale, float lengthFactor,
                                       float maximumLength) {
  vyxtest::CDesignWriter design;
  vyxtest::addZigzag(design, rungs, width, spacing);
  design.end();
  std::vector<float> lengths = stitchLengths(pass(design.records, scale, scale, lengthFactor, maximumLength));
  if (!lengths.empty()) lengths.erase(lengths.begin());
  return lengths;
}

TEST(PathModuleProperty, NoZigzagStitchExceedsAGivenMaximumLength) {
  // Rungs of at least 8 mm, less than 1.7 times the maximum: each is cut in
  // two or three, and the 1 mm that the split keeps free at a stitch's end
  // never holds a cut back. Every stitch stays within the maximum and what
  // the rounding to 0.1 mm adds.
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> width(40, 60), spacing(4, 7), rungs(20, 80);
  std::uniform_real_distribution<float> scale(2.0f, 3.0f), factor(0.5f, 1.5f), share(0.65f, 0.95f);
  for (int round = 0; round < 40; ++round) {
    const int w = width(random), sp = spacing(random), n = rungs(random);
    const float s = scale(random), lf = factor(random);
    const float rung = static_cast<float>(w) / 10.0f * s;
    const float m = share(random) * rung;
    SCOPED_TRACE(testing::Message() << "width " << w << " spacing " << sp << " rungs " << n << " scale " << s
                                    << " factor " << lf << " maximum " << m);
    const std::vector<float> lengths = zigzagStitchLengths(n, w, sp, s, lf, m);
    ASSERT_GT(lengths.size(), 2u * static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < lengths.size(); ++i) ASSERT_LE(lengths[i], m + 0.08f) << i;
  }
}

TEST(PathModuleProperty, AShortMaximumIsExceededByLessThanTheClearanceAtAStitchsEnd) {
  // Where less than 1 mm would remain after the next cut, the split stops:
  // the last piece may then exceed the maximum, by less than that 1 mm.
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> width(25, 60), spacing(4, 7), rungs(20, 80);
  std::uniform_real_distribution<float> scale(1.5f, 3.0f), factor(0.5f, 2.0f), share(0.25f, 0.95f);
  int above = 0;
  for (int round = 0; round < 60; ++round) {
    const int w = width(random), sp = spacing(random), n = rungs(random);
    const float s = scale(random), lf = factor(random);
    const float m = share(random) * static_cast<float>(w) / 10.0f * s;
    SCOPED_TRACE(testing::Message() << "width " << w << " spacing " << sp << " rungs " << n << " scale " << s
                                    << " factor " << lf << " maximum " << m);
    const std::vector<float> lengths = zigzagStitchLengths(n, w, sp, s, lf, m);
    ASSERT_GT(lengths.size(), 2u * static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      ASSERT_LT(lengths[i], m + 1.08f) << i;
      above += lengths[i] > m + 0.08f ? 1 : 0;
    }
  }
  // The designs hold such cases: the bound above is the one that binds.
  EXPECT_GT(above, 0);
}

// Distance of p from the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float lx = bx - ax, ly = by - ay;
  const float l2 = lx * lx + ly * ly;
  const float t = l2 > 0 ? std::clamp(((px - ax) * lx + (py - ay) * ly) / l2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (ax + t * lx), py - (ay + t * ly));
}

TEST(PathModuleProperty, ABentZigzagStaysOnItsRailsAcrossItsJointsAndKeepsItsSpacing) {
  std::mt19937 random(20261221);
  std::uniform_int_distribution<int> width(25, 50), spacing(4, 7), rungs(30, 60), bend(-60, 60);
  std::uniform_real_distribution<float> share(0.0f, 1.0f), factor(0.5f, 2.0f);
  for (int round = 0; round < 40; ++round) {
    const int w = width(random), sp = spacing(random), n = rungs(random), degrees = bend(random);
    // Scales 0.5 to 3 that keep a rung within one record (12 mm).
    const float s = 0.5f + share(random) * (std::min(3.0f, 120.0f / static_cast<float>(w)) - 0.5f);
    const float lf = factor(random);
    SCOPED_TRACE(testing::Message() << "width " << w << " spacing " << sp << " rungs " << n << " bend " << degrees
                                    << " scale " << s << " factor " << lf);
    // Two legs of rungs across the column's way; the way turns between them.
    std::vector<std::pair<float, float>> rail1, rail2;
    vyxtest::CDesignWriter design;
    float cx = 0, cy = 0, heading = 0;
    for (int leg = 0; leg < 2; ++leg) {
      for (int i = 0; i < n; ++i) {
        const float nx = -std::sin(heading), ny = std::cos(heading);
        const float ax = cx - nx * static_cast<float>(w) / 2, ay = cy - ny * static_cast<float>(w) / 2;
        const float bx = cx + nx * static_cast<float>(w) / 2, by = cy + ny * static_cast<float>(w) / 2;
        design.moveTo(static_cast<int>(std::lround(ax)), static_cast<int>(std::lround(ay)));
        rail1.emplace_back(static_cast<float>(design.x()), static_cast<float>(design.y()));
        design.moveTo(static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)));
        rail2.emplace_back(static_cast<float>(design.x()), static_cast<float>(design.y()));
        cx += std::cos(heading) * static_cast<float>(sp);
        cy += std::sin(heading) * static_cast<float>(sp);
      }
      heading += static_cast<float>(degrees) * 3.14159265f / 180.0f;
    }
    design.end();
    const std::vector<SWrittenRecord> out = pass(design.records, s, s, lf);
    // The rails as the rebuild lays them: scaled, and at enlargement, where
    // a section's rungs are denser than 0.9 mm, pushed apart by (s - 1) x
    // 0.5 mm, half at each rail (the input's rounding decides near 0.9 mm).
    const float push = s > 1.0f ? (s - 1.0f) * 2.5f : 0.0f;
    std::vector<std::vector<std::pair<float, float>>> rails(4);
    for (std::size_t k = 0; k < rail1.size(); ++k) {
      const float ax = rail1[k].first * s, ay = rail1[k].second * s;
      const float bx = rail2[k].first * s, by = rail2[k].second * s;
      const float length = std::hypot(bx - ax, by - ay);
      const float ux = (bx - ax) / length * push, uy = (by - ay) / length * push;
      rails[0].emplace_back(ax, ay);
      rails[1].emplace_back(bx, by);
      rails[2].emplace_back(ax - ux, ay - uy);
      rails[3].emplace_back(bx + ux, by + uy);
    }
    // Every point after the first stitch (from the start to the column)
    // lies on a rail (rebuilt rail points are interpolated between the input
    // ones), within the rounding.
    int x = 0, y = 0;
    float worst = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      x += out[i].dx;
      y += out[i].dy;
      if (i < 1 || out[i].code == 3) continue;
      float nearest = 1e9f;
      for (const auto& rail : rails) {
        for (std::size_t k = 0; k + 1 < rail.size(); ++k) {
          nearest = std::min(nearest, segmentDistance(static_cast<float>(x), static_cast<float>(y), rail[k].first,
                                                      rail[k].second, rail[k + 1].first, rail[k + 1].second));
        }
      }
      worst = std::max(worst, nearest);
    }
    EXPECT_LE(worst, 1.5f);  // 0.15 mm
    // No jump inside the column, no stitch longer than a rung and a step.
    const float longest =
        std::hypot(static_cast<float>(w) * s + 2.0f * push, static_cast<float>(sp) * s * lf * 2.0f) / 10.0f + 0.2f;
    for (std::size_t i = 1; i + 1 < out.size(); ++i) {
      ASSERT_NE(out[i].code, 1) << i;
      ASSERT_LE(std::hypot(float(out[i].dx), float(out[i].dy)) / 10.0f, longest) << i;
    }
    // The spacing: two stitches a rung, rungs at the input spacing times the
    // length factor along a way that is s times as long.
    const float expected = 2.0f * 2.0f * static_cast<float>(n) * s / lf;
    EXPECT_NEAR(static_cast<float>(out.size()) / expected, 1.0f, 0.2f);
  }
}

TEST(PathModuleProperty, RowsKeepTheirStitchLengthAndSpacingWhenEnlarged) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> rows(10, 30), spacing(4, 7), length(4, 6);
    vyxtest::CDesignWriter w;
    w.jumpTo(10, 10);
    vyxtest::addRows(w, rows(random), 40 * length(random), spacing(random));
    w.end();
    const auto out = pass(w.records, 2.0f, 2.0f, 1.0f);
    // Stitches of about 4 mm (a copy would make them 8 mm), twice the rows
    // of twice the length: about four times the records.
    EXPECT_NEAR(mean(stitchLengths(out)), 3.75f, 0.5f);
    const float growth = static_cast<float>(out.size()) / static_cast<float>(w.records.size());
    EXPECT_NEAR(growth, 4.0f, 0.6f);
  }
}

TEST(PathModuleProperty, DesignsLongerThanABlockCrossBlockJoints) {
  // At scale 1 a long running line comes back unchanged across the joints.
  vyxtest::CDesignWriter line;
  std::mt19937 random(5);
  vyxtest::addRunning(line, random, 7000, 0.5);
  line.end();
  const std::vector<SWrittenRecord> copied = pass(line.records, 1.0f, 1.0f, 1.0f);
  ASSERT_EQ(copied.size(), line.records.size());
  for (std::size_t i = 0; i < copied.size(); ++i) {
    ASSERT_EQ(copied[i], (SWrittenRecord{line.records[i].dx, line.records[i].dy, line.records[i].type}));
  }
  // Recalculated, a long mixed design still fits, ends once and lands.
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<SStitchRecord> input = vyxtest::generateDesign(EDesignKind::eMixed, seed, 80);
    ASSERT_GT(input.size(), 4000u);
    const float scale = 0.5f + static_cast<float>(seed) * 0.5f;
    const std::vector<SWrittenRecord> out = pass(input, scale, scale, 1.0f + 0.25f * static_cast<float>(seed));
    expectFitsEndsOnceAndLands(out, scaledEnd(input, scale, scale));
  }
}

}  // namespace
}  // namespace path_module_property_test
