// Entering the setup window's reset and delete pages with 200 personal
// sewing entries on the device "Personal", against one full redraw of the
// window in the same run: the setup component brought up over the tests'
// storage devices (the setup runtime of the component's tests), the window
// on it on the factory's data set and a headless 480 x 272 display.
//
// Each round: the machine shows the sub mode of the reset pages (the
// component refreshes its catalogs) and the setup deck goes from the setup
// menu to the reset pages, the reset menu drawn (measured as menu); the
// reset deck goes on to the delete page, the count of the personal entries
// drawn (measured as delete_page; the count is kept from one drawing to the
// next until a catalog tells a change, as the refresh of an unchanged
// device does not); back to the setup menu, drawn, not measured.
//
// Counters menu_per_redraw and delete_page_per_redraw: how many full
// redraws each costs; the goal: each at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include <memory>

#include "factory_screen.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/widget.h"
#include "ui/service/uicstp/stp_fixture.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/setup_reset_pages.h"
#include "ui/windows/setup/win_setup.h"

namespace setup_reset_bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kPersonalEntries = 200;

class CBenchRuntime final : public uicstptest::SetupRuntime {
 public:
  void TestBody() override {}
  void run(const std::function<void()>& job) { onUi(job); }
  void up() {
    SetUp();
    renewTrees(kPersonalEntries);
    bringUp();
    show(UICStp::CUICStpApp::kSubModeResetToFactory);
  }
  void down() { TearDown(); }
  UICStp::CUICStpApp* app() { return app_.get(); }
  void enterResetPages() { show(UICStp::CUICStpApp::kSubModeResetToFactory); }
};

void BM_EnterTheDeletePageWith200PersonalEntries(benchmark::State& state) {
  CBenchRuntime runtime;
  runtime.up();
  // The screen on the runtime's window thread, where the component lives too.
  uibench::SFactoryData screen;
  runtime.run([&] { screen.make(); });
  std::unique_ptr<UICMirel1::CUIWinSetup> window;
  UIF::CUIFCardDeck* setupDeck = nullptr;
  UIF::CUIFCardDeck* resetDeck = nullptr;
  const auto draw = [&] {
    UIF::CUIFWidget::flushRedraw();
    benchmark::DoNotOptimize(screen.kit->display.shown().data());
  };
  double redraw = 0.0;
  runtime.run([&] {
    window = std::make_unique<UICMirel1::CUIWinSetup>(runtime.app());
    window->createWidgets(screen.kit->pm.get());
    draw();
    setupDeck = window->findDeck(UICMirel1::setup::eSetupDeck);
    resetDeck = window->findDeck(UICMirel1::setup::eResetDeck);
    redraw = pegbench::secondsPerRedraw(*screen.kit, 100);
  });
  if (setupDeck == nullptr || resetDeck == nullptr) state.SkipWithError("no decks");
  double menu = 0.0;
  double deletePage = 0.0;
  std::int64_t entries = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    runtime.enterResetPages();
    runtime.run([&] {
      setupDeck->getValueModel()->setValue(static_cast<float>(UICMirel1::setup::kResetCard));
      draw();
    });
    const auto t1 = Clock::now();
    runtime.run([&] {
      resetDeck->getValueModel()->setValue(static_cast<float>(UICMirel1::setup::eDeleteUserData));
      draw();
    });
    menu += std::chrono::duration<double>(t1 - t0).count();
    deletePage += std::chrono::duration<double>(Clock::now() - t1).count();
    ++entries;
    runtime.run([&] {
      setupDeck->getValueModel()->setValue(0.0F);
      draw();
    });
  }
  std::int32_t counted = 0;
  runtime.run([&] { counted = window->getModelNrOfPersonalSewingEntries()->getCount(); });
  // The two stored combinations with a thumbnail and the personal entries.
  if (counted != kPersonalEntries + 2) state.SkipWithError("the delete page counted wrong");
  state.counters["menu_per_redraw"] = menu / static_cast<double>(entries) / redraw;
  state.counters["delete_page_per_redraw"] = deletePage / static_cast<double>(entries) / redraw;
  state.counters["redraw_us"] = redraw * 1e6;
  runtime.run([&] {
    window->deleteWidgetsNow();
    (void)screen.kit->pm->execute();
    window.reset();
    screen.end();
  });
  runtime.down();
}

}  // namespace

BENCHMARK(BM_EnterTheDeletePageWith200PersonalEntries)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

BENCHMARK_MAIN();

}  // namespace setup_reset_bench
