// A small sorted map that answers nearest-key queries: the step table's
// look-ups by step and by position, and the float pairs that a simple-map
// attribute reads (serialization/seri/collections.h).
//
// Pairs are appended in any order and sorted on the first query after a
// change: ascending by key, equal keys by value, a key that is no number
// after every other. `find` answers the pair whose key is nearest to the key
// sought: an equal key wins; between two neighbours at the same distance the
// larger key wins; below the first key the first pair, above the last the
// last. Among pairs of one key any one of them may come.
//
// Threads: none of its own; one owner uses it on one thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace PDU {

template <class K, class V>
class CSmartMap {
 public:
  using TPair = std::pair<K, V>;

  void insert(const K& key, const V& value) {
    pairs_.emplace_back(key, value);
    sorted_ = false;
  }
  // `insert`, as the simple-map attribute names it.
  void add(const K& key, const V& value) { insert(key, value); }
  void clear() noexcept {
    pairs_.clear();
    sorted_ = false;
  }
  void sort() {
    std::sort(pairs_.begin(), pairs_.end(), [](const TPair& a, const TPair& b) {
      if (before(a.first, b.first)) return true;
      if (before(b.first, a.first)) return false;
      return before(a.second, b.second);
    });
    sorted_ = true;
  }
  // The nearest pair, or none when the map is empty; sorts first when needed.
  const TPair* find(const K& key) {
    if (!sorted_) sort();
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(pairs_.size());
    if (n == 0) return nullptr;
    if (n == 1) return &pairs_[0];
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = n - 1;
    std::ptrdiff_t mid = 0;
    while (lo < hi) {
      mid = (lo + hi) / 2;
      if (key > keyAt(mid)) {
        lo = mid + 1;
        if (key < keyAt(lo)) hi = mid;
      } else {
        if (key == keyAt(mid)) return &pairs_[static_cast<std::size_t>(mid)];
        hi = mid - 1;
        if (hi >= 0 && key > keyAt(hi)) lo = mid;
      }
    }
    if (hi < 0) return &pairs_[0];
    if (hi < mid) {
      return &pairs_[static_cast<std::size_t>(distance(key, mid - 1) < distance(key, mid) ? mid - 1 : mid)];
    }
    return &pairs_[static_cast<std::size_t>(distance(key, mid) < distance(key, mid + 1) ? mid : mid + 1)];
  }

  std::size_t size() const noexcept { return pairs_.size(); }
  bool isSorted() const noexcept { return sorted_; }
  typename std::vector<TPair>::const_iterator begin() const noexcept { return pairs_.begin(); }
  typename std::vector<TPair>::const_iterator end() const noexcept { return pairs_.end(); }

 private:
  // A strict order in which a value that is no number comes last.
  template <class T>
  static bool before(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(a)) return false;
      if (std::isnan(b)) return true;
    }
    return a < b;
  }
  const K& keyAt(std::ptrdiff_t i) const { return pairs_[static_cast<std::size_t>(i)].first; }
  // |key - key at i|, in double so that no integer difference overflows.
  double distance(const K& key, std::ptrdiff_t i) const {
    return std::fabs(static_cast<double>(key) - static_cast<double>(keyAt(i)));
  }

  bool sorted_ = false;
  std::vector<TPair> pairs_;
};

}  // namespace PDU
