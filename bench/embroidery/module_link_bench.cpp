// The module link's cost: exchanges per second of "4" against the simulated
// ANS module's ACK, once as a request through the module command executor
// (a `CMsgEBYSendData` from the host, the reply back as `CMsgEBYReceiveData`
// on the host's thread) and once as a direct write and read on the same
// simulated point. The requester waits for each reply before it sends the
// next, as the module's commands do. No goal binds the executor to the
// direct rate: a real exchange waits for the UART, thousands of times
// slower than either; the figures guard against the executor's cost
// growing.
//
// Each executor benchmark first measures the direct rate on its own point
// for a moment, so that its counters hold both figures of one run:
// "direct_per_s", "to_direct" (its rate over the direct one) and its own
// time per exchange, "us_per_exchange". The two executor runs differ by the
// reply's hand-over from the link's thread to the host's: the difference of
// their times per exchange.
//
// The requester waits for each reply by watching for it a little before it
// yields (`awaitAck`): a reply comes within microseconds.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "../core/bench_threads.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emm/module_cmd_executor.h"
#include "emulator/pfe/network_file.h"
#include "emulator/pfe/uart_point.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/os/os_thread.h"
#include "support/phase_recorder.h"
#include "system/symi/sub_system_mgr.h"

namespace module_link_bench {

namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders

// The module on "uartEmbroidery" with its inputs; connected.
std::string moduleNetwork() {
  return network(entry("Connected", testInput()) + entry("Freearm", testInput()) + entry("Hoop", testInput()) +
                 entry("Control", testInput()) +
                 entry("ANS", node("EmbroideryModuleANSOutputPoint",
                                   attribute("PointId", "String", "uartEmbroidery") +
                                       attribute("Description", "String", "module") +
                                       attribute("RangeMin", "UnsignedInteger", "0") +
                                       attribute("RangeMax", "UnsignedInteger", "1"),
                                   entry("Connected", reference("Connected")) +
                                       entry("FreearmAttached", reference("Freearm")) +
                                       entry("HoopType", reference("Hoop")) +
                                       entry("EFControl", reference("Control")))));
}

// The world of one benchmark: the threads, a point manager and the network.
class CModuleWorld {
 public:
  CModuleWorld() {
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    pfe().run([this] {
      registerTestKinds();
      space_ = std::make_unique<PFE::CExpressionNamespace>();
      readText(*space_, moduleNetwork());
      space_->link();
      dynamic_cast<CTestInput&>(space_->find("Connected")).set(1);
    });
  }
  ~CModuleWorld() {
    pfe().run([this] { space_.reset(); });
    IOPI::deleteIOPointMGR();
  }
  CModuleWorld(const CModuleWorld&) = delete;
  CModuleWorld& operator=(const CModuleWorld&) = delete;

  bool isBuilt() const { return space_ != nullptr && space_->getFault().empty(); }
  IOPI::IUartDevice* point() { return IOPI::castToUartDevice(IOPI::getIOPointMGR()->getIOPoint("uartEmbroidery")); }
  benchsupport::CRunner& pfe() { return threads_.runner(0); }
  benchsupport::CRunner& emm() { return threads_.runner(1); }
  benchsupport::CRunner& host() { return threads_.runner(2); }
  oxf::OMThread* emmThread() { return emm().getReactiveThread(); }

 private:
  benchsupport::CWorkingThreads threads_{"PFE", "EMM", "Host"};
  std::unique_ptr<PFE::CExpressionNamespace> space_;
};

class CReplies final : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
 public:
  void onMessage(EBYI::CMsgEBYReceiveData& message) override {
    if (message.getDataReceived() == "\x06") acks.fetch_add(1, std::memory_order_release);
  }
  std::atomic<std::uint64_t> acks{0};
};

using TClock = std::chrono::steady_clock;

// Waits until `expected` ACKs are in, as a requester with a processor of
// its own would: it watches the count for a while (a reply takes a few
// microseconds), then gives the processor away between looks, so that a link
// thread sharing it is not kept waiting. A requester that yields at every
// look times its own system calls more than the link. The watch is bounded
// by time, not by a number of looks: how long one look takes differs from
// processor to processor many times over.
void awaitAck(const CReplies& replies, std::uint64_t expected) {
  constexpr auto kWatch = std::chrono::microseconds(20);
  constexpr unsigned kLooksPerClockReading = 64;
  TClock::time_point until{};
  bool watching = true;
  for (unsigned looks = 1; replies.acks.load(std::memory_order_acquire) < expected; ++looks) {
    if (watching && looks % kLooksPerClockReading == 0) {
      const TClock::time_point now = TClock::now();
      if (looks == kLooksPerClockReading) until = now + kWatch;
      watching = now < until;
    }
    if (watching) {
      osl::relaxWhileSpinning();
    } else {
      std::this_thread::yield();
    }
  }
}

double secondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// One "4" written and its ACK read on the point itself; false without ACK.
bool exchangeDirectly(IOPI::IUartDevice& point) {
  char reply = 0;
  (void)point.getStreamWriter()->write("4", 1);
  const bool acknowledged = point.getStreamReader()->read(&reply, 1) == 1 && reply == 0x06;
  benchmark::DoNotOptimize(reply);
  return acknowledged;
}

// Direct exchanges per second over a fifth of a second; 0 without ACK.
double measureDirectRate(IOPI::IUartDevice& point) {
  std::uint64_t exchanges = 0;
  const TClock::time_point start = TClock::now();
  do {
    for (int i = 0; i < 1000; ++i) {
      if (!exchangeDirectly(point)) return 0.0;
    }
    exchanges += 1000;
  } while (secondsSince(start) < 0.2);
  const double rate = static_cast<double>(exchanges) / secondsSince(start);
  (void)point.deactivate();
  return rate;
}

void BM_DirectWriteAndRead(benchmark::State& state) {
  CModuleWorld world;
  if (!world.isBuilt()) return state.SkipWithError("the network was not built");
  IOPI::IUartDevice* const point = world.point();
  for (auto _ : state) {
    if (!exchangeDirectly(*point)) return state.SkipWithError("no ACK");
  }
  state.SetItemsProcessed(state.iterations());
  (void)point->deactivate();
}
BENCHMARK(BM_DirectWriteAndRead)->UseRealTime();

// `synchronous`: the reply is taken on the link's thread as it is
// published, so that the figure holds one thread change per exchange (the
// request's); otherwise it is delivered to the host's thread as well.
void exchangeThroughTheExecutor(benchmark::State& state, bool synchronous) {
  CModuleWorld world;
  if (!world.isBuilt()) return state.SkipWithError("the network was not built");
  const double directRate = measureDirectRate(*world.point());
  if (directRate <= 0.0) return state.SkipWithError("no ACK on the point itself");
  std::unique_ptr<EMM::CModuleCmdExecutor> executor;
  vyxtest::CPhaseRecorder phase;
  world.emm().run([&] {
    executor = std::make_unique<EMM::CModuleCmdExecutor>(world.emmThread());
    executor->initialize(phase.token());
  });
  std::unique_ptr<CReplies> replies;
  std::unique_ptr<EBYI::CMsgEBYSendData::CMsgEBYSendDataSender> requests;
  world.host().run([&] {
    replies = std::make_unique<CReplies>();
    replies->setSynchronous(synchronous);
    requests = std::make_unique<EBYI::CMsgEBYSendData::CMsgEBYSendDataSender>();
  });
  if (phase.done != 1 || phase.fatal != 0) state.SkipWithError("the executor did not connect");
  std::uint64_t expected = 0;
  const TClock::time_point start = TClock::now();
  for (auto _ : state) {
    (void)requests->send("4", 1);
    ++expected;
    awaitAck(*replies, expected);
  }
  const double rate = static_cast<double>(expected) / secondsSince(start);
  state.SetItemsProcessed(state.iterations());
  state.counters["direct_per_s"] = directRate;
  state.counters["to_direct"] = rate / directRate;
  state.counters["us_per_exchange"] = 1e6 / rate;
  world.emm().run([&] { executor.reset(); });
  world.host().run([&] {
    requests.reset();
    replies.reset();
  });
}

void BM_ExchangeThroughTheExecutor(benchmark::State& state) { exchangeThroughTheExecutor(state, true); }
BENCHMARK(BM_ExchangeThroughTheExecutor)->UseRealTime();

void BM_ExchangeThroughTheExecutorToAHostThread(benchmark::State& state) { exchangeThroughTheExecutor(state, false); }
BENCHMARK(BM_ExchangeThroughTheExecutorToAHostThread)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace module_link_bench
