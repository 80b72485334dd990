/*
 * Cuts lines to a widened box around the drawing area before they reach the kit. `drawLine` passes
 * its own copies of the ends to `clipLine`, which rewrites them in place.
 */
#include "ui/service/uicsim/sim_lines.h"

#include <cmath>

namespace UICSim {

bool nearArea(const peg::PegRect& area, int x, int y) noexcept {
  return x >= area.left - kLineMargin && x <= area.right + kLineMargin && y >= area.top - kLineMargin &&
         y <= area.bottom + kLineMargin;
}

bool clipLine(const peg::PegRect& area, int& x1, int& y1, int& x2, int& y2) noexcept {
  if (nearArea(area, x1, y1) && nearArea(area, x2, y2)) return true;
  // Parametric clipping to the box.
  const double left = area.left - kLineMargin;
  const double right = area.right + kLineMargin;
  const double top = area.top - kLineMargin;
  const double bottom = area.bottom + kLineMargin;
  // Subtracting as doubles keeps far-apart ends from overflowing int.
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y2) - y1;
  double t0 = 0.0;
  double t1 = 1.0;
  // A point at t from 0 to 1 is inside an edge while p * t <= q. Negative p enters and raises t0,
  // positive p leaves and lowers t1. With area.right 100, a level line from x 0 to 10000 has q =
  // 612, so t1 = 0.0612 and x2 becomes 612.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;  // parallel and outside
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const double ax = x1 + t0 * dx;
  const double ay = y1 + t0 * dy;
  const double bx = x1 + t1 * dx;
  const double by = y1 + t1 * dy;
  x1 = static_cast<int>(std::lround(ax));
  y1 = static_cast<int>(std::lround(ay));
  x2 = static_cast<int>(std::lround(bx));
  y2 = static_cast<int>(std::lround(by));
  return true;
}

void drawLine(peg::PegThing& thing, const peg::PegRect& area, int x1, int y1, int x2, int y2,
              const peg::PegColor& color) {
  if (clipLine(area, x1, y1, x2, y2)) thing.line(x1, y1, x2, y2, color, 1);
}

}  // namespace UICSim
