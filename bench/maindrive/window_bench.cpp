// Window messages per second from the shaft's position reports to the
// subscribers of 24 windows spread round the revolution, as at 1300 rpm:
// each report of a watched position goes through the edge's event on the
// main-drive thread, the window, the message bridge and the window
// manager's delivery to the one subscriber of that window, on a thread of
// its own. The shaft needs 24 x 2 x 1300 / 60 = 1040 messages per second at
// 1300 rpm ("needed/s"); the benchmark feeds the reports as fast as the
// chain takes them, keeping fewer messages alive than receivers attached
// (the delivery's overload check).
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../core/bench_threads.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/window_manager.h"
#include "support/test_io_points.h"

namespace window_bench {

namespace {

using benchsupport::CRunner;
using UMS::CWindowEncoderManager;

constexpr std::uint32_t kEncoderSize = 144;
constexpr std::uint32_t kWindows = 24;
constexpr std::uint32_t kRpm = 1300;
// Messages alive at most while feeding: well below the receivers attached.
constexpr std::int64_t kInFlight = 8;

class CSubscriber final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  explicit CSubscriber(std::atomic<std::int64_t>& delivered) : delivered_(delivered) {}
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached&) override {
    delivered_.fetch_add(1, std::memory_order_release);
  }

 private:
  std::atomic<std::int64_t>& delivered_;
};

void BM_WindowMessagesAt1300RpmWith24Windows(benchmark::State& state) {
  benchsupport::CWorkingThreads world{"UMS", "AXIS"};
  CRunner& ums = world.runner(0);
  CRunner& axis = world.runner(1);
  vyxtest::CTestMachinePosition position;
  vyxtest::CTestDigitalInput direction;
  vyxtest::CTestDigitalInput moving;
  direction.value = 1;
  moving.value = 1;
  std::unique_ptr<CWindowEncoderManager> manager;
  ums.run([&] {
    manager = std::make_unique<CWindowEncoderManager>(ums.getReactiveThread());
    // Window i covers 6i .. 6i + 2: 48 edges, none shared.
    for (std::uint32_t i = 0; i < kWindows; ++i) {
      manager->addWindow("W" + std::to_string(i),
                         std::make_unique<CWindowEncoderManager::CWindow2Encoder>(6 * i, 6 * i + 2));
    }
    manager->setPoints(&position, &direction, &moving);
    manager->createEdges(kEncoderSize);
    manager->initialize(SYMI::TConfirmationTokenPtr());
    manager->setPoints(&position, &direction, &moving);
    manager->synchronize(kEncoderSize - 1, true);
  });
  std::atomic<std::int64_t> delivered{0};
  std::vector<std::unique_ptr<CSubscriber>> subscribers;
  // One registration at a time, each answered with its window's state, so
  // that the main-drive thread's queue never holds many.
  for (std::uint32_t i = 0; i < kWindows; ++i) {
    axis.run([&] {
      subscribers.push_back(std::make_unique<CSubscriber>(delivered));
      subscribers.back()->registerWindow("W" + std::to_string(i), 0);
    });
    while (delivered.load(std::memory_order_acquire) <= i) std::this_thread::yield();
  }
  ums.run([] {});
  std::vector<bool> watched(kEncoderSize);
  for (std::uint32_t p = 0; p < kEncoderSize; ++p) watched[p] = position.enabled.count(static_cast<std::int32_t>(p)) != 0;
  std::int64_t expected = delivered.load(std::memory_order_acquire);
  const std::int64_t first = expected;
  for (auto _ : state) {
    // One revolution forward, reported as the point reports it.
    for (std::uint32_t p = 0; p < kEncoderSize; ++p) {
      position.position = static_cast<std::int32_t>(p);
      if (!watched[p]) continue;
      while (expected - delivered.load(std::memory_order_acquire) >= kInFlight) std::this_thread::yield();
      manager->onPositionInterrupt(p, true);
      // Forward, only the edge at p itself is crossed; both its
      // neighbours are watched, so an exit edge at 6i + 3 is marked at 6i + 3
      // and 6i + 2, an entry edge at 6i at 6i and 6i - 1.
      if (p % 6 == 0 || p % 6 == 3) ++expected;
    }
  }
  while (delivered.load(std::memory_order_acquire) < expected) std::this_thread::yield();
  state.SetItemsProcessed(expected - first);
  state.counters["needed/s"] = static_cast<double>(kWindows * 2 * kRpm / 60);
  // One at a time again: each leaving sends its window's registration.
  for (auto& subscriber : subscribers) {
    axis.run([&] { subscriber.reset(); });
    ums.run([] {});
  }
  ums.run([&] { manager.reset(); });
  UMSI::CWindowManager::instance().forgetLastStates();
}

BENCHMARK(BM_WindowMessagesAt1300RpmWith24Windows)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace window_bench
