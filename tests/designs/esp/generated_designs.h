// Test support: stitch records of generated designs for the path calculation
// module, made from a seed: running stitches, zigzag columns and rows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "designs/esp/recording_provider.h"

namespace vyxtest {

// Appends moves to a list of records, turning absolute positions (0.1 mm)
// into relative records; a longer move is cut into jumps of at most 120.
class CDesignWriter {
 public:
  void moveTo(int x, int y, int type = 0) {
    int dx = x - x_, dy = y - y_;
    while (std::abs(dx) > 120 || std::abs(dy) > 120) {
      const int n = std::max(std::abs(dx), std::abs(dy)) / 120 + 1;
      const int sx = dx / n, sy = dy / n;
      records.push_back({sx, sy, 1});
      dx -= sx;
      dy -= sy;
    }
    records.push_back({dx, dy, type});
    x_ = x;
    y_ = y;
  }
  void jumpTo(int x, int y) { moveTo(x, y, 1); }
  void end() { records.push_back({0, 0, 3}); }
  int x() const { return x_; }
  int y() const { return y_; }

  std::vector<SStitchRecord> records;

 private:
  int x_ = 0;
  int y_ = 0;
};

// Running stitches of about 3 mm; every stitch turns by `turnDegrees`.
inline void addRunning(CDesignWriter& w, std::mt19937& random, int stitches, double turnDegrees) {
  std::uniform_real_distribution<double> heading(0.0, 6.2831853);
  double a = heading(random);
  double x = w.x(), y = w.y();
  for (int i = 0; i < stitches; ++i) {
    x += 30.0 * std::cos(a);
    y += 30.0 * std::sin(a);
    w.moveTo(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    a += turnDegrees * 3.14159265 / 180.0;
  }
}

// A straight zigzag column along X: rungs of `width` at `spacing` (0.1 mm).
inline void addZigzag(CDesignWriter& w, int rungs, int width, int spacing) {
  const int x0 = w.x(), y0 = w.y();
  for (int i = 0; i < rungs; ++i) {
    w.moveTo(x0 + i * spacing, y0);
    w.moveTo(x0 + i * spacing, y0 + width);
  }
}

// Rows along X of `rowLength`, stitches of 40, `spacing` apart, reversing
// directly at their ends.
inline void addRows(CDesignWriter& w, int rows, int rowLength, int spacing) {
  const int x0 = w.x(), y0 = w.y();
  for (int r = 0; r < rows; ++r) {
    const bool forward = r % 2 == 0;
    const int y = y0 + r * spacing;
    const int stitches = rowLength / 40;
    for (int s = 1; s <= stitches; ++s) {
      const int along = s * rowLength / stitches;
      w.moveTo(forward ? x0 + along : x0 + rowLength - along, y);
    }
  }
}

enum class EDesignKind { eRunning, eZigzag, eRows, eMixed };

// A design of the given kind from the seed, ending with its end record.
inline std::vector<SStitchRecord> generateDesign(EDesignKind kind, std::uint32_t seed, int size = 1) {
  std::mt19937 random(seed);
  CDesignWriter w;
  std::uniform_int_distribution<int> count(20, 60);
  std::uniform_int_distribution<int> width(25, 60);
  std::uniform_int_distribution<int> spacing(4, 7);
  std::uniform_int_distribution<int> turn(-25, 25);
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_int_distribution<int> place(-300, 300);
  for (int part = 0; part < size; ++part) {
    const int which = kind == EDesignKind::eMixed ? pick(random) : static_cast<int>(kind);
    if (part > 0) {
      if (pick(random) == 0) {
        w.moveTo(w.x() + place(random) / 10, w.y() + place(random) / 10, 2);
      } else {
        w.jumpTo(w.x() + place(random), w.y() + place(random));
      }
    }
    switch (which) {
      case 0:
        addRunning(w, random, count(random), turn(random));
        break;
      case 1:
        addZigzag(w, count(random), width(random), spacing(random));
        break;
      default:
        addRows(w, count(random) / 2, 160 + 40 * pick(random), spacing(random));
        break;
    }
  }
  w.end();
  return w.records;
}

}  // namespace vyxtest
