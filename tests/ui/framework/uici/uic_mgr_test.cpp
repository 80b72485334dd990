// The UI manager base on virtual time: each phase reaches the main
// application with a UI token and completes only when the main application
// lets go; without a main application or a window thread the phases fail.
#include "ui/framework/uici/uic_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "support/uui_mgr_double.h"
#include "system/sym/manager_slot.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uuii/uui_mgr.h"

namespace uic_mgr_test {
namespace {

using UICI::CUIConfirmationTokenPtr;

// Keeps the token of every phase until the test lets go.
class CHoldingMainApp final : public UICI::IUIMainApp {
 public:
  // The guard leaves a main application that never subscribed alone.
  ~CHoldingMainApp() override {
    if (isSubscribed()) unsubscribe();
  }
  void activate(CUIConfirmationTokenPtr token) override { hold("activate", token); }
  void deactivate(CUIConfirmationTokenPtr token) override { hold("deactivate", token); }
  // Both numbers go into the log entry, so run mode 1 with sub-mode 7 reads "enter 1/7" and a
  // swapped pair would show.
  void switchSubApp(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token) override {
    hold("enter " + std::to_string(runMode) + "/" + std::to_string(subMode), token);
  }
  void forwardToSubApp(CUIConfirmationTokenPtr token) override { hold("prepare", token); }
  void startRunMode() override { log.push_back("start"); }
  UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }

  void letGo() { kept.reset(); }
  std::vector<std::string> log;
  // There is one slot for all phases: a new token replaces the one before. A test therefore lets
  // go after each phase before it runs the next.
  CUIConfirmationTokenPtr kept;

 private:
  // The copy in kept outlives the call, which is what keeps the phase open after the manager has
  // returned.
  void hold(std::string what, CUIConfirmationTokenPtr token) {
    log.push_back(std::move(what));
    kept = token;
  }
};

// The main application is a plain pointer that the fixture's app_ owns. It starts as null, so a
// test that never calls withMainApp() runs without one.
class CFakeUICMGR final : public UICI::IUICMGR {
 public:
  unsigned getDefaultPriority() const override { return 30; }
  void doCreateSubSystem() override {}
  UICI::IUIMainApp* getMainApp() override { return app; }
  UICI::IUIMainApp* app = nullptr;
};

class UICManager : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("WinThread", 10);
  }
  // Pending messages are drained first, while their receivers still exist. The main application is
  // then destroyed on the window thread it was made on, and the window double and the bus go
  // before the base class ends the threads.
  void TearDown() override {
    oxf::VirtualClock::drain();
    ui_->run([&] { app_.reset(); });
    windows_.reset();
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  void withMainApp() {
    app_ = makeOn<CHoldingMainApp>(*ui_);
    manager_.app = app_.get();
  }
  // The double stands for the window thread's manager and is bound to the thread that ui_ runs.
  // Tests leave it out to see how the phases behave before that manager exists.
  void withWindowThread() { windows_ = std::make_unique<vyxtest::CUUIMGRDouble>(ui_->getReactiveThread()); }
  // Runs the token phase on the window thread; answers its recorder.
  template <class Phase>
  void run(vyxtest::CPhaseRecorder& phase, Phase call) {
    // The token is a temporary made on the window thread. Once the call returns, only somebody who
    // took a copy still keeps the phase open.
    ui_->run([&] { call(phase.token()); });
  }
  void letGo() {
    ui_->run([&] { app_->letGo(); });
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* ui_ = nullptr;
  CFakeUICMGR manager_;
  std::unique_ptr<CHoldingMainApp> app_;
  std::unique_ptr<vyxtest::CUUIMGRDouble> windows_;
};

TEST_F(UICManager, AnswersAsTheUIsThreadOwnerOnTheWindowThread) {
  EXPECT_STREQ(manager_.getName(), "UIC");
  EXPECT_TRUE(manager_.usesWindowThread());
}

TEST_F(UICManager, WithoutMainApplicationEveryPhaseFails) {
  withWindowThread();
  EXPECT_FALSE(manager_.doReadConfiguration());
  EXPECT_FALSE(manager_.doResolveRelations());
  vyxtest::CPhaseRecorder init, prepare, terminate, enter;
  run(init, [&](auto token) { manager_.doInitialize(token); });
  run(prepare, [&](auto token) { manager_.doPrepareModeChange(token); });
  run(terminate, [&](auto token) { manager_.doPrepareTerminate(token); });
  run(enter, [&](auto token) { manager_.doEnterAnyRunMode(SYMI::eSewing, 0, token); });
  for (auto* phase : {&init, &prepare, &terminate, &enter}) {
    // The failure is reported once as a fatal error and never as a completed phase, so whoever
    // waits for the phase can tell the two apart.
    EXPECT_EQ(phase->fatal, 1);
    EXPECT_EQ(phase->done, 0);
  }
  manager_.doStart();  // nothing to start or end, and no fault
  manager_.doTerminate();
}

TEST_F(UICManager, RelationsAreNotResolvedBeforeTheWindowThreadsManagerExists) {
  withMainApp();
  EXPECT_TRUE(manager_.doReadConfiguration());
  EXPECT_FALSE(manager_.doResolveRelations());
  withWindowThread();
  // The same manager succeeds on the second try, so the earlier failure leaves nothing behind that
  // blocks it.
  EXPECT_TRUE(manager_.doResolveRelations());
}

TEST_F(UICManager, InitializationWithoutWindowThreadIsAFatalError) {
  withMainApp();
  vyxtest::CPhaseRecorder init;
  run(init, [&](auto token) { manager_.doInitialize(token); });
  EXPECT_EQ(init.fatal, 1);
  // The phase fails before the main application is called, so it never sees a token.
  EXPECT_TRUE(app_->log.empty());
}

TEST_F(UICManager, EachPhaseCompletesOnlyWhenTheMainApplicationLetsGo) {
  withMainApp();
  withWindowThread();
  struct SPhase {
    const char* seen;
    std::function<void(SYMI::TConfirmationTokenPtr)> call;
  };
  // The rows run in this order on one manager, from activation to deactivation. Each text is the
  // log entry that the call must leave last.
  const std::vector<SPhase> phases{
      {"activate", [&](auto token) { manager_.doInitialize(token); }},
      {"enter 1/7", [&](auto token) { manager_.doEnterAnyRunMode(SYMI::eEmbroidery, 7, token); }},
      {"prepare", [&](auto token) { manager_.doPrepareModeChange(token); }},
      {"deactivate", [&](auto token) { manager_.doPrepareTerminate(token); }},
  };
  for (const SPhase& p : phases) {
    SCOPED_TRACE(p.seen);
    if (std::string(p.seen) == "deactivate") {
      manager_.doStart();  // the main application is started before it ends
      // The start reaches the main application by way of the virtual clock's pending work, so it
      // is drained here before the deactivation is logged.
      oxf::VirtualClock::drain();
    }
    vyxtest::CPhaseRecorder phase;
    run(phase, p.call);
    ASSERT_FALSE(app_->log.empty());
    EXPECT_EQ(app_->log.back(), p.seen);
    EXPECT_EQ(phase.done, 0) << "the main application still holds its token";
    // The kept copy is the last holder, so the count of finished phases goes from 0 to 1 at this
    // point and not when the manager's call returned.
    letGo();
    EXPECT_EQ(phase.done, 1);
    EXPECT_EQ(phase.fatal, 0);
  }
  // The start entry is searched for in the whole log, because "deactivate" has been logged after
  // it by now.
  EXPECT_NE(std::find(app_->log.begin(), app_->log.end(), "start"), app_->log.end());
}

}  // namespace
}  // namespace uic_mgr_test
