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
// CrossThreadLatency: one event at a time from the benchmark thread to a
// statechart on a running framework thread and, in turn with it, to a bare
// ring's consumer thread that sleeps while its ring is empty, as a framework
// thread does; each event's time from the post until its handler runs. The
// figures are the p50 and p99 of both and their ratios, all from the same
// run, so that the machine's load moves both alike.
//
// Bare*: the same two runs without the runtime, what a post and a dispatch
// cannot go below: a fixed ring of event pointers and one virtual call per
// event into a handler that counts the work events. The runtime's figures
// are read as ratios to these, measured in the same run. The _Claimed one
// adds what the runtime's queue cannot do without: the claim of a position
// by any of many producers and the holder count of a kept event.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sched.h>
#include <thread>
#include <vector>

#include "platform/os/os_thread.h"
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
  // Consumer side: whether pop would answer an event.
  bool holdsAny() const noexcept {
    return head_.load(std::memory_order_relaxed) != tail_.load(std::memory_order_acquire);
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

// ---- one event's latency across threads ----

std::int64_t nowNs() noexcept {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// When the handler of the event last handled ran, and how many it handled;
// written by the consumer, read by the producer after the count moved.
struct SArrival {
  std::atomic<std::int64_t> atNs{0};
  std::atomic<std::uint64_t> count{0};
  void arrived() noexcept {
    atNs.store(nowNs(), std::memory_order_relaxed);
    count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
};

// The same two-level statechart as the counter's, its leaf noting the arrival.
class CArrivals;
class CArrivals_waiting final : public oxf::OMLeafState {
 public:
  CArrivals_waiting(CArrivals& c, oxf::OMOrState& p) : OMLeafState("waiting", p), c_(c) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CArrivals& c_;
};

class CArrivals : public oxf::OMReactive {
 public:
  explicit CArrivals(oxf::OMThread* t) : OMReactive(t) {}
  SArrival arrival;
  oxf::OMComponentState root{*this, "CArrivals"};
  oxf::OMOrState active{"active", root};
  CArrivals_waiting waiting{*this, active};
};

TakeEventStatus CArrivals_waiting::handle(OMEvent& ev) {
  if (!ev.isTypeOf(kWork)) return oxf::eEventNotConsumed;
  c_.arrival.arrived();
  return oxf::eEventConsumed;
}

class CBareArrivals final : public IBareHandler {
 public:
  void handle(OMEvent& ev) noexcept override {
    if (ev.isTypeOf(kWork)) arrival.arrived();
  }
  SArrival arrival;
};

// The bare ring with a consumer thread that, as a framework thread does,
// watches its ring for a while (256 pauses, about ten microseconds) and then
// sleeps while it stays empty: it says so in a word that the producer reads
// after each push and then waits on a sequence word (a futex); a push that
// finds it asleep moves the sequence and wakes it. A post to an idle
// consumer costs what no queue whose thread sleeps can save: one wake-up in
// the kernel.
class CBareSleepingConsumer {
 public:
  explicit CBareSleepingConsumer(IBareHandler& handler) : handler_(opaque(&handler)), thread_([this] { run(); }) {}
  ~CBareSleepingConsumer() {
    stop_.store(true, std::memory_order_release);
    wake();
    thread_.join();
  }
  CBareSleepingConsumer(const CBareSleepingConsumer&) = delete;
  CBareSleepingConsumer& operator=(const CBareSleepingConsumer&) = delete;

  bool post(OMEvent* ev) noexcept {
    if (!ring_.push(ev)) return false;
    wake();
    return true;
  }

 private:
  void wake() noexcept {
    // Orders the push before the look at the word, as the consumer orders
    // its word before its last look at the ring: one of the two sees the other.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!sleeping_.load(std::memory_order_relaxed)) return;
    sleeping_.store(false, std::memory_order_relaxed);
    sequence_.fetch_add(1, std::memory_order_release);
    sequence_.notify_one();
  }
  void run() noexcept {
    for (;;) {
      if (OMEvent* const ev = ring_.pop()) {
        handler_->handle(*ev);
        continue;
      }
      if (watch()) continue;
      const std::uint32_t seen = sequence_.load(std::memory_order_acquire);
      sleeping_.store(true, std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      if (OMEvent* const ev = ring_.pop()) {
        sleeping_.store(false, std::memory_order_relaxed);
        handler_->handle(*ev);
        continue;
      }
      if (stop_.load(std::memory_order_acquire)) return;
      sequence_.wait(seen, std::memory_order_acquire);
    }
  }

  // Whether the ring holds an event within the watch.
  bool watch() noexcept {
    for (int i = 0; i < kSpinsBeforeSleep; ++i) {
      if (ring_.holdsAny()) return true;
      osl::relaxWhileSpinning();
    }
    return false;
  }

  static constexpr int kSpinsBeforeSleep = 256;
  CBareRing<kBatch> ring_;
  IBareHandler* const handler_;
  alignas(64) std::atomic<bool> sleeping_{false};
  std::atomic<std::uint32_t> sequence_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One event's latency: stamped, posted, then waited for until its handler
// has noted its arrival (the producer yields meanwhile, so that on a busy
// machine it does not keep the consumer from the processor).
template <class TPost>
std::int64_t oneEventNs(SArrival& arrival, TPost post) {
  const std::uint64_t before = arrival.count.load(std::memory_order_acquire);
  const std::int64_t sentNs = nowNs();
  while (!post()) ::sched_yield();
  while (arrival.count.load(std::memory_order_acquire) == before) ::sched_yield();
  return arrival.atNs.load(std::memory_order_relaxed) - sentNs;
}

double quantileUs(std::vector<std::int64_t>& ns, double q) {
  if (ns.empty()) return 0.0;
  const auto at = ns.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(ns.size() - 1));
  std::nth_element(ns.begin(), at, ns.end());
  return static_cast<double>(*at) / 1000.0;
}

void BM_CrossThreadLatency(benchmark::State& state) {
  oxf::OMThread t("bench-consumer", 0, 0, kBatch);
  CArrivals runtime(&t);
  runtime.startBehavior();
  OMEvent ev(kWork);
  ev.setDeleteAfterConsume(false);
  t.start();
  CBareArrivals bare;
  OMEvent bareEv(kWork);
  std::vector<std::int64_t> runtimeNs;
  std::vector<std::int64_t> bareNs;
  {
    CBareSleepingConsumer consumer(bare);
    for (auto _ : state) {
      runtimeNs.push_back(oneEventNs(runtime.arrival, [&] { return runtime.send(&ev); }));
      bareNs.push_back(oneEventNs(bare.arrival, [&] { return consumer.post(&bareEv); }));
    }
  }
  t.end();
  if (runtime.arrival.count.load() != runtimeNs.size() || bare.arrival.count.load() != bareNs.size())
    state.SkipWithError("events lost");
  const double runtimeP50 = quantileUs(runtimeNs, 0.5);
  const double runtimeP99 = quantileUs(runtimeNs, 0.99);
  const double bareP50 = quantileUs(bareNs, 0.5);
  const double bareP99 = quantileUs(bareNs, 0.99);
  state.counters["runtime_p50_us"] = runtimeP50;
  state.counters["runtime_p99_us"] = runtimeP99;
  state.counters["bare_p50_us"] = bareP50;
  state.counters["bare_p99_us"] = bareP99;
  state.counters["ratio_p50"] = bareP50 > 0.0 ? runtimeP50 / bareP50 : 0.0;
  state.counters["ratio_p99"] = bareP99 > 0.0 ? runtimeP99 / bareP99 : 0.0;
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CrossThreadLatency)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace oxf_bench
