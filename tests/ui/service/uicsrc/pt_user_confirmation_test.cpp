/*
 * Drives the confirmation buttons of CUICSrcPTUserConfirmationFactory on a service runtime: test
 * responses and run modes go in, and the tests check which buttons are visible and what a press
 * sends. The factory is created and its buttons are pressed on the UI thread, while the test body
 * sends responses and drains the virtual clock before it looks at a result. The flag up_ links the
 * tests to the teardown, which ends the factory in one of two ways.
 */
#include "ui/service/uicsrc/pt_user_confirmation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "service_test_runtime.h"
#include "system/symi/run_modes.h"

namespace pt_user_confirmation_test {
namespace {

using UICSrc::CUICSrcPTUserConfirmationFactory;

struct CNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

// The destructor writes through the reference, so the flag has to outlive the factory. No test
// deletes the factory; the flag shows that its shutdown did.
class CNotedFactory final : public CUICSrcPTUserConfirmationFactory {
 public:
  explicit CNotedFactory(bool& deleted) : deleted_(deleted) {}
  ~CNotedFactory() override { deleted_ = true; }

 private:
  bool& deleted_;
};

class ServicePTUserConfirmation : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    onUi([&] { factory_ = new CNotedFactory(deleted_); });
  }
  // The callbacks go first, while the models still exist; the null checks cover a test that
  // stopped before create. A factory that came up takes the full bringDown, one that did not is
  // just terminated, and either way it must be gone once the clock is drained.
  void TearDown() override {
    onUi([&] {
      if (factory_->getOKModel() != nullptr) factory_->getOKModel()->removeCallback(&okNotes_);
      if (factory_->getCancelModel() != nullptr) factory_->getCancelModel()->removeCallback(&cancelNotes_);
    });
    if (up_) {
      EXPECT_TRUE(bringDown(*factory_));
    } else {
      onUi([&] { factory_->terminate(); });
    }
    oxf::VirtualClock::drain();
    EXPECT_TRUE(deleted_);
    ServiceRuntime::TearDown();
  }
  void up() {
    up_ = bringUp(*factory_);
    ASSERT_TRUE(up_);
    observe();
  }
  void observe() {
    onUi([&] {
      factory_->getOKModel()->addCallback(&okNotes_);
      factory_->getCancelModel()->addCallback(&cancelNotes_);
    });
  }
  void respond(std::int32_t state) {
    (void)bus_.bus().send(new MSBI::CMsgSrcResponse(state));
    oxf::VirtualClock::drain();
  }
  void press(UIF::IUIFActionCB* action) { onUi([&] { static_cast<UICI::IUIAction*>(action)->execute(0.0f); }); }
  // Puts both visibilities into one string, OK first: with Cancel alone visible it is "-/Cancel".
  std::string shown() { return std::string(factory_->getOKModel()->isVisible() ? "OK" : "-") + "/" +
                               (factory_->getCancelModel()->isVisible() ? "Cancel" : "-"); }

  bool deleted_ = false;
  bool up_ = false;
  CUICSrcPTUserConfirmationFactory* factory_ = nullptr;
  CNotes okNotes_;
  CNotes cancelNotes_;
};

TEST_F(ServicePTUserConfirmation, TheButtonsFollowTheStateOfTheRunningTest) {
  up();
  EXPECT_EQ(shown(), "-/Cancel");
  struct Step {
    std::int32_t response;
    const char* shown;
    int notes;
  };
  // The steps build on each other, so their order matters. Response 2 after 1 changes no
  // visibility and still notifies once: a notification follows the state, not the look. Only the
  // second 4 in a row counts 0.
  const Step steps[] = {{1, "-/-", 1}, {2, "-/-", 1}, {3, "OK/Cancel", 1}, {4, "-/Cancel", 1},
                        {4, "-/Cancel", 0}, {7, "-/Cancel", 1}, {0, "-/Cancel", 1}, {3, "OK/Cancel", 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.response);
    okNotes_.count = 0;
    cancelNotes_.count = 0;
    respond(s.response);
    EXPECT_EQ(shown(), s.shown);
    EXPECT_EQ(okNotes_.count, s.notes) << "a repeated state notifies nobody";
    EXPECT_EQ(cancelNotes_.count, s.notes);
  }
  onUi([&] { factory_->reset(); });
  EXPECT_EQ(shown(), "-/Cancel");
}

// Goes through the phases by hand to stop between startBehavior and initialize. Setting up_ from
// init.done afterwards makes TearDown take the bringDown way.
TEST_F(ServicePTUserConfirmation, BeforeTheInitializationNoResponseReachesTheModels) {
  bool created = false;
  onUi([&] { created = factory_->create() && factory_->resolveRelations(); });
  ASSERT_TRUE(created);
  ASSERT_TRUE(factory_->startBehavior(ui_->getReactiveThread()));
  observe();
  respond(3);
  EXPECT_EQ(shown(), "-/Cancel");
  EXPECT_EQ(okNotes_.count, 0);
  vyxtest::CPhaseRecorder init;
  factory_->initialize(token(init));
  oxf::VirtualClock::drain();
  up_ = init.done == 1;
  ASSERT_TRUE(up_);
  respond(3);
  EXPECT_EQ(shown(), "OK/Cancel");
}

TEST_F(ServicePTUserConfirmation, OKAndCancelAnswerOnlyInServiceAndProductionTest) {
  up();
  struct Case {
    std::int32_t runMode;
    std::vector<std::string> sent;
  };
  // OK sends confirmation 0 and Cancel 1, in the order of the presses; an empty list means that
  // both presses stay silent.
  const Case cases[] = {
      {SYMI::eSewing, {}},
      {SYMI::eEmbroidery, {}},
      {SYMI::eService, {"confirmed 0", "confirmed 1"}},
      {SYMI::eSetup, {}},
      {SYMI::eProductionTest, {"confirmed 0", "confirmed 1"}},
      {SYMI::eUICalibration, {}},
      {SYMI::eStitchRegulator, {}},
  };
  (void)traffic_->take();
  press(factory_->getOKAction());
  EXPECT_TRUE(traffic_->take().empty()) << "no run mode reported yet";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runMode);
    reportRunMode(c.runMode);
    press(factory_->getOKAction());
    press(factory_->getCancelAction());
    EXPECT_EQ(traffic_->take(), c.sent);
  }
  // The last case left a mode in which presses send nothing, so an answering mode is reported
  // again first.
  reportRunMode(SYMI::eProductionTest);
  press(factory_->getOKAction());
  press(factory_->getOKAction());
  EXPECT_EQ(traffic_->take(), (std::vector<std::string>{"confirmed 0", "confirmed 0"})) << "once per press";
}

TEST_F(ServicePTUserConfirmation, ItsButtonsExistFromCreateToTheEnd) {
  EXPECT_EQ(factory_->getOKModel(), nullptr);
  EXPECT_EQ(factory_->getCancelAction(), nullptr);
  up();
  ASSERT_NE(factory_->getOKAction(), nullptr);
  ASSERT_NE(factory_->getCancelModel(), nullptr);
  EXPECT_EQ(factory_->getOKModel()->getRefCount(), 1);
  EXPECT_EQ(factory_->getCancelAction()->getRefCount(), 1);
  EXPECT_EQ(std::string(factory_->getHandlerName()), "CUICSrcPTUserConfirmationFactory");
}

}  // namespace
}  // namespace pt_user_confirmation_test
