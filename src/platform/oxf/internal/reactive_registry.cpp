#include "platform/oxf/internal/reactive_registry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/thread_word.h"

namespace oxf::internal {

std::atomic<ReactiveEntry*> ReactiveRegistry::chunks_[kMaxChunks];
constinit thread_local ReactiveRegistry::DeliveryMark* ReactiveRegistry::innermost_ = nullptr;
constinit thread_local DeliverySlot* ReactiveRegistry::ownSlot_ = nullptr;
std::atomic<DeliverySlot*> ReactiveRegistry::slots_{nullptr};
std::atomic<std::uint64_t> ReactiveRegistry::waitRounds_{0};
const bool ReactiveRegistry::innermostFollowsFibers_ =
    followsFrameworkThreads([]() -> auto& { return innermost_; });
std::atomic<int> ReactiveRegistry::cooperativeWaiters_{0};

namespace {
struct FreeList {
  std::mutex m;
  std::vector<std::uint32_t> free;
  std::uint32_t used = 0;  // indexes handed out at least once
};
FreeList& freeList() {
  static FreeList f;
  return f;
}

// Gives the thread's slot back when the thread ends.
struct SlotKeeper {
  DeliverySlot* slot;
  DeliverySlot*& own;
  ~SlotKeeper() {
    own = nullptr;
    slot->taken.store(false, std::memory_order_release);
  }
};
}  // namespace

DeliverySlot* ReactiveRegistry::takeOwnSlot() noexcept {
  DeliverySlot* slot = nullptr;
  for (DeliverySlot* s = slots_.load(std::memory_order_acquire); s != nullptr; s = s->next) {
    if (!s->taken.load(std::memory_order_relaxed) &&
        !s->taken.exchange(true, std::memory_order_acquire)) {
      slot = s;
      break;
    }
  }
  if (slot == nullptr) {
    // Never freed: a destroying thread may scan it at any time.
    slot = new DeliverySlot;
    slot->taken.store(true, std::memory_order_relaxed);
    DeliverySlot* head = slots_.load(std::memory_order_relaxed);
    do {
      slot->next = head;
    } while (!slots_.compare_exchange_weak(head, slot, std::memory_order_seq_cst,
                                           std::memory_order_relaxed));
  }
  ownSlot_ = slot;
  static thread_local SlotKeeper keeper{slot, ownSlot_};
  return slot;
}

bool ReactiveRegistry::slotsName(const ReactiveEntry& e) noexcept {
  // A fiber's own OS thread's slot is another thread's mark: the fiber's
  // marks are all counted.
  const DeliverySlot* const own = detail::tCurrentFiber == nullptr ? ownSlot_ : nullptr;
  for (const DeliverySlot* s = slots_.load(std::memory_order_seq_cst); s != nullptr; s = s->next) {
    if (s != own && s->entry.load(std::memory_order_seq_cst) == &e) return true;
  }
  return false;
}

ReactiveTicket ReactiveRegistry::enter() {
  FreeList& f = freeList();
  std::lock_guard lk(f.m);
  std::uint32_t index;
  if (!f.free.empty()) {
    index = f.free.back();
    f.free.pop_back();
  } else {
    index = f.used++;
    const std::uint32_t chunk = index >> kChunkBits;
    if (chunk >= kMaxChunks) {
      std::fprintf(stderr, "oxf: more than %u reactive objects alive\n", kMaxChunks * kChunkSize);
      std::abort();
    }
    if (chunks_[chunk].load(std::memory_order_relaxed) == nullptr) {
      // Never freed: queued events may look entries up until the process ends.
      chunks_[chunk].store(new ReactiveEntry[kChunkSize](), std::memory_order_release);
    }
  }
  ReactiveEntry& e = entry(index);
  return {&e, e.generation.load(std::memory_order_relaxed), index};
}

void ReactiveRegistry::leave(const ReactiveTicket& t) noexcept {
  ReactiveEntry& e = entry(t.index);
  e.generation.store(t.generation + 1, std::memory_order_seq_cst);
  waitForOtherDeliveries(e);
  // Only now may another reactive take the entry: a wait for its own
  // deliveries must not meet ours.
  FreeList& f = freeList();
  std::lock_guard lk(f.m);
  f.free.push_back(t.index);
}

void ReactiveRegistry::waitForOtherDeliveries(const ReactiveEntry& e) noexcept {
  std::uint32_t own = 0;
  for (const DeliveryMark* m = innermost_; m != nullptr; m = m->outer_) {
    if (m->entry_ == &e) own += m->weight_;
  }
  const bool fiber = Cooperative::current() != nullptr;
  const auto others = [&e, own, fiber] {
    const std::uint32_t marks = e.deliveries.load(std::memory_order_seq_cst) - own;
    return (fiber ? marks / kNativeMark : marks) != 0 || slotsName(e);
  };
  if (!others()) return;
  if (!fiber && Cooperative::active()) {
    // The marking fiber may wait for a turn that only a host gives it.
    cooperativeWaiters_.fetch_add(1, std::memory_order_seq_cst);
    (void)Cooperative::hostUntil(
        [&others] {
          if (!others()) return true;
          waitRounds_.fetch_add(1, std::memory_order_release);
          return false;
        },
        0);
    cooperativeWaiters_.fetch_sub(1, std::memory_order_seq_cst);
    return;
  }
  // A delivery takes microseconds as a rule; a long one is not spun for.
  for (int round = 0; others(); ++round) {
    waitRounds_.fetch_add(1, std::memory_order_release);
    if (round < 1000) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
}

void ReactiveRegistry::notifyCooperativeWaiters() noexcept { Cooperative::notifyHosts(); }

}  // namespace oxf::internal
