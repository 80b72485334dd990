// The ordered list of recipients that one message is offered to: a channel's
// receivers, the bus's handlers. Recipients may join or leave it from inside
// their own handling of a message (on the delivering thread, which holds the
// owner's re-entrant lock), so a delivery walks a list that changes under it.
//
// Order. Each entry is placed by a rank the owner gives it, smaller ranks
// first; among equal ranks the owner says whether a newcomer goes behind
// them (first come, first served) or before them (newest first).
//
// The rule for a walk: every entry that is in the list for the whole walk is
// visited exactly once; an entry added during the walk is not visited by it
// (its recipient gets the next message on); an entry removed during the walk
// is not visited any more. A recipient that sends again from inside its
// handling starts a nested walk, which follows the same rule from its own
// start.
//
// How it keeps the rule: every entry carries the number of the insertion
// that made it, so a walk skips entries newer than its own start. While a
// walk runs, a removal only marks its entry dead; the dead entries are
// dropped when the outermost walk ends. The entries sit in an ordered tree,
// whose positions stay valid while others are inserted, so a walk goes on
// from the entry it visited.
//
// Cost: joining, leaving and looking a recipient up take logarithmic time
// whatever the list holds (an emulated machine may have many thousands of
// receivers on one channel); the live entries are also indexed by the
// recipient's identity (`KeyOf` gives it: the pointer itself, or the handler
// an item carries).
//
// Not thread-safe by itself: the owner's lock guards every call. Items are
// small values (a pointer, a priority and a pointer), copied for each visit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace MSGI {

// Where a newcomer goes among entries of its own rank.
enum class EEqualRank {
  eBehindEqual,  // after them: equal ranks keep the order in which they came
  eBeforeEqual,  // before them: the newest of equal ranks comes first
};

// The identity of an item that is its own identity (a pointer).
struct CItemIsKey {
  template <class T>
  const T& operator()(const T& item) const noexcept {
    return item;
  }
};

template <class T, class KeyOf = CItemIsKey>
class TDeliveryList {
  using Key = std::decay_t<decltype(KeyOf{}(std::declval<const T&>()))>;

 public:
  // Inserts the item by its rank; answers false, changing nothing, when an
  // item of the same identity is in the list already.
  bool insert(const T& item, std::int64_t rank, EEqualRank equal) {
    const Key key = KeyOf{}(item);
    if (live_.contains(key)) return false;
    const std::uint64_t serial = ++lastSerial_;
    const std::int64_t within = equal == EEqualRank::eBehindEqual
                                    ? static_cast<std::int64_t>(serial)
                                    : -static_cast<std::int64_t>(serial);
    const auto placed = entries_.emplace(CPlace{rank, within}, CEntry{item, serial, true}).first;
    live_.emplace(key, placed);
    return true;
  }

  // Removes the live entry of that identity; false when there is none.
  bool remove(const Key& key) {
    const auto found = live_.find(key);
    if (found == live_.end()) return false;
    const auto entry = found->second;
    live_.erase(found);
    if (walks_ > 0) {
      entry->second.live = false;
    } else {
      entries_.erase(entry);
    }
    return true;
  }

  // The live item of that identity, or null; valid until the next change.
  const T* find(const Key& key) const {
    const auto found = live_.find(key);
    return found == live_.end() ? nullptr : &found->second->second.item;
  }

  // Visits the items in list order by the rule above; `visit` gets a copy of
  // each item and may insert and remove entries.
  template <class Visit>
  void forEach(Visit visit) {
    CWalk walk(*this);
    const std::uint64_t start = lastSerial_;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const CEntry& entry = it->second;
      if (!entry.live || entry.serial > start) continue;
      const T item = entry.item;
      visit(item);
    }
  }

  std::size_t size() const noexcept { return live_.size(); }
  bool empty() const noexcept { return live_.empty(); }

 private:
  struct CPlace {
    std::int64_t rank;
    std::int64_t within;  // the serial, or its negation for newest-first
    bool operator<(const CPlace& other) const noexcept {
      return rank != other.rank ? rank < other.rank : within < other.within;
    }
  };
  struct CEntry {
    T item;
    std::uint64_t serial;
    bool live;
  };
  using Entries = std::map<CPlace, CEntry>;

  // Counts the walks in progress; the outermost one drops the dead entries
  // when it ends, also when a visit throws.
  class CWalk {
   public:
    explicit CWalk(TDeliveryList& list) : list_(list) { ++list_.walks_; }
    ~CWalk() {
      if (--list_.walks_ == 0 && list_.live_.size() != list_.entries_.size()) {
        std::erase_if(list_.entries_, [](const auto& e) { return !e.second.live; });
      }
    }
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

   private:
    TDeliveryList& list_;
  };

  Entries entries_;
  std::unordered_map<Key, typename Entries::iterator> live_;
  std::uint64_t lastSerial_ = 0;
  unsigned walks_ = 0;
};

}  // namespace MSGI
