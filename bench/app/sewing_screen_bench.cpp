// The sewing screen of the whole system on virtual time: the start-up into
// Sewing on the factory data, the screen on the headless display, the
// combination mode switched on by a touch. Measured, in wall time, side by
// side in the same run:
//   - a touch on a pattern key until the next frame the screen shows with
//     the new combination (the touch through the screen's input, the
//     catalog, the pattern control, the bus, the sewing controller's
//     insertion and snapshot, and the screen's redraw);
//   - one full redraw of the unchanged screen, on the window thread, in turn
//     with the touches (a redraw after each), so that the load on the
//     machine moves both alike.
// Reported: both means (ms) and their ratio, which is what is held.
// Beside it, in single-pattern mode, likewise against a full redraw:
//   - a page change: a touch on the left panel's stitch width until the
//     frame shows the stitch width page, and on its return until the frame
//     shows the main page again (each way one change; goal: 2 redraws);
//   - the tutorial opened: the sewing control's tutorial switched on (what
//     panel key 800 does) until the frame shows its text after the tick of
//     the hourglass (goal: 2 redraws);
// each round of a change there and back and the tutorial followed by two
// full redraws, in turn with them.
// The touches are made where the machine screen lies on the display (inside
// the front panel). Debug build with the sanitizers, loaded machine: a
// pattern key's touch to its frame 1.30 full redraws (71 ms beside 55), a
// page change 0.58, the tutorial 0.77.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/sewing_screen_run.h"
#include "screen_run.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

namespace sewing_screen_bench {

namespace {

using benchapp::Clock;
using benchapp::msSince;
using oxf::VirtualClock;

constexpr int kTouches = 8;
// Virtual time allowed for one touch to show (the snapshot period is 333 ms).
constexpr int kStepMs = 10;
constexpr int kStepsAtMost = 200;

class CScreenRun final : public benchapp::TScreenBenchRun<apptest::CSewingScreenRun> {
 public:

  // Up to the sewing screen in combination mode; false when it is not
  // reached.
  bool prepare() {
    startAtTheSewingScreen();
    if (sewingWindow() == nullptr) return false;
    touch(kModeSwitch);
    letPeriodsPass(2);
    return control()->getState() == UICSew::CUICSewControl::EState::eSelectOrRemovePattern;
  }
  // Up to the sewing screen in single-pattern mode; false when it is not
  // reached.
  bool prepareSingle() {
    startAtTheSewingScreen();
    return sewingWindow() != nullptr;
  }

  // The wall time from a touch on the zigzag's key to the first frame shown
  // whose combination strip differs from the one before the touch, once the
  // screen's preview holds one pattern more; negative when that never
  // happens.
  double touchToFrameMs() {
    const std::size_t before = patternsShown();
    const std::vector<std::uint32_t> stripBefore = stripPixels();
    return TScreenBenchRun::touchToFrameMs(
        keyCentre(1), [&] { return patternsShown() > before && stripPixels() != stripBefore; }, kStepMs,
        kStepsAtMost);
  }

  // The page deck (window thread).
  UIF::CUIFCardDeck* pages() {
    const auto first = [](peg::PegThing* thing) -> UIF::CUIFCardDeck* {
      for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
        if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
      }
      return nullptr;
    };
    const auto card0 = [](UIF::CUIFCardDeck* deck) -> peg::PegThing* {
      return deck != nullptr && deck->getCardCount() > 0 ? deck->getCard(0)->getWidget() : nullptr;
    };
    return first(card0(first(card0(first(sewingWindow()->getRootWidget())))));
  }
  float shownPage() {
    float page = -1.0f;
    onWindowThread([&] { page = pages()->getValueModel()->getValue(); });
    return page;
  }
  // The wall time from a touch at the point to the first frame shown once
  // the page deck holds the page; negative when that never happens.
  double touchToPageMs(const peg::PegPoint& at, float page) {
    return TScreenBenchRun::touchToFrameMs(at, [&] { return shownPage() == page; }, kStepMs, kStepsAtMost);
  }
  // The wall time from the tutorial switched on to the first frame shown
  // with its text card; the tutorial closed again afterwards (not timed).
  double tutorialOpenMs() {
    peg::PegHeadlessDisplay* screen = display();
    UICSew::CUICSewControl* const sew = control();
    const Clock::time_point start = Clock::now();
    onWindowThread([&] { sew->getModelTutorialIsActive()->setValue(1.0f); });
    VirtualClock::drain();
    double took = -1.0;
    int presents = screen->presentCount();
    for (int step = 0; step < kStepsAtMost && took < 0.0; ++step) {
      VirtualClock::advance(kStepMs);
      if (screen->presentCount() == presents) continue;
      presents = screen->presentCount();
      bool text = false;
      onWindowThread([&] {
        auto* root = sewingWindow()->getRootWidget();
        auto* rootDeck = dynamic_cast<UIF::CUIFCardDeck*>(root->first());
        auto* tutorial = rootDeck != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(
                                                   rootDeck->getCard(0)->getWidget()->first())
                                             : nullptr;
        auto* content = tutorial != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(
                                                  tutorial->getCard(1)->getWidget()->first())
                                            : nullptr;
        text = content != nullptr && content->getCurrentCard() == content->getCard(1);
      });
      if (text) took = msSince(start);
    }
    onWindowThread([&] { sew->getModelTutorialIsActive()->setValue(0.0f); });
    VirtualClock::advance(100);
    return took;
  }


 private:
  std::vector<std::uint32_t> stripPixels() {
    std::vector<std::uint32_t> pixels;
    peg::PegHeadlessDisplay* screen = display();
    onWindowThread([&] {
      const peg::PegRect at = widgetAt(kStrip)->real();
      for (int y = at.top; y <= at.bottom; ++y) {
        for (int x = at.left; x <= at.right; ++x) pixels.push_back(screen->shownAt(x, y));
      }
    });
    return pixels;
  }
  std::size_t patternsShown() {
    std::size_t n = 0;
    onWindowThread([&] { n = control()->getCombinationPreview()->getPatterns().size(); });
    return n;
  }
};

void BM_PatternKeyTouchToFrameBesideAFullRedraw(benchmark::State& state) {
  for (auto _ : state) {
    CScreenRun run;
    run.start();
    if (!run.prepare()) return run.skip(state, "the sewing screen in combination mode was not reached");
    double redraws = 0.0;
    const double touch = benchapp::meanMs(kTouches, [&](int) {
      const double ms = run.touchToFrameMs();
      redraws += run.meanRedrawMs(1);
      return ms;
    });
    if (touch < 0.0) return run.skip(state, "a touched key's pattern never reached the screen");
    const double redraw = redraws / kTouches;
    run.end();
    benchapp::countBesideRedraw(state, "touch_to_frame_ms", touch, redraw);
  }
}
BENCHMARK(BM_PatternKeyTouchToFrameBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PageChangeAndTutorialBesideAFullRedraw(benchmark::State& state) {
  constexpr peg::PegPoint kStitchWidth{121, 27};
  constexpr peg::PegPoint kReturn{203, 135};
  for (auto _ : state) {
    CScreenRun run;
    run.start();
    if (!run.prepareSingle()) return run.skip(state, "the sewing screen was not reached");
    double changes = 0.0;
    double tutorials = 0.0;
    double redraws = 0.0;
    for (int i = 0; i < kTouches; ++i) {
      const double there = run.touchToPageMs(kStitchWidth, 10.0f);
      const double back = run.touchToPageMs(kReturn, 0.0f);
      const double tutorial = run.tutorialOpenMs();
      if (there < 0.0 || back < 0.0 || tutorial < 0.0) {
        return run.skip(state, "a page or the tutorial never reached the screen");
      }
      changes += there + back;
      tutorials += tutorial;
      redraws += run.meanRedrawMs(2);
    }
    const double redraw = redraws / kTouches;
    run.end();
    const double change = changes / (2 * kTouches);
    const double tutorial = tutorials / kTouches;
    state.counters["page_change_ms"] = change;
    state.counters["tutorial_open_ms"] = tutorial;
    state.counters["full_redraw_ms"] = redraw;
    state.counters["page_change_per_redraw"] = redraw > 0.0 ? change / redraw : 0.0;
    state.counters["tutorial_per_redraw"] = redraw > 0.0 ? tutorial / redraw : 0.0;
  }
}
BENCHMARK(BM_PageChangeAndTutorialBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

}  // namespace sewing_screen_bench
