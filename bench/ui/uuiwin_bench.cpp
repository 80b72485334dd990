// Kit messages through the window thread, beside bare framework events on the
// same thread and a plain frame-buffer copy, in one run:
//
// KitMessages: a job on the window thread pushes a batch of kit messages
// (the waiting list and one framework event each); the kit's loop takes them
// with `pop` (the thread's event loop) and dispatches them through the
// presentation manager; the last one ends the batch.
// FrameworkEvents: the same job posts a batch of bare framework events to a
// statechart on the window thread, which takes them in the thread's loop.
// FrameCopy: memcpy of one 480 x 273 frame buffer into another.
//
// The counters: per_second (messages or events a second) and per_copy (how
// many of them cost as much as one frame-buffer copy). The goal is to hold
// both ratios.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench_program.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/oxf.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_types.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuii/vyx_peg_message_queue.h"

namespace uuiwin_bench {

namespace {

constexpr int kBatch = 400;
constexpr std::uint16_t kLastOfBatch = peg::eMsgFirstUser;

std::atomic<double> gCopyNs{0};

// Runs jobs and counts bare events on the window thread.
class CWindowJobs final : public oxf::OMReactive {
 public:
  explicit CWindowJobs(oxf::OMThread* thread) : OMReactive(thread) { startBehavior(); }
  struct CJob final : oxf::OMEvent {
    explicit CJob(std::function<void()> f) : OMEvent(1), job(std::move(f)) {}
    std::function<void()> job;
  };
  struct CBare final : oxf::OMEvent {
    explicit CBare(bool last) : OMEvent(2), last(last) {}
    bool last;
  };
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    if (ev.getId() == 1) {
      static_cast<CJob&>(ev).job();
    } else if (static_cast<CBare&>(ev).last) {
      done.signal();
    }
    return oxf::eEventConsumed;
  }
  void runAndWait(std::function<void()> job) {
    (void)send(new CJob(std::move(job)));
    done.wait();
  }
  oxf::OMOSEventFlag done;
};

// A window loop without a window: the kit's loop on the thread's queue.
class CBenchLoop final : public UUII::IUUIWinMsgAdapter {
 public:
  CBenchLoop(oxf::OMOSEventFlag& ready, oxf::OMOSEventFlag& done) : ready_(ready), done_(done) {}
  void run(SYMI::TConfirmationTokenPtr token) override {
    token = nullptr;
    UUII::CVyxPegMessageQueue queue(UUII::CUUIWinThread::getInstance());
    peg::PegPresentationManager pm(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setMessageQueue(&queue);
    peg::PegThing::setPresentation(&pm);
    // Kit messages that come out while no kit loop waits are dropped: the
    // batches start once the loop is here.
    ready_.signal();
    peg::PegMessage m;
    while (queue.pop(m)) {
      if (m.type == kLastOfBatch) {
        done_.signal();
        continue;
      }
      if (pm.dispatch(m) == peg::eMsgExit) break;
    }
    peg::PegThing::setMessageQueue(nullptr);
  }

 private:
  oxf::OMOSEventFlag& ready_;
  oxf::OMOSEventFlag& done_;
};

struct Runtime {
  Runtime() {
    (void)oxf::OXF::initialize();
    oxf::OXF::start();
    thread = &UUII::CUUIWinThread::getInstance();
    jobs = std::make_unique<CWindowJobs>(thread);
    thread->startWinLoop(new CBenchLoop(ready, jobs->done), nullptr);
    ready.wait();
  }
  ~Runtime() {
    thread->terminateWinLoop();
    // The thread may still be in the dispatch that signalled the last batch.
    UUII::CUUIWinThread::destroyInstance();
    jobs.reset();
    oxf::OXF::end();
  }
  oxf::OMOSEventFlag ready;
  UUII::CUUIWinThread* thread;
  std::unique_ptr<CWindowJobs> jobs;
};

// Made by the first benchmark that needs it, ended before `main` returns
// (the pools it uses go after `main`).
std::unique_ptr<Runtime> gRuntime;
Runtime& runtime() {
  if (!gRuntime) gRuntime = std::make_unique<Runtime>();
  return *gRuntime;
}

void report(benchmark::State& state, int perIteration) {
  state.SetItemsProcessed(state.iterations() * perIteration);
  state.counters["per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * perIteration), benchmark::Counter::kIsRate);
  const double copyNs = gCopyNs.load();
  if (copyNs > 0) {
    state.counters["per_copy"] = benchmark::Counter(copyNs * perIteration * static_cast<double>(state.iterations()) / 1e9,
                                                    benchmark::Counter::kIsRate);
  }
}

void FrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> from(480 * 273, 0x336699), to(480 * 273);
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
  gCopyNs.store(ns / static_cast<double>(state.iterations()));
}

void KitMessages(benchmark::State& state) {
  Runtime& r = runtime();
  UUII::CUUIWinThread* thread = r.thread;
  for (auto _ : state) {
    r.jobs->runAndWait([thread] {
      peg::PegMessage m(peg::eMsgPointerMove);
      for (int i = 1; i < kBatch; ++i) {
        m.point = peg::PegPoint{static_cast<std::int16_t>(i % 480), 5};
        thread->postPegMessage(&m);
      }
      const peg::PegMessage last(kLastOfBatch);
      thread->postPegMessage(&last);
    });
  }
  report(state, kBatch);
}

void FrameworkEvents(benchmark::State& state) {
  Runtime& r = runtime();
  CWindowJobs* jobs = r.jobs.get();
  for (auto _ : state) {
    jobs->runAndWait([jobs] {
      for (int i = 1; i <= kBatch; ++i) (void)jobs->send(new CWindowJobs::CBare(i == kBatch));
    });
  }
  report(state, kBatch);
}

BENCHMARK(FrameCopy)->UseRealTime();
BENCHMARK(KitMessages)->UseRealTime();
BENCHMARK(FrameworkEvents)->UseRealTime();

int benchmarkMain(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  gRuntime.reset();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace uuiwin_bench
