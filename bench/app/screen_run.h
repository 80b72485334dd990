// Benchmark support of the whole system's runs: one of the tests' start-up
// run fixtures (`TRun`) driven by a benchmark instead of a test (started,
// ended in order or stopped), and what the screen's benchmarks time on it:
// a touch until the first frame that shows what it should, and one full
// redraw of the screen as it stands, and how a benchmark reports them. All
// times are wall times in ms.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_thing.h"

namespace benchapp {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class TRun>
class TScreenBenchRun : public TRun {
 public:
  void start() { this->SetUp(); }
  // The run stopped when it has not ended by itself, then taken down.
  void end() {
    if (this->entry_ && !this->entry_->ended()) {
      this->window_.reset();
      this->stopRun();
    }
    this->TearDown();
  }
  void TestBody() override {}
  // The benchmark skipped for `why` (what did not come), the run taken down.
  void skip(benchmark::State& state, const char* why) {
    state.SkipWithError(why);
    end();
  }

  // The wall time from a finger down and up at the screen point to the
  // first frame shown for which `shows()` holds, virtual time passing in
  // steps of `stepMs` (at most `steps` of them); negative when no such
  // frame comes.
  template <class TShows>
  double touchToFrameMs(const peg::PegPoint& at, TShows shows, int stepMs, int steps) {
    peg::PegHeadlessDisplay* screen = this->display();
    if (screen == nullptr) return -1.0;
    int presents = screen->presentCount();
    const Clock::time_point start = Clock::now();
    for (const auto kind : {peg::PegDisplayEvent::eButtonDown, peg::PegDisplayEvent::eButtonUp}) {
      peg::PegDisplayEvent event;
      event.kind = kind;
      event.point = this->onDisplay(at);
      screen->inject(event);
      oxf::VirtualClock::drain();
    }
    for (int step = 0; step < steps; ++step) {
      if (screen->presentCount() != presents) {
        presents = screen->presentCount();
        if (shows()) return msSince(start);
      }
      oxf::VirtualClock::advance(stepMs);
    }
    return -1.0;
  }

  // The wall time of one full redraw of the screen as it stands.
  double fullRedrawMs() {
    double ms = 0.0;
    this->onWindowThread([&ms] {
      peg::PegThing* root = peg::PegThing::presentation();
      const Clock::time_point start = Clock::now();
      root->invalidate(root->real());
      root->draw();
      ms = msSince(start);
    });
    return ms;
  }
  // The mean of so many full redraws.
  double meanRedrawMs(int redraws) {
    double sum = 0.0;
    for (int i = 0; i < redraws; ++i) sum += fullRedrawMs();
    return redraws > 0 ? sum / redraws : 0.0;
  }
};

// The mean of `times` timings, the i-th by `timeOnce(i)`; negative as soon
// as one is (what it waited for did not come).
template <class TTime>
double meanMs(int times, TTime timeOnce) {
  double sum = 0.0;
  for (int i = 0; i < times; ++i) {
    const double ms = timeOnce(i);
    if (ms < 0.0) return -1.0;
    sum += ms;
  }
  return times > 0 ? sum / times : 0.0;
}

// A screen benchmark's figures: what it timed as the counter `name`, the
// full redraw beside it, and the one to the other.
inline void countBesideRedraw(benchmark::State& state, const char* name, double ms, double redrawMs) {
  state.counters[name] = ms;
  state.counters["full_redraw_ms"] = redrawMs;
  state.counters["ratio"] = redrawMs > 0.0 ? ms / redrawMs : 0.0;
}

}  // namespace benchapp
