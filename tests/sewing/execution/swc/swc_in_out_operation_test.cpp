// The in- and out-operation framework over a mocked controller and processor:
// the plain in-operation's absolute and relative writes, the plain
// out-operation's fetches, publications and scope handling, the operation
// adapter and the ten adapters on the key-code handler, and the shared
// services (geometry gate, resolution fitting, stitch-length multiples, the
// presser-foot recommendation, stitch and snapshot updates, the notification
// trace).
#include "sewing/execution/swc/swc_in_out_operation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/vfm/key_code_handler.h"
#include "machine/vfm/vfm_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_key_functions.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/in_operation.h"
#include "sewing/execution/swc/operation_adapter.h"
#include "sewing/execution/swc/out_operation.h"
#include "sewing/execution/swc/swc_strategy_fixture.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/system_runtime.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_in_out_operation_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;
using ::testing::_;
using ::testing::DoAll;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgReferee;

TParameterPtr floatParameter(std::int32_t id, float value, float min, float max) {
  return TParameterPtr(new CParameter(id, new CVariant(value), new CVariant(min), new CVariant(max)));
}
TParameterPtr textParameter(std::int32_t id, const std::string& text) {
  return TParameterPtr(new CParameter(id, new CVariant(text)));
}
// Reads the temporary value. Parameters built with the helpers above have none set, and the true
// lets the plain value stand in, so 1.5F given to floatParameter is read back as 1.5F.
float valueOf(const TParameterConstPtr& parameter) { return parameter->getValue(PARI::TEMP, true)->getFloat(); }
// Puts a parameter into the store of last published values without going through the controller.
// The operations find the needle name, the available feet or the allowed range there.
void publishedValue(const TParameterConstPtr& parameter) { PARI::detail::rememberLastParameterValue(parameter); }

// The controller and the processor as mocks, the processor installed, the
// "SWC" trace at Info and what the controller was asked to publish kept.
class SwcInOutOperation : public ::testing::Test {
 protected:
  // The last published values, the processor pointer and the trace level are global state that
  // outlives a test. They are set here and undone in TearDown, so that no test sees what another
  // one left.
  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    SWC::setUniversalSewingProcessor(&processor);
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    // This is a default action and not an expectation, so a test may publish as often as it likes.
    // The pointer is kept, not just the values: while it is held its address cannot be given to a
    // new parameter, which the comparisons of addresses rely on.
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const TParameterConstPtr& parameter) {
      published.push_back(parameter);
    });
  }
  void TearDown() override {
    SWC::traceSource().resetLevel();
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
  }
  // The processor's control link of the id answers the parameter.
  void controlLink(std::int32_t id, const TParameterConstPtr& parameter) {
    // The arguments must match exactly. A request for another id or with other indexes falls
    // through to the mock's default, an empty pointer, which is how the tests play a processor
    // that does not know an id.
    ON_CALL(processor, getParameter(id, -1, -1, -1, false)).WillByDefault(Return(parameter));
  }
  // Whether exactly this line, head included, was written.
  bool wrote(const std::string& line) {
    // The line is compared as a whole, so a changed head, level or blank counts as not written.
    for (const std::string& written : lines.lines()) {
      if (written == line) return true;
    }
    return false;
  }

  vyxtest::CLineCapture lines;
  NiceMock<vyxtest::CSewingControllerMock> controller;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  std::vector<TParameterConstPtr> published;
};

// ---- the plain in-operation ----

TEST_F(SwcInOutOperation, AValueIsWrittenIntoItsControlLinkAndARefusalIsTraced) {
  SWC::CInOperation operation(&controller);
  // A write that is accepted leaves no line, a refused one does. Both run through the same
  // operation, so the second round also shows that the first left nothing behind.
  for (bool accepted : {true, false}) {
    lines.clear();
    // The write goes out as a temporary value and with no second parameter. The expectation is set
    // and verified anew in each round, so a missing write is blamed on the round in which it is
    // missing.
    EXPECT_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP))
        .WillOnce([accepted](const TParameterPtr& written, auto...) {
          EXPECT_EQ(written->getId(), PARI::SEW_BALANCE_X);
          EXPECT_FLOAT_EQ(valueOf(written), 1.5F);
          return accepted;
        });
    operation.onParameterValue(floatParameter(PARI::SEW_BALANCE_X, 1.5F, -5.0F, 5.0F));
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    EXPECT_EQ(wrote("SWC/Info/Default> setControlLinkValue( SEW_BALANCE_X ) failed  ControlLink returns false"),
              !accepted);
  }
}

TEST_F(SwcInOutOperation, ARelativeRequestWritesTheLinksValuePlusTheAmountWithinItsLimits) {
  struct SCase {
    float delta;
    float written;
  };
  // The link holds 9 within 0 to 10. 9 + 2.5 = 11.5 is cut to 10, 9 - 12 = -3 is raised to 0, and
  // 9 - 4 = 5 passes unchanged.
  constexpr SCase kCases[] = {{2.5F, 10.0F}, {-12.0F, 0.0F}, {-4.0F, 5.0F}};
  SWC::CInOperation operation(&controller);
  controlLink(PARI::SEW_BALANCE_X, floatParameter(PARI::SEW_BALANCE_X, 9.0F, 0.0F, 10.0F));
  for (const SCase& c : kCases) {
    // The mock does not store what is written, so each case starts from 9 again. Clearing the
    // expectations at the end of a round leaves the default answer set by controlLink in place,
    // and the next round needs it.
    EXPECT_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP))
        .WillOnce([&c](const TParameterPtr& written, auto...) {
          EXPECT_EQ(written->getId(), PARI::SEW_BALANCE_X);
          EXPECT_FLOAT_EQ(valueOf(written), c.written) << c.delta;
          return false;
        });
    operation.onParameterIncrement(TParameterConstPtr(new CParameter(PARI::SEW_BALANCE_X, new CVariant(c.delta))));
    ::testing::Mock::VerifyAndClearExpectations(&processor);
  }
  EXPECT_TRUE(wrote("SWC/Info/Default> setControlLinkValue( SEW_BALANCE_X ) failed  ControlLink returns false"))
      << "the write of a request is traced as the write of a value";
}

TEST_F(SwcInOutOperation, ARequestForALinkTheProcessorLacksIsTracedAndWritesNothing) {
  SWC::CInOperation operation(&controller);
  EXPECT_CALL(processor, setControlLinkValue(_, _, _, _, _, _)).Times(0);
  // No link was set up for this id, so the processor answers with an empty pointer. A relative
  // request needs the old value to add to, and without it there is nothing to write.
  operation.onParameterIncrement(TParameterConstPtr(new CParameter(PARI::SEW_BALANCE_Y, new CVariant(1.0F))));
  EXPECT_TRUE(wrote("SWC/Warning/Default> Parameter SEW_BALANCE_Y not supported by ControlLink"));
}

TEST_F(SwcInOutOperation, ALinkAnsweredWithAnotherIdIsAnAssertionFailure) {
  SWC::CInOperation operation(&controller);
  controlLink(PARI::SEW_BALANCE_X, floatParameter(PARI::SEW_BALANCE_Y, 1.0F, 0.0F, 2.0F));
  // The operation compares the id of the answer with the one it asked for. The helper returns the
  // source named by the assertion, which tells the in-operation's check from the one in the
  // out-operation.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] {
              operation.onParameterIncrement(
                  TParameterConstPtr(new CParameter(PARI::SEW_BALANCE_X, new CVariant(1.0F))));
            }),
            "swc/defaultconfig/cinoperation");
}

TEST_F(SwcInOutOperation, WithoutAProcessorTheInOperationDoesNothing) {
  SWC::setUniversalSewingProcessor(nullptr);
  SWC::CInOperation operation(&controller);
  EXPECT_CALL(processor, setControlLinkValue(_, _, _, _, _, _)).Times(0);
  // The processor mock still exists but is no longer installed, so these expectations would catch
  // an operation that held on to an earlier pointer.
  EXPECT_CALL(processor, getParameter(_, _, _, _, _)).Times(0);
  operation.onParameterValue(floatParameter(PARI::SEW_BALANCE_X, 1.0F, 0.0F, 2.0F));
  operation.onParameterIncrement(floatParameter(PARI::SEW_BALANCE_X, 1.0F, 0.0F, 2.0F));
  operation.writeControlLink(floatParameter(PARI::SEW_BALANCE_X, 1.0F, 0.0F, 2.0F));
  // The key function's entry point is called too. On the plain in-operation it has to cope with
  // the missing processor like the other three calls.
  operation.executeVirtualFunction();
  EXPECT_TRUE(lines.lines().empty());
}

TEST_F(SwcInOutOperation, TheSharedWriteTracesARefusalAndSkipsNoParameter) {
  SWC::COutOperation operation(&controller);
  // The refusal has its own text here, different from the one traced for onParameterValue.
  // WillOnce allows exactly one call, so the empty pointer written further down must not reach the
  // processor.
  EXPECT_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP))
      .WillOnce([](const TParameterPtr& written, auto...) {
        EXPECT_EQ(written->getId(), PARI::SEW_DISTORTION_X);
        return false;
      });
  operation.writeControlLink(floatParameter(PARI::SEW_DISTORTION_X, 1.0F, 0.0F, 2.0F));
  operation.writeControlLink(TParameterConstPtr());
  EXPECT_TRUE(wrote("SWC/Info/Default> setControlLinkValue(aParameter)   Parameter: SEW_DISTORTION_X failed"));
}

// The copy a write gives the processor is given again while the parameter
// is the same and the processor let go of the copy and left it as it was.
TEST_F(SwcInOutOperation, AWriteGivesTheSameCopyAgainOnlyWhileNothingChangedIt) {
  // What the processor does with the copy it is given: look at the value and let go, hold on to
  // the pointer, or set another temporary value in place.
  enum class EDoes { eReads, eKeeps, eChanges };
  struct SCase {
    const char* what;
    float value;  // of the parameter written
    EDoes does;
    // Whether the copy given is the one given before; none where the one
    // before was given back, so a new one may sit at its address.
    std::optional<bool> sameAsBefore;
  };
  // The seventh row hands out the old copy and the processor keeps it, so the eighth must get a
  // new one. Its release after that row lets the ninth reuse the copy of the eighth. That one is
  // then changed to 2, and the tenth row must not hand out the 2 but a copy that holds 1 again.
  constexpr SCase kCases[] = {
      {"first write", 1.0F, EDoes::eReads, std::nullopt},
      {"unchanged", 1.0F, EDoes::eReads, true},
      {"changed", 1.5F, EDoes::eReads, std::nullopt},
      {"unchanged again", 1.5F, EDoes::eReads, true},
      {"changed back", 1.0F, EDoes::eReads, std::nullopt},
      {"kept by the processor", 1.0F, EDoes::eReads, true},
      {"kept: it is held", 1.0F, EDoes::eKeeps, true},
      {"after it was kept", 1.0F, EDoes::eReads, false},
      {"changed in place to 2", 1.0F, EDoes::eChanges, true},
      {"after it was changed", 1.0F, EDoes::eReads, std::nullopt},
      {"unchanged at the end", 1.0F, EDoes::eReads, true},
  };
  EDoes does = EDoes::eReads;
  std::vector<TParameterPtr> keptByTheProcessor;
  // Plain pointers on purpose. A counted pointer kept here would look to the operation like a
  // processor that holds the copy, and no copy would be given twice.
  std::vector<const CParameter*> given;
  std::vector<float> values;
  ON_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP))
      .WillByDefault([&](const TParameterPtr& written, auto...) {
        given.push_back(written.get());
        // The value is read at the time of the call, before eChanges can overwrite it. It is the
        // value the operation gave, not the one left behind.
        values.push_back(valueOf(written));
        if (does == EDoes::eKeeps) keptByTheProcessor.push_back(written);
        if (does == EDoes::eChanges) written->setTemp(new CVariant(2.0F));
        return true;
      });
  SWC::COutOperation operation(&controller);
  for (const SCase& c : kCases) {
    does = c.does;
    // A new parameter each time: what counts is what it holds.
    operation.writeControlLink(floatParameter(PARI::SEW_DISTORTION_X, c.value, 0.0F, 2.0F));
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(values.back(), c.value) << c.what;
    // The first write has no predecessor, and rows without an expectation are skipped: once a copy
    // has been freed, a new one may get the same address and the comparison would say nothing.
    if (given.size() > 1 && c.sameAsBefore) {
      EXPECT_EQ(given.back() == given[given.size() - 2], *c.sameAsBefore) << c.what;
    }
    // Lets go at the end of a row that just reads, so the copy kept in the row before is still
    // held while the current write decides whether to reuse it.
    if (c.does == EDoes::eReads) keptByTheProcessor.clear();
  }
  // Another id has its own copy.
  operation.writeControlLink(floatParameter(PARI::SEW_DISTORTION_Y, 1.0F, 0.0F, 2.0F));
  // Writes X once more after Y. The last three pointers are then X, Y, X: the outer two must be
  // the same copy, so writing another id does not push out the one kept for X.
  operation.writeControlLink(floatParameter(PARI::SEW_DISTORTION_X, 1.0F, 0.0F, 2.0F));
  ASSERT_GE(given.size(), 3U);
  EXPECT_NE(given[given.size() - 2], given.back());
  EXPECT_EQ(given[given.size() - 3], given.back());
}

// ---- the plain out-operation ----

using THandler = void (SWC::COutOperation::*)(std::int32_t);

TEST_F(SwcInOutOperation, EachChangeFetchesTheProcessorsParameterAndPublishesACopy) {
  struct SCase {
    THandler handler;
    bool stateOutput;
  };
  const std::vector<SCase> cases{
      {&SWC::COutOperation::onCLChangeRange, false}, {&SWC::COutOperation::onCLChangeScope, false},
      {&SWC::COutOperation::onCLChangeValue, false}, {&SWC::COutOperation::onCLEnterScope, false},
      {&SWC::COutOperation::onSOChangeRange, true},  {&SWC::COutOperation::onSOChangeScope, true},
      {&SWC::COutOperation::onSOChangeValue, true},  {&SWC::COutOperation::onSOEnterScope, true},
  };
  // The link holds 2 and the state output 3 under the same id, so the published value shows which
  // of the two the handler fetched.
  const TParameterPtr link = floatParameter(PARI::SEW_BALANCE_X, 2.0F, -5.0F, 5.0F);
  const TParameterPtr output = floatParameter(PARI::SEW_BALANCE_X, 3.0F, -5.0F, 5.0F);
  controlLink(PARI::SEW_BALANCE_X, link);
  ON_CALL(processor, getStateOutputParameter(PARI::SEW_BALANCE_X, -1, -1, -1)).WillByDefault(Return(output));
  SWC::COutOperation operation(&controller);
  EXPECT_EQ(operation.getCurrentParameter().get(), nullptr) << "none before the first notification";
  // One operation serves all eight handlers. The current parameter therefore has to switch from
  // the link to the output halfway through, and is not just set once.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    published.clear();
    (operation.*cases[i].handler)(PARI::SEW_BALANCE_X);
    const TParameterPtr& source = cases[i].stateOutput ? output : link;
    ASSERT_EQ(published.size(), 1U) << "case " << i;
    // The test holds on to both sources, so the operation is not their sole owner and must publish
    // a copy. Its current parameter stays the source itself.
    EXPECT_NE(published[0].get(), source.get()) << "a copy, case " << i;
    EXPECT_EQ(published[0]->getId(), PARI::SEW_BALANCE_X);
    EXPECT_FLOAT_EQ(valueOf(published[0]), cases[i].stateOutput ? 3.0F : 2.0F) << "case " << i;
    EXPECT_EQ(operation.getCurrentParameter().get(), source.get()) << "case " << i;
  }
}

TEST_F(SwcInOutOperation, AnAnswerOnlyTheOperationHoldsGoesOutItselfAKeptLinkAsACopy) {
  // A lambda makes a new parameter for each call and keeps none. Return, as controlLink uses it,
  // would store a reference inside the mock, and the operation would not be the sole holder of the
  // answer.
  ON_CALL(processor, getParameter(PARI::SEW_BALANCE_X, -1, -1, -1, false)).WillByDefault([](auto...) {
    return TParameterConstPtr(floatParameter(PARI::SEW_BALANCE_X, 2.0F, -5.0F, 5.0F));
  });
  const TParameterPtr kept = floatParameter(PARI::SEW_BALANCE_Y, 1.0F, -5.0F, 5.0F);
  controlLink(PARI::SEW_BALANCE_Y, kept);
  SWC::COutOperation operation(&controller);

  operation.onCLChangeValue(PARI::SEW_BALANCE_X);
  ASSERT_EQ(published.size(), 1U);
  // With no other holder, nobody can change the parameter behind the receiver's back, so it goes
  // out without a copy.
  EXPECT_EQ(published[0].get(), operation.getCurrentParameter().get()) << "made for the answer: no copy";
  EXPECT_FLOAT_EQ(valueOf(published[0]), 2.0F);

  published.clear();
  operation.onCLChangeValue(PARI::SEW_BALANCE_Y);
  ASSERT_EQ(published.size(), 1U);
  EXPECT_NE(published[0].get(), kept.get()) << "the processor keeps its link: a copy";
  // The link is changed after publishing. Had it gone out itself, the receiver would now read 4
  // where 1 was published.
  kept->setTempFloat(4.0F);
  EXPECT_FLOAT_EQ(valueOf(published[0]), 1.0F) << "a later change of the link does not reach it";
}

TEST_F(SwcInOutOperation, EachExitOfAnIdPublishesItsOneEmptyParameterAgain) {
  SWC::COutOperation operation(&controller);
  // The two ids alternate, and so do control link and state output. The third exit must therefore
  // find the parameter of the first, past another id and from the other kind of exit.
  operation.onCLExitScope(PARI::SEW_BALANCE_X);
  operation.onSOExitScope(PARI::SEW_BALANCE_Y);
  operation.onSOExitScope(PARI::SEW_BALANCE_X);
  operation.onCLExitScope(PARI::SEW_BALANCE_Y);
  ASSERT_EQ(published.size(), 4U);
  EXPECT_EQ(published[0].get(), published[2].get());
  EXPECT_EQ(published[1].get(), published[3].get());
  EXPECT_NE(published[0].get(), published[1].get()) << "one per id";
  for (std::size_t i = 0; i < published.size(); ++i) {
    EXPECT_EQ(published[i]->getId(), i % 2 == 0 ? PARI::SEW_BALANCE_X : PARI::SEW_BALANCE_Y) << i;
    EXPECT_FALSE(SWC::hasValue(published[i])) << i;
    // Limits are missing as well as the value. A receiver that looks at the minimum or maximum of
    // such a parameter gets a null pointer.
    EXPECT_EQ(published[i]->getMin(), nullptr) << i;
    EXPECT_EQ(published[i]->getMax(), nullptr) << i;
  }
}

TEST_F(SwcInOutOperation, AnExitFindsItsIdsEmptyParameterWhateverIdCameBefore) {
  // Each step exits a scope: of the id of the step before, of another one,
  // of one back, of one below all kept so far (every kept one moves up a
  // place), of one above them. Each exit publishes the one empty parameter
  // of its own id, made at its first exit.
  const std::array<std::int32_t, 4> ids{PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y,
                                        PARI::SEW_SEGMENT_CHANGE};
  // The steps speak of ids below and above those already kept, and that is true only while the
  // list is in rising order. If the ids are renumbered, the list has to be sorted again.
  ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  struct SStep {
    const char* what;
    std::size_t id;
    bool stateOutput;
  };
  // The numbers are places in ids. The first exit takes place 1 and not 0, so that a lower id can
  // come in later: the ids seen grow from {1} to {1, 2}, then {0, 1, 2} and at last {0, 1, 2, 3}.
  const std::array<SStep, 12> steps{{
      {"the first", 1, false},
      {"the same, its state output", 1, true},
      {"the next one", 2, false},
      {"the same again", 2, false},
      {"back to the one before", 1, true},
      {"one below all", 0, false},
      {"the one above it, moved up a place", 1, false},
      {"one above all", 3, true},
      {"one between", 2, true},
      {"the lowest again", 0, true},
      {"the highest again", 3, false},
      {"the same again", 3, false},
  }};
  SWC::COutOperation operation(&controller);
  // Remembers the address published at an id's first exit. The published list is cleared in each
  // step, so it is the operation that has to keep the parameter for the address to come back.
  std::map<std::int32_t, const CParameter*> first;
  for (const SStep& step : steps) {
    published.clear();
    const std::int32_t id = ids[step.id];
    if (step.stateOutput) {
      operation.onSOExitScope(id);
    } else {
      operation.onCLExitScope(id);
    }
    ASSERT_EQ(published.size(), 1U) << step.what;
    EXPECT_EQ(published[0]->getId(), id) << step.what;
    EXPECT_FALSE(SWC::hasValue(published[0])) << step.what;
    // emplace leaves an existing entry alone, so the address compared below is that of the id's
    // first exit. On a first exit the new address is then compared with those of the other ids,
    // which catches one parameter shared by two.
    const auto [at, added] = first.emplace(id, published[0].get());
    EXPECT_EQ(published[0].get(), at->second) << step.what << ": the one made at the first exit";
    if (!added) continue;
    for (const auto& [other, parameter] : first) {
      if (other != id) {
        EXPECT_NE(parameter, published[0].get()) << step.what << ": one per id";
      }
    }
  }
  EXPECT_EQ(first.size(), ids.size());
}

TEST_F(SwcInOutOperation, AKeptLinkGoesOutAsTheSameCopyAgainUntilItsValuesChange) {
  // The link leaves and enters its scope at each step; between the steps it
  // changes (or not). The copy published on entry is the one of the step
  // before exactly when the link still holds the same values.
  const TParameterPtr link = floatParameter(PARI::SEW_BALANCE_X, 2.0F, -5.0F, 5.0F);
  controlLink(PARI::SEW_BALANCE_X, link);
  struct SStep {
    const char* change;
    void (*apply)(CParameter&);
    bool sameCopy;
    float value;
  };
  // A changed maximum counts as a change even if the value stays. The last step goes from 0 to -0:
  // the two compare equal as numbers, yet a new copy is expected, so an ordinary comparison of
  // values is not enough to decide on reuse.
  const std::array<SStep, 7> steps{{
      {"nothing", [](CParameter&) {}, true, 2.0F},
      {"another value", [](CParameter& p) { p.setTempFloat(4.0F); }, false, 4.0F},
      {"the same value written again", [](CParameter& p) { p.setTempFloat(4.0F); }, true, 4.0F},
      {"another maximum", [](CParameter& p) { p.setMax(new CVariant(6.0F)); }, false, 4.0F},
      {"back to the first value", [](CParameter& p) { p.setTempFloat(2.0F); }, false, 2.0F},
      {"zero", [](CParameter& p) { p.setTempFloat(0.0F); }, false, 0.0F},
      {"minus zero after zero", [](CParameter& p) { p.setTempFloat(-0.0F); }, false, -0.0F},
  }};
  SWC::COutOperation operation(&controller);
  operation.onCLEnterScope(PARI::SEW_BALANCE_X);
  ASSERT_EQ(published.size(), 1U);
  // Holds a reference to the copy of the step before. Its address cannot be taken by a new copy,
  // so a different address really means another parameter and an equal one the same.
  TParameterConstPtr before = published[0];
  for (const SStep& step : steps) {
    published.clear();
    step.apply(*link);
    operation.onCLExitScope(PARI::SEW_BALANCE_X);
    operation.onCLEnterScope(PARI::SEW_BALANCE_X);
    // The exit publishes the empty parameter first and the entry the link's copy second. The reuse
    // must survive the exit in between, which replaces the operation's current parameter.
    ASSERT_EQ(published.size(), 2U) << step.change;
    EXPECT_FALSE(SWC::hasValue(published[0])) << step.change;
    const TParameterConstPtr& entered = published[1];
    EXPECT_NE(entered.get(), link.get()) << step.change;
    EXPECT_EQ(entered.get() == before.get(), step.sameCopy) << step.change;
    EXPECT_TRUE(entered->isSameAs(*link)) << step.change;
    // The float comparison below takes 0 and -0 for equal, so the sign is compared on its own.
    EXPECT_EQ(std::signbit(valueOf(entered)), std::signbit(step.value)) << step.change;
    EXPECT_FLOAT_EQ(valueOf(entered), step.value) << step.change;
    before = entered;
  }
  // What went out is never changed by the link's later changes.
  link->setTempFloat(3.0F);
  EXPECT_FLOAT_EQ(valueOf(before), -0.0F);
}

TEST_F(SwcInOutOperation, AParameterTheProcessorDoesNotKnowIsTracedAndNotPublished) {
  SWC::COutOperation operation(&controller);
  // Entering a scope normally switches the key function on as well. With no parameter behind the
  // id, the entry below must stop before that.
  EXPECT_CALL(controller, activateKeyFunctionForParameter(_, _)).Times(0);
  operation.onCLChangeValue(PARI::SEW_BALANCE_Y);
  operation.onSOChangeValue(PARI::SEW_BALANCE_Y);
  // Runs into the same failed fetch as the value change and leaves the same line. The state
  // output's line has its own wording.
  operation.onCLEnterScope(PARI::SEW_BALANCE_Y);
  EXPECT_TRUE(published.empty());
  EXPECT_TRUE(wrote("SWC/Info/Default> REZ - ControlLinkParameter invalid --> paramId: SEW_BALANCE_Y"));
  EXPECT_TRUE(wrote("SWC/Info/Default> REZ - StateOuputParameter invalid --> paramId: SEW_BALANCE_Y"));
}

TEST_F(SwcInOutOperation, AFetchAnsweredWithAnotherIdIsAnAssertionFailure) {
  // The processor is asked for X and answers with Y, once for the link and once for the state
  // output, since each kind of fetch has to check the id itself.
  controlLink(PARI::SEW_BALANCE_X, floatParameter(PARI::SEW_BALANCE_Y, 1.0F, 0.0F, 2.0F));
  ON_CALL(processor, getStateOutputParameter(PARI::SEW_BALANCE_X, -1, -1, -1))
      .WillByDefault(Return(floatParameter(PARI::SEW_BALANCE_Y, 1.0F, 0.0F, 2.0F)));
  SWC::COutOperation operation(&controller);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { operation.onCLChangeValue(PARI::SEW_BALANCE_X); }),
            "swc/defaultconfig/coutoperation");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { operation.onSOChangeValue(PARI::SEW_BALANCE_X); }),
            "swc/defaultconfig/coutoperation");
}

TEST_F(SwcInOutOperation, EnteringAControlLinksScopePublishesThenActivatesItsKeyFunction) {
  controlLink(PARI::SEW_SEGMENT_CHANGE, TParameterPtr(new CParameter(PARI::SEW_SEGMENT_CHANGE, new CVariant(true))));
  SWC::COutOperation operation(&controller);
  // The lambda runs while the operation is still inside onCLEnterScope, so the number of published
  // parameters at that moment shows that publishing came before the activation.
  EXPECT_CALL(controller, activateKeyFunctionForParameter(PARI::SEW_SEGMENT_CHANGE, true)).WillOnce([&] {
    EXPECT_EQ(published.size(), 1U) << "published first";
    return true;
  });
  operation.onCLEnterScope(PARI::SEW_SEGMENT_CHANGE);
  // A later expectation is tried first, so from here on it covers the earlier one. Entering a
  // state output's scope publishes but leaves the key functions alone.
  EXPECT_CALL(controller, activateKeyFunctionForParameter(_, _)).Times(0);
  operation.onSOEnterScope(PARI::SEW_SEGMENT_CHANGE);
}

// Keeps what the current parameter was when the exit scope prepared it.
class CPreparingOutOperation final : public SWC::COutOperation {
 public:
  using COutOperation::COutOperation;
  // The exit calls this hook after it has made the empty parameter the current one. The override
  // records that and does not call the base.
  void prepareExitScope() override {
    prepared = getCurrentParameter();
    ++preparations;
  }
  TParameterConstPtr prepared;
  int preparations = 0;
};

TEST_F(SwcInOutOperation, LeavingAScopeDeactivatesTheKeyFunctionFirstAndPublishesTheIdWithoutValue) {
  controlLink(PARI::SEW_SEGMENT_CHANGE, TParameterPtr(new CParameter(PARI::SEW_SEGMENT_CHANGE, new CVariant(true))));
  CPreparingOutOperation operation(&controller);
  // Gives the operation a current parameter with a value first. Otherwise finding it empty after
  // the exit would prove nothing.
  operation.onCLChangeValue(PARI::SEW_SEGMENT_CHANGE);
  published.clear();
  // The checks run during the call, so they fix the order: key function off, then the hook, then
  // the publication.
  EXPECT_CALL(controller, activateKeyFunctionForParameter(PARI::SEW_SEGMENT_CHANGE, false)).WillOnce([&] {
    EXPECT_TRUE(published.empty()) << "before anything else";
    EXPECT_EQ(operation.preparations, 0) << "before anything else";
    // The controller answers that it did not switch anything. The exit must go on regardless, as
    // the publication checked below shows.
    return false;
  });
  // Set after the value change above, which does need the processor. The exit builds its parameter
  // from the id alone and must not fetch.
  EXPECT_CALL(processor, getParameter(_, _, _, _, _)).Times(0);
  operation.onCLExitScope(PARI::SEW_SEGMENT_CHANGE);
  ASSERT_EQ(published.size(), 1U);
  EXPECT_EQ(published[0]->getId(), PARI::SEW_SEGMENT_CHANGE);
  EXPECT_FALSE(SWC::hasValue(published[0]));
  EXPECT_EQ(published[0]->getMin(), nullptr);
  EXPECT_EQ(published[0]->getMax(), nullptr);
  ASSERT_EQ(operation.preparations, 1);
  EXPECT_EQ(operation.prepared.get(), operation.getCurrentParameter().get()) << "the empty one was prepared";
  EXPECT_FALSE(SWC::hasValue(operation.getCurrentParameter()));

  ::testing::Mock::VerifyAndClearExpectations(&controller);
  published.clear();
  // The exit of a state output runs the hook and publishes like the other one, but touches no key
  // function. The second preparation is counted on the same operation, hence 2 at the end.
  EXPECT_CALL(controller, activateKeyFunctionForParameter(_, _)).Times(0);
  EXPECT_CALL(processor, getStateOutputParameter(_, _, _, _)).Times(0);
  operation.onSOExitScope(PARI::SEW_BALANCE_X);
  ASSERT_EQ(published.size(), 1U);
  EXPECT_EQ(published[0]->getId(), PARI::SEW_BALANCE_X);
  EXPECT_FALSE(SWC::hasValue(published[0]));
  EXPECT_EQ(operation.preparations, 2);
}

TEST_F(SwcInOutOperation, OperationsWithoutAControllerAreRefused) {
  // The check sits in the constructor, so an operation without a controller is reported when it is
  // made and not at its first notification.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SWC::COutOperation none(nullptr); }), "swc/defaultconfig/coutoperation");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SWC::CInOperation none(nullptr); }), "swc/defaultconfig/cinoperation");
}

// ---- the notification trace ----

TEST_F(SwcInOutOperation, OnlyTheLengthControlModeIsTracedWithItsValuesAndLimits) {
  SWC::COutOperation operation(&controller);
  const TParameterPtr mode(new CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new CVariant(0), new CVariant(0),
                                          new CVariant(7)));
  // Sets the temporary value apart from the plain one. In the expected line "4 , 0 [ 0 , 7 ]" the
  // 4 is the temporary value, the 0 after it the plain one, and the brackets hold the limits.
  mode->setTempLong(4);
  // An empty pointer is let through in silence like the other id after it. The line comparison
  // below covers all three calls at once.
  operation.traceNotification(TParameterConstPtr(), "CLChangeValue");
  operation.traceNotification(TParameterConstPtr(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(3))),
                              "SOChangeValue");
  operation.traceNotification(mode, "CLEnterScope");
  // The 23-character name is followed by 2 blanks.
  EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                               "SWC/Info/Out> CLEnterScope ---> SEW_LENGTH_CONTROL_MODE  4 , 0 [ 0 , 7 ]"}));
  lines.clear();
  // Back at its default level the trace source lets no Info line through, so the same call that
  // wrote a line above now writes none.
  SWC::traceSource().resetLevel();
  operation.traceNotification(mode, "CLEnterScope");
  EXPECT_TRUE(lines.lines().empty()) << "an Info line";
}

// ---- the adapter ----

// An in-operation that counts how often its key function ran it.
class CCountingInOperation final : public SWC::CInOperation {
 public:
  using SWC::CInOperation::CInOperation;
  // Counts instead of calling the base, so a run touches neither the controller nor the processor.
  void executeVirtualFunction() override { ++runs; }
  int runs = 0;
};

TEST_F(SwcInOutOperation, TheAdapterRunsItsInOperationAndKeepsItsFlagAndHandle) {
  CCountingInOperation target(&controller);
  // The adapter is what a key function calls: it passes the call on to its in-operation and
  // reports it as handled. The flag and the handle are plain storage for the code that registers
  // it, starting at false and 0.
  SWC::COperationAdapter adapter(&target, "SegmentChange");
  EXPECT_FALSE(adapter.getFlag());
  adapter.setFlag(true);
  EXPECT_TRUE(adapter.getFlag());
  EXPECT_EQ(adapter.getHandle(), 0);
  adapter.setHandle(7);
  EXPECT_EQ(adapter.getHandle(), 7);
  EXPECT_EQ(adapter.getName(), "SegmentChange");
  EXPECT_TRUE(adapter.onVirtualFunction());
  EXPECT_EQ(target.runs, 1);
  // As with the operations, the missing target is caught on construction and not when the key
  // fires.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SWC::COperationAdapter none(nullptr, "none"); }),
            "swc/defaultconfig/coperationadapter");
}

// The same with a key-code handler on its own thread and a map that gives
// each key function a key: the adapters run when their keys fire them.
class SwcKeyAdapters : public vyxtest::KeyCodeHandlerRuntime {
 protected:
  struct SKeyOf {
    std::uint16_t function;
    std::uint16_t key;
    bool onPressed;
  };
  // Functions 2 and 3 share key 6, one bound to the press and the other to the release, so one key
  // serves a start and a stop. The others have a key of their own and fire on the press.
  static constexpr SKeyOf kKeys[] = {{1, 1, true},  {2, 6, true},  {3, 6, false}, {12, 4, true},
                                     {42, 7, true}, {47, 9, true}, {48, 10, true}, {49, 11, true}};

  // The runtime comes up first, because the key map is handed to it. The map is built from kKeys,
  // so that fire and the handler cannot disagree about which key belongs to a function.
  void SetUp() override {
    KeyCodeHandlerRuntime::SetUp();
    std::vector<vyxtest::SKeyMapEntry> entries;
    for (const SKeyOf& k : kKeys) entries.push_back({.function = k.function, .keys = {k.key}, .onPressed = k.onPressed});
    map(entries);
    PARI::detail::forgetLastParameterValues();
    SWC::setUniversalSewingProcessor(&processor);
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
  }
  // Undoes SetUp in reverse. The runtime goes down last, after the trace level and the processor
  // have been reset.
  void TearDown() override {
    SWC::traceSource().resetLevel();
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
    KeyCodeHandlerRuntime::TearDown();
  }
  // Sends just the press or the release the function is bound to. For function 3 that is the
  // release of key 6 alone, so function 2 is not fired along with it.
  void fire(std::uint16_t function) {
    for (const SKeyOf& k : kKeys) {
      if (k.function == function) key(k.key, k.onPressed);
    }
  }
  // A handle the handler does not know counts as 0, the same as a known one without callbacks. The
  // caller wants to know whether anything would still run.
  std::size_t stacked(VFM::CKeyCodeHandler& h, SWC::COperationAdapter& adapter) {
    const VFM::CVirtualFunctionDelegator* d = h.getDelegator(adapter.getHandle());
    return d == nullptr ? 0 : d->getCallbackCount();
  }

  vyxtest::CLineCapture lines;
  NiceMock<vyxtest::CSewingControllerMock> controller;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
};

TEST_F(SwcKeyAdapters, TheTenAdaptersRunTheirInOperationsUnderTheirKeys) {
  using SWC::CSwcKeyFunctions;
  struct SCase {
    const char* label;
    const char* target;
    std::uint16_t code;
    bool (CSwcKeyFunctions::*activate)(bool);
    // What the in-operation's run did: its control-link writes ("id=value"),
    // the controller's requests and the requests the chains admitted.
    std::vector<std::string> effects;
  };
  // Start of the names under which the chain traces the requests it admits. The expected effects
  // of function 47 are put together from it.
  const std::string securing = "CSwcFunctionChainSecuring::";
  const std::vector<SCase> cases{
      {"ActionTemporaryImmediatelyInsertSecuringStitches", "CInOpActionTemporaryImmediatelyInsertSecuringStitches", 48,
       &CSwcKeyFunctions::activateVFActionTemporaryImmediatelyInsertSecuringStitches, {"changeSecuringStitchMode"}},
      {"BackStepping Pressed", "CInOpBackSteppingPressed", 2, &CSwcKeyFunctions::activateVFBackSteppingPressedReleased,
       {"319=1"}},
      {"BackStepping Released", "CInOpBackSteppingReleased", 3,
       &CSwcKeyFunctions::activateVFBackSteppingPressedReleased, {"319=0"}},
      {"ReverseSewing Start", "CInOpTemporaryReverseSewingStart", 2,
       &CSwcKeyFunctions::activateVFReverseSewingStartStop, {"262=1"}},
      {"ReverseSewing Stop", "CInOpTemporaryReverseSewingStop", 3, &CSwcKeyFunctions::activateVFReverseSewingStartStop,
       {"262=0"}},
      {"SegmentChange", "CInOpSegmentChange", 1, &CSwcKeyFunctions::activateVFSegmentChange, {"20=1"}},
      {"PatternTemporaryBreakAtEnd", "CInOpPatternTemporaryBreakAtEnd", 12,
       &CSwcKeyFunctions::activateVFPatternTemporaryBreakAtEnd, {"107=1"}},
      // The controller's securing chain never started, so it is not idle.
      {"FunctionChainSecuring", "CInOpFunctionChainSecuring", 42, &CSwcKeyFunctions::activateVFFunctionChainSecuring,
       {"disableFunctionChains"}},
      {"FunctionChainPatternTemporaryBreakAtEnd", "CInOpFunctionChainPatternTemporaryBreakAtEnd", 47,
       &CSwcKeyFunctions::activateVFFunctionChainTemporaryBreakAtEnd,
       {"disableInsertSecuringStitchesInSingleMode", securing + "receiveEvSWCPrimeFunctionChain()",
        securing + "receiveEvSwcStartFunctionChainSecuring()"}},
      {"FunctionChainFootControllerBackKick", "CInOpFunctionChainFootControllerBackKick", 49,
       &CSwcKeyFunctions::activateVFFunctionChainFootControllerBackKick, {"doReleaseNeedleToggle"}},
  };
  // The controller and processor mocks append to this one list, so it shows the order of their
  // calls within a run as well as the calls themselves.
  std::vector<std::string> effects;
  ON_CALL(controller, disableFunctionChains()).WillByDefault([&effects] { effects.emplace_back("disableFunctionChains"); });
  ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
      .WillByDefault([&effects](const TParameterPtr& written, auto...) {
        effects.push_back(std::to_string(written->getId()) + "=" +
                          std::to_string(written->getValue(PARI::TEMP, true)->getLong()));
        return true;
      });
  ON_CALL(controller, isSewingModeActive()).WillByDefault(Return(true));
  ON_CALL(controller, changeSecuringStitchMode(_, _)).WillByDefault([&effects](auto...) {
    effects.emplace_back("changeSecuringStitchMode");
    return true;
  });
  ON_CALL(controller, disableInsertSecuringStitchesInSingleMode()).WillByDefault([&effects] {
    effects.emplace_back("disableInsertSecuringStitchesInSingleMode");
    return true;
  });
  ON_CALL(controller, doReleaseNeedleToggle()).WillByDefault([&effects] {
    effects.emplace_back("doReleaseNeedleToggle");
    return true;
  });
  SWC::CSwcOperations operations(&controller);
  VFM::CKeyCodeHandler& handler = KeyCodeHandlerRuntime::handler();
  CSwcKeyFunctions keys(&controller, &handler);
  // The activation states belong to the class and not to the object, so another test's activations
  // would still count here. They are reset again at the end for the same reason.
  CSwcKeyFunctions::resetActivationStates();
  keys.startBehavior(operations);
  keys.activateVFFunctionChainSecuring(false);
  std::map<std::string, SWC::COperationAdapter*> adapters;
  // The adapters are looked up by label, so the table above need not follow the order of the
  // slots. A label used twice would shrink the map, and the size check below would notice.
  for (std::size_t slot = 0; slot < SWC::kFilledKeyAdapterCount; ++slot) {
    SWC::COperationAdapter* adapter = keys.getAdapter(static_cast<SWC::EKeyAdapter>(slot));
    ASSERT_NE(adapter, nullptr);
    adapters[adapter->getName()] = adapter;
  }
  ASSERT_EQ(adapters.size(), cases.size()) << "ten labels";
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    SWC::COperationAdapter* adapter = adapters.at(c.label);
    EXPECT_STREQ(adapter->getInOperation()->getOperationName(), c.target);
    EXPECT_FALSE(adapter->getFlag());
    // For back stepping and reverse sewing one call activates both the start and the stop adapter.
    // Each still has its own row, since each runs another in-operation.
    ASSERT_TRUE((keys.*c.activate)(true));
    EXPECT_NE(adapter->getHandle(), 0);
    // Drops what the activation itself did, so that the comparison sees the effects of the key
    // alone.
    effects.clear();
    lines.clear();
    fire(c.code);
    // The admitted requests show up as trace lines and are appended after the mocks' entries. In
    // an expected list they therefore come last, whatever the real interleaving was.
    constexpr std::string_view kAdmitted = " /-/ ";
    for (const std::string& line : lines.lines()) {
      const std::size_t at = line.find(kAdmitted);
      if (at != std::string::npos) effects.push_back(line.substr(at + kAdmitted.size()));
    }
    EXPECT_EQ(effects, c.effects);
    // The chains take what was admitted, so that the next request of the
    // same kind is admitted too.
    vyxtest::CSewingControllerMock::takeChainEvents();
    // Functions 2 and 3 each serve two rows. Unless a row takes its adapter off again, the next
    // firing would run both in-operations and the effects would mix.
    ASSERT_TRUE((keys.*c.activate)(false));
    EXPECT_EQ(stacked(handler, *adapter), 0U);
  }
  // Takes the adapters off the handler while the key functions and operations they lead to still
  // exist. Both are locals of this test, whereas the handler belongs to the runtime.
  keys.detachKeyCodeHandler();
  CSwcKeyFunctions::resetActivationStates();
}

// ---- the geometry gate ----

TEST_F(SwcInOutOperation, GeometryChangesAreGatedByTheVetoTheMoveAndTheAllowedRange) {
  struct SCase {
    bool multiPatternMove;
    bool vetoed;
    bool rangePublished;
    std::vector<double> range;
    bool allowed;
  };
  // In a combination the veto alone decides: a range that would pass does not help, and an empty
  // one does not hurt. Outside it a change that is not vetoed is allowed, and a vetoed one depends
  // on the range: none published allows it, a published empty one refuses it, {-2, 2} passes and
  // {-3, 0, 3} does not.
  const std::vector<SCase> cases{
      {true, true, true, {-2.0, 2.0}, false},  {true, false, true, {}, true},
      {false, false, true, {}, true},          {false, true, false, {}, true},
      {false, true, true, {}, false},          {false, true, true, {1.0}, true},
      {false, true, true, {-2.0, 2.0}, true},  {false, true, true, {-3.0, 0.0, 3.0}, false},
  };
  SWC::CInOperation operation(&controller);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SCase& c = cases[i];
    // Without this the fourth case, which publishes no range, would still find the one of the case
    // before.
    PARI::detail::forgetLastParameterValues();
    if (c.rangePublished) {
      publishedValue(TParameterConstPtr(new CParameter(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, new CVariant(c.range))));
    }
    ON_CALL(controller, isCombinationMode()).WillByDefault(Return(c.multiPatternMove));
    ON_CALL(controller, isUpdateInWindowVetoed()).WillByDefault(Return(c.vetoed));
    EXPECT_EQ(operation.isGeometryChangeAllowed(), c.allowed) << "case " << i;
  }
}

TEST_F(SwcInOutOperation, TheNeedleBarCorrectionIsClearedOnlyWhileUpdatesAreNotVetoed) {
  SWC::CInOperation operation(&controller);
  // The first call is vetoed and the second is not. The controller must be told exactly once
  // across the two, so it is the second call that clears the correction.
  EXPECT_CALL(controller, isUpdateInWindowVetoed()).WillOnce(Return(true)).WillOnce(Return(false));
  EXPECT_CALL(controller, setNeedleBarRangeFitted(false)).Times(1);
  operation.resetNeedleBarRangeCorrection();
  operation.resetNeedleBarRangeCorrection();
}

// ---- stitch-length multiples ----

TEST_F(SwcInOutOperation, ALengthBecomesTheNearestMultipleOfTheStitchLengthWithinTheLimits) {
  struct SCase {
    float value;
    bool limitsHaveRange;
    float min;
    float max;
    float stitchLength;
    float fitted;
    float fittedMin;
    float fittedMax;
  };
  // 7.2 / 2.5 = 2.88 rounds to 3 and gives 7.5, 6.2 / 2.5 = 2.48 gives 5, and the half at 6.25
  // goes up to 7.5. The limits come last and win over the multiple: 49 becomes 50 and is cut to
  // 20, 0.4 becomes 0 and is raised to 3. A minimum of -3 turns into 0, and without limits the
  // range is 0 to 10000.
  constexpr SCase kCases[] = {
      {7.2F, true, 0.0F, 50.0F, 2.5F, 7.5F, 0.0F, 50.0F},   {6.2F, true, 0.0F, 50.0F, 2.5F, 5.0F, 0.0F, 50.0F},
      {6.25F, true, 0.0F, 50.0F, 2.5F, 7.5F, 0.0F, 50.0F},  {49.0F, true, 0.0F, 20.0F, 2.5F, 20.0F, 0.0F, 20.0F},
      {0.4F, true, 3.0F, 20.0F, 2.5F, 3.0F, 3.0F, 20.0F},   {4.0F, true, -3.0F, 20.0F, 2.5F, 5.0F, 0.0F, 20.0F},
      {12.0F, false, 0.0F, 0.0F, 4.0F, 12.0F, 0.0F, 10000.0F},
  };
  SWC::COutOperation operation(&controller);
  for (const SCase& c : kCases) {
    // The target starts with another id and without limits. What it holds afterwards, id and
    // limits included, has to come from the limits parameter, of which the value 1 is not used.
    TParameterPtr target(new CParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, new CVariant(c.value)));
    const TParameterConstPtr limits =
        c.limitsHaveRange ? TParameterConstPtr(floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 1.0F, c.min, c.max))
                          : TParameterConstPtr(new CParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, new CVariant(1.0F)));
    operation.fitToStitchLengthMultiple(target, limits, c.stitchLength);
    // The target takes over the id of the limits parameter, so after the call it stands for
    // another parameter than before.
    EXPECT_EQ(target->getId(), PARI::SEW_PATTERN_TAPERING_LENGTH) << c.value;
    EXPECT_FLOAT_EQ(valueOf(target), c.fitted) << c.value;
    EXPECT_FLOAT_EQ(target->getMin()->getFloat(), c.fittedMin) << c.value;
    EXPECT_FLOAT_EQ(target->getMax()->getFloat(), c.fittedMax) << c.value;
  }
}

TEST_F(SwcInOutOperation, WithoutValuesOrAStitchLengthTheTargetStaysAsItWas) {
  SWC::COutOperation operation(&controller);
  const TParameterConstPtr limits = floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 1.0F, 0.0F, 5.0F);
  TParameterPtr empty(new CParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH));
  // A fit gives the target another id and new limits, so the address serves as the mark that
  // nothing was done. It is remembered before each group of calls.
  const CParameter* const before = empty.get();
  operation.fitToStitchLengthMultiple(empty, limits, 2.0F);
  EXPECT_EQ(empty.get(), before) << "target without value";
  TParameterPtr target = floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 3.3F, 0.0F, 9.0F);
  const CParameter* const given = target.get();
  operation.fitToStitchLengthMultiple(target, TParameterConstPtr(new CParameter(PARI::SEW_PATTERN_TAPERING_LENGTH)),
                                      2.0F);
  EXPECT_EQ(target.get(), given) << "limits without value";
  // A length of 0 has no multiples to round to and would mean a division by zero, so it is refused
  // like a missing value.
  operation.fitToStitchLengthMultiple(target, limits, 0.0F);
  EXPECT_EQ(target.get(), given) << "no stitch length";
  EXPECT_FLOAT_EQ(valueOf(target), 3.3F);
}

// ---- stitch and snapshot updates ----

TEST_F(SwcInOutOperation, StitchAndSnapshotUpdatesReachTheControllerInOrder) {
  SWC::COutOperation operation(&controller);
  {
    ::testing::InSequence order;
    // The four calls made below are checked in this order. The last argument of
    // updateStitchAndSnapShot arrives here as the second one, and the stitch is updated before the
    // snapshot is asked for.
    EXPECT_CALL(controller, doUpdateCurrentStitch(12, true)).WillOnce(Return(true));
    EXPECT_CALL(controller, snapShotUpdateAll());
    EXPECT_CALL(controller, doUpdateCurrentStitch(3, false)).WillOnce(Return(true));
    EXPECT_CALL(controller, requestPatternSnapShot(2));
    EXPECT_CALL(controller, requestPatternSnapShot(0));
  }
  operation.updateStitchAndSnapShot(-1, 12, false, true);
  // With pattern 2 a snapshot of that pattern is requested, while the call before with -1 had all
  // of them updated. Index 0 in the next call is an ordinary pattern and not a sign for none.
  operation.updateStitchAndSnapShot(2, 3, true, false);
  operation.updateSnapShot(0);
  EXPECT_FALSE(operation.isNotificationSuppressed());
}

// ---- the presser-foot recommendation ----

class PresserFootRecommendation : public SwcInOutOperation {
 protected:
  // The base runs first because it empties the store that the available names go into. Of the
  // recommended feet just those in this list are kept, so a test that names 9Z gets it dropped.
  void SetUp() override {
    SwcInOutOperation::SetUp();
    controlLink(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, textParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "1C,2A"));
    publishedValue(textParameter(PARI::VYX_PRESSER_FOOT_AVAILABLE_NAMES, "1C,1D,2A,3A,20D"));
  }
  // What one run published as the recommendation, "<none>" for nothing.
  std::string recommendation() {
    // Clears the record and makes a new operation each time, so that a test can ask repeatedly and
    // compare what one run alone has published.
    published.clear();
    SWC::CInOperation operation(&controller);
    operation.updatePresserFootRecommendation();
    // Publishing nothing is a result of its own and must differ from an empty recommendation,
    // hence the text that no foot is called.
    if (published.empty()) return "<none>";
    EXPECT_EQ(published.size(), 1U);
    EXPECT_EQ(published.back()->getId(), PARI::VYX_PRESSER_FOOT_RECOMMENDATION);
    EXPECT_EQ(published.back()->getMin(), nullptr);
    EXPECT_EQ(published.back()->getMax(), nullptr);
    return published.back()->getValue(PARI::TEMP, true)->getString();
  }
};

TEST_F(PresserFootRecommendation, APunchNeedleOrPlateRecommendsFoot45WhateverElseHolds) {
  // The upper feed is on, which would normally filter for its own feet. It must not matter here,
  // and neither the link's recommendation nor the common one may be asked for.
  ON_CALL(controller, isUpperFeedActivated()).WillByDefault(Return(true));
  EXPECT_CALL(processor, getParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, _, _, _, _)).Times(0);
  EXPECT_CALL(processor, getCommonPresserFootRecommendation(_)).Times(0);
  publishedValue(textParameter(PARI::VYX_NEEDLE_NAME, "PUNCH"));
  EXPECT_EQ(recommendation(), "45");
  // Removes the needle's name, so that the plate alone has to lead to 45. The available names go
  // with it, and 45 is not among them anyway: this foot is not checked against the list.
  PARI::detail::forgetLastParameterValues();
  publishedValue(textParameter(PARI::VYX_STITCH_PLATE_NAME, "PUNCH"));
  EXPECT_EQ(recommendation(), "45");
  EXPECT_TRUE(wrote("SWC/Info/Default> PresserFootRecommendation: VYX_PRESSER_FOOT_RECOMMENDATION = 45"));
  EXPECT_FALSE(lines.has("No PresserFootRecommendation for Dualfeed found --> regular rcommendation set instead"));
}

TEST_F(PresserFootRecommendation, WithoutTheProcessorOrItsLinkNothingIsPublished) {
  controlLink(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, TParameterConstPtr());
  EXPECT_EQ(recommendation(), "<none>");
  // Even a punch needle, which needs no recommendation from the link, gives no result once the
  // processor is gone. The processor is checked before the needle.
  publishedValue(textParameter(PARI::VYX_NEEDLE_NAME, "PUNCH"));
  SWC::setUniversalSewingProcessor(nullptr);
  EXPECT_EQ(recommendation(), "<none>");
}

TEST_F(PresserFootRecommendation, TheFeetOfTheSourceThatAppliesAreKeptWhenAvailable) {
  struct SCase {
    const char* name;
    bool sidewaysPublished;
    bool sideways;
    bool common;
    bool multiPatternMove;
    const char* link;
    const char* expected;
  };
  // The sideways names come first, then the common ones, then the link's. Of "2A,3A,4X" the
  // available 2A and 3A stay, of "1C,8Q" just 1C, and "2A,9Z,1C" keeps its order as "2A,1C". If
  // nothing is left the standard foot 5A is taken, and in a combination 7B is taken although the
  // link's 2A is available.
  const std::vector<SCase> cases{
      {"sideways motion", true, true, false, false, "1C", "2A,3A"},
      {"sideways name without motion: common", true, false, true, false, "1C", "1C"},
      {"common recommendation", false, false, true, false, "2A", "1C"},
      {"the link's own feet", false, false, false, false, "2A,9Z,1C", "2A,1C"},
      {"none available: the single-mode foot", false, false, false, false, "9Z", "5A"},
      {"multi-pattern move: the combination foot", false, false, false, true, "2A", "7B"},
  };
  // Neither 5A nor 7B is in the list of available feet, so the expected results also show that the
  // standard feet are taken without that check.
  publishedValue(textParameter(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_SINGLE_MODE, "5A"));
  publishedValue(textParameter(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_COMBINATION_MODE, "7B"));
  for (const SCase& c : cases) {
    if (c.sidewaysPublished) {
      publishedValue(textParameter(PARI::SEW_PRESSER_FOOT_SIDEWAY_MOTION_NAME_COMBINATION_MODE, "2A,3A,4X"));
    } else {
      // A parameter without a value replaces the name published by an earlier case. Skipping the
      // call would leave that name in the store.
      publishedValue(TParameterConstPtr(new CParameter(PARI::SEW_PRESSER_FOOT_SIDEWAY_MOTION_NAME_COMBINATION_MODE)));
    }
    controlLink(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, textParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, c.link));
    ON_CALL(controller, isCombinationMode()).WillByDefault(Return(c.multiPatternMove));
    ON_CALL(controller, hasSidewaysMotion(_)).WillByDefault(Return(false));
    // A later default with a matching argument goes before the general one above. The sideways
    // answer is thus given for the right argument alone, true outside a combination and false in
    // one, and a wrong argument gets false.
    ON_CALL(controller, hasSidewaysMotion(!c.multiPatternMove)).WillByDefault(Return(c.sideways));
    // The names are filled in even if the answer is false. An operation that ignored the answer
    // would take 1C from them, and the cases that expect the link's own feet or a standard foot
    // would fail.
    ON_CALL(processor, getCommonPresserFootRecommendation(_))
        .WillByDefault(DoAll(SetArgReferee<0>(std::string("1C,8Q")), Return(c.common)));
    EXPECT_EQ(recommendation(), c.expected) << c.name;
  }
}

TEST_F(PresserFootRecommendation, TheStandardFeetAreFootOneWhenNoneWasPublished) {
  controlLink(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, textParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "9Z"));
  EXPECT_EQ(recommendation(), "1");
  ON_CALL(controller, isCombinationMode()).WillByDefault(Return(true));
  // In the combination the foot comes from the standard name at once, so the available 2A of the
  // link does not matter. Before that, 9Z led to the standard foot because it is not available.
  controlLink(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, textParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "2A"));
  EXPECT_EQ(recommendation(), "1");
}

TEST_F(PresserFootRecommendation, TheUpperFeedKeepsTheDualFeedFeetAndOtherwiseTheOthers) {
  struct SCase {
    bool upperFeed;
    const char* link;
    const char* expected;
    bool traced;
  };
  // With the upper feed 1C is dropped from "1C,1D,20D". If that leaves no foot, as with "1C,2A",
  // the list stays as it was and the trace says so. Without the upper feed 1D is dropped, while
  // 20D passes in both settings.
  const std::vector<SCase> cases{
      {true, "1C,1D,20D", "1D,20D", false},
      {true, "1C,2A", "1C,2A", true},
      {false, "1C,1D,2A", "1C,2A", false},
      {false, "1D,20D", "20D", false},
  };
  for (const SCase& c : cases) {
    // The line about the missing foot is expected in one case only, so what the case before wrote
    // must be gone.
    lines.clear();
    controlLink(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, textParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, c.link));
    ON_CALL(controller, isUpperFeedActivated()).WillByDefault(Return(c.upperFeed));
    EXPECT_EQ(recommendation(), c.expected) << c.link;
    EXPECT_EQ(wrote("SWC/Info/Processing> No PresserFootRecommendation for Dualfeed found --> regular "
                    "rcommendation set instead"),
              c.traced)
        << c.link;
  }
}

// ---- resolution fitting (over the axes of the axis server) ----

// The axes answer their limits unmounted: needle position X -25 to 25 steps
// over -4.5 to 4.5 mm, feed Y up to 100 steps and 5 mm, its minimum's upper
// end at 0 mm.
class ResolutionFitting : public swcstrategytest::SwcStrategies {
 protected:
  // The parameter after fitting with the configuration keys set.
  TParameterPtr fitted(const std::map<std::string, std::string>& keys, TParameterPtr parameter) {
    // The controller gets a plain pointer to the configuration, so this local has to live until
    // the fitting is done. The next call replaces the answer with its own configuration.
    const auto configuration = swcstrategytest::configured(keys);
    ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(Return(configuration.get()));
    // The fitting runs inside onSwc and the helper reads the result after it has returned. The
    // parameter is passed on by reference, so the caller gets back what the operation made of it.
    onSwc([&] {
      SWC::COutOperation operation(&controller);
      operation.fitParameterToResolution(parameter);
    });
    return parameter;
  }
  NiceMock<vyxtest::CSewingControllerMock> controller;
};

struct SFitCase {
  const char* name;
  std::map<std::string, std::string> keys;
  std::int32_t id;
  float value;
  float min;
  float max;
  float fittedValue;
  float fittedMin;
  float fittedMax;
};

TEST_F(ResolutionFitting, ScalesAndTheCuttingWidthSnapToTheirAxisOrGuiResolution) {
  // The value and both limits snap to the nearest multiple of the step. Width on the axis: 9 / 50
  // = 0.18, so 2.75 / 0.18 = 15.3 gives 15 steps or 2.7, and 6.9 gives 38 steps or 6.84. On the
  // GUI step 0.5 the limits may move outwards, 6.9 to 7.0. If both keys are set, the axis wins.
  const std::vector<SFitCase> cases{
      // needle X: 9 mm over 50 steps
      {"width to the axis", {{"FitCuttingSpaceWidthToResolution", "1"}}, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH,
       2.75F, 0.2F, 6.9F, 2.7F, 0.18F, 6.84F},
      {"the axis before the GUI",
       {{"FitCuttingSpaceWidthToResolution", "1"},
        {"FitCuttingSpaceWidthToGUIResolution", "1"},
        {"CuttingSpaceWidthGUIResolution", "0.5"}},
       PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.75F, 0.2F, 6.9F, 2.7F, 0.18F, 6.84F},
      {"width to the GUI",
       {{"FitCuttingSpaceWidthToGUIResolution", "1"}, {"CuttingSpaceWidthGUIResolution", "0.5"}},
       PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.7F, 0.2F, 6.9F, 2.5F, 0.0F, 7.0F},
      // 1 / 50 steps
      {"scale X to the axis", {{"FitScaleXToResolution", "1"}}, PARI::SEW_SCALE_X, 1.013F, 0.5F, 2.0F, 1.02F, 0.5F,
       2.0F},
      // 1 / (9 mm / 0.5)
      {"scale X to the GUI", {{"FitScaleXToGUIResolution", "1"}, {"ScaleXGUIResolution", "0.5"}}, PARI::SEW_SCALE_X,
       1.04F, 0.5F, 2.0F, 19.0F / 18.0F, 0.5F, 2.0F},
      // 1 / 100 steps
      {"scale Y to the axis", {{"FitScaleYToResolution", "1"}}, PARI::SEW_SCALE_Y, 1.234F, 0.5F, 2.0F, 1.23F, 0.5F,
       2.0F},
      // 1 / ((5 - 0) mm / 0.25)
      {"scale Y to the GUI", {{"FitScaleYToGUIResolution", "1"}, {"ScaleYGUIResolution", "0.25"}}, PARI::SEW_SCALE_Y,
       1.234F, 0.5F, 2.0F, 1.25F, 0.5F, 2.0F},
      // unchanged
      {"a GUI resolution of 0", {{"FitCuttingSpaceWidthToGUIResolution", "1"}},
       PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.75F, 0.2F, 6.9F, 2.75F, 0.2F, 6.9F},
      {"no key", {}, PARI::SEW_SCALE_X, 1.013F, 0.5F, 2.0F, 1.013F, 0.5F, 2.0F},
      {"another id", {{"FitScaleXToResolution", "1"}, {"FitCuttingSpaceWidthToResolution", "1"}},
       PARI::SEW_BALANCE_X, 1.013F, 0.5F, 2.0F, 1.013F, 0.5F, 2.0F},
  };
  for (const SFitCase& c : cases) {
    const TParameterPtr result = fitted(c.keys, floatParameter(c.id, c.value, c.min, c.max));
    // The steps are quotients that a float cannot hold exactly, so the results are compared with a
    // tolerance. It is far below the smallest step used here, 0.01, so a result one step off still
    // fails.
    EXPECT_NEAR(valueOf(result), c.fittedValue, 1e-4) << c.name;
    EXPECT_NEAR(result->getMin()->getFloat(), c.fittedMin, 1e-4) << c.name;
    EXPECT_NEAR(result->getMax()->getFloat(), c.fittedMax, 1e-4) << c.name;
  }
}

TEST_F(ResolutionFitting, WithoutTheProcessorNothingIsFitted) {
  // The key is set and the value 1.013 would snap to 1.02 with a processor installed, as in the
  // table above. That it stays shows that the missing processor stopped the fitting.
  SWC::setUniversalSewingProcessor(nullptr);
  const TParameterPtr result = fitted({{"FitScaleXToResolution", "1"}}, floatParameter(PARI::SEW_SCALE_X, 1.013F, 0.5F, 2.0F));
  EXPECT_FLOAT_EQ(valueOf(result), 1.013F);
}

}  // namespace
}  // namespace swc_in_out_operation_test
