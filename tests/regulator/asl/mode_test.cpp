// The regulator's run-mode tracking: every state against every request, the
// answer to a mode question always in a later dispatch, the tokens of the
// phases released when their events are through, and prepare-terminate's
// two mode changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "klv_fixture.h"
#include "regulator/asl/asl_msg_bus_client.h"
#include "regulator/asl/mode.h"
#include "support/msg_bus_runtime.h"

namespace mode_test {
namespace {

using Texts = std::vector<std::string>;

// There is no entry for the state after termination, because a question asked there gets no answer
// at all.
class CModeAnswers final : public ASL::IModeCB {
 public:
  void onModeChanging() override { log.add("changing"); }
  void onStitchRegulatorMode() override { log.add("regulator"); }
  void onTestKlvSensorMode() override { log.add("test"); }
  vyxtest::CStringLog log;
};

class ModeTracking : public vyxtest::asl::KlvLink {
 protected:
  void SetUp() override {
    KlvLink::SetUp();
    bus_.start();
    onAsl([this] {
      // The bus client is started first and handed to the tracker before the tracker itself
      // starts, so the first request already finds it in place.
      client = std::make_unique<ASL::CASLMsgBusClient>(&configuration, aslThread());
      client->start(phase.token());
      mode = std::make_unique<ASL::CMode>(aslThread());
      mode->setBusClient(client.get());
      mode->start(phase.token());
    });
  }
  void TearDown() override {
    onAsl([this] {
      // The tracker goes first, as it holds a plain pointer to the client.
      mode.reset();
      client.reset();
    });
    bus_.stop();
    KlvLink::TearDown();
  }

  std::string state() {
    std::string name;
    onAsl([&] { name = mode->getActiveStateName(); });
    return name;
  }
  // The request with a token of a phase of its own; answers whether the
  // phase was done once the request was through.
  bool request(void (ASL::CMode::*operation)(SYMI::TConfirmationTokenPtr)) {
    vyxtest::CPhaseRecorder own;
    // The token is a temporary, so after the call only the posted event can still hold it. onAsl
    // returns once that event has been handled, and a token kept any longer would leave the count
    // at 0.
    onAsl([&] { (mode.get()->*operation)(own.token()); });
    // This also holds for a request that the state ignores: its event is used up all the same, and
    // the phase must not wait for it.
    return own.done == 1 && own.fatal == 0;
  }
  Texts ask() {
    // The answer comes in a later dispatch but still before onAsl returns, so an empty result
    // means that the question was not answered.
    onAsl([this] { mode->getMode(&answers); });
    return answers.log.take();
  }

  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<ASL::CASLMsgBusClient> client;
  std::unique_ptr<ASL::CMode> mode;
  CModeAnswers answers;
};

using TRequest = void (ASL::CMode::*)(SYMI::TConfirmationTokenPtr);

// The requests in the second field bring a new tracker into the state under test; the request
// after them is the one being judged.
struct SModeCase {
  const char* name;
  std::vector<TRequest> before;  // from modeChanging
  TRequest request;
  const char* state;             // after the request
  bool busClientActive;
  const char* answer;            // to a mode question after it ("" none)
};

TEST_F(ModeTracking, EveryStateTakesEveryRequestAsItsTableSays) {
  const TRequest regulator = &ASL::CMode::enterStitchRegulatorMode;
  const TRequest test = &ASL::CMode::testKlvSensor;
  const TRequest change = &ASL::CMode::prepareModeChange;
  const TRequest terminate = &ASL::CMode::prepareTerminate;
  // The rows show that the two modes cannot be swapped directly. A test request in regulator mode
  // changes nothing, and only prepareModeChange opens the way, while after termination every
  // request listed is ignored.
  const std::vector<SModeCase> cases = {
      {"changing, regulator", {}, regulator, "CMode_stitchRegulatorMode", true, "regulator"},
      {"changing, test", {}, test, "CMode_testKlvSensorMode", true, "test"},
      {"changing, change", {}, change, "CMode_modeChanging", false, "changing"},
      {"changing, terminate", {}, terminate, "CMode_terminationPrepared", false, ""},
      {"regulator, regulator", {regulator}, regulator, "CMode_stitchRegulatorMode", true, "regulator"},
      {"regulator, test", {regulator}, test, "CMode_stitchRegulatorMode", true, "regulator"},
      {"regulator, change", {regulator}, change, "CMode_modeChanging", false, "changing"},
      {"regulator, terminate", {regulator}, terminate, "CMode_terminationPrepared", false, ""},
      {"test, regulator", {test}, regulator, "CMode_testKlvSensorMode", true, "test"},
      {"test, test", {test}, test, "CMode_testKlvSensorMode", true, "test"},
      {"test, change", {test}, change, "CMode_modeChanging", false, "changing"},
      {"test, terminate", {test}, terminate, "CMode_terminationPrepared", false, ""},
      {"terminated, regulator", {terminate}, regulator, "CMode_terminationPrepared", false, ""},
      {"terminated, test", {terminate}, test, "CMode_terminationPrepared", false, ""},
      {"terminated, change", {terminate}, change, "CMode_terminationPrepared", false, ""},
  };
  for (const SModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    onAsl([this] {
      // Every row gets a new tracker, since one that has been terminated cannot be brought back by
      // any request.
      mode = std::make_unique<ASL::CMode>(aslThread());
      mode->setBusClient(client.get());
      mode->start(phase.token());
    });
    // The client is shared by all rows and may still be active from the row before. Leaving the
    // mode here keeps that from spoiling the busClientActive check.
    onAsl([this] { client->leaveMode(phase.token()); });
    for (const TRequest r : c.before) ASSERT_TRUE(request(r));
    EXPECT_TRUE(request(c.request)) << "the phase is done once the request is through";
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(client->isModeActive(), c.busClientActive);
    // An empty answer text stands for an empty list, not for a list holding one empty text.
    EXPECT_EQ(ask(), c.answer[0] == '\0' ? Texts{} : Texts{c.answer});
  }
}

TEST_F(ModeTracking, AModeQuestionIsAnsweredOnlyInALaterDispatch) {
  Texts during;
  onAsl([&] {
    mode->getMode(&answers);
    // The log is taken inside the same dispatch as the question. An answer given directly from
    // getMode would already be in it.
    during = answers.log.take();
  });
  EXPECT_EQ(during, Texts{}) << "not in the asker's call";
  EXPECT_EQ(answers.log.take(), Texts{"changing"});
  // The same check is made again in another state, because each state gives its own answer.
  ASSERT_TRUE(request(&ASL::CMode::testKlvSensor));
  onAsl([&] {
    mode->getMode(&answers);
    during = answers.log.take();
  });
  EXPECT_EQ(during, Texts{});
  EXPECT_EQ(answers.log.take(), Texts{"test"});
}

TEST_F(ModeTracking, PrepareTerminateLeavesTheModeOnceAndEndsTheTracking) {
  ASSERT_TRUE(request(&ASL::CMode::enterStitchRegulatorMode));
  ASSERT_TRUE(client->isModeActive());
  // The manager's order: a prepare-mode-change, then prepare-terminate
  // (itself a mode change and the end).
  vyxtest::CPhaseRecorder own;
  onAsl([&] {
    SYMI::TConfirmationTokenPtr token = own.token();
    mode->prepareModeChange(token);
    mode->prepareTerminate(token);
    // The local copy is dropped so that the check below depends only on the copies held by the
    // queued events.
    token = SYMI::TConfirmationTokenPtr();
    // The tokens are still in the three events.
    EXPECT_EQ(own.done, 0);
  });
  // All copies came from one token, so the phase is done once, when the last event lets go, and
  // not once for each request.
  EXPECT_EQ(own.done, 1);
  EXPECT_EQ(state(), "CMode_terminationPrepared");
  EXPECT_FALSE(client->isModeActive());
  EXPECT_EQ(ask(), Texts{}) << "no answer any more";
}
}  // namespace
}  // namespace mode_test
