/*
 * Publishes two stitch counters from their owner's thread and checks the reminder state the model
 * derives from them: 0 for none, 1 for lubrication, 2 for service. Confirming a reminder does not
 * change the state itself; it requests a counter reset, and the state follows once the owner
 * publishes the new value. The fixture takes the model through create, initialize, deinitialize
 * and terminate on the screen thread. It keeps one reference to the model for the whole test.
 */
#include "ui/util/uicutil/model_maintenance.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "param_owner.h"
#include "support/phase_recorder.h"
#include "ui/framework/uici/ui_confirmation_token.h"

namespace model_maintenance_test {
namespace {

using UICUtil::CUIModelMaintenance;

constexpr std::int32_t kLubrication = PARI::VYX_STITCHES_OVER_LUBRICATION;
constexpr std::int32_t kService = PARI::VYX_STITCHES_OVER_MAINTENANCE;

class CNotes final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// The model made, created and initialized on the screen thread, held by the
// test as a window base holds it; counter changes come from their owner's
// thread.
class UIModelMaintenance : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // Forgotten before the model is initialized, so no counter from an earlier test can set a
    // reminder.
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    ui_ = &thread("WinThread", 10);
    owner_ = std::make_unique<uicutiltest::CParamOwner>(thread("Params", 12),
                                                        std::initializer_list<std::int32_t>{kLubrication, kService});
    vyxtest::CPhaseRecorder init;
    ui_->run([&] {
      model_ = new CUIModelMaintenance;
      // This reference is given back by the release in TearDown, the last use of the model there.
      model_->addRef();
      ASSERT_TRUE(model_->create());
      model_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(init.token(), nullptr)));
      model_->addCallback(&notes_);
    });
    // The token must have been confirmed exactly once; an unfinished initialization stops the test
    // here.
    ASSERT_EQ(init.done, 1);
  }
  void TearDown() override {
    vyxtest::CPhaseRecorder down;
    ui_->run([&] {
      // Undoes SetUp in reverse: the listener goes first, so the shutdown cannot call it, and the
      // release comes last. The exchange clears the member before the reference is given up.
      model_->removeCallback(&notes_);
      model_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(down.token(), nullptr)));
      model_->terminate();
      std::exchange(model_, nullptr)->release();
    });
    EXPECT_EQ(down.done, 1);
    owner_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  void confirm() {
    ui_->run([&] { model_->getActionConfirmMaintenance()->execute(0.0f); });
  }

  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  CUIModelMaintenance* model_ = nullptr;
  CNotes notes_;
};

TEST_F(UIModelMaintenance, TheRemindersFollowTheTwoCountersAsTheirTableSays) {
  struct Step {
    std::int32_t id;
    std::int32_t stitches;
  };
  // A counter above 0 sets its own state and replaces the other one. Lubrication at 0 clears
  // either state, while service at 0 or below clears only its own. For example, service 5 gives
  // state 2, then lubrication 0 gives state 0: two changes, two notes.
  struct Case {
    const char* what;
    bool enabled;
    std::vector<Step> steps;
    std::int32_t state;
    int notes;
  };
  const std::array<Case, 9> cases{{
      {"lubrication counter over", true, {{kLubrication, 100}}, 1, 1},
      {"service counter over", true, {{kService, 5}}, 2, 1},
      {"service due, lubrication counter to 0 clears it", true, {{kService, 5}, {kLubrication, 0}}, 0, 2},
      {"lubrication due, service counter to 0 keeps it", true, {{kLubrication, 3}, {kService, 0}}, 1, 1},
      {"service due, service counter to 0 clears it", true, {{kService, 3}, {kService, -4}}, 0, 2},
      {"the last positive counter wins", true, {{kService, 3}, {kLubrication, 7}}, 1, 2},
      {"a counter that stays over notifies once", true, {{kLubrication, 3}, {kLubrication, 9}}, 1, 1},
      {"nothing due, service counter at 0", true, {{kService, 0}}, 0, 0},
      {"disabled, lubrication counter over", false, {{kLubrication, 100}}, 0, 0},
  }};
  for (const Case& c : cases) {
    ui_->run([&] { model_->enable(true); });
    // Lubrication at 0 clears both reminders, so this one publication returns the model to state 0
    // after any case. It has to be enabled first, since a disabled model ignores counters.
    owner_->publish(kLubrication, std::int32_t{0});
    notes_.count = 0;
    ui_->run([&] { model_->enable(c.enabled); });
    for (const Step& step : c.steps) owner_->publish(step.id, step.stitches);
    EXPECT_EQ(model_->getState(), c.state) << c.what;
    EXPECT_EQ(model_->getValue(), static_cast<float>(c.state)) << c.what;
    EXPECT_EQ(model_->isDue(), c.state != 0) << c.what;
    // Notes count state changes, not publications: lubrication 3 and then 9 stays in state 1 and
    // notifies once.
    EXPECT_EQ(notes_.count, c.notes) << c.what;
  }
  (void)owner_->takeRequests();
}

TEST_F(UIModelMaintenance, ConfirmingRequestsTheResetOfTheDueCounterAndWaitsForItsPublication) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::int32_t, std::int32_t>> published;
    std::int32_t state;
    // Each request is written as id=value, so "254=0" asks for the lubrication counter to be set
    // to 0 and "252=0" for the service counter.
    std::vector<std::string> requests;
  };
  const std::array<Case, 3> cases{{
      {"nothing due", {{kLubrication, 0}}, 0, {}},
      {"lubrication due", {{kLubrication, 12}}, 1, {"254=0"}},
      {"service due", {{kService, 12}}, 2, {"252=0"}},
  }};
  for (const Case& c : cases) {
    // Clears the reminder left by the case before; its confirmation was only a request, so that
    // state is still set.
    owner_->publish(kLubrication, std::int32_t{0});
    for (const auto& [id, stitches] : c.published) owner_->publish(id, stitches);
    (void)owner_->takeRequests();
    confirm();
    EXPECT_EQ(owner_->takeRequests(), c.requests) << c.what;
    // The owner here records the request without publishing a new value, so the reminder must
    // still stand.
    EXPECT_EQ(model_->getState(), c.state) << c.what << ": unchanged until the counter is published";
  }
  // The owner's publication of the reset counter ends the reminder.
  owner_->publish(kService, std::int32_t{0});
  EXPECT_EQ(model_->getState(), 0);
}

TEST_F(UIModelMaintenance, ItsRangeIsTheThreeStatesAndItListensToBothCounters) {
  EXPECT_EQ(model_->getMin(), 0.0f);
  EXPECT_EQ(model_->getMax(), 2.0f);
  // Exactly one receiver for each counter: none would miss changes, and two would handle each
  // change twice.
  EXPECT_EQ(PARI::getChangedReceiverCount(kLubrication), 1u);
  EXPECT_EQ(PARI::getChangedReceiverCount(kService), 1u);
}

}  // namespace
}  // namespace model_maintenance_test
