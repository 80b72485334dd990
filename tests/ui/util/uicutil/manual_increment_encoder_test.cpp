// The knobs of the UI on virtual time: the arithmetic of the parameter and
// value bindings, the value per rotation, a burst of movement applied once
// after it settles, the limit of waiting knob events, the binding stack and
// the knob action map.
#include "ui/util/uicutil/manual_increment_encoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/assertion_catcher.h"
#include "support/phase_recorder.h"
#include "support/trace_capture.h"
#include "ui/framework/uici/recording_action.h"
#include "ui/framework/uici/ui_parameters_fixture.h"
#include "ui/util/uicutil/uicutil_events.h"

namespace manual_increment_encoder_test {
namespace {

using Encoder = UICUtil::CUIManualIncrementEncoder;
using PARI::CParameter;
using PARI::CVariant;
using UICI::CUIParamAdapter;

constexpr std::int32_t kLong = PARI::VYX_BOBBIN_WINDER_SPEED;  // 258, a long
constexpr std::int32_t kFloat = PARI::SEW_THREAD_TENSION;      // 14, a float
constexpr std::int32_t kBool = PARI::VYX_AUDIO_OUTPUT_IS_ON;   // 84, a bool
constexpr std::int32_t kText = PARI::VYX_WELCOME_TEXT;         // 259, a string

CParameter* longParameter(std::int32_t id, std::int32_t value, std::int32_t min, std::int32_t max) {
  return new CParameter(id, new CVariant(value), new CVariant(min), new CVariant(max));
}

class KnobBindings : public vyxtest::UIParameterRuntime {
 protected:
  // The values the parameter's owner was asked for, in order.
  std::vector<float> requested() {
    // Reads the requests on the owner's thread and then clears them, so each call returns only
    // what was asked since the call before.
    std::vector<float> values;
    onOwner([&] {
      for (const auto& r : fakeOwner_->requests) values.push_back(r->getValue(PARI::DEFAULT, false)->getFloat());
      fakeOwner_->requests.clear();
    });
    return values;
  }
};

// ---- arithmetic ----

TEST_F(KnobBindings, ParameterTurnsRoundToTheStepAndCarryTheRemainder) {
  // One parameter, the turns applied to it, the values the owner should be asked for, and the part
  // of the last turn that rounding left over.
  struct SCase {
    const char* what;
    std::function<CParameter*()> parameter;
    float step;
    std::vector<float> deltas;
    std::vector<float> requests;
    float remainder;
  };
  // In the first case 50 + 12.5 = 62.5 is asked as 60 and leaves 2.5. The next turn gives 60 + 2.5
  // + 1 = 63.5, which is asked as 65 and leaves -1.5. In the last case 51 rounds back to 50, so
  // nothing is asked, but the 1 is kept for the next turn. At a limit the excess is dropped: 90 +
  // 30.5 asks for 100 and leaves 0, so turning back takes effect at once.
  const std::vector<SCase> cases = {
      {"long, step 5, from the requested value", [] { return longParameter(kLong, 50, 0, 1000); }, 5.0f,
       {12.5f, 1.0f}, {60.0f, 65.0f}, -1.5f},
      {"float, step 0.025", [] { return vyxtest::floatParameter(kFloat, 4.0f, 0.0f, 10.0f); }, 0.025f, {0.03f},
       {4.025f}, 0.005f},
      {"bool: up is 1, anything else 0, always asked",
       [] { return new CParameter(kBool, new CVariant(false), new CVariant(false), new CVariant(true)); }, 0.0f,
       {0.5f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
      {"above the maximum: the maximum, no remainder", [] { return longParameter(kLong, 90, 0, 100); }, 0.0f,
       {30.5f}, {100.0f}, 0.0f},
      {"no limits: 0 to 1", [] { return new CParameter(kFloat, new CVariant(0.5f)); }, 0.0f, {3.0f}, {1.0f}, 0.0f},
      {"a turn that rounds to the value asks nothing", [] { return longParameter(kLong, 50, 0, 1000); }, 5.0f,
       {1.0f}, {}, 1.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CParameter* parameter = c.parameter();
    const std::int32_t id = parameter->getId();
    ownAndPublish(parameter);
    CUIParamAdapter* adapter = take(id);
    float remainder = 0.0f;
    onUI([&] {
      // All turns in one go: none waits for the owner's answer.
      Encoder::CActionIncrementParam binding(adapter, 0.0f, c.step);
      for (float delta : c.deltas) binding.apply(delta);
      // The remainder belongs to the binding, which ends with this job, so it is copied out here.
      remainder = binding.getRemainder();
    });
    const std::vector<float> asked = requested();
    // Stops the test when the counts differ, because the loop below indexes both lists with the
    // same number.
    ASSERT_EQ(asked.size(), c.requests.size());
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_NEAR(asked[i], c.requests[i], 1e-4f) << i;
    EXPECT_NEAR(remainder, c.remainder, 1e-4f);
    letGo(adapter);
  }
}

TEST_F(KnobBindings, TheOrientationAnglesMayBeAskedForFromMinus1000To1000) {
  for (const std::int32_t id : {PARI::SEW_PATTERN_ORIENTATION_ANGLE, PARI::SEW_COMBINATION_ORIENTATION_ANGLE}) {
    SCOPED_TRACE(id);
    ownAndPublish(vyxtest::floatParameter(id, 350.0f, 0.0f, 360.0f));
    CUIParamAdapter* adapter = take(id);
    std::vector<float> targets;
    onUI([&] {
      Encoder::CActionIncrementParam binding(adapter, 0.0f, 0.0f);
      // The published maximum of 360 does not hold here. The turns give 350 + 500 = 850, then
      // 1850, held at 1000, then 1000 - 3000 = -2000, held at -1000. Each turn starts from the
      // value requested before it, since the owner cannot answer within the job.
      for (float delta : {500.0f, 1000.0f, -3000.0f}) {
        binding.apply(delta);
        targets.push_back(binding.getRequestedValue().getValue());
      }
    });
    EXPECT_EQ(targets, (std::vector<float>{850.0f, 1000.0f, -1000.0f}));
    letGo(adapter);
  }
}

TEST_F(KnobBindings, ThePublishedValueIsTheBaseAgainOnceTheOwnerAnswers) {
  ownAndPublish(longParameter(kLong, 50, 0, 1000));
  CUIParamAdapter* adapter = take(kLong);
  // The binding has to outlive the first job, because the owner's answer arrives between the two.
  // It is made and destroyed on the UI thread.
  std::unique_ptr<Encoder::CActionIncrementParam> binding;
  onUI([&] {
    binding = std::make_unique<Encoder::CActionIncrementParam>(adapter, 0.0f, 0.0f);
    binding->apply(10.0f);
  });
  // The owner published 60: nothing is requested any more.
  onUI([&] {
    // While a request is open, the next turn would start from the requested value. The answer
    // clears the request, and the base is the published 60 again.
    EXPECT_TRUE(binding->getRequestedValue().isNull());
    EXPECT_EQ(binding->getCurrentValue(), 60.0f);
    binding.reset();
  });
  letGo(adapter);
}

// The owner's value changed before the turn's request reached it (the
// pattern it belongs to was changed meanwhile): the turn changes that value
// by the turn, instead of landing the value it started from plus the turn.
TEST_F(KnobBindings, ATurnChangesTheValueTheOwnerHoldsWhenItsRequestArrives) {
  for (const bool isLong : {true, false}) {
    SCOPED_TRACE(isLong ? "long" : "float");
    const std::int32_t id = isLong ? kLong : kFloat;
    ownAndPublish(isLong ? longParameter(kLong, 50, 0, 1000) : vyxtest::floatParameter(kFloat, 4.0f, 0.0f, 10.0f));
    // The owner's value moves without the UI having seen it: the adapter still shows 50 while the
    // owner holds 80, or 4 against 6 for the float.
    onOwner([&] { fakeOwner_->get(id).setTempFloat(isLong ? 80.0f : 6.0f); });
    CUIParamAdapter* adapter = take(id);
    onUI([&] {
      Encoder::CActionIncrementParam binding(adapter, 0.0f, 0.0f);
      binding.apply(isLong ? 10.0f : 0.5f);
    });
    // The request names the value as the UI knows it, 50 + 10 = 60. The owner applies only the
    // difference of 10 to its own 80 and ends at 90; for the float, 4.5 is asked and 6 becomes
    // 6.5.
    EXPECT_EQ(requested(), (std::vector<float>{isLong ? 60.0f : 4.5f})) << "asked from the published value";
    float held = 0.0f;
    onOwner([&] { held = fakeOwner_->get(id).getValue(PARI::TEMP, true)->getFloat(); });
    EXPECT_EQ(held, isLong ? 90.0f : 6.5f);
    float shown = 0.0f;
    onUI([&] { shown = adapter->getValue(); });
    EXPECT_EQ(shown, held) << "the owner's answer";
    letGo(adapter);
  }
}

TEST_F(KnobBindings, ValueModelTurnsKeepWithinTheModelsLimits) {
  struct SCase {
    float value;
    float step;
    float delta;
    float expected;
  };
  // Without a step the sum is taken as it is. With step 1, 10 + 2.4 = 12.4 becomes 12. The last
  // two go past a limit and stop there: 105 at the maximum of 100, -5 at 0.
  constexpr std::array<SCase, 4> kCases = {{
      {10.0f, 0.0f, 2.5f, 12.5f},
      {10.0f, 1.0f, 2.4f, 12.0f},
      {95.0f, 0.0f, 10.0f, 100.0f},
      {5.0f, 0.0f, -10.0f, 0.0f},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.delta);
    onUI([&] {
      MMU::CRcPtr<UIF::CUIFDefaultValueModel> model(new UIF::CUIFDefaultValueModel);
      model->setMax(100.0f);
      model->setValue(c.value);
      Encoder::CActionIncrementValue binding(model.get(), 0.0f, c.step);
      binding.apply(c.delta);
      EXPECT_FLOAT_EQ(model->getValue(), c.expected);
    });
  }
}

TEST_F(KnobBindings, TheValuePerRotationFollowsTheAngleOrTheStep) {
  struct SCase {
    float angle;
    float step;
    float perRotation;
  };
  // With an angle, one rotation covers the range times 360 divided by the angle: 100 x 360 / 720 =
  // 50. Without an angle it is 32 steps, so 0.025 gives 0.8, and a missing step counts as 1. A
  // negative angle or step turns the direction round.
  constexpr std::array<SCase, 6> kCases = {{
      {360.0f, 0.0f, 100.0f},
      {720.0f, 0.0f, 50.0f},
      {0.0f, 0.025f, 0.8f},
      {0.0f, 0.0f, 32.0f},
      {-360.0f, 0.0f, -100.0f},
      {0.0f, -0.025f, -0.8f},
  }};
  onUI([&] {
    MMU::CRcPtr<UIF::CUIFDefaultValueModel> model(new UIF::CUIFDefaultValueModel);
    model->setMax(100.0f);
    for (const SCase& c : kCases) {
      Encoder::CActionIncrementValue binding(model.get(), c.angle, c.step);
      EXPECT_FLOAT_EQ(binding.getValuePerRotation(), c.perRotation) << c.angle << " " << c.step;
    }
  });
}

// ---- the encoder ----

class KnobEncoder : public KnobBindings {
 protected:
  // Brings up two encoders under one map. The encoders, the map and the model are made on the UI
  // thread, and each encoder then goes through start of behaviour, initialize and start, with the
  // clock drained after each step so that the step has been handled before the next one is asked
  // for.
  void SetUp() override {
    UIParameterRuntime::SetUp();
    knobs_ = &thread("MIE", 14);
    // The sender is made on the knob thread, which also sends with it and destroys it in TearDown.
    knobs_->run([this] { sender_ = std::make_unique<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender>(); });
    onUI([this] {
      // The codes 1 and 2 are also the places in the vector plus one, which is how encoder() finds
      // them.
      for (std::uint16_t code : {1, 2}) encoders_.push_back(std::make_unique<Encoder>(code));
      map_ = new Encoder::CMIEMapAction;
      for (auto& encoder : encoders_) map_->registerEncoder(encoder.get());
      model_ = new UIF::CUIFDefaultValueModel;
      model_->setMax(96.0f);
    });
    for (auto& encoder : encoders_) {
      ASSERT_TRUE(encoder->startBehavior(ui_->getReactiveThread()));
      oxf::VirtualClock::drain();
      encoder->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase_.token(), nullptr)));
      oxf::VirtualClock::drain();
      encoder->start();
      oxf::VirtualClock::drain();
    }
  }
  // Takes things down in the opposite direction: each encoder is deinitialized and terminated
  // before it is destroyed, and the map ends first because it still has encoders registered. The
  // sender goes on its own thread before the runtime does.
  void TearDown() override {
    for (auto& encoder : encoders_) {
      encoder->deinitialize(UICI::CUIConfirmationTokenPtr());
      oxf::VirtualClock::drain();
      encoder->terminate();
      oxf::VirtualClock::drain();
    }
    onUI([this] {
      map_->terminate();
      encoders_.clear();
      model_.release();
    });
    knobs_->run([this] { sender_.reset(); });
    UIParameterRuntime::TearDown();
  }
  // Sends a turn from the knob thread, as ticks of a knob with 96 per rotation. Nothing is applied
  // yet when it returns; the test has to advance the clock for that.
  void turn(std::int32_t code, std::int32_t delta) {
    knobs_->run([&] { (void)sender_->send(code, delta, 96); });
  }
  // Runs the map's action made by `make` once.
  void runMapAction(const std::function<UICI::IUIAction*(Encoder::CMIEMapAction&)>& make) {
    onUI([&] {
      // The action is made and run in the same UI job, and the counted pointer gives it up
      // afterwards. What it pushed on an encoder stays there.
      MMU::CRcPtr<UICI::IUIAction> action(make(*map_));
      action->execute(0.0f);
    });
  }
  // Takes the knob's code, 1 or 2, not an index; 0 would wrap to a huge position.
  Encoder& encoder(std::size_t code) { return *encoders_[code - 1]; }
  // A value binding over 0 to 96 in one rotation: one tick is one unit.
  void bindModel(std::int32_t code) {
    runMapAction([this, code](Encoder::CMIEMapAction& m) { return m.createPushValueAction(code, model_.get(), 360.0f, 0.0f); });
  }
  float modelValue() {
    float value = 0.0f;
    onUI([&] { value = model_->getValue(); });
    return value;
  }

  Encoder::CMIEMapAction* map_ = nullptr;
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> model_;

 private:
  vyxtest::CRunner* knobs_ = nullptr;
  std::unique_ptr<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender> sender_;
  std::vector<std::unique_ptr<Encoder>> encoders_;
  vyxtest::CPhaseRecorder phase_;
};

TEST_F(KnobEncoder, ABurstIsAppliedOnce50MsAfterItsLastMessage) {
  bindModel(1);
  vyxtest::CRedraws changes;
  onUI([&] { model_->addCallback(&changes); });
  // The messages come at 0, 30 and 60 ms, and each one starts the wait of 50 ms again. At 90 ms
  // the last is only 30 ms old, so the model still has 0. At 120 ms the sum 2 + 3 + 4 = 9 has been
  // applied as one change.
  for (std::int32_t delta : {2, 3, 4}) {
    turn(1, delta);
    oxf::VirtualClock::advance(30);
  }
  EXPECT_EQ(modelValue(), 0.0f);
  oxf::VirtualClock::advance(30);
  EXPECT_EQ(modelValue(), 9.0f);
  EXPECT_EQ(changes.count, 1);
  // The observer is on the test's stack and the model outlives it, so it is taken off before the
  // test ends.
  onUI([&] { model_->removeCallback(&changes); });
}

TEST_F(KnobEncoder, EachKnobMovesOnlyItsOwnBinding) {
  // Only knob 2 has a binding. The turn of knob 1 must neither reach the model now nor be added to
  // the later turn of knob 2, which would give 10 instead of 5.
  bindModel(2);
  turn(1, 5);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(modelValue(), 0.0f);
  turn(2, 5);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(modelValue(), 5.0f);
}

TEST_F(KnobEncoder, NoMoreThanTenKnobEventsWait) {
  bindModel(1);
  std::int32_t alive = 0;
  onUI([&] {
    // On the UI thread none of them is taken before this job ends.
    for (int i = 0; i < 12; ++i) {
      MIEI::CMsgMIEEncoderValueChanged message(1, 1, 96);
      encoder(1).onCMsgMIEEncoderValueChanged(message);
    }
    // The events have to be counted inside the job, while all that were accepted still wait.
    // Twelve messages went in and the limit of ten dropped two, so the model later shows 10 and
    // not 12.
    alive = UICUtil::evUICUtilMIEValueChanged::getAllocatedCount();
  });
  EXPECT_EQ(alive, UICUtil::kMIEValueChangedLimit);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(modelValue(), 10.0f);
}

TEST_F(KnobEncoder, TicksAreScaledByTheBindingsValuePerRotation) {
  auto* action = new uicitest::CRecordingAction;
  // The extra reference keeps the action readable for the test after its binding is gone.
  MMU::CRcPtr<UICI::IUIAction> held(action);
  runMapAction([&](Encoder::CMIEMapAction& m) { return m.createPushAction(1, action, 100.0f); });
  onUI([&] {
    // The message is handed over directly, because turn() always reports 96 ticks per rotation.
    // Here 3 of 24 ticks are an eighth of a rotation, and an eighth of 100 is 12.5. The encoder
    // takes the 24 over from the message.
    MIEI::CMsgMIEEncoderValueChanged message(1, 3, 24);
    encoder(1).onCMsgMIEEncoderValueChanged(message);
  });
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(action->values, std::vector<float>{12.5f});
  EXPECT_EQ(encoder(1).getTicksPerRotation(), 24.0f);
}

TEST_F(KnobEncoder, PushesAndPopsStackTheBindings) {
  auto* action = new uicitest::CRecordingAction;
  MMU::CRcPtr<UICI::IUIAction> held(action);
  // No binding: the message is ignored and the ticks per rotation stay.
  turn(1, 4);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(encoder(1).getTicksPerRotation(), 1.0f);
  runMapAction([&](Encoder::CMIEMapAction& m) { return m.createPushAction(1, action, 96.0f); });
  // The empty binding covers the one below it: the turn of 4 is swallowed, not saved up. After the
  // pop a new turn reaches the action with 4 / 96 x 96 = 4, and the earlier 4 does not appear.
  runMapAction([](Encoder::CMIEMapAction& m) { return m.createPushNULLAction(1); });
  turn(1, 4);
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(action->values.empty());
  runMapAction([](Encoder::CMIEMapAction& m) { return m.createPopAction(1); });
  turn(1, 4);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(action->values, std::vector<float>{4.0f});
  // One binding is left at this point, so the second pop meets an empty stack and must leave it at
  // size 0.
  for (int i = 0; i < 2; ++i) runMapAction([](Encoder::CMIEMapAction& m) { return m.createPopAction(1); });
  EXPECT_EQ(encoder(1).getStackSize(), 0u);
}

TEST_F(KnobEncoder, ActionsForAnUnregisteredCodeDoNothing) {
  // No encoder has the code 3, so the action runs without effect and both stacks stay empty.
  runMapAction([this](Encoder::CMIEMapAction& m) { return m.createPushValueAction(3, model_.get(), 360.0f, 0.0f); });
  EXPECT_EQ(encoder(1).getStackSize() + encoder(2).getStackSize(), 0u);
  // Only the low 16 bits name the encoder.
  runMapAction([this](Encoder::CMIEMapAction& m) { return m.createPushValueAction(0x10002, model_.get(), 360.0f, 0.0f); });
  // The code 0x10002 has 2 in its low 16 bits, so the binding lands on encoder 2.
  EXPECT_EQ(encoder(2).getStackSize(), 1u);
  onUI([this] {
    map_->unregisterEncoder(&encoder(2));
    map_->registerEncoder(&encoder(1));  // once only
    EXPECT_EQ(map_->findEncoder(2), nullptr);
    EXPECT_EQ(map_->findEncoder(1), &encoder(1));
  });
  // Encoder 2 is no longer in the map, so the pop cannot find it and its binding stays on the
  // stack.
  runMapAction([](Encoder::CMIEMapAction& m) { return m.createPopAction(2); });
  EXPECT_EQ(encoder(2).getStackSize(), 1u);
}

TEST_F(KnobEncoder, AParameterThatIsNoNumberIsRefusedWithATrace) {
  ownAndPublish(new CParameter(kText, new CVariant("hello")));
  CUIParamAdapter* adapter = take(kText);
  vyxtest::CTraceCapture trace;
  runMapAction([&](Encoder::CMIEMapAction& m) { return m.createPushParamAction(1, adapter, 0.0f, 1.0f); });
  EXPECT_EQ(trace.count("is not a bool, long or float"), 1u);
  ASSERT_EQ(encoder(1).getStackSize(), 1u);
  // The refused parameter still takes a place on the stack, so pushes and pops stay paired. Its
  // value per rotation is 0, and a turn of 10 ticks asks the owner for nothing.
  EXPECT_EQ(encoder(1).getTopAction()->getValuePerRotation(), 0.0f);
  turn(1, 10);
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(requested().empty());
  // The binding uses the adapter, so it is popped before the adapter is let go.
  runMapAction([](Encoder::CMIEMapAction& m) { return m.createPopAction(1); });
  letGo(adapter);
}

TEST_F(KnobEncoder, TheKnobChangesABoundParameter) {
  ownAndPublish(longParameter(kLong, 50, 0, 1000));
  CUIParamAdapter* adapter = take(kLong);
  runMapAction([&](Encoder::CMIEMapAction& m) { return m.createPushParamAction(1, adapter, 360.0f, 5.0f); });
  // 1000 per rotation of 96 ticks: 10 ticks are 104.2; 154.2 rounds to 155.
  turn(1, 10);
  oxf::VirtualClock::advance(100);
  const std::vector<float> asked = requested();
  // The turn leads to a single request. The count is asserted first because front() on an empty
  // list is undefined.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front(), 155.0f);
  float shown = 0.0f;
  onUI([&] { shown = adapter->getValue(); });
  // The adapter shows the new value only through the owner's answer, so this checks the way there
  // and back, not just the request.
  EXPECT_EQ(shown, 155.0f);
  runMapAction([](Encoder::CMIEMapAction& m) { return m.createPopAction(1); });
  letGo(adapter);
}

TEST_F(KnobEncoder, MapActionsWithoutMapOrModelAreRefused) {
  std::vector<std::string> sources;
  onUI([&] {
    // Each function runs until its assertion is raised, and the source named by that assertion is
    // noted. A pop action without a map, a value action without a model and a value binding
    // without a model must all be refused under the encoder's own source name.
    sources.push_back(vyxtest::assertionSourceOf([] { Encoder::CMIEMapAction::CActionPopAction pop(1, nullptr); }));
    sources.push_back(vyxtest::assertionSourceOf([this] { delete map_->createPushValueAction(1, nullptr, 0.0f, 0.0f); }));
    sources.push_back(vyxtest::assertionSourceOf([] { Encoder::CActionIncrementValue binding(nullptr, 0.0f, 0.0f); }));
  });
  EXPECT_EQ(sources, std::vector<std::string>(3, Encoder::kAssertSource));
}

}  // namespace
}  // namespace manual_increment_encoder_test
