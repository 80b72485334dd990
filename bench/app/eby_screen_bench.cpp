// The embroidery screen of the whole system on virtual time: the start-up
// into Embroidery on the factory data with the embroidery module attached
// and the sample square on the memory stick, the screen on the headless
// display; the stick's tab and the square's tile touched, the large hoop put
// on as the module's hoop check tells it, the stitch-out touched. Measured,
// in wall time, side by side in the same run:
//   - OK on the stitch-out page (page 7) until the next frame the screen
//     shows with the start prompt (page 11): the touch through the screen's
//     input, the embroidery control's checks, the stitches handed to the
//     design feed, the page number back on the window thread and the
//     screen's redraw; the way back (a touch on the prompt escapes to page
//     7) is not measured;
//   - on the running page (page 8), a stitching status as the design feed
//     tells it (the next stitch) until the next frame that shows the
//     design's bar moved: the bus, the control's counters, the window's
//     models and the redraw;
//   - one full redraw of the unchanged page each step ends on (the start
//     prompt, the running page), on the window thread.
// Reported: the means (ms) and each one's ratio to a full redraw, which is
// what is held (goal: OK to its page within 2 full redraws, a status to its
// frame within 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/embroidery_screen_run.h"
#include "screen_run.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/main/uicmirel1/sub_app_embroidery.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

namespace eby_screen_bench {

namespace {

using benchapp::Clock;
using benchapp::msSince;
using oxf::VirtualClock;

constexpr int kTimes = 8;
constexpr int kRedraws = 8;
// Virtual time allowed for one step to show.
constexpr int kStepMs = 10;
constexpr int kStepsAtMost = 200;
constexpr float kStitchOutPage = 7.0f;
constexpr float kRunningPage = 8.0f;
constexpr float kStartPromptPage = 11.0f;
// Anywhere on the start prompt escapes.
constexpr peg::PegPoint kPrompt{240, 40};
// The running page's bar of the design's stitches.
constexpr peg::PegRect kDesignBar{5, 218, 172, 239};

class CScreenRun final : public benchapp::TScreenBenchRun<apptest::CEmbroideryScreenRun> {
 public:
  void start() {
    registerScriptCommands();
    TScreenBenchRun::start();
  }

  // Up to the stitch-out page with the square and the large hoop; false
  // when it is not reached.
  bool prepare() {
    startAtTheDesignSelection();
    touch(kStickTab);
    touch(kFirstTile);
    if (!awaitPage(6) || !putOnTheLargeHoop()) return false;
    touch(kStitchOut);
    return awaitPage(7) && shownPage() == kStitchOutPage;
  }
  // From the stitch-out page: OK, then the stitching started as the design
  // feed tells it; false when the running page does not show.
  bool prepareRunning() {
    if (!prepare() || touchToPageMs(kOK, kStartPromptPage) < 0.0) return false;
    if (!onControl([](UICEby::CUICEbyControl&) {
          EBYI::CMsgEBYStitchingStarted::CMsgEBYStitchingStartedSender started;
          (void)started.send();
        })) {
      return false;
    }
    for (int step = 0; step < kStepsAtMost && shownPage() != kRunningPage; ++step) VirtualClock::advance(kStepMs);
    VirtualClock::advance(100);
    return shownPage() == kRunningPage;
  }

  // The page number the window follows (window thread).
  float shownPage() {
    float page = -1.0f;
    onWindowThread([&] {
      UICEby::CUICEbyControlModel* const control = embroidery() != nullptr ? embroidery()->getControl() : nullptr;
      if (control != nullptr) page = control->getValue();
    });
    return page;
  }
  // The wall time from a touch at the point to the first frame shown once
  // the window follows the page; negative when that never happens.
  double touchToPageMs(const peg::PegPoint& at, float page) {
    return touchToFrameMs(at, [&] { return shownPage() == page; }, kStepMs, kStepsAtMost);
  }
  // OK until the start prompt's frame; the escape back to the stitch-out
  // page is not timed.
  double okToPromptMs() {
    const double ms = touchToPageMs(kOK, kStartPromptPage);
    if (ms < 0.0 || touchToPageMs(kPrompt, kStitchOutPage) < 0.0) return -1.0;
    return ms;
  }
  // The start prompt's own full redraw (OK, then its escape back to the
  // stitch-out page); negative when either does not show.
  double promptRedrawMs() {
    if (touchToPageMs(kOK, kStartPromptPage) < 0.0) return -1.0;
    const double redraw = meanRedrawMs(kRedraws);
    return touchToPageMs(kPrompt, kStitchOutPage) < 0.0 ? -1.0 : redraw;
  }
  // The wall time from the status of the stitch to the first frame whose
  // design bar differs from the one before; negative when that never
  // happens.
  double statusToFrameMs(std::uint32_t stitch) {
    peg::PegHeadlessDisplay* screen = display();
    if (screen == nullptr) return -1.0;
    const std::vector<std::uint32_t> before = barPixels();
    int presents = screen->presentCount();
    const Clock::time_point start = Clock::now();
    if (!onControl([stitch](UICEby::CUICEbyControl&) {
          EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusSender status;
          (void)status.send(stitch, 0, 1, 1);
        })) {
      return -1.0;
    }
    for (int step = 0; step < kStepsAtMost; ++step) {
      if (screen->presentCount() != presents) {
        presents = screen->presentCount();
        if (barPixels() != before) return msSince(start);
      }
      VirtualClock::advance(kStepMs);
    }
    return -1.0;
  }

 private:
  static UICMirel1::CUISubAppEmbroidery* embroidery() {
    auto* mainApp = dynamic_cast<UICMirel1::CUIMainApp*>(UICI::IUICMGR::instance()->getMainApp());
    return mainApp != nullptr ? mainApp->getSubAppEmbroidery() : nullptr;
  }
  std::vector<std::uint32_t> barPixels() {
    std::vector<std::uint32_t> pixels;
    peg::PegHeadlessDisplay* screen = display();
    onWindowThread([&] {
      const peg::PegPoint origin = screenOrigin();
      for (int y = kDesignBar.top; y <= kDesignBar.bottom; ++y) {
        for (int x = kDesignBar.left; x <= kDesignBar.right; ++x) {
          pixels.push_back(screen->shownAt(x + origin.x, y + origin.y));
        }
      }
    });
    return pixels;
  }
};

void BM_OKToTheStartPromptBesideAFullRedraw(benchmark::State& state) {
  for (auto _ : state) {
    CScreenRun run;
    run.start();
    if (!run.prepare()) return run.skip(state, "the stitch-out page with the square and the hoop was not reached");
    constexpr const char* kNoPrompt = "the start prompt never reached the screen, or its escape did not return";
    const double redraw = run.promptRedrawMs();
    if (redraw < 0.0) return run.skip(state, kNoPrompt);
    const double ok = benchapp::meanMs(kTimes, [&](int) { return run.okToPromptMs(); });
    if (ok < 0.0) return run.skip(state, kNoPrompt);
    run.end();
    benchapp::countBesideRedraw(state, "ok_to_prompt_ms", ok, redraw);
  }
}
BENCHMARK(BM_OKToTheStartPromptBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StitchingStatusToItsFrameBesideAFullRedraw(benchmark::State& state) {
  for (auto _ : state) {
    CScreenRun run;
    run.start();
    if (!run.prepareRunning()) return run.skip(state, "the running page was not reached");
    const double redraw = run.meanRedrawMs(kRedraws);
    const double status = benchapp::meanMs(
        kTimes, [&](int i) { return run.statusToFrameMs(static_cast<std::uint32_t>(5 * (i + 1))); });
    if (status < 0.0) return run.skip(state, "a stitching status never moved the design's bar on the screen");
    run.end();
    benchapp::countBesideRedraw(state, "status_to_frame_ms", status, redraw);
  }
}
BENCHMARK(BM_StitchingStatusToItsFrameBesideAFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

}  // namespace eby_screen_bench
