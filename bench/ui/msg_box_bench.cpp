// The message box's cost on the screen, each measure against one full redraw
// of the unchanged box in the same run, on the factory's data set (its
// pictures and fonts) and a headless 480 x 272 display, on the UI's thread.
//
// OpenKeyboard: a text-entry box (kind 5) built (all its cards), put on the
// screen and drawn whole, then taken down again.
// PageChange: a touch of the next page button of the shown keyboard: the
// page list's row action selects the page, the page deck swaps its card and
// the changed area is drawn.
// Redraw: the unchanged keyboard invalidated whole and drawn.
// SetupThemePage: the initial setup (kind 10) shown on its language page; a
// touch of its next-page button: the page deck swaps the language page for
// the theme page (which sends the save request) and the changed area is
// drawn; then the page deck back on the language page, not measured.
// CyrillicCardChange: a touch of the next mode key of the shown Cyrillic
// keyboard (kind 12): the mode list's row action selects the card, the mode
// deck swaps its card and the changed area is drawn.
//
// Counter per_redraw: how many full redraws one measured step costs, each
// against the full redraw of its own unchanged box; the goal for a page or
// card change is at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "factory_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/windows/messagebox/cyrillic_keyboard.h"
#include "ui/windows/messagebox/latin_keyboard.h"
#include "ui/windows/messagebox/setup_card.h"
#include "ui/windows/messagebox/win_msg_box.h"

namespace msg_box_bench {

namespace {

using Clock = std::chrono::steady_clock;

uibench::SFactoryScreen& screen() {
  static uibench::SFactoryScreen made;
  return made;
}

PARI::TParameterPtr needleName() {
  PARI::TParameterPtr parameter(new PARI::CParameter(PARI::VYX_NEEDLE_NAME));
  parameter->setTemp(new PARI::CVariant(std::string("Jeans &#8364; 90")));
  return parameter;
}

// A box of the kind on a string parameter, its tree on the screen.
struct SShownKeyboard {
  explicit SShownKeyboard(std::int32_t kind = 5) : parameter(needleName()), box(kind, nullptr, parameter) {
    root = box.createWidgets();
    screen().kit->pm->add(root, true);
    UIF::CUIFWidget::flushRedraw();
  }
  ~SShownKeyboard() {
    (void)screen().kit->pm->remove(root, false);
    delete root;
  }
  PARI::TParameterPtr parameter;
  UICMirel1::CUIWinMsgBox box;
  UIF::CUIFWidget* root = nullptr;
};

// The seconds of one full redraw of what the screen shows, timed over many.
double secondsPerRedraw() {
  pegbench::Kit& kit = *screen().kit;
  constexpr int kRedraws = 200;
  const auto t0 = Clock::now();
  for (int i = 0; i < kRedraws; ++i) {
    kit.pm->invalidate();
    kit.pm->draw();
    benchmark::DoNotOptimize(kit.display.shown().data());
  }
  return std::chrono::duration<double>(Clock::now() - t0).count() / kRedraws;
}

void report(benchmark::State& state, double seconds, double redraw) {
  state.counters["per_redraw"] = seconds / static_cast<double>(state.iterations()) / redraw;
  state.counters["redraw_us"] = redraw * 1e6;
}

void OpenKeyboard(benchmark::State& state) {
  screen().run([&] {
    double redraw = 0.0;
    {
      SShownKeyboard shown;
      redraw = secondsPerRedraw();
    }
    const auto t0 = Clock::now();
    for (auto _ : state) {
      SShownKeyboard shown;
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    report(state, std::chrono::duration<double>(Clock::now() - t0).count(), redraw);
  });
}

void PageChange(benchmark::State& state) {
  screen().run([&] {
    SShownKeyboard shown;
    const double redraw = secondsPerRedraw();
    int page = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
      page = (page + 1) % UICMirel1::msgbox::kLatinPageCount;
      const peg::PegPoint at{
          static_cast<std::int16_t>(UICMirel1::msgbox::kPageListLeft + UICMirel1::msgbox::kPageButtonStep * page + 25),
          static_cast<std::int16_t>(UICMirel1::msgbox::kPageListTop + 25)};
      auto* button = dynamic_cast<UIF::CUIFWidget*>(screen().kit->pm->thingAt(at));
      if (button == nullptr) {
        state.SkipWithError("no page button");
        break;
      }
      button->runActions();
      UIF::CUIFWidget::flushRedraw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    report(state, std::chrono::duration<double>(Clock::now() - t0).count(), redraw);
  });
}

// The button of the tree at the screen point, or none.
UIF::CUIFWidget* buttonAt(std::int16_t x, std::int16_t y) {
  return dynamic_cast<UIF::CUIFWidget*>(screen().kit->pm->thingAt(peg::PegPoint{x, y}));
}

// The first card deck below the thing, depth first.
UIF::CUIFCardDeck* firstDeckBelow(peg::PegThing* thing) {
  for (peg::PegThing* child = thing->first(); child != nullptr; child = child->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(child)) return deck;
    if (UIF::CUIFCardDeck* found = firstDeckBelow(child)) return found;
  }
  return nullptr;
}

void SetupThemePage(benchmark::State& state) {
  screen().run([&] {
    SShownKeyboard shown(UICMirel1::msgbox::kSetupKind);
    const double redraw = secondsPerRedraw();
    // The setup's page deck, below the outer deck and the setup card.
    UIF::CUIFCardDeck* outer = firstDeckBelow(shown.root);
    UIF::CUIFCardDeck* pages = outer != nullptr ? firstDeckBelow(outer) : nullptr;
    if (pages == nullptr) {
      state.SkipWithError("no page deck");
      return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
      UIF::CUIFWidget* next = buttonAt(445, 237);
      if (next == nullptr) {
        state.SkipWithError("no next-page button");
        break;
      }
      const auto t0 = Clock::now();
      next->runActions();
      UIF::CUIFWidget::flushRedraw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
      pages->getValueModel()->setValue(pages->getValueModel()->getMin());
      UIF::CUIFWidget::flushRedraw();
    }
    report(state, seconds, redraw);
  });
}

void CyrillicCardChange(benchmark::State& state) {
  screen().run([&] {
    SShownKeyboard shown(UICMirel1::msgbox::kCyrillicKind);
    const double redraw = secondsPerRedraw();
    int card = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
      card = (card + 1) % UICMirel1::msgbox::kCyrillicCards;
      UIF::CUIFWidget* button =
          buttonAt(static_cast<std::int16_t>(UICMirel1::msgbox::kPageListLeft + UICMirel1::msgbox::kPageButtonStep * card + 25),
                   static_cast<std::int16_t>(UICMirel1::msgbox::kPageListTop + 25));
      if (button == nullptr) {
        state.SkipWithError("no mode key");
        break;
      }
      button->runActions();
      UIF::CUIFWidget::flushRedraw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    report(state, std::chrono::duration<double>(Clock::now() - t0).count(), redraw);
  });
}

void Redraw(benchmark::State& state) {
  screen().run([&] {
    SShownKeyboard shown;
    const double redraw = secondsPerRedraw();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      screen().kit->pm->invalidate();
      screen().kit->pm->draw();
      benchmark::DoNotOptimize(screen().kit->display.shown().data());
    }
    report(state, std::chrono::duration<double>(Clock::now() - t0).count(), redraw);
  });
}

BENCHMARK(OpenKeyboard)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PageChange)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SetupThemePage)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CyrillicCardChange)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace msg_box_bench
