// The simulation UI's manager on virtual time: its name and thread, the
// application and front panel it creates (the fabric only on request),
// relations that need the window thread's manager and install the panel as
// its window manager unless VYX_SIMULATION is 0,
// every phase done at once, a fatal error without a window thread, and the
// bobbin winder of the running application filling a bobbin the emulator
// reports back.
#include "ui/service/uicsimmirel2/uic_sim_mirel2_mgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../uicsim/sim_fixture.h"
#include "support/phase_recorder.h"
#include "support/uui_mgr_double.h"
#include "ui/service/uicsim/sim_application.h"
#include "ui/service/uicsim/sim_bobbin_winder.h"
#include "ui/service/uicsim/sim_fabric.h"
#include "ui/service/uicsimmirel2/win_simulation.h"

namespace uic_sim_mirel2_mgr_test {
namespace {

using UICSimMirel2::CUICSimMirel2MGR;

// Each test starts with a manager that has created nothing and has no window thread's manager to
// find; tests add these step by step, or all together with bringUp.
class SimManager : public uicsimtest::SimRuntime {
 protected:
  // The winder's fill level has to reach the emulator as an input before the emulator can report
  // it back.
  std::vector<std::string> emulatorInputs() const override { return {UICSim::kBobbinFillLevelItem}; }
  void SetUp() override {
    SimRuntime::SetUp();
    manager_ = std::make_unique<CUICSimMirel2MGR>();
  }
  void TearDown() override {
    // This runs after every test, so doTerminate must also cope with a manager that never created
    // an application and with one already terminated by the test.
    onUi([&] { manager_->doTerminate(); });
    ui_->run([&] { manager_.reset(); });
    // The double goes after the manager, which may have been resolved against it, and before the
    // base fixture, whose reactive thread it was built on.
    windows_.reset();
    SimRuntime::TearDown();
  }
  // Constructing the double is enough for the manager to find it; nothing is passed to the
  // manager, and tests that skip this call see it missing.
  void withWindowThread() { windows_ = std::make_unique<vyxtest::CUUIMGRDouble>(ui_->getReactiveThread()); }
  // Runs the token phase on the window thread, lets what it queued happen.
  template <class Phase>
  void run(vyxtest::CPhaseRecorder& phase, Phase call) {
    onUi([&] { call(phase.token()); });
  }
  std::string state() {
    // The name is copied into a string while still on the window thread, so the caller compares a
    // value of its own.
    std::string name;
    onUi([&] { name = manager_->getApplication()->getLifeStateName(); });
    return name;
  }
  // The order matters: relations fail without the window thread's manager, and initializing
  // without it is fatal. Starting comes last, once initialization has reported done; afterwards
  // the application's state is "CUISimulation_started".
  void bringUp() {
    withWindowThread();
    onUi([&] { manager_->doCreateSubSystem(); });
    EXPECT_TRUE(manager_->doResolveRelations());
    vyxtest::CPhaseRecorder init;
    run(init, [&](auto token) { manager_->doInitialize(token); });
    EXPECT_EQ(init.done, 1);
    onUi([&] { manager_->doStart(); });
  }

  std::unique_ptr<CUICSimMirel2MGR> manager_;
  std::unique_ptr<vyxtest::CUUIMGRDouble> windows_;
};

TEST_F(SimManager, IsTheWindowThreadsOwnerUnderItsName) {
  // The reported name differs from the class name, and the comparison pins it as it stands.
  EXPECT_STREQ(manager_->getName(), "CUICSimNG1MGR");
  EXPECT_TRUE(manager_->usesWindowThread());
  EXPECT_EQ(manager_->getDefaultPriority(), 29u);
  EXPECT_TRUE(manager_->doReadConfiguration());
}

TEST_F(SimManager, CreatesTheApplicationWithTheBobbinWinderAndTheFabricOnRequest) {
  // Constructing the manager creates no application; that is left to doCreateSubSystem.
  EXPECT_EQ(manager_->getApplication(), nullptr);
  onUi([&] { manager_->doCreateSubSystem(); });
  UICSim::CUISimulation* const app = manager_->getApplication();
  ASSERT_NE(app, nullptr);
  EXPECT_STREQ(app->getHandlerName(), "CUISimulation");
  EXPECT_NE(app->getBobbinWinder(), nullptr);
  // Nobody follows the needle until the fabric is asked for.
  std::uint32_t report = 1;
  // The result starts at 1, so the 0 expected below must come from the report itself and not from
  // a call that never ran.
  onUi([&] { report = emulator_->report("NeedleBar", 0.2); });
  EXPECT_EQ(report, 0u);
  UICSim::CSimFabricObserver* fabric = nullptr;
  onUi([&] { fabric = app->getFabricObserver(); });
  ASSERT_NE(fabric, nullptr);
  // The first request made the observer; a second one must return the same object.
  onUi([&] { EXPECT_EQ(app->getFabricObserver(), fabric); });
  // A second create keeps what there is.
  onUi([&] { manager_->doCreateSubSystem(); });
  EXPECT_EQ(manager_->getApplication(), app);
}

TEST_F(SimManager, RelationsWaitForTheWindowThreadsManager) {
  onUi([&] { manager_->doCreateSubSystem(); });
  // A failed attempt must leave the manager able to try again: the same call succeeds below once
  // the double exists.
  EXPECT_FALSE(manager_->doResolveRelations());
  withWindowThread();
  EXPECT_TRUE(manager_->doResolveRelations());
}

TEST_F(SimManager, ResolvingInstallsThePanelAsTheWindowManagerUnlessItIsSwitchedOff) {
  struct SCase {
    const char* value;
    bool panel;
  };
  // A null value stands for the variable being unset, which counts as switched on, just like "1".
  const SCase cases[] = {{nullptr, true}, {"1", true}, {"0", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    if (c.value != nullptr) {
      ::setenv(CUICSimMirel2MGR::kSwitchVariable, c.value, 1);
    } else {
      ::unsetenv(CUICSimMirel2MGR::kSwitchVariable);
    }
    // The same manager serves all three rounds and is resolved anew against a fresh double in
    // each. The variable is set beforehand because resolving is what acts on it.
    withWindowThread();
    onUi([&] { manager_->doCreateSubSystem(); });
    ASSERT_NE(manager_->getWindow(), nullptr);
    EXPECT_TRUE(manager_->doResolveRelations());
    onUi([&] {
      // The double has a window manager even when the panel is not installed, so the size can be
      // asked for in the "0" round too; its result is compared just for the panel.
      UUII::IUUIWindowManager* installed = windows_->getWindowManager();
      EXPECT_EQ(installed == manager_->getWindow(), c.panel);
      int width = 0;
      int height = 0;
      installed->getScreenSize(width, height);
      if (c.panel) {
        EXPECT_EQ(width, 1020);
        EXPECT_EQ(height, 735);
      }
    });
    // Without this, the next round would build its double while the old one still exists, since
    // the assignment destroys the old one last.
    windows_.reset();
  }
  ::unsetenv(CUICSimMirel2MGR::kSwitchVariable);
}

TEST_F(SimManager, WithoutAWindowThreadInitializingIsAFatalError) {
  // Creation alone, with neither a double nor resolved relations: initializing must then report
  // fatal on its token and must not report done as well.
  onUi([&] { manager_->doCreateSubSystem(); });
  vyxtest::CPhaseRecorder init;
  run(init, [&](auto token) { manager_->doInitialize(token); });
  EXPECT_EQ(init.fatal, 1);
  EXPECT_EQ(init.done, 0);
}

TEST_F(SimManager, EveryPhaseIsDoneAtOnceAndTerminatingEndsTheSimulations) {
  bringUp();
  EXPECT_EQ(state(), "CUISimulation_started");
  // One recorder for each phase, so a count of 1 proves that this phase finished, exactly once,
  // within its own call.
  vyxtest::CPhaseRecorder sewing, embroidery, service, prepare, ending;
  run(sewing, [&](auto token) { manager_->doEnterSewingMode(token); });
  run(embroidery, [&](auto token) { manager_->doEnterEmbroideryMode(token); });
  run(service, [&](auto token) { manager_->doEnterAnyRunMode(SYMI::eService, 0, token); });
  run(prepare, [&](auto token) { manager_->doPrepareModeChange(token); });
  run(ending, [&](auto token) { manager_->doPrepareTerminate(token); });
  for (auto* phase : {&sewing, &embroidery, &service, &prepare, &ending}) {
    EXPECT_EQ(phase->done, 1);
    EXPECT_EQ(phase->fatal, 0);
  }
  // Preparing to terminate has already taken the application back to its uninitialized state,
  // before doTerminate is called.
  EXPECT_EQ(state(), "CUISimulation_uninitialized");
  // The fabric is requested now so that doTerminate has one to end. Afterwards the same getter
  // must answer null and not make a new one, while the application object itself stays.
  onUi([&] { (void)manager_->getApplication()->getFabricObserver(); });
  onUi([&] { manager_->doTerminate(); });
  onUi([&] { EXPECT_EQ(manager_->getApplication()->getFabricObserver(), nullptr); });
  EXPECT_EQ(manager_->getApplication()->getBobbinWinder(), nullptr);
  // Once more: nothing left to end.
  onUi([&] { manager_->getApplication()->terminateChildren(); });
}

TEST_F(SimManager, TheRunningApplicationWindsTheBobbinTheEmulatorReportsBack) {
  // Set before the application comes up, so that the levels the winder writes return as reports
  // from the start.
  emulator_->echoes = {UICSim::kBobbinFillLevelItem};
  bringUp();
  onUi([&] {
    (void)emulator_->report(UICSim::kBobbinFillLevelItem, 0.1);
    (void)emulator_->report(UICSim::kBobbinMotorItem, 1.0);
  });
  // Virtual time moves in six steps of a second, and the empty call after each lets the window
  // thread handle what that second queued before the next begins. Filling from 0.1 to 1.0 within
  // them needs at least 0.15 a second on average.
  for (int second = 0; second < 6; ++second) {
    advance(1000);
    onUi([] {});
  }
  float level = 0.0f;
  onUi([&] { level = manager_->getApplication()->getBobbinWinder()->getFillLevelModel()->getValue(); });
  // Exactly 1.0 is expected: the level reaches full and does not run past it.
  EXPECT_FLOAT_EQ(level, 1.0f);
}

}  // namespace
}  // namespace uic_sim_mirel2_mgr_test
