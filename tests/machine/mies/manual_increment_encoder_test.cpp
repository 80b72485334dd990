// The knobs through their life cycle: the manager makes the encoders of code
// 1 and 2, which listen on the message bus once initialised, announce the
// panel's knob movements of their own code to that code's receivers, leave
// the bus on the termination's preparation and end on the termination (and
// only then).
#include "machine/mies/manual_increment_encoder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "machine/miei/encoder_log.h"
#include "machine/mies/manual_increment_encoder_mgr.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "support/system_runtime.h"

namespace manual_increment_encoder_test {
namespace {

using MIEI::CMsgMIEEncoderValueChanged;
using Lines = std::vector<std::string>;

// Takes the manager through its phases on the manager's own thread, while a second thread, TESTER,
// owns the log that receives the announcements. A test puts raw knob movements on the bus, lets
// the virtual clock drain and compares the lines the log took. Delivery and the bus are started
// before the manager is made, and the encoders exist only after startUp has run the creation
// phase.
class ManualIncrementEncoder : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    tester_ = &thread("TESTER", 15);
    knobs_ = makeOn<vyxtest::CEncoderLog>(*tester_);
    // Only code 2 has a receiver from the start. Tests that expect something for code 1 or 3 must
    // register it themselves, and the test without receivers relies on code 1 having none.
    tester_->run([this] { knobs_->registerEncoderCode(2, true); });
    manager_ = std::make_unique<MIES::CManualIncrementEncoderMGR>();
    manager_->registerWithThreadManager();
    // The runner is built from the manager's thread, so it follows the registration and is given
    // up before the manager in TearDown.
    mie_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
  }
  void TearDown() override {
    // Queued messages are worked off while their receivers and the encoders still exist; the
    // destruction below would otherwise race with deliveries.
    oxf::VirtualClock::drain();
    mie_.reset();
    manager_.reset();
    // The log was made and registered on the tester's thread, so it is destroyed there too.
    tester_->run([this] { knobs_.reset(); });
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  // The manager's phases, each on its thread.
  void phase(const std::function<void()>& call) { mie_->run(call); }
  // Must run at most once per test. The assertions inside the second phase leave only that lambda:
  // a failed configuration skips the initialisation, but the test itself goes on and fails at its
  // own expectations.
  void startUp() {
    phase([this] { manager_->doCreateSubSystem(); });
    phase([this] {
      ASSERT_TRUE(manager_->doReadConfiguration());
      ASSERT_TRUE(manager_->doResolveRelations());
      manager_->doInitialize(initialize_.token());
    });
  }
  // Sends one movement and answers the lines it caused, such as "2 -3 96" for code 2, delta -3 and
  // 96 ticks per rotation. The drain has to come before take, because the movement passes through
  // other threads before it reaches the log.
  Lines turn(std::uint16_t code, std::int32_t delta) {
    bus_.bus().send(new MSBI::CMsgSimEncoderValueChanged(code, delta));
    oxf::VirtualClock::drain();
    return knobs_->take();
  }
  // The index is a position, not a code: 0 is the encoder of code 1. Before creation at() throws
  // instead of reading past the end.
  MIES::CManualIncrementEncoder& encoder(std::size_t i) { return *manager_->getEncoders().at(i); }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<vyxtest::CEncoderLog> knobs_;
  std::unique_ptr<MIES::CManualIncrementEncoderMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> mie_;
  // A member, not a local of startUp, so that a test can still read the counts once the phase is
  // over.
  vyxtest::CPhaseRecorder initialize_;
};

TEST_F(ManualIncrementEncoder, TheManagerIsOwnerMIEOfPriority11AndMakesTheEncodersOfCode1And2) {
  EXPECT_STREQ(manager_->getName(), "MIE");
  EXPECT_EQ(manager_->getDefaultPriority(), 11u);
  EXPECT_EQ(manager_->getEncoder(1), nullptr) << "nothing before creation";
  startUp();
  EXPECT_EQ(initialize_.done.load(), 1);
  EXPECT_EQ(initialize_.fatal.load(), 0);
  ASSERT_EQ(manager_->getEncoders().size(), 2u);
  EXPECT_EQ(encoder(0).getEncoderCode(), 1);
  EXPECT_EQ(encoder(1).getEncoderCode(), 2);
  // getEncoder looks up by code and answers the interface. The cast brings the concrete encoder's
  // address to that same type, so the comparison is one of identity.
  EXPECT_EQ(manager_->getEncoder(1), static_cast<MIEI::IManualIncrementEncoder*>(&encoder(0)));
  EXPECT_EQ(manager_->getEncoder(2), static_cast<MIEI::IManualIncrementEncoder*>(&encoder(1)));
  EXPECT_EQ(manager_->getEncoder(3), nullptr);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(encoder(i).isListening());
    EXPECT_TRUE(encoder(i).isSubscribed());
    EXPECT_STREQ(encoder(i).getHandlerName(), "MIES::CManualIncrementEncoder");
  }
}

TEST_F(ManualIncrementEncoder, TheRelationsHoldOnlyOnceTheBusExists) {
  bus_.stop();
  // Starts as the opposite of what is expected, so a phase that never ran would fail the test. The
  // second call in turn starts from false.
  bool resolved = true;
  phase([&] { resolved = manager_->doResolveRelations(); });
  EXPECT_FALSE(resolved);
  bus_.start();
  phase([&] { resolved = manager_->doResolveRelations(); });
  EXPECT_TRUE(resolved);
}

TEST_F(ManualIncrementEncoder, AnInitialisationBeforeCreationStartsNothingAndIsDone) {
  phase([this] { manager_->doInitialize(initialize_.token()); });
  EXPECT_EQ(initialize_.done.load(), 1);
  EXPECT_EQ(initialize_.fatal.load(), 0);
  // Code 2 is the one with a receiver here, so the silence can only come from the missing encoder.
  EXPECT_EQ(turn(2, 1), Lines{}) << "no encoder listens";
}

// What happens before a knob is turned, in the order of the table.
enum class EBefore { eNothing, eHoldAllButTwoMessages, eTerminate, ePrepareTerminate };

// One step of a single life cycle. The encoders are not made anew between steps, so the effect of
// a step's "before" lasts into the ones that follow.
struct SStep {
  const char* what;
  EBefore before;
  std::uint16_t code;
  std::int32_t delta;
  const char* heard;  // by the receivers of codes 1, 2 and 3; "": nothing
};

// The order matters: the preparation of the termination takes both encoders off the bus, which is
// why the last row needs no action of its own to hear nothing.
constexpr auto kSteps = std::to_array<SStep>({
    {"code 2 with -3: one message, 96 ticks", EBefore::eNothing, 2, -3, "2 -3 96"},
    {"code 3: no encoder has it, though a receiver waits for it", EBefore::eNothing, 3, 4, ""},
    {"code 1: its own encoder announces it to the receivers of code 1", EBefore::eNothing, 1, 5, "1 5 96"},
    {"14 messages of the pool held elsewhere: dropped", EBefore::eHoldAllButTwoMessages, 2, 1, ""},
    {"the pool free again", EBefore::eNothing, 2, 2, "2 2 96"},
    {"evMIESTerminate while listening is ignored", EBefore::eTerminate, 2, 6, "2 6 96"},
    {"after evMIESPrepareTerminate nothing is heard", EBefore::ePrepareTerminate, 2, 7, ""},
    {"nor of code 1", EBefore::eNothing, 1, 8, ""},
});

TEST_F(ManualIncrementEncoder, KnobMovementsBecomeEncoderMessagesOfTheirCodeWhileTheEncodersListen) {
  tester_->run([this] {
    knobs_->registerEncoderCode(1, true);
    knobs_->registerEncoderCode(3, true);
  });
  // The receivers of codes 1, 2 and 3 are registered by now, so nothing but the encoders' state
  // can keep these movements from being heard.
  EXPECT_EQ(turn(2, 9), Lines{}) << "not listening before initialisation";
  EXPECT_EQ(turn(1, 9), Lines{});
  startUp();
  std::vector<CMsgMIEEncoderValueChanged*> held;
  for (const SStep& step : kSteps) {
    SCOPED_TRACE(step.what);
    switch (step.before) {
      case EBefore::eNothing: break;
      case EBefore::eHoldAllButTwoMessages:
        // Takes messages out of the pool without sending them; the added reference keeps them out
        // until the release after the turn.
        while (CMsgMIEEncoderValueChanged::getPool().getFreeCount() > 2) {
          held.push_back(new CMsgMIEEncoderValueChanged(2, 0, 96));
          held.back()->addRef();
        }
        // 14 held and 2 free make a pool of 16 with nothing else in use, so this also shows that
        // the messages of the earlier steps went back.
        ASSERT_EQ(held.size(), 14u);
        break;
      case EBefore::eTerminate: phase([this] { manager_->doTerminate(); }); break;
      case EBefore::ePrepareTerminate: {
        vyxtest::CPhaseRecorder prepare;
        phase([&] { manager_->doPrepareTerminate(prepare.token()); });
        EXPECT_EQ(prepare.done.load(), 1) << "released at once";
        break;
      }
    }
    // An empty text stands for no line at all, not for one empty line.
    EXPECT_EQ(turn(step.code, step.delta), std::string(step.heard).empty() ? Lines{} : Lines{step.heard});
    // Given back after the turn, so the next step finds the pool free. Clearing the list keeps a
    // later step from releasing them twice.
    for (CMsgMIEEncoderValueChanged* m : held) m->release();
    held.clear();
  }
  for (std::size_t i = 0; i < 2; ++i) {
    // The preparation unsubscribes the encoders but leaves their behaviour running; it ends with
    // doTerminate below, which had no effect while they were listening.
    EXPECT_TRUE(encoder(i).isUninitialized());
    EXPECT_FALSE(encoder(i).isSubscribed());
    EXPECT_FALSE(encoder(i).isBehaviorEnded());
  }
  phase([this] { manager_->doTerminate(); });
  EXPECT_TRUE(encoder(0).isBehaviorEnded());
  EXPECT_TRUE(encoder(1).isBehaviorEnded());
}

TEST_F(ManualIncrementEncoder, ATurnOfAKnobWithoutReceiversIsTracedAsSentAndAsReachingNobody) {
  startUp();
  vyxtest::CLineCapture lines;
  // Raised just for this turn and reset right after it, since the channel's trace source is shared
  // beyond this test.
  CMsgMIEEncoderValueChanged::channel().getTraceSource().setLevel(TCSI::eTraceInfo);
  EXPECT_EQ(turn(1, 5), Lines{}) << "nobody subscribed to code 1";
  CMsgMIEEncoderValueChanged::channel().getTraceSource().resetLevel();
  std::string sent;
  for (const std::string& line : lines.lines()) {
    if (line.rfind("CMsgMIEEncoderValueChanged/Info/Out> ", 0) == 0) sent = line;
  }
  // Cuts out the text between the first "> " and " >>> ": from "…/Out> 12 >>> class …" it takes
  // "12". That number ties the line of the sending to the line about the missing receiver.
  const std::string number = sent.substr(sent.find("> ") + 2, sent.find(" >>> ") - sent.find("> ") - 2);
  EXPECT_NE(sent.find(" >>> class MIES::CManualIncrementEncoder: CMsgMIEEncoderValueChanged  EncoderCode=1   "
                      "Delta=5   TicksPerRotation=96"),
            std::string::npos)
      << sent;
  EXPECT_TRUE(lines.has(number + " No receiver!")) << number;
}

}  // namespace
}  // namespace manual_increment_encoder_test
