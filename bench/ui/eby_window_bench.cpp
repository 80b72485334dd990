// The embroidery window's build and a page change, each against one full
// redraw of the built window (the design selection page) in the same run,
// and a status update of the running page against one full redraw of that
// page, on the factory's data set (its pictures and fonts) and a headless
// 480 x 272 display, on the UI's thread. The sub-application is made but not
// created, so the window's models are absent and every widget takes its
// own: the build makes, dresses and draws the whole tree as on the machine.
//
// Build: the window's tree built (every row, its look and its actions, the
// list's scroll controls linked), put on the screen and drawn, then taken
// down and deleted by the kit.
// PageChange: the main deck from the design selection (page 0) to the
// stitch-out page (page 7) and back, each drawn.
// Redraw: the built window invalidated whole and drawn.
// TensionKnobStep: on the thread tension page (page 18), the tension's
// picture one step on and back, as a knob step changes it, each drawn (the
// picture's deck on a plain model of the distance from the default, -100
// to 100, which steps by 30 across a card's boundary).
// RunningStatus: on the running page (page 8), what one status of the
// stitch-out changes: both bars move a stitch on and both times change
// their text, drawn.
//
// HoopDialog: over the endless embroidery page (page 27), the hoop
// selection dialog built, attached and drawn; between two openings (not
// measured) it is closed and the page shown again.
//
// EditZoomStep: on the design edit page's edit card (page 6), one step of
// its zoom and back, each drawn: the three decks that follow the zoom
// change their cards (on one plain model of 0 to 5, as the drawer's zoom
// of the view) and the view is drawn again; against one full redraw of the
// edit card.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goals: a page change (one way), the dialog's opening and a zoom step at
// most 2, a knob step and a status update at most 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_program.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_model.h"
#include "ui/main/uicmirel1/sub_app_embroidery.h"
#include "ui/windows/embroidery/edit_page.h"
#include "ui/windows/embroidery/endless_page.h"
#include "ui/windows/embroidery/thread_tension_page.h"
#include "ui/windows/embroidery/win_embroidery.h"
#include "ui/windows/embroidery/win_select_hoop.h"
#include "window_screen.h"

namespace eby_window_bench {

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinEmbroidery, UICMirel1::CUISubAppEmbroidery>;

SScreen& screen() {
  static SScreen made;
  return made;
}

constexpr float kRunningPage = 8.0f;

// The running page's two bars and its two times (the panels of the times'
// size), found on the shown page.
struct SStatusWidgets {
  std::vector<UIF::CUIFBarGraph*> bars;
  std::vector<UIF::CUIFWidget*> times;
};
SStatusWidgets statusWidgetsOf(peg::PegThing* page) {
  SStatusWidgets found;
  for (peg::PegThing* c = page != nullptr ? page->first() : nullptr; c != nullptr; c = c->next()) {
    if (auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(c)) found.bars.push_back(bar);
    auto* panel = dynamic_cast<UIF::CUIFPanel*>(c);
    if (panel != nullptr && panel->getHeight() == 22 && panel->getWidth() >= 150) found.times.push_back(panel);
  }
  return found;
}

void measureRunningStatus(benchmark::State& state) {
  SScreen& at = screen();
  at.run([&] {
    at.show();
    UIF::CUIFCardDeck* pages = at.pages();
    pages->getValueModel()->setValue(kRunningPage);
    at.draw();
    const SStatusWidgets status = statusWidgetsOf(pages->getCurrentWidget());
    if (status.bars.size() != 2 || status.times.size() != 2) {
      state.SkipWithError("the running page's bars and times were not found");
      at.takeDown();
      return;
    }
    for (UIF::CUIFBarGraph* bar : status.bars) bar->getValueModel()->setMax(1000.0f);
    const double redraw = at.secondsPerRedraw();
    const auto t0 = std::chrono::steady_clock::now();
    float stitch = 0.0f;
    for (auto _ : state) {
      stitch = stitch >= 999.0f ? 0.0f : stitch + 1.0f;
      for (UIF::CUIFBarGraph* bar : status.bars) bar->getValueModel()->setValue(stitch);
      for (UIF::CUIFWidget* time : status.times) time->getModel()->notifyChanged();
      at.draw();
    }
    pegbench::reportPerRedraw(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                              redraw);
    pages->getValueModel()->setValue(0.0f);
    at.takeDown();
  });
}

void measureHoopDialog(benchmark::State& state) {
  SScreen& at = screen();
  at.run([&] {
    at.show();
    at.pages()->getValueModel()->setValue(static_cast<float>(UICMirel1::embroidery::kEndlessPage));
    at.draw();
    const double redraw = at.secondsPerRedraw();
    UICMirel1::CUIWinEmbroiderySelectHoop dialog(at.app.get());
    using Clock = std::chrono::steady_clock;
    Clock::duration opening{};
    for (auto _ : state) {
      const auto t0 = Clock::now();
      dialog.createWidgets(at.kit->pm.get());
      at.draw();
      opening += Clock::now() - t0;
      dialog.close();
      (void)at.kit->pm->execute();
      at.draw();
    }
    pegbench::reportPerRedraw(state, std::chrono::duration<double>(opening).count(), redraw);
    at.pages()->getValueModel()->setValue(0.0f);
    at.takeDown();
  });
}

// The thread tension page shown, and its deck of the tension's pictures
// (the sixth of its widgets).
UIF::CUIFCardDeck* tensionPictures(SScreen& at) {
  at.pages()->getValueModel()->setValue(static_cast<float>(UICMirel1::embroidery::kThreadTensionPage));
  at.draw();
  peg::PegThing* page = at.pages()->getCurrentWidget();
  std::vector<peg::PegThing*> widgets;
  for (peg::PegThing* c = page != nullptr ? page->first() : nullptr; c != nullptr; c = c->next()) {
    widgets.insert(widgets.begin(), c);
  }
  constexpr std::size_t kPictures = 5;
  auto* deck = widgets.size() > kPictures ? dynamic_cast<UIF::CUIFCardDeck*>(widgets[kPictures]) : nullptr;
  // Without the sub-application's parameters the tension does not move.
  if (deck != nullptr) {
    auto* distance = new UIF::CUIFDefaultValueModel;
    distance->setMin(-100.0f);
    distance->setMax(100.0f);
    deck->setModel(distance);
  }
  return deck;
}

// The kit children of the thing, the first added first.
std::vector<peg::PegThing*> childrenOf(peg::PegThing* thing) {
  std::vector<peg::PegThing*> children;
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    children.insert(children.begin(), c);
  }
  return children;
}

void measureEditZoomStep(benchmark::State& state) {
  SScreen& at = screen();
  at.run([&] {
    at.show();
    at.pages()->getValueModel()->setValue(static_cast<float>(UICMirel1::embroidery::kEditPage));
    at.draw();
    // The page's deck, its edit deck on the edit card.
    const std::vector<peg::PegThing*> page = childrenOf(at.pages()->getCurrentWidget());
    auto* designPage = page.empty() ? nullptr : dynamic_cast<UIF::CUIFCardDeck*>(page.front());
    auto* edit = designPage != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(designPage->getCurrentWidget()) : nullptr;
    if (edit == nullptr) {
      state.SkipWithError("the design edit page's decks were not found");
      at.takeDown();
      return;
    }
    edit->getValueModel()->setValue(1.0f);
    at.draw();
    const std::vector<peg::PegThing*> card = childrenOf(edit->getCurrentWidget());
    // The view first; the hoop corner, the info line and the foot corner
    // after the tools and the two zoom buttons.
    constexpr std::size_t kFirstZoomDeck = 4;
    constexpr std::size_t kZoomDecks = 3;
    MMU::CRcPtr<UIF::CUIFDefaultValueModel> zoom(new UIF::CUIFDefaultValueModel);
    zoom->setMax(5.0f);
    std::size_t decks = 0;
    for (std::size_t i = kFirstZoomDeck; i < card.size() && i < kFirstZoomDeck + kZoomDecks; ++i) {
      if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(card[i])) {
        deck->setModel(zoom.get());
        ++decks;
      }
    }
    auto* view = card.empty() ? nullptr : dynamic_cast<UIF::CUIFWidget*>(card.front());
    if (decks != kZoomDecks || view == nullptr) {
      state.SkipWithError("the edit card's view and zoom decks were not found");
      at.takeDown();
      return;
    }
    at.draw();
    const double redraw = at.secondsPerRedraw();
    const auto t0 = std::chrono::steady_clock::now();
    std::int64_t steps = 0;
    for (auto _ : state) {
      for (const float level : {1.0f, 0.0f}) {
        zoom->setValue(level);
        view->getModel()->notifyChanged();
        at.draw();
        ++steps;
      }
    }
    state.counters["per_redraw"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / static_cast<double>(steps) /
        redraw;
    state.counters["redraw_us"] = redraw * 1e6;
    at.pages()->getValueModel()->setValue(0.0f);
    at.takeDown();
  });
}

int benchmarkMain(int argc, char** argv) {
  benchmark::RegisterBenchmark("HoopDialog", measureHoopDialog)->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("RunningStatus", measureRunningStatus)->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("EditZoomStep", measureEditZoomStep)->UseRealTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TensionKnobStep", [](benchmark::State& state) {
    screen().measureCardChange(state, &tensionPictures, 15.0f, -15.0f);
  })->UseRealTime()->Unit(benchmark::kMicrosecond);
  return uibench::windowBenchmarkMain(argc, argv, &screen, 7.0f, 0.0f);
}

}  // namespace

VYX_BENCH_MAIN(benchmarkMain);

}  // namespace eby_window_bench
