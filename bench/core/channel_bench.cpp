// Channel messages per second: from one working thread to a receiver on
// another, and to a synchronous receiver on the sending thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "core/msgi/msg_value.h"
#include "bench_threads.h"

namespace channel_bench {

namespace {

using benchsupport::CRunner;

class CCounter final : public MSGI::CMsgValue::CMsgValueReceiver {
 public:
  explicit CCounter(bool synchronous) { setSynchronous(synchronous); }
  void onMessage(MSGI::CMsgValue&) override { count.fetch_add(1, std::memory_order_release); }
  std::atomic<std::int64_t> count{0};
};

class CSender final : public MSGI::CMsgValue::CMsgValueSender {};

// Messages in flight at most, well inside the receiver's event queue and the
// message pool (a message still goes back to its pool just after it was
// counted, so half the pool leaves room for those).
constexpr std::int64_t kInFlight = MSGI::CMsgValue::kCapacity / 2;

void sendAll(benchmark::State& state, bool synchronous) {
  benchsupport::CWorkingThreads world{"SND", "RCV"};
  CRunner& sending = world.runner(0);
  std::unique_ptr<CCounter> counter;
  std::unique_ptr<CSender> sender;
  CRunner& receiverSide = synchronous ? sending : world.runner(1);
  receiverSide.run([&] { counter = std::make_unique<CCounter>(synchronous); });
  std::int64_t sent = 0;
  sending.run([&] {
    sender = std::make_unique<CSender>();
    for (auto _ : state) {
      while (sent - counter->count.load(std::memory_order_acquire) >= kInFlight) {
        std::this_thread::yield();
      }
      sender->send("x", 1.0);
      ++sent;
    }
    while (counter->count.load(std::memory_order_acquire) < sent) std::this_thread::yield();
  });
  state.SetItemsProcessed(sent);
  sending.run([&] { sender.reset(); });
  counter.reset();
}

void BM_SendToReceiverOnAnotherThread(benchmark::State& state) { sendAll(state, false); }
void BM_SendToSynchronousReceiver(benchmark::State& state) { sendAll(state, true); }

BENCHMARK(BM_SendToReceiverOnAnotherThread)->UseRealTime();
BENCHMARK(BM_SendToSynchronousReceiver)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace channel_bench
