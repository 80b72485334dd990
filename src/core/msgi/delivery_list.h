// The ordered list of recipients that one message is offered to: a channel's
// receivers, the bus's handlers. Recipients may join or leave it from inside
// their own handling of a message (on the delivering thread, which holds the
// owner's re-entrant lock), so a delivery walks a list that changes under it.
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
// dropped when the outermost walk ends. So while walks run entries are only
// ever inserted, never erased, and a walk finds its place again after each
// visit by moving forward to the entry it visited.
//
// Not thread-safe by itself: the owner's lock guards every call. Items are
// small values (a pointer, a priority and a pointer), copied for each visit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace MSGI {

template <class T>
class TDeliveryList {
 public:
  // Inserts the item before the first live entry whose item `goesAfter`
  // answers true for, or at the end.
  template <class Pred>
  void insert(const T& item, Pred goesAfter) {
    if (entries_.empty()) entries_.reserve(3);
    entries_.insert(firstLive(entries_, goesAfter), CEntry{item, ++lastSerial_, true});
    ++liveCount_;
  }

  // Removes the first live entry whose item matches; false when none does.
  template <class Pred>
  bool remove(Pred matches) {
    auto it = firstLive(entries_, matches);
    if (it == entries_.end()) return false;
    --liveCount_;
    if (walks_ > 0) {
      it->live = false;
    } else {
      entries_.erase(it);
    }
    return true;
  }

  // The first live item that matches, or null; valid until the next change.
  template <class Pred>
  const T* find(Pred matches) const {
    auto it = firstLive(entries_, matches);
    return it == entries_.end() ? nullptr : &it->item;
  }

  // Visits the items in list order by the rule above; `visit` gets a copy of
  // each item and may insert and remove entries.
  template <class Visit>
  void forEach(Visit visit) {
    CWalk walk(*this);
    const std::uint64_t start = lastSerial_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].live || entries_[i].serial > start) continue;
      const std::uint64_t serial = entries_[i].serial;
      const T item = entries_[i].item;
      visit(item);
      while (entries_[i].serial != serial) ++i;
    }
  }

  std::size_t size() const noexcept { return liveCount_; }
  bool empty() const noexcept { return liveCount_ == 0; }

 private:
  struct CEntry {
    T item;
    std::uint64_t serial;
    bool live;
  };

  // Counts the walks in progress; the outermost one drops the dead entries
  // when it ends, also when a visit throws.
  class CWalk {
   public:
    explicit CWalk(TDeliveryList& list) : list_(list) { ++list_.walks_; }
    ~CWalk() {
      if (--list_.walks_ == 0 && list_.liveCount_ != list_.entries_.size()) {
        std::erase_if(list_.entries_, [](const CEntry& e) { return !e.live; });
      }
    }
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

   private:
    TDeliveryList& list_;
  };

  // The first live entry whose item matches, or the end.
  template <class Entries, class Pred>
  static auto firstLive(Entries& entries, Pred matches) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const CEntry& e) { return e.live && matches(e.item); });
  }

  std::vector<CEntry> entries_;
  std::uint64_t lastSerial_ = 0;
  std::size_t liveCount_ = 0;
  unsigned walks_ = 0;
};

}  // namespace MSGI
