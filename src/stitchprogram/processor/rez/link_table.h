// `CLinkTable`: the processor's machine links by parameter id, found by a
// direct look-up.
//
// The machine tables are asked for an id at almost every parameter lookup of
// the stitch path (most ids have no link in the tree, so the lookup ends
// here). The links live in an ordered map, which gives the table its order
// for the walks over every id; beside it, a slot per id up to the highest id
// ever inserted points at the link the map holds for it. A map node stays
// where it is until it is erased, so a slot stays right while its link is
// replaced through `operator[]`; `erase` and `clear` empty the slots of what
// goes. A look-up of an id is therefore always what the map would answer.
//
// Threads: the processor's own; no lock.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "parameters/pari/parameter.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class CLinkTable {
 public:
  using TMap = std::map<std::int32_t, TOperandPtr>;
  using const_iterator = TMap::const_iterator;

  CLinkTable() = default;
  // A copy points into its own map.
  CLinkTable(const CLinkTable& other) : myLinks(other.myLinks) { index(); }
  CLinkTable& operator=(const CLinkTable& other) {
    if (this != &other) {
      myLinks = other.myLinks;
      index();
    }
    return *this;
  }
  ~CLinkTable() = default;

  // The link kept under the id (none when there is none), without a search.
  const TOperandPtr* find(std::int32_t id) const {
    if (id < 0) {
      const auto found = myLinks.find(id);
      return found != myLinks.end() ? &found->second : nullptr;
    }
    const auto at = static_cast<std::size_t>(id);
    return at < mySlots.size() ? mySlots[at] : nullptr;
  }
  std::size_t count(std::int32_t id) const { return find(id) != nullptr ? 1 : 0; }
  // The link kept under the id, made (empty) when the id has none.
  TOperandPtr& operator[](std::int32_t id) {
    TOperandPtr& link = myLinks[id];
    if (id >= 0) slotOf(static_cast<std::size_t>(id)) = &link;
    return link;
  }
  std::size_t erase(std::int32_t id) {
    const std::size_t erased = myLinks.erase(id);
    if (erased != 0 && id >= 0 && static_cast<std::size_t>(id) < mySlots.size()) {
      mySlots[static_cast<std::size_t>(id)] = nullptr;
    }
    return erased;
  }
  void clear() noexcept {
    myLinks.clear();
    mySlots.clear();
  }
  bool empty() const noexcept { return myLinks.empty(); }
  std::size_t size() const noexcept { return myLinks.size(); }
  // In ascending id order.
  const_iterator begin() const noexcept { return myLinks.begin(); }
  const_iterator end() const noexcept { return myLinks.end(); }

 private:
  // The slot of the id, the slots grown to hold it: at once to the
  // catalogue's ids, so that a table filled with them allocates once.
  const TOperandPtr*& slotOf(std::size_t at) {
    if (at >= mySlots.size()) {
      mySlots.resize(std::max(at + 1, static_cast<std::size_t>(PARI::kCountedParameterIds)), nullptr);
    }
    return mySlots[at];
  }
  void index() {
    mySlots.clear();
    for (auto& [id, link] : myLinks) {
      if (id >= 0) slotOf(static_cast<std::size_t>(id)) = &link;
    }
  }

  TMap myLinks;
  std::vector<const TOperandPtr*> mySlots;
};

}  // namespace REZ
