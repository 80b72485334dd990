// The setup window's build and a change from the main setup menu to a page,
// each against one full redraw of the built window (the main menu) in the
// same run, on the factory's data set (its pictures and fonts) and a
// headless 480 x 272 display, on the UI's thread. The sub-application is
// made but not created, so the window's models are absent and every widget
// takes its own: the build makes, dresses and draws the whole tree as on the
// machine.
//
// Build: the window's tree built (every row, its look and its actions, the
// controls wired to their decks), put on the screen and drawn, then taken
// down and deleted by the kit.
// PageChange: the setup deck from the main menu (card 0) to the display page
// (card 1) and back, each drawn.
// Redraw: the built window invalidated whole and drawn.
// SliderDrag: on the display page, one step of a drag along the
// brightness row's touch bar: the finger moved, the value the move asks
// for published as the parameter's owner publishes it (the sub-application
// has no owner that would answer), and the screen drawn; the drag goes
// back and forth over the bar.
//
// ThemeScroll: on the theme page with 24 themes installed, one touch of an
// arrow of the grid (pressed and lifted), the grid scrolled by 12 previews
// and the screen drawn; forward and back in turn.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goals: a page change (one way), a drag step and a scroll of the theme
// grid each at most 2.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench_program.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_message.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/list.h"

#include "ui/main/uicmirel1/sub_app_setup.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/win_setup.h"
#include "window_screen.h"

namespace setup_window_bench {

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinSetup, UICMirel1::CUISubAppSetup>;

SScreen& screen() {
  static SScreen made;
  return made;
}

UIF::CUIFCardDeck* setupDeck(SScreen& at) { return at.window->findDeck(UICMirel1::setup::eSetupDeck); }

// The brightness as its owner publishes it: 0 ... 100, by default 50.
void publishBrightness(UICI::CUIParamAdapter* brightness, std::int32_t value) {
  auto* made = new PARI::CParameter(PARI::VYX_DISPLAY_BRIGHTNESS, new PARI::CVariant(std::int32_t{50}),
                                    new PARI::CVariant(std::int32_t{0}), new PARI::CVariant(std::int32_t{100}));
  made->setTemp(new PARI::CVariant(value));
  brightness->setParameter(PARI::TParameterConstPtr(made));
}

void measureSliderDrag(benchmark::State& state) {
  SScreen& at = screen();
  at.run([&] {
    at.show();
    UICI::CUIParamAdapter* brightness = at.window->getParameter(PARI::VYX_DISPLAY_BRIGHTNESS);
    publishBrightness(brightness, 50);
    setupDeck(at)->getValueModel()->setValue(static_cast<float>(UICMirel1::setup::kDisplayCard));
    at.draw();
    // The touch bar: 250 pixels from x 195 over the row at y 23.
    constexpr std::int16_t kLeft = 195;
    constexpr std::int16_t kY = 48;
    auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(at.kit->pm->thingAt(peg::PegPoint{kLeft + 125, kY}));
    if (bar == nullptr) {
      state.SkipWithError("no touch bar on the display page");
      at.takeDown();
      return;
    }
    peg::PegMessage press(peg::eMsgLButtonDown, bar);
    press.point = peg::PegPoint{kLeft + 125, kY};
    (void)bar->handleMessage(press);
    at.draw();
    const double redraw = at.secondsPerRedraw();
    constexpr std::array<std::int16_t, 8> kSteps{10, 40, 80, 120, 160, 200, 240, 120};
    std::int64_t steps = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
      const std::int16_t x = kSteps[static_cast<std::size_t>(steps) % kSteps.size()];
      peg::PegMessage move(peg::eMsgPointerMove, bar);
      move.point = peg::PegPoint{static_cast<std::int16_t>(kLeft + x), kY};
      move.data = 1;
      (void)bar->handleMessage(move);
      publishBrightness(brightness, x * 100 / 250);
      at.draw();
      ++steps;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peg::PegMessage lift(peg::eMsgLButtonUp, bar);
    lift.point = peg::PegPoint{kLeft + 120, kY};
    (void)bar->handleMessage(lift);
    state.counters["per_redraw"] = seconds / static_cast<double>(steps) / redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    at.takeDown();
  });
}

// The themes installed: the factory's two and copies of the first up to 24.
void installThemes(SScreen& at) {
  constexpr int kThemes = 24;
  for (int number = 3; number <= kThemes; ++number) {
    const std::string name = at.root.path() + "/ui_skin_" + std::to_string(number) + ".zip";
    if (!std::filesystem::exists(name)) std::filesystem::copy_file(at.root.path() + "/ui_skin_1.zip", name);
  }
}

// The finger put down on the widget at the point and lifted.
void touchAt(SScreen& at, peg::PegPoint point) {
  auto* thing = dynamic_cast<UIF::CUIFWidget*>(at.kit->pm->thingAt(point));
  if (thing == nullptr) return;
  peg::PegMessage press(peg::eMsgLButtonDown, thing);
  press.point = point;
  (void)thing->handleMessage(press);
  peg::PegMessage lift(peg::eMsgLButtonUp, thing);
  lift.point = point;
  (void)thing->handleMessage(lift);
}

void measureThemeScroll(benchmark::State& state) {
  SScreen& at = screen();
  installThemes(at);
  at.run([&] {
    at.show();
    setupDeck(at)->getValueModel()->setValue(static_cast<float>(UICMirel1::setup::kThemeCard));
    at.draw();
    // The grid's arrows, back above forward.
    constexpr peg::PegPoint kBack{414 + 25, 75 + 25};
    constexpr peg::PegPoint kForward{414 + 25, 152 + 25};
    auto* forward = dynamic_cast<UIF::CUIFWidget*>(at.kit->pm->thingAt(kForward));
    if (forward == nullptr || forward->getHelpPage() == nullptr || std::string(forward->getHelpPage()) != "w0219") {
      state.SkipWithError("no scroll arrow on the theme page");
      at.takeDown();
      return;
    }
    // The grid, the parent of its first tile, moves by 12 and back.
    peg::PegThing* tile = at.kit->pm->thingAt(peg::PegPoint{86 + 35, 24 + 35});
    auto* grid = tile != nullptr ? dynamic_cast<UIF::CUIFList*>(tile->parent()) : nullptr;
    touchAt(at, kForward);
    const bool scrolled = grid != nullptr && grid->getFirstIndex() == 12;
    touchAt(at, kBack);
    if (!scrolled || grid->getFirstIndex() != 0) {
      state.SkipWithError("the theme grid does not scroll by 12");
      at.takeDown();
      return;
    }
    at.draw();
    const double redraw = at.secondsPerRedraw();
    std::int64_t steps = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
      touchAt(at, steps % 2 == 0 ? kForward : kBack);
      at.draw();
      ++steps;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["per_redraw"] = seconds / static_cast<double>(steps) / redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    at.takeDown();
  });
}

int benchmarkMain(int argc, char** argv) {
  benchmark::RegisterBenchmark("SliderDrag", measureSliderDrag)->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ThemeScroll", measureThemeScroll)->UseRealTime()->Unit(benchmark::kMicrosecond);
  return uibench::windowBenchmarkMain(argc, argv, &screen, 1.0f, 0.0f, &setupDeck);
}

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace setup_window_bench
