// Benchmark support of the whole system's runs: one of the tests' start-up
// run fixtures (`TRun`) driven by a benchmark instead of a test (started,
// ended in order or stopped), and what the screen's benchmarks time on it:
// a touch until the first frame that shows what it should, and one full
// redraw of the screen as it stands. All times are wall times in ms.
#pragma once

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

}  // namespace benchapp
