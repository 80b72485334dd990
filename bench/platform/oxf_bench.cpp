// Event throughput of the statechart runtime.
//
// SameThread*: the benchmark thread posts a batch of events to a statechart
// bound to a framework thread that is not started and then runs that
// thread's loop steps itself (take, dispatch), as a framework thread does for
// events it posts to its own objects. The figure is per event: one post, one
// take, one hierarchical dispatch into a two-level statechart, the completion
// check and the disposal. Variants differ in where the event comes from:
// a reusable event (nothing allocated), an event class with its own pool (as
// every event class of the system has), plain new/delete.
//
// CrossThread: the benchmark thread posts to a statechart on a running
// framework thread; the figure is events per second delivered end to end.
//
// Bare*: the same two runs without the runtime, what a post and a dispatch
// cannot go below: a fixed ring of event pointers and one virtual call per
// event into a handler that counts the work events. The runtime's figures
// are read as ratios to these, measured in the same run. The _Claimed one
// adds what the runtime's queue cannot do without: the claim of a position
// by any of many producers and the holder count of a kept event.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <memory>
#include <sched.h>
#include <thread>
#include <vector>

#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "platform/oxf/om_thread.h"

namespace oxf_bench {

namespace {

using oxf::OMEvent;
using oxf::TakeEventStatus;

constexpr oxf::OMEventId kWork = 1;
constexpr int kBatch = 64;

class CCounter;
class CCounter_counting final : public oxf::OMLeafState {
 public:
  CCounter_counting(CCounter& c, oxf::OMOrState& p) : OMLeafState("counting", p), c_(c) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CCounter& c_;
};

class CCounter : public oxf::OMReactive {
 public:
  explicit CCounter(oxf::OMThread* t) : OMReactive(t) {}
  std::atomic<std::uint64_t> count{0};
  oxf::OMComponentState root{*this, "CCounter"};
  oxf::OMOrState active{"active", root};
  CCounter_counting counting{*this, active};
};

TakeEventStatus CCounter_counting::handle(OMEvent& ev) {
  if (!ev.isTypeOf(kWork)) return oxf::eEventNotConsumed;
  c_.count.store(c_.count.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  return oxf::eEventConsumed;
}

// An event class with a pool of its own: a free list of fixed blocks, used
// by one thread at a time.
struct evPooled : OMEvent {
  evPooled() : OMEvent(kWork) {}
  static void* operator new(std::size_t) {
    if (freeList != nullptr) {
      Block* b = freeList;
      freeList = b->next;
      return b;
    }
    return ::operator new(sizeof(Block));
  }
  static void operator delete(void* p) noexcept {
    auto* b = static_cast<Block*>(p);
    b->next = freeList;
    freeList = b;
  }
  union Block {
    Block* next;
    alignas(std::max_align_t) unsigned char bytes[32];
  };
  static inline thread_local Block* freeList = nullptr;
};
static_assert(sizeof(evPooled) <= sizeof(evPooled::Block));

// The bare comparators' receiver: one virtual call per event.
class IBareHandler {
 public:
  virtual ~IBareHandler() = default;
  virtual void handle(OMEvent& ev) noexcept = 0;
};

class CBareCounter final : public IBareHandler {
 public:
  void handle(OMEvent& ev) noexcept override {
    if (ev.isTypeOf(kWork)) count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  std::atomic<std::uint64_t> count{0};
};

// A fixed ring of event pointers for one producer and one consumer: each
// side publishes its position with a release store and reads the other's
// with an acquire load, each on a cache line of its own.
template <std::size_t N>
class CBareRing {
 public:
  bool push(OMEvent* ev) noexcept {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == N) return false;
    slots_[tail % N] = ev;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  OMEvent* pop() noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    OMEvent* const ev = slots_[head % N];
    head_.store(head + 1, std::memory_order_release);
    return ev;
  }

 protected:
  std::array<OMEvent*, N> slots_{};
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

// The bare ring as the runtime's queue has to be: any thread may post, so a
// post claims its position with a compare-and-swap on the tail word, and a
// kept event (sent again and again, let go by its owner on any thread)
// counts its holders on the way in and out with an atomic add and a
// compare-and-swap. The floor of a post and a dispatch of such an event, the
// runtime's statechart walk aside. Run on one thread only: a consumer on
// another would also need each slot published with a sequence of its own,
// one plain store more.
template <std::size_t N>
class CClaimedRing : public CBareRing<N> {
 public:
  bool push(OMEvent* ev, std::atomic<std::uint16_t>& holders) noexcept {
    holders.fetch_add(1, std::memory_order_acq_rel);
    std::size_t tail = this->tail_.load(std::memory_order_relaxed);
    do {
      if (tail - this->head_.load(std::memory_order_acquire) == N) {
        dropHolder(holders);
        return false;
      }
    } while (!this->tail_.compare_exchange_weak(tail, tail + 1, std::memory_order_acq_rel,
                                                std::memory_order_relaxed));
    this->slots_[tail % N] = ev;
    return true;
  }
  static void dropHolder(std::atomic<std::uint16_t>& holders) noexcept {
    std::uint16_t word = holders.load(std::memory_order_acquire);
    while (word != 0 && !holders.compare_exchange_weak(word, static_cast<std::uint16_t>(word - 1),
                                                       std::memory_order_acq_rel,
                                                       std::memory_order_acquire)) {
    }
  }
};

// The handler behind a pointer the compiler cannot see through, so that
// every dispatch stays a virtual call.
IBareHandler* opaque(IBareHandler* handler) {
  benchmark::DoNotOptimize(handler);
  return handler;
}

void runBatch(oxf::OMThread& t) {
  for (;;) {
    OMEvent* ev = t.takeEvent();
    if (ev == nullptr) return;
    t.dispatchEvent(ev);
  }
}

void BM_SameThreadPostDispatch_Reusable(benchmark::State& state) {
  oxf::OMThread t("bench", 0, 0, kBatch);
  CCounter c(&t);
  c.startBehavior();
  OMEvent ev(kWork);
  ev.setDeleteAfterConsume(false);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) c.send(&ev);
    runBatch(t);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SameThreadPostDispatch_Reusable);

// The bare same-thread comparator of the reusable event's run: the batch
// into the ring, then out of it, each event through the virtual call.
void BM_BareSameThreadPostDispatch(benchmark::State& state) {
  CBareRing<kBatch> ring;
  CBareCounter counter;
  IBareHandler* const handler = opaque(&counter);
  OMEvent ev(kWork);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) ring.push(&ev);
    while (OMEvent* const taken = ring.pop()) handler->handle(*taken);
  }
  if (counter.count.load() != static_cast<std::uint64_t>(state.iterations()) * kBatch)
    state.SkipWithError("events lost");
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareSameThreadPostDispatch);

// The floor of the reusable event's run: the bare same-thread run with the
// multi-producer claim and the kept event's holder count (CClaimedRing).
void BM_BareSameThreadPostDispatch_Claimed(benchmark::State& state) {
  CClaimedRing<kBatch> ring;
  CBareCounter counter;
  IBareHandler* const handler = opaque(&counter);
  OMEvent ev(kWork);
  std::atomic<std::uint16_t> holders{0};
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) ring.push(&ev, holders);
    while (OMEvent* const taken = ring.pop()) {
      handler->handle(*taken);
      CClaimedRing<kBatch>::dropHolder(holders);
    }
  }
  if (counter.count.load() != static_cast<std::uint64_t>(state.iterations()) * kBatch || holders.load() != 0)
    state.SkipWithError("events lost");
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareSameThreadPostDispatch_Claimed);

void BM_SameThreadPostDispatch_Pooled(benchmark::State& state) {
  oxf::OMThread t("bench", 0, 0, kBatch);
  CCounter c(&t);
  c.startBehavior();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) c.send(new evPooled);
    runBatch(t);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SameThreadPostDispatch_Pooled);

void BM_SameThreadPostDispatch_Heap(benchmark::State& state) {
  oxf::OMThread t("bench", 0, 0, kBatch);
  CCounter c(&t);
  c.startBehavior();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) c.send(new OMEvent(kWork));
    runBatch(t);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SameThreadPostDispatch_Heap);

// Reusable events in a ring twice the queue size: when post k succeeds the
// consumer has finished every event older than one queue length, so slot
// k mod kRing is free again.
void BM_CrossThreadPostDispatch(benchmark::State& state) {
  constexpr std::size_t kQueue = 4096;
  constexpr std::size_t kRing = 2 * kQueue;
  constexpr int kPerIteration = 1000;
  oxf::OMThread t("bench-consumer", 0, 0, kQueue);
  CCounter c(&t);
  c.startBehavior();
  std::vector<std::unique_ptr<OMEvent>> ring;
  for (std::size_t i = 0; i < kRing; ++i) {
    ring.push_back(std::make_unique<OMEvent>(kWork));
    ring.back()->setDeleteAfterConsume(false);
  }
  t.start();
  std::uint64_t posted = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPerIteration; ++i) {
      OMEvent* ev = ring[posted % kRing].get();
      while (!c.send(ev)) ::sched_yield();
      ++posted;
    }
  }
  while (c.count.load(std::memory_order_acquire) != posted) ::sched_yield();
  t.end();
  state.SetItemsProcessed(static_cast<std::int64_t>(posted));
}
BENCHMARK(BM_CrossThreadPostDispatch)->UseRealTime();

// The bare cross-thread comparator: the same queue size, ring of reusable
// events and yielding producer, a consumer thread that takes from the ring
// and dispatches through the virtual call, yielding while the ring is empty.
void BM_BareCrossThreadPostDispatch(benchmark::State& state) {
  constexpr std::size_t kQueue = 4096;
  constexpr std::size_t kRing = 2 * kQueue;
  constexpr int kPerIteration = 1000;
  auto queue = std::make_unique<CBareRing<kQueue>>();
  CBareCounter counter;
  IBareHandler* const handler = opaque(&counter);
  std::vector<std::unique_ptr<OMEvent>> ring;
  for (std::size_t i = 0; i < kRing; ++i) ring.push_back(std::make_unique<OMEvent>(kWork));
  std::atomic<bool> stop{false};
  std::thread consumer([&] {
    for (;;) {
      if (OMEvent* const ev = queue->pop()) {
        handler->handle(*ev);
      } else if (stop.load(std::memory_order_acquire)) {
        return;
      } else {
        ::sched_yield();
      }
    }
  });
  std::uint64_t posted = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPerIteration; ++i) {
      OMEvent* ev = ring[posted % kRing].get();
      while (!queue->push(ev)) ::sched_yield();
      ++posted;
    }
  }
  while (counter.count.load(std::memory_order_acquire) != posted) ::sched_yield();
  stop.store(true, std::memory_order_release);
  consumer.join();
  state.SetItemsProcessed(static_cast<std::int64_t>(posted));
}
BENCHMARK(BM_BareCrossThreadPostDispatch)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace oxf_bench
