// The service window's build and a menu page change, each against one full
// redraw of the built window (the main menu) in the same run, on the
// factory's data set (its pictures and fonts) and a headless 480 x 272
// display, on the UI's thread. The sub-application is made but not created,
// so the window's models are absent and every widget takes its own: the
// build makes, dresses and draws the whole tree as on the machine.
//
// Build: the window's tree built (every row, its look and its actions, the
// page buttons bound, the pages built ahead of their chapters filled), put
// on the screen and drawn, then taken down and deleted by the kit.
// PageChange: the menu deck from the main menu (card 0) to "2 Display"
// (card 2) and back, each drawn.
// Redraw: the built window invalidated whole and drawn.
// JogRepeat: on "7h Calibrate Embroidery Reference Point" with the oval
// hoop, a jog button held down: one repeat step (the kit's eight ticks of
// the repeat, the button's change of the offset Y from its last value) to
// the next drawn frame.
// TestPageEntry/<sub mode>: from the main menu into a test page, as the
// window follows a new sub mode (the main deck to the test pages, the
// test-page deck to the page of the sub mode), drawn; only the entry is
// timed, the way back to the menu between two entries is not.
// LogPage: in "1 Service Info", from its menu to the trace log with a full
// log (the records of both log files, 64 KiB each): the snapshot taken from
// the trace controller and listed, the page drawn; only the showing is
// timed, the way back to the menu is not. A trace controller of the
// bench's answers the snapshots.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goals: a page change (one way) at most 2, a jog repeat at most 2, a test
// page's entry at most 2, the log page's showing at most 2.
//
// Measured in the sanitized build: LogPage 2.0 to 2.5 (2,114 records; 0.8
// with an empty log: the snapshot's copy of the records costs the rest).
// In the RelWithDebInfo build on a loaded machine (medians of 3): LogPage
// 1.71, JogRepeat 0.005, TestPageEntry 0.65 (38) to 0.92 (27); a full
// redraw 140 to 200 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench_program.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_message.h"
#include "system/tcs/log_controller.h"
#include "system/tcsi/trace_control_mgr.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/main/uicmirel1/sub_app_service.h"
#include "ui/windows/service/svc_embroidery_pages.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_parts.h"
#include "ui/util/uicutil/recorded_trace_control.h"
#include "ui/windows/service/win_service.h"
#include "window_screen.h"

namespace service_window_bench {

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinService, UICMirel1::CUISubAppService>;

SScreen& screen() {
  static SScreen made;
  return made;
}

UIF::CUIFCardDeck* menuDeck(SScreen& at) { return at.window->getMenuDeck(); }

// A deck's own model set to the value (its range widened to hold it).
void showValue(UIF::CUIFCardDeck* deck, float value) {
  UIF::CUIFValueModel* model = deck->getValueModel();
  if (model->getMax() < value) model->setMax(value);
  model->setValue(value);
}

void pointer(SScreen& at, std::uint16_t type) {
  peg::PegMessage m(type, nullptr);
  m.point = peg::PegPoint{239, 76};
  at.kit->queue.push(m);
  (void)at.kit->pm->execute();
}

// The seconds per step there (timed, drawn) over the benchmark's
// iterations, each followed by the untimed step back, drawn.
template <class TThere, class TBack>
double secondsPerStep(benchmark::State& state, SScreen& at, TThere there, TBack back) {
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  std::int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    there();
    at.draw();
    spent += Clock::now() - t0;
    ++steps;
    back();
    at.draw();
  }
  return std::chrono::duration<double>(spent).count() / static_cast<double>(steps);
}

void measureJogRepeat(benchmark::State& state) {
  using namespace UICMirel1::service;
  SScreen& at = screen();
  at.run([&] {
    at.show();
    const double redraw = at.secondsPerRedraw();
    UICEby::CUICEbyModelHoop::getInstance()->setValue(static_cast<float>(kJogHoop));
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterConstPtr(new PARI::CParameter(kOffsetY, new PARI::CVariant(0), nullptr, nullptr)));
    auto* main = dynamic_cast<UIF::CUIFCardDeck*>(at.window->find(eMainDeck));
    showValue(main, main->getValueModel()->getMin() + 1.0F);
    showValue(at.window->getTestPages(), static_cast<float>(kReferencePointPage));
    at.draw();
    // The button above the pad's middle, held: it shows its pressed look
    // instead of its yellow.
    const std::uint32_t released = at.kit->display.shownAt(212, 56);
    pointer(at, peg::eMsgLButtonDown);
    at.draw();
    if (at.kit->display.shownAt(212, 56) == released) {
      state.SkipWithError("the jog button is not held");
      at.takeDown();
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::int64_t steps = 0;
    for (auto _ : state) {
      for (int tick = 0; tick < 8; ++tick) at.kit->queue.timerTick();
      (void)at.kit->pm->execute();
      at.draw();
      ++steps;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["per_redraw"] = seconds / static_cast<double>(steps) / redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    pointer(at, peg::eMsgLButtonUp);
    at.takeDown();
    UICEby::CUICEbyModelHoop::getInstance()->reset();
  });
}

void measureTestPageEntry(benchmark::State& state) {
  using namespace UICMirel1::service;
  SScreen& at = screen();
  const auto subMode = static_cast<float>(state.range(0));
  at.run([&] {
    at.show();
    const double redraw = at.secondsPerRedraw();
    auto* main = dynamic_cast<UIF::CUIFCardDeck*>(at.window->find(eMainDeck));
    const float menus = main->getValueModel()->getMin();
    UIF::CUIFCardDeck* pages = at.window->getTestPages();
    const double perEntry = secondsPerStep(
        state, at,
        [&] {
          showValue(pages, subMode);
          showValue(main, menus + 1.0F);
        },
        [&] {
          showValue(main, menus);
          showValue(pages, 0.0F);
        });
    state.counters["per_redraw"] = perEntry / redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    at.takeDown();
  });
}

void measureLogPage(benchmark::State& state) {
  using namespace UICMirel1::service;
  SScreen& at = screen();
  // Both log files full of records of one line each.
  uicutiltest::CRecordedLogMgr trace;
  const std::string text(48, 'x');
  const TCSI::TraceLogEntry record{"SRC", 4, text, "WinThread", 0};
  const auto records = static_cast<std::size_t>(2 * TCS::kLogRotateSize) / record.format().size();
  trace.log.records.assign(records, record);
  TCSI::ITraceControlMgr* const previous = TCSI::ITraceControlMgr::peekInstance();
  TCSI::ITraceControlMgr::setInstance(&trace);
  at.run([&] {
    at.show();
    const double redraw = at.secondsPerRedraw();
    showValue(menuDeck(at), menuDeck(at)->getValueModel()->getMin() + static_cast<float>(eServiceInfoGroup));
    auto* group = dynamic_cast<UIF::CUIFCardDeck*>(at.window->find(eServiceInfoDeck));
    const float menu = group->getValueModel()->getMin() + static_cast<float>(eInfoMenu);
    const float log = group->getValueModel()->getMin() + static_cast<float>(eLogPage);
    showValue(group, menu);
    at.draw();
    std::int64_t showings = 0;
    const double perShowing = secondsPerStep(
        state, at,
        [&] {
          showValue(group, log);
          ++showings;
        },
        [&] { showValue(group, menu); });
    if (trace.log.snapshots != showings) state.SkipWithError("the log page took no snapshot at each showing");
    state.counters["per_redraw"] = perShowing / redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    state.counters["records"] = static_cast<double>(records);
    showValue(menuDeck(at), menuDeck(at)->getValueModel()->getMin());
    at.takeDown();
  });
  TCSI::ITraceControlMgr::setInstance(previous);
}

int benchmarkMain(int argc, char** argv) {
  benchmark::RegisterBenchmark("JogRepeat", measureJogRepeat)->UseRealTime()->Unit(benchmark::kMicrosecond);
  // "4a Signals", "4g KLV Sensor", "4l Optical Foot Sensor" and "2a Display".
  benchmark::RegisterBenchmark("TestPageEntry", measureTestPageEntry)
      ->Arg(38)
      ->Arg(49)
      ->Arg(50)
      ->Arg(27)
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("LogPage", measureLogPage)->UseRealTime()->Unit(benchmark::kMicrosecond);
  return uibench::windowBenchmarkMain(argc, argv, &screen, 2.0f, 0.0f, &menuDeck);
}

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace service_window_bench
