// The embroidery window's build and a page change, each against one full
// redraw of the built window (the design selection page) in the same run,
// on the factory's data set (its pictures and fonts) and a headless
// 480 x 272 display, on the UI's thread. The sub-application is made but not
// created, so the window's models are absent and every widget takes its
// own: the build makes, dresses and draws the whole tree as on the machine.
//
// Build: the window's tree built (every row, its look and its actions, the
// list's scroll controls linked), put on the screen and drawn, then taken
// down and deleted by the kit.
// PageChange: the main deck from the design selection (page 0) to the
// stitch-out page (page 7) and back, each drawn.
// TensionKnobStep: on the thread tension page (page 18), the tension's
// picture one step on and back, as a knob step changes it, each drawn (the
// picture's deck on a plain model of the distance from the default, -100
// to 100, which steps by 30 across a card's boundary).
// Redraw: the built window invalidated whole and drawn.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goals: a page change (one way) at most 2, a knob step at most 1.
#include <benchmark/benchmark.h>

#include <vector>

#include "ui/framework/uif/value_model.h"
#include "ui/main/uicmirel1/sub_app_embroidery.h"
#include "ui/windows/embroidery/thread_tension_page.h"
#include "ui/windows/embroidery/win_embroidery.h"
#include "window_screen.h"

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinEmbroidery, UICMirel1::CUISubAppEmbroidery>;

SScreen& screen() {
  static SScreen made;
  return made;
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("TensionKnobStep", [](benchmark::State& state) {
    screen().measureCardChange(state, &tensionPictures, 15.0f, -15.0f);
  })->UseRealTime()->Unit(benchmark::kMicrosecond);
  return uibench::windowBenchmarkMain(argc, argv, &screen, 7.0f, 0.0f);
}
