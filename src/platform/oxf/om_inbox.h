// An inbox: items that any thread hands to one reactive, which its own thread
// takes in the order they came, with at most one wake-up event in the
// reactive's queue at a time.
//
// Why: a thread's queue has a fixed number of slots. Posting one event per
// item makes a burst fill it, and then items are lost or the sender has to
// fail. An inbox keeps the items in a list of its own and spends one slot on
// the lot: the first item put while no wake-up is outstanding posts one; the
// reactive's handler of that wake-up calls `take` and works off everything
// that came until then.
//
// Rules:
// - `put` appends under the inbox's lock, then posts the wake-up (a new
//   `TWakeUp`, which the runtime deletes once dispatched) unless one is
//   outstanding. When the queue refuses it, the next `put` tries again; the
//   reactive may also `take` at any time on its own (a flush, say).
// - `take` runs on the reactive's thread. It re-arms the wake-up before it
//   empties the list, so an item put while it takes gets a wake-up of its
//   own; a wake-up may therefore find the list empty.
// - A bound (0: none) limits the total weight of the items kept, in units the
//   caller chooses (bytes, say). An item that would pass it is not kept, only
//   counted; `take` answers that count with the items, so the owner can say
//   at that very place in its output how many were lost.
// - Items are moved in and out, never copied. Items still inside when the
//   inbox goes are destroyed with it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/oxf/om_reactive.h"

namespace oxf {

template <class T, class TWakeUp>
class OMInbox {
 public:
  // What one `take` answers: the items in the order they were put, and how
  // many were turned away by the bound after the last of them.
  struct Taken {
    std::vector<T> items;
    std::int32_t lost = 0;
  };

  explicit OMInbox(OMReactive& owner, std::size_t bound = 0) noexcept
      : owner_(owner), bound_(bound) {}
  OMInbox(const OMInbox&) = delete;
  OMInbox& operator=(const OMInbox&) = delete;

  // Hands an item over (any thread); false when the bound turned it away.
  bool put(T item, std::size_t weight = 1) {
    bool kept = true;
    {
      std::lock_guard lk(m_);
      if (bound_ != 0 && weight_ + weight > bound_) {
        ++lost_;
        kept = false;
      } else {
        items_.push_back(std::move(item));
        weight_ += weight;
      }
    }
    wakeUp();
    return kept;
  }

  // Takes everything put so far (the reactive's thread).
  Taken take() {
    wakeUpQueued_.store(false);
    Taken taken;
    std::lock_guard lk(m_);
    taken.items.swap(items_);
    taken.lost = lost_;
    lost_ = 0;
    weight_ = 0;
    return taken;
  }

  // Whether nothing waits to be taken.
  bool isEmpty() {
    std::lock_guard lk(m_);
    return items_.empty() && lost_ == 0;
  }

 private:
  void wakeUp() {
    if (wakeUpQueued_.exchange(true)) return;
    auto* ev = new TWakeUp;
    if (owner_.send(ev)) return;
    delete ev;
    wakeUpQueued_.store(false);
  }

  OMReactive& owner_;
  const std::size_t bound_;
  std::atomic<bool> wakeUpQueued_{false};
  std::mutex m_;
  std::vector<T> items_;
  std::size_t weight_ = 0;
  std::int32_t lost_ = 0;
};

}  // namespace oxf
