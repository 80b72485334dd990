// A set of closed ranges on a number line, kept as sorted edges: +1 where a
// range opens, −1 where it closes. The needle bar's sewing ranges are kept
// this way; merging two sets keeps what both cover.
//
// A value equal to an edge lies inside its range. Normalising walks the sorted
// edges with a running coverage count and keeps only the edges where the
// count crosses a threshold: threshold 1 unites overlapping ranges, threshold
// 2 over two normalised sets keeps their intersection (ranges that touch in
// one position keep that position as a range of length zero).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "system/tcsi/assertion.h"

namespace BTI {

template <class T>
class CRangeVector {
 public:
  struct SEdge {
    T position;
    std::int32_t step;  // +1 opens, −1 closes
    friend bool operator==(const SEdge&, const SEdge&) = default;
  };

  // Rebuilds the edges from positions taken in pairs, in the given order
  // without sorting: the first of a pair opens a range, the second closes it.
  // An odd last position opens a range that never closes.
  void assignBoundaries(const std::vector<T>& positions) {
    edges_.clear();
    edges_.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      edges_.push_back(SEdge{positions[i], i % 2 == 0 ? 1 : -1});
    }
  }

  // Clears the list and fills it with the edge positions in stored order; a
  // null list is an assertion failure.
  void getBoundaries(std::vector<T>* positions) const {
    TCSI::assertThat(positions != nullptr, "bti/defaultconfig/crangevector");
    positions->clear();
    for (const SEdge& edge : edges_) positions->push_back(edge.position);
  }

  // Keeps only what this set and the other both cover.
  void merge(const CRangeVector& other) {
    edges_.insert(edges_.end(), other.edges_.begin(), other.edges_.end());
    normalize(2);
  }

  // What this set and the other both cover, as a new set; this one is kept.
  CRangeVector intersect(const CRangeVector& other) const {
    CRangeVector result(*this);
    result.merge(other);
    return result;
  }

  void assign(const CRangeVector& other) { edges_ = other.edges_; }

  // Sorts the edges (ascending; at one position an opening edge before a
  // closing one) and keeps the crossings of the threshold.
  void normalize(std::int32_t threshold) {
    std::stable_sort(edges_.begin(), edges_.end(), &edgeBefore);
    std::vector<SEdge> kept;
    std::int32_t coverage = 0;
    bool inside = false;
    for (const SEdge& edge : edges_) {
      coverage += edge.step;
      if (coverage < threshold && inside) {
        inside = false;
        kept.push_back(SEdge{edge.position, -1});
      } else if (coverage >= threshold && !inside) {
        inside = true;
        kept.push_back(SEdge{edge.position, 1});
      }
    }
    edges_ = std::move(kept);
  }

  // Whether the value lies in a range, or within the tolerance of an edge
  // (strictly closer than the tolerance).
  bool contains(T value, T tolerance) const {
    std::int32_t coverage = 0;
    bool inside = false;
    for (const SEdge& edge : edges_) {
      const T distance = value < edge.position ? edge.position - value : value - edge.position;
      if (distance < tolerance) return true;
      if (value < edge.position) break;
      coverage += edge.step;
      const bool nowInside = coverage >= 1;
      if (nowInside == inside) continue;
      inside = nowInside;
      if (value == edge.position) return true;
    }
    return inside;
  }

  bool isEmpty() const noexcept { return edges_.empty(); }
  const std::vector<SEdge>& getEdges() const noexcept { return edges_; }

 private:
  static bool isNaN(T position) noexcept {
    if constexpr (std::is_floating_point_v<T>) {
      return std::isnan(position);
    } else {
      return false;
    }
  }

  // A strict weak order also when a position is not a number (those go last).
  static bool edgeBefore(const SEdge& a, const SEdge& b) noexcept {
    const bool aNaN = isNaN(a.position);
    const bool bNaN = isNaN(b.position);
    if (aNaN != bNaN) return bNaN;
    if (!aNaN && a.position != b.position) return a.position < b.position;
    return a.step > b.step;
  }

  std::vector<SEdge> edges_;
};

}  // namespace BTI
