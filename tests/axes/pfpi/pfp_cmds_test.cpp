// The presser-foot pressure axis's messages and script commands against an
// axis played by the test: what the messages keep and stream, the moves to a
// position, to a number or variable of steps or mm, what ends them and their
// failure text.
#include "axes/pfpi/pfp_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"
#include "axes/pfpi/pfpi_statics.h"
#include "scripts/cmdi/cmd_factory.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"

namespace pfp_cmds_test {
namespace {

using PFPI::CMsgPFPControlUnit;
using PFPI::CMsgPFPStepperCalibrate;
using PFPI::CMsgPFPStepperMoveToPosition;
using PFPI::CMsgPFPStepperMoveToPositionMm;
using PFPI::CMsgPFPStepperStateChanged;
using Texts = std::vector<std::string>;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using vyxtest::EStreamForm;

// Nine significant digits show a single-precision value as it is.
std::string mmText(double mm) {
  // The longest text, such as a negative value with nine digits and a three-digit exponent, takes
  // 19 characters and the terminator, so 32 bytes hold any double without truncation.
  std::array<char, 32> buffer{};
  (void)std::snprintf(buffer.data(), buffer.size(), "mm %.9g", mm);
  return buffer.data();
}

// Plays the axis for the commands: the two logs note the moves they ask for, and publish reports a
// state back, so a test decides when, where and whether a move ends.
class PfpAxis : public vyxtest::AxisScripts {
 protected:
  void SetUp() override {
    // The base is set up first, because the logs and the sender below are made through its
    // onAxisMake.
    AxisScripts::SetUp();
    PFPI::registerMessages();
    PFPI::registerCommands();
    // onAxisMake hands back a reference and the fixture keeps its address without ever deleting
    // it. The lambda turns a request into the text the tests compare, so a move to 12 is logged as
    // "move 12".
    moves = &onAxisMake<vyxtest::TRequestLog<CMsgPFPStepperMoveToPosition>>(
        [](const CMsgPFPStepperMoveToPosition& m) { return "move " + std::to_string(m.getPositionSteps()); });
    mmMoves = &onAxisMake<vyxtest::TRequestLog<CMsgPFPStepperMoveToPositionMm>>(
        [](const CMsgPFPStepperMoveToPositionMm& m) { return mmText(m.getPositionMm()); });
    states = &onAxisMake<CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedSender>();
  }
  // A null position stands for an axis under way: publish(std::nullopt, 12) is a move towards 12,
  // publish(12) an axis standing at 12 with no next position. The bounds are -20 and 300 in all
  // states sent from here.
  void publish(std::optional<std::int32_t> steps, std::optional<std::int32_t> next = std::nullopt) {
    onAxis([&] { (void)states->send(steps, next, -20, 300); });
  }
  // The commands' state receivers attached now.
  static std::uint32_t listening() { return CMsgPFPStepperStateChanged::getReceiverCount(); }

  // These three are null until SetUp has run. A log's take also empties it, so a later check sees
  // just the requests made since.
  vyxtest::TRequestLog<CMsgPFPStepperMoveToPosition>* moves = nullptr;
  vyxtest::TRequestLog<CMsgPFPStepperMoveToPositionMm>* mmMoves = nullptr;
  CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedSender* states = nullptr;
};

// ---------------------------------------------------------------- messages

TEST_F(PfpAxis, StateAndControlUnitAreKeptAtDeliveryWithoutAReceiver) {
  // This must come before the first publish: it holds only while no state is kept, including one
  // left over from another test.
  EXPECT_TRUE(CMsgPFPStepperStateChanged::getLastMessage().isNull());
  EXPECT_FALSE(CMsgPFPControlUnit::getLastActive());
  publish(std::nullopt, 40);
  const MSGI::TMessageRef<CMsgPFPStepperStateChanged> last = CMsgPFPStepperStateChanged::getLastMessage();
  ASSERT_FALSE(last.isNull());
  EXPECT_FALSE(last->getPositionSteps());
  EXPECT_EQ(last->getNextPositionSteps(), 40);
  EXPECT_EQ(last->getMinSteps(), -20);
  EXPECT_EQ(last->getMaxSteps(), 300);

  // With nobody attached, the active flag below can follow the two sends only if delivery itself
  // keeps it.
  EXPECT_EQ(CMsgPFPControlUnit::getReceiverCount(), 0U);
  auto& unit = onAxisMake<CMsgPFPControlUnit::CMsgPFPControlUnitSender>();
  onAxis([&] { (void)unit.send(true); });
  EXPECT_TRUE(CMsgPFPControlUnit::getLastActive());
  onAxis([&] { (void)unit.send(false); });
  EXPECT_FALSE(CMsgPFPControlUnit::getLastActive());
}

TEST_F(PfpAxis, TheStateStreamsItsAttributesInOrderInEveryForm) {
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    // PositionSteps is left unset on purpose, so that a null value has to survive the round trip
    // beside three real ones.
    CMsgPFPStepperStateChanged written;
    written.NextPositionSteps = 12;
    written.MinSteps = -3;
    written.MaxSteps = 250;
    const std::string text = vyxtest::writeInForm(form, written);
    // The order is looked up by attribute name, so it is checked in the two XML forms; the byte
    // stream is checked by the round trip alone.
    if (form != EStreamForm::eByteStream) {
      // "PositionSteps" is also the tail of "NextPositionSteps". If the attribute were missing or
      // came later, the search would hit that tail, four characters after next (44 for a next of
      // 40), and the first comparison would fail.
      const std::size_t position = text.find("PositionSteps");
      const std::size_t next = text.find("NextPositionSteps");
      const std::size_t min = text.find("MinSteps");
      const std::size_t max = text.find("MaxSteps");
      EXPECT_LT(position, next);
      EXPECT_LT(next, min);
      EXPECT_LT(min, max);
      // A name that is not found gives npos, the largest size_t, so a missing MaxSteps would still
      // pass min < max. The comparisons above already fail when one of the other names is missing.
      EXPECT_NE(max, std::string::npos) << text;
    }
    CMsgPFPStepperStateChanged read;
    // The preset 9 makes the null visible: a reader that skipped a null attribute would leave the
    // 9 in place.
    read.PositionSteps = 9;
    vyxtest::readInForm(form, text, read);
    EXPECT_FALSE(read.PositionSteps) << "read back as null";
    EXPECT_EQ(read.NextPositionSteps, 12);
    EXPECT_EQ(read.MinSteps, -3);
    EXPECT_EQ(read.MaxSteps, 250);
  }
}

TEST_F(PfpAxis, CalibrationIsImmediateOnlyWhenSet) {
  auto& calibrations = onAxisMake<vyxtest::TRequestLog<CMsgPFPStepperCalibrate>>(
      [](const CMsgPFPStepperCalibrate& m) { return m.getImmediate() ? "immediate" : "in turn"; });
  auto& sender = onAxisMake<CMsgPFPStepperCalibrate::CMsgPFPStepperCalibrateSender>();
  // Sent without an argument, the request must carry the default, which is not immediate.
  onAxis([&] { (void)sender.send(); });
  EXPECT_EQ(calibrations.log.take(), Texts{"in turn"});

  for (const EStreamForm form : {EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    CMsgPFPStepperCalibrate plain;
    const std::string withoutImmediate = vyxtest::writeInForm(form, plain);
    EXPECT_EQ(withoutImmediate.find("Immediate"), std::string::npos) << withoutImmediate;
    CMsgPFPStepperCalibrate read;
    // The preset true shows that reading an absent attribute resets the field rather than leaving
    // it as it was.
    read.Immediate = true;
    vyxtest::readInForm(form, withoutImmediate, read);
    EXPECT_FALSE(read.getImmediate()) << "absent, it is false";

    CMsgPFPStepperCalibrate immediate;
    immediate.Immediate = true;
    CMsgPFPStepperCalibrate readImmediate;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, immediate), readImmediate);
    EXPECT_TRUE(readImmediate.getImmediate());
  }
}

TEST_F(PfpAxis, TheFactoryMakesEveryMessageByClassNamePooledOrNot) {
  constexpr std::array kNames{"CMsgPFPStepperStateChanged",     "CMsgPFPStepperMoveToPosition",
                              "CMsgPFPStepperMoveToPositionMm", "CMsgPFPStepperStrategy",
                              "CMsgPFPStepperCalibrate",        "CMsgPFPControlUnit"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    MSGI::IMessage* pooled = MSGI::IMsgFactory::instance().create(name);
    ASSERT_NE(pooled, nullptr);
    // The test takes its own reference here and gives it back with release at the end of the loop
    // body; the message must not be used after that.
    pooled->addRef();
    EXPECT_TRUE(pooled->isPooled());
    EXPECT_STREQ(pooled->getClassName(), name);
    EXPECT_STREQ(pooled->getChannel().getName(), name);
    MSGI::IMessage* heap = MSGI::IMsgFactory::notPooledInstance().create(name);
    ASSERT_NE(heap, nullptr);
    heap->addRef();
    EXPECT_FALSE(heap->isPooled());
    heap->release();
    pooled->release();
  }
}

// ---------------------------------------------------------------- commands

TEST_F(PfpAxis, TheFourCommandsAreMadeByClassName) {
  constexpr std::array kNames{"CCmdPFPStepperMoveToPosition", "CCmdPFPStepperMoveToVariablePosition",
                              "CCmdPFPStepperMoveToPositionMm", "CCmdPFPStepperMoveToVariableMm"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    CMDI::ICmd* made = CMDI::getCmdFactory().createCommand(name);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getClassName(), name);
    // A command made by the factory belongs to the caller, so the test deletes it.
    delete made;
  }
}

TEST_F(PfpAxis, AStateReceiverWithoutItsCommandAsserts) {
  std::string source;
  // The string is filled inside the job and compared after it, which relies on onAxis returning
  // only once the job has run.
  onAxis([&] {
    source = vyxtest::assertionSourceOf(
        [] { PFPI::ACmdPFPStepperMove::CStateReceiver receiver(nullptr); });
  });
  EXPECT_EQ(source, "pfpi/defaultconfig/cstatereceiver");
  EXPECT_EQ(listening(), 0U);
}

TEST_F(PfpAxis, MoveToPositionSucceedsAtOnceWhereTheAxisStandsElseOnItsPosition) {
  auto& command = keep(new PFPI::CCmdPFPStepperMoveToPosition());
  command.PositionSteps = 12;
  EXPECT_EQ(run(command), eCmdRunning) << "without a state it sends the move";
  EXPECT_EQ(moves->log.take(), Texts{"move 12"});
  // The next position already equals the target here, yet it must not count: what ends this move
  // is a reached position of 12.
  publish(std::nullopt, 12);
  publish(30);
  EXPECT_EQ(outcome(), eCmdRunning) << "a moving axis or another position ends nothing";
  publish(12);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  EXPECT_EQ(listening(), 0U) << "it stops listening when it ends";

  // The state of 12 published last is still kept, so the command finds its target reached within
  // run and sends no move.
  EXPECT_EQ(run(command), eCmdSucceeded) << "the axis stands there";
  EXPECT_TRUE(moves->log.entries().empty());
  // The same object runs a third time with a new target. The kept state says 12, not -4, so a move
  // is sent again.
  command.PositionSteps = -4;
  EXPECT_EQ(run(command), eCmdRunning);
  EXPECT_EQ(moves->log.take(), Texts{"move -4"});
  publish(-4);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PfpAxis, MoveToVariablePositionReadsAVariableOrALeadingInteger) {
  struct SCase {
    const char* text;
    std::int32_t target;
  };
  // Text is read up to the first character that does not belong to an integer, so "12.9" gives 12.
  // Variables are cut towards zero: 7.9 gives 7 and -7.9 gives -7, where rounding down would give
  // -8.
  constexpr std::array kCases{SCase{"12", 12}, SCase{"12abc", 12}, SCase{" -5", -5}, SCase{"12.9", 12},
                              SCase{"x", 7},   SCase{"y", -7}};
  setVariable("x", 7.9);
  setVariable("y", -7.9);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.text);
    auto& command = keep(new PFPI::CCmdPFPStepperMoveToVariablePosition());
    command.Position = c.text;
    // The axis is put on the target before the run, where CCmdPFPStepperMoveToPosition would
    // succeed without sending.
    publish(c.target);
    EXPECT_EQ(run(command), eCmdRunning) << "it sends even where the axis stands";
    EXPECT_EQ(moves->log.take(), Texts{"move " + std::to_string(c.target)});
    publish(std::nullopt, c.target);
    EXPECT_EQ(outcome(), eCmdRunning) << "a null position ends nothing";
    // Fifty steps off the target, for instance 62 for a target of 12, so success cannot come from
    // a comparison with it.
    publish(c.target + 50);
    EXPECT_EQ(outcome(), eCmdSucceeded) << "any position ends it";
  }
  EXPECT_DOUBLE_EQ(variable("x"), 7.9) << "the variable is only read";
}

TEST_F(PfpAxis, MmMovesSendTheirValueAndSucceedOnAnyPosition) {
  auto& fixed = keep(new PFPI::CCmdPFPStepperMoveToPositionMm());
  fixed.PositionMm = 0.1;
  EXPECT_EQ(run(fixed), eCmdRunning);
  EXPECT_EQ(mmMoves->log.take(), Texts{mmText(0.1)});
  publish(std::nullopt);
  EXPECT_EQ(outcome(), eCmdRunning);
  // Three steps have no relation to the 0.1 mm asked for: the command does not compare the two.
  publish(3);
  EXPECT_EQ(outcome(), eCmdSucceeded);

  struct SCase {
    const char* text;
    double sent;
  };
  // A number is read in single precision, a variable's value sent as it is.
  const std::array kCases{SCase{"0.1", static_cast<double>(0.1F)}, SCase{"-1.25mm", -1.25}, SCase{"z", 0.1}};
  // The variable holds the same 0.1 as the first text, yet the logs differ: the text passes
  // through a float and shows as "mm 0.100000001", the variable as "mm 0.1". The value -1.25 is
  // exact in both precisions, and the unit after it is ignored.
  setVariable("z", 0.1);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.text);
    auto& command = keep(new PFPI::CCmdPFPStepperMoveToVariableMm());
    command.PositionMm = c.text;
    EXPECT_EQ(run(command), eCmdRunning);
    EXPECT_EQ(mmMoves->log.take(), Texts{mmText(c.sent)});
    publish(-8);
    EXPECT_EQ(outcome(), eCmdSucceeded);
  }
  // Moves in mm go out as their own message and are not turned into a request in steps.
  EXPECT_TRUE(moves->log.entries().empty());
}

TEST_F(PfpAxis, MovesToAnyPositionKeepListeningAfterTheyEnd) {
  auto& first = keep(new PFPI::CCmdPFPStepperMoveToPositionMm());
  auto& second = keep(new PFPI::CCmdPFPStepperMoveToVariablePosition());
  second.Position = "5";
  EXPECT_EQ(run(first), eCmdRunning);
  publish(1);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  // Unlike CCmdPFPStepperMoveToPosition, which detaches when it ends, this command leaves its
  // receiver attached, so the command object has to outlive the states still to come.
  EXPECT_EQ(listening(), 1U);
  EXPECT_EQ(run(second), eCmdRunning);
  // This state reaches both receivers, but just the second command is still running.
  publish(5);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  EXPECT_EQ(listening(), 2U);
  // Ended, neither of them takes a later state as its own.
  const std::size_t outcomes = recorder().outcomes().size();
  publish(6);
  EXPECT_EQ(recorder().outcomes().size(), outcomes);
  // Run again, the one receiver is attached once.
  EXPECT_EQ(run(second), eCmdRunning);
  // Attaching again on the rerun would make this 3.
  EXPECT_EQ(listening(), 2U);
  publish(5);
  EXPECT_EQ(outcome(), eCmdSucceeded);
}

TEST_F(PfpAxis, VariableMovesWithoutAVariableOrNumberFailAndSendNothing) {
  auto& steps = keep(new PFPI::CCmdPFPStepperMoveToVariablePosition());
  steps.Position = "abc";
  auto& mm = keep(new PFPI::CCmdPFPStepperMoveToVariableMm());
  mm.PositionMm = "";
  EXPECT_EQ(run(steps), eCmdFailed);
  EXPECT_EQ(run(mm), eCmdFailed);
  EXPECT_TRUE(moves->log.entries().empty());
  EXPECT_TRUE(mmMoves->log.entries().empty());
  // A failed run must leave no receiver behind, unlike a run that ended in success.
  EXPECT_EQ(listening(), 0U);
  // The lines stand in the order of the two runs, and each names its command's class and the text
  // that could not be resolved.
  EXPECT_EQ(errorLines(), (Texts{"CCmdPFPStepperMoveToVariablePosition: Position-Variable: abc not defined!",
                                 "CCmdPFPStepperMoveToVariableMm: Position-Variable:  not defined!"}));
}

// The axis has no handler: a script's generic message command is what can
// publish a state, and it ends a move that waits in parallel.
TEST_F(PfpAxis, AStateSentByAScriptEndsTheMoveThatWaitsForIt) {
  using vyxtest::value;
  // Builds a nullable attribute for the script: a null pointer gives IsNull 1 and no Value, while
  // "12" gives IsNull 0 followed by Value 12.
  const auto nullable = [](const char* name, const char* number) {
    const std::string inner = number == nullptr ? value("IsNull", "1") : value("IsNull", "0") + value("Value", number);
    return std::string("<") + name + " TYPE=\"NullableValue\">" + inner + "</" + name + ">";
  };
  const auto state = [&](const char* position) {
    return vyxtest::CXmlCommand{"CCmdMsg", "<Message TYPE=\"CMsgPFPStepperStateChanged\">" +
                                               nullable("PositionSteps", position) +
                                               nullable("NextPositionSteps", "12") + value("MinSteps", "0") +
                                               value("MaxSteps", "100") + "</Message>"};
  };
  // From here on this local recorder hides the fixture's outcome(), so results are read through
  // outcomes().
  vyxtest::CExecuterRecorder outcome;
  // The move and the sequence start together at 0 ms. The sequence sends the null position at 100
  // ms and position 12 at 200 ms.
  start(vyxtest::script({vyxtest::parallel(
            {"CCmdPFPStepperMoveToPosition", value("PositionSteps", "12")},
            vyxtest::sequence({vyxtest::wait("100"), state(nullptr), vyxtest::wait("100"), state("12")}))}),
        outcome);
  EXPECT_EQ(moves->log.take(), Texts{"move 12"});
  // At 150 ms the first state is out and the second is not, so the move must still be waiting.
  oxf::VirtualClock::advance(150);
  EXPECT_TRUE(outcome.outcomes().empty()) << "a moving axis ends nothing";
  ASSERT_FALSE(CMsgPFPStepperStateChanged::getLastMessage().isNull());
  EXPECT_EQ(CMsgPFPStepperStateChanged::getLastMessage()->getNextPositionSteps(), 12);
  oxf::VirtualClock::advance(100);
  // The clock stands at 250 ms, but the script ended at 200 ms, when the state with position 12
  // arrived.
  EXPECT_EQ(outcome.outcomes(), Texts{"successful@200"});
}

}  // namespace
}  // namespace pfp_cmds_test
