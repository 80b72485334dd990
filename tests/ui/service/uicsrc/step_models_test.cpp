/*
 * Checks how four step models react to set values, to test responses sent over the bus and to
 * resets. SetUp creates the models inside onUi, brings each one up and hangs a notification
 * counter on it; the tests then feed states through respond, which drains the virtual clock before
 * anything is read. TearDown takes down the models still in the array, and a shared counter shows
 * that four were destroyed. A test that ends a model itself must therefore put null into its slot.
 */
#include "ui/service/uicsrc/step_models.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "service_test_runtime.h"

namespace step_models_test {
namespace {

using UICSrc::CUICSrcModelStartStep;
using UICSrc::CUICSrcModelStartStop;
using UICSrc::CUICSrcModelState;
using UICSrc::CUICSrcModelStep;

// Counts the notifications of one model.
struct CNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

// A model that notes its destruction.
template <class TModel>
class TNoted final : public TModel {
 public:
  // Keeps a reference, so the counter must outlive the model; here it is a member of the fixture.
  explicit TNoted(int& deleted) : deleted_(deleted) {}
  ~TNoted() override { ++deleted_; }

 private:
  int& deleted_;
};

// The values index models_ and notes_, so their order must stay that of the list in SetUp.
enum EModel { eState, eStartStep, eStartStop, eStep };

class ServiceStepModels : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    onUi([&] {
      models_ = {new TNoted<CUICSrcModelState>(deleted_), new TNoted<CUICSrcModelStartStep>(deleted_),
                 new TNoted<CUICSrcModelStartStop>(deleted_), new TNoted<CUICSrcModelStep>(deleted_)};
    });
    for (std::size_t i = 0; i < models_.size(); ++i) {
      // The counter is added after the bring-up, so notifications during the bring-up are not
      // counted and the tests can expect exact numbers.
      ASSERT_TRUE(bringUp(*models_[i]));
      onUi([&] { models_[i]->addCallback(&notes_[i]); });
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < models_.size(); ++i) {
      // A null slot marks a model that the test has already ended; ending it a second time would
      // touch a destroyed object.
      if (models_[i] == nullptr) continue;
      // The model holds a pointer into notes_, so it is taken back before the model is brought
      // down.
      onUi([&] { models_[i]->removeCallback(&notes_[i]); });
      EXPECT_TRUE(bringDown(*models_[i]));
    }
    // The models ended by a test count too. After a test that released one itself, deleted_ is
    // already 1 and the loop adds the other three.
    EXPECT_EQ(deleted_, 4) << "every model goes at the end of its life";
    ServiceRuntime::TearDown();
  }

  // Sends the state to whichever models are subscribed. The drain lets the delivery finish, so
  // callers can read the models right afterwards.
  void respond(std::int32_t state) {
    (void)bus_.bus().send(new MSBI::CMsgSrcResponse(state));
    oxf::VirtualClock::drain();
  }
  // Dereferences the slot, so it must not be used for a model that a test has set to null.
  CUICSrcModelState& model(EModel which) { return *models_[which]; }

  int deleted_ = 0;
  std::array<CUICSrcModelState*, 4> models_{};
  std::array<CNotes, 4> notes_{};
};

// The expected value and selection follow from the state before the set, not from the value set.
// Example: the start-step model in state 2 set to 5 sends "command 1" and still shows 2. For the
// start-stop model the set value picks the command: 0 sends "command 2", while 1, 0.5 and -1 send
// "command 0". States 1 and 2 are the selected ones for each model.
TEST_F(ServiceStepModels, SettingAValueSendsTheCommandOfTheModelAndTheStateAlone) {
  struct Case {
    EModel model;
    std::int32_t before;
    float set;
    std::vector<std::string> sent;
    float value;
    bool selected;
  };
  const std::vector<std::string> none;
  const std::vector<std::string> start{"command 0"};
  const std::vector<std::string> step{"command 1"};
  const std::vector<std::string> stop{"command 2"};
  const Case cases[] = {
      {eState, 0, 1.0f, none, 0.0f, false},      {eState, 1, 0.0f, none, 1.0f, true},
      {eState, 2, 3.0f, none, 2.0f, true},       {eState, 3, 1.0f, none, 3.0f, false},
      {eState, 4, 1.0f, none, 4.0f, false},      {eStartStep, 0, 1.0f, start, 0.0f, false},
      {eStartStep, 1, 0.0f, step, 1.0f, true},   {eStartStep, 2, 5.0f, step, 2.0f, true},
      {eStartStep, 3, 1.0f, start, 0.0f, false}, {eStartStep, 4, 1.0f, start, 0.0f, false},
      {eStartStop, 0, 1.0f, start, 0.0f, false}, {eStartStop, 0, 0.0f, stop, 0.0f, false},
      {eStartStop, 1, 1.0f, start, 1.0f, true},  {eStartStop, 2, 0.0f, stop, 1.0f, true},
      {eStartStop, 3, 0.5f, start, 0.0f, false}, {eStartStop, 4, -1.0f, start, 0.0f, false},
      {eStep, 0, 0.0f, step, 0.0f, false},       {eStep, 1, 1.0f, step, 1.0f, true},
      {eStep, 2, 1.0f, step, 1.0f, true},        {eStep, 3, 1.0f, step, 0.0f, false},
      {eStep, 4, 0.0f, step, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " in state " + std::to_string(c.before) + " set to " +
                 std::to_string(c.set));
    // The response may leave traffic of its own. The take after it throws that away, so the take
    // below holds just what setValue sent.
    respond(c.before);
    (void)traffic_->take();
    onUi([&] { model(c.model).setValue(c.set); });
    EXPECT_EQ(traffic_->take(), c.sent);
    EXPECT_EQ(model(c.model).getTestState(), c.before) << "only a response changes the state";
    EXPECT_EQ(model(c.model).getValue(), c.value);
    EXPECT_EQ(model(c.model).isSelected(), c.selected);
  }
}

TEST_F(ServiceStepModels, OfferTheirRangesAndNames) {
  struct Case {
    EModel model;
    float max;
    const char* name;
  };
  // Each maximum is the greatest value the model shows in the table of the test above: 4, 2, 1 and
  // 1.
  const Case cases[] = {{eState, 4.0f, "CUICSrcModelState"},
                        {eStartStep, 2.0f, "CUICSrcModelStartStep"},
                        {eStartStop, 1.0f, "CUICSrcModelStartStop"},
                        {eStep, 1.0f, "CUICSrcModelStep"}};
  for (const Case& c : cases) {
    EXPECT_EQ(model(c.model).getMin(), 0.0f) << c.name;
    EXPECT_EQ(model(c.model).getMax(), c.max) << c.name;
    // Made a std::string so that the characters are compared, not the pointers.
    EXPECT_EQ(std::string(model(c.model).getHandlerName()), c.name);
  }
}

TEST_F(ServiceStepModels, EveryResponseNotifiesAndAResetBringsEveryModelBackToZero) {
  respond(1);
  respond(1);
  for (std::size_t i = 0; i < models_.size(); ++i) {
    EXPECT_EQ(notes_[i].count, 2) << "model " << i << ": a repeated state notifies too";
    EXPECT_EQ(models_[i]->getTestState(), 1);
  }
  // State 2 gives each model a value other than zero, so the zero expected after the reset proves
  // something.
  respond(2);
  onUi([&] {
    for (CUICSrcModelState* m : models_) m->reset();
  });
  for (std::size_t i = 0; i < models_.size(); ++i) {
    // Two responses with state 1, one with state 2 and the reset itself make 4.
    EXPECT_EQ(notes_[i].count, 4) << "model " << i;
    EXPECT_EQ(models_[i]->getValue(), 0.0f) << "model " << i;
    EXPECT_FALSE(models_[i]->isSelected()) << "model " << i;
  }
}

TEST_F(ServiceStepModels, TwoModelsHoldTheirStatesApartAndOnlyAReadyOneTakesResponses) {
  respond(2);
  onUi([&] { model(eStep).reset(); });
  EXPECT_EQ(model(eStep).getTestState(), 0);
  EXPECT_EQ(model(eStartStep).getTestState(), 2) << "the reset of one model leaves the other";
  // The start-step model is deinitialized: it is no longer subscribed.
  vyxtest::CPhaseRecorder down;
  // Called by hand instead of bringDown, because the test needs the model between its two last
  // phases: deinitialized but not yet terminated.
  model(eStartStep).deinitialize(token(down));
  oxf::VirtualClock::drain();
  ASSERT_EQ(down.done, 1);
  respond(3);
  // The same response reaches the step model and passes by the start-step model, which keeps its
  // 2.
  EXPECT_EQ(model(eStep).getTestState(), 3);
  EXPECT_EQ(model(eStartStep).getTestState(), 2);
  // Completes the end that TearDown would otherwise bring, in the same order: callback first, then
  // terminate.
  onUi([&] {
    models_[eStartStep]->removeCallback(&notes_[eStartStep]);
    models_[eStartStep]->terminate();
  });
  models_[eStartStep] = nullptr;
}

TEST_F(ServiceStepModels, AWindowsReferenceKeepsAModelBeyondItsOwnersEnd) {
  CUICSrcModelState* kept = models_[eStartStop];
  onUi([&] {
    // The extra reference stands for a window and must be taken before bringDown, which gives up
    // the owner's.
    kept->addRef();
    kept->removeCallback(&notes_[eStartStop]);
  });
  ASSERT_TRUE(bringDown(*kept));
  models_[eStartStop] = nullptr;
  // Gives a destruction still waiting in a queue the chance to run, so that the 0 below means the
  // model was really kept.
  oxf::VirtualClock::drain();
  EXPECT_EQ(deleted_, 0);
  EXPECT_EQ(kept->getValue(), 0.0f);
  onUi([&] { kept->release(); });
  EXPECT_EQ(deleted_, 1) << "the window's release was the last";
}

}  // namespace
}  // namespace step_models_test
