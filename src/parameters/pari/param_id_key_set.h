// `CParamIdKeySet`: a set of parameter ids as a fixed bit set, with set
// algebra and a walk in ascending id order, for the ids a subsystem watches
// or exchanges (the subscriptions of a data-exchange client, the inputs and
// outputs of a stitch program).
//
// 21 words of 32 bits hold the ids 0 … 671: bit b of word w stands for id
// w × 32 + b. The set is a plain value: copied by its words, no allocation,
// no destructor work. An id outside 0 … 671 has no place in it: inserting or
// erasing one changes nothing (traced), and the set never contains one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace PARI {

class IParameterSet;

class CParamIdKeySet {
 public:
  static constexpr std::int32_t kWords = 21;
  static constexpr std::int32_t kIdCount = kWords * 32;

  // A place in a walk: the bit inside the current word, the id found last
  // (-1 before the first and after the last), the word.
  struct Iterator {
    std::int16_t bit = 0;
    std::int32_t id = -1;
    std::int32_t word = 0;
  };

  // Empty.
  CParamIdKeySet() = default;

  // Empties the set, then inserts every id of the list.
  void fromIdList(const std::vector<std::int32_t>& ids);
  void fromIdList2(const std::deque<std::uint16_t>& ids);
  // Empties the set, then inserts the id of every member of the set.
  void fromParameterSet(const IParameterSet& parameters);

  void clear() noexcept { words_.fill(0); }
  void insert(std::int32_t id);
  void erase(std::int32_t id);
  bool contains(std::int32_t id) const noexcept;
  bool isEmpty() const noexcept;
  bool operator==(const CParamIdKeySet& other) const noexcept = default;

  // Word by word, in place: or, and, and-not.
  CParamIdKeySet& operator|=(const CParamIdKeySet& other) noexcept;
  CParamIdKeySet& operator&=(const CParamIdKeySet& other) noexcept;
  CParamIdKeySet& operator-=(const CParamIdKeySet& other) noexcept;
  // The same on a copy; this set stays as it is.
  CParamIdKeySet operator|(const CParamIdKeySet& other) const noexcept;
  CParamIdKeySet operator&(const CParamIdKeySet& other) const noexcept;
  CParamIdKeySet operator-(const CParamIdKeySet& other) const noexcept;

  // A walk: begin, then while findNext is true, dereference gives the id.
  Iterator begin() const noexcept { return Iterator{}; }
  // Moves to the next id of the set at or after the iterator's place and
  // answers true; false (and id -1) at the end. Empty words and bytes are
  // passed in one step.
  bool findNext(Iterator& iterator) const noexcept;
  // The iterator's id; the iterator moves one bit on.
  std::int32_t dereference(Iterator& iterator) const noexcept;
  // Empties the list, then appends every id in ascending order.
  void toIdList(std::vector<std::int32_t>& ids) const;

 private:
  std::array<std::uint32_t, kWords> words_{};
};

static_assert(sizeof(CParamIdKeySet) == 84);

}  // namespace PARI
