// The out-operations of machine functions: each class's handlers against the
// common path (fetch and publish), the snapshot updates, the skip decision
// and the clutch, both pressures and the default, the thread-tension exit,
// the strategies and the fabric-feed-X gate, the element indexes (titles,
// wrap, repetition counter, limits, mirror, sibling follow), the sibling
// zoom and rewind, the mode toggle, reverse sewing, repeats, scales, the
// speed restriction, the segment change and the tool texts.
#include "sewing/execution/swc/out_op_machine_functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_thread.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/out_op_test_support.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"
#include "support/universal_sewing_processor_mock.h"

namespace out_op_machine_functions_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;
using SWC::COutOperation;
using TLines = std::vector<std::string>;
using outoptest::THandler;
using outoptest::variantText;

// The value in effect, with the limits when there are any.
std::string parameterText(const TParameterConstPtr& p) {
  // Gives the text that the log lines compare, such as "70=1" for id 70 with value 1. The value is
  // asked for in the TEMP layer with fallback, so a parameter whose TEMP was cleared shows its
  // USER value. The handle is dereferenced at once, so callers that may get a null one test it
  // first and log "none" themselves.
  std::string text = std::to_string(p->getId()) + "=" + variantText(p->getValue(PARI::TEMP, true));
  // One limit is enough to print the bracket, and the missing one then reads "none", as in "1=500
  // [none,1000]". A parameter without limits prints no bracket at all, so an expected line also
  // states whether limits went along.
  if (p->getMin() != nullptr || p->getMax() != nullptr) {
    text += " [" + variantText(p->getMin()) + "," + variantText(p->getMax()) + "]";
  }
  return text;
}

using outoptest::kHandlers;
// The enumerators serve as indexes into kHandlers, so their order must match that table. Several
// tests loop from CLRange to CLExit and so also need the five CL entries to stay first and next to
// each other.
enum EHandler : std::size_t { CLRange, CLScope, CLValue, CLEnter, CLExit, SORange, SOScope, SOValue, SOEnter, SOExit };

// A processor whose control links (by id, pattern and segment) and state
// outputs (by id) are tables, and a controller that notes what reaches it
// in one log.
class OutOpMachineFunctions : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    // Last parameter values are kept outside the fixture, so one left by an earlier test could
    // change what an operation publishes here. They are dropped before anything else runs, and
    // TearDown drops them again for the tests that follow.
    PARI::detail::forgetLastParameterValues();
    // The element index operation keeps indexes for the whole class. Without this reset a title
    // published in an earlier test would count as already shown, and the title test would miss its
    // first line.
    SWC::COutOpElementIndex::resetClassWideIndexes();
    // Operations find the processor through this global registration and not through a constructor
    // argument. That is why tests change the fixture's position and count fields to steer even a
    // static function such as computeSkipDecision.
    SWC::setUniversalSewingProcessor(&processor);
    wireProcessor();
    wireController();
  }
  // Events still queued on the thread are dispatched first, while the processor is registered and
  // the tables are alive. Unregistering before that would let those events run against a missing
  // processor.
  void TearDown() override {
    while (oxf::OMEvent* ev = swcThread.takeEvent()) swcThread.dispatchEvent(ev);
    // The mock is a member of this fixture and dies with it, so the global pointer must be cleared
    // here or it would dangle into the next test.
    SWC::setUniversalSewingProcessor(nullptr);
    SWC::COutOpElementIndex::resetClassWideIndexes();
    PARI::detail::forgetLastParameterValues();
    // Some tests raise the trace level to count messages. The level belongs to the shared trace
    // source and would otherwise stay raised for later tests.
    SWC::traceSource().resetLevel();
    SystemRuntime::TearDown();
  }

  // Stores a link under id, pattern and segment, where -1 stands for no pattern or no segment. A
  // second call with the same key replaces the parameter, which is how loops change a value
  // between cases. The returned handle is the stored object, so a test can still set its USER or
  // TEMP layer afterwards.
  template <class T>
  TParameterPtr link(std::int32_t id, T value, std::int32_t pattern = -1, std::int32_t segment = -1) {
    TParameterPtr p(new CParameter(id, new CVariant(value)));
    links[{id, pattern, segment}] = p;
    return p;
  }
  // Makes a link that exists but carries no value. This is a different case from a missing link:
  // the skip count, for example, takes the common path here, while the repeat count traces and
  // stops when the link is missing.
  TParameterPtr linkWithout(std::int32_t id) {
    TParameterPtr p(new CParameter(id));
    links[{id, -1, -1}] = p;
    return p;
  }
  // State outputs are keyed by id alone, without pattern or segment. Tests that need limits or an
  // output without value write to the table directly.
  template <class T>
  TParameterPtr output(std::int32_t id, T value) {
    TParameterPtr p(new CParameter(id, new CVariant(value)));
    outputs[id] = p;
    return p;
  }
  // Puts a value into the store of last parameter values as if it had been published before,
  // without adding a line to the log. The tool tests use it for the foot names and the needle
  // name.
  static void published(std::int32_t id, CVariant* value) {
    PARI::detail::rememberLastParameterValue(TParameterConstPtr(new CParameter(id, value)));
  }

  // What the handler of a plain out-operation does for the id.
  TLines commonPath(THandler handler, std::int32_t id) { return outoptest::commonPath(controller, log, handler, id); }
  // Empties the log before the action, so the result holds just what the action caused. Because
  // each call clears and takes for itself, a run and a commonPath may stand in the same comparison
  // although they share one log.
  template <class F>
  TLines run(F&& action) {
    log.take();
    action();
    return log.take();
  }
  // Takes the first list by value and appends to that copy, so constants such as withoutValue can
  // be reused in several expectations.
  static TLines plus(TLines a, const TLines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  // Both tables are read when the mock is called, so a test may add, replace or clear entries
  // between two calls of the same operation.
  outoptest::TLinks links;
  outoptest::TOutputs outputs;
  vyxtest::CStringLog log;
  // The start position is action 5 of segment 0 in pattern 2. With three patterns and a group from
  // 0 to 2 this is the last pattern of the run, and "snapshot 2" in the expected lines is this
  // pattern index.
  std::int32_t pattern = 2;
  std::int32_t segment = 0;
  std::int32_t action = 5;
  std::int32_t patterns = 3;
  // Four segments match a sibling index with the limits 0 to 3, since 3 + 1 = 4. Tests set 5 to
  // break that match and see the sibling handling step back.
  std::int32_t segments = 4;
  std::int32_t actions = 6;
  std::int32_t groupFirst = 0;
  std::int32_t groupLast = 2;
  std::int32_t combinationSpeed = -1;  // none: the processor leaves the caller's
  bool fabricFeedX = true;
  bool clutch = true;
  bool combination = false;
  bool vetoed = false;
  // A refused write is still logged, so a test can tell a write that was tried and refused from
  // one that was never tried.
  bool refuseWrites = false;
  // Stays null except in the test of ignored speed restrictions, so the other tests run the
  // operations against a controller that has no configuration.
  SWC::CSwcConfiguration* configuration = nullptr;
  oxf::OMThread swcThread{"SWC"};

 private:
  void wireProcessor() {
    using ::testing::_;
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault([this](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = pattern;
          s = segment;
          a = action;
          return 0;
        });
    ON_CALL(processor, getCurrentChildCounts(_, _, _))
        .WillByDefault([this](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = patterns;
          s = segments;
          a = actions;
          return true;
        });
    outoptest::serveLinksAndOutputs(processor, links, outputs);
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const TParameterPtr& p, const USPI::CElementScope* scope, bool a, bool b, bool c,
                              std::int32_t layer) {
          std::string where;
          // A write without a scope logs no place, while a scoped one logs pattern and segment,
          // such as "at 2/-1" for the whole pattern and "at 2/1" for its segment 1.
          if (scope != nullptr) {
            where = " at " + std::to_string(scope->itsPatternIndex) + "/" + std::to_string(scope->itsSegmentIndex);
          }
          // The line holds the parameter, the place, the three flags as t or f and the layer.
          // "write 519=0.4 ttf L2" thus means id 519 with 0.4, the flags true, true, false and
          // layer 2, and a change in any flag breaks the expectation.
          log.add("write " + parameterText(p) + where + " " + (a ? "t" : "f") + (b ? "t" : "f") + (c ? "t" : "f") +
                  " L" + std::to_string(layer));
          return !refuseWrites;
        });
    ON_CALL(processor, getCombinationValue(_, _, _)).WillByDefault([this](std::int32_t& a, std::int32_t&, bool) {
      // With the negative default the caller's variable is left untouched, so the number the
      // operation put there beforehand becomes visible. The combination speed test relies on this
      // to see 3000.
      if (combinationSpeed >= 0) a = combinationSpeed;
    });
    ON_CALL(processor, getPatternGroupBounds(_, _, _))
        .WillByDefault([this](std::int32_t& first, std::int32_t& last, std::int32_t&) {
          first = groupFirst;
          last = groupLast;
          return true;
        });
  }
  void wireController() {
    using ::testing::_;
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("publish " + parameterText(p));
    });
    ON_CALL(controller, doUpdateCurrentStitch(_, _)).WillByDefault([this](std::int32_t id, bool) {
      log.add("stitch " + std::to_string(id));
      return true;
    });
    // Adds the "snapshot" and "key" lines and answers the fabric-feed-X question. Tests change
    // fabricFeedX after SetUp and expect the new answer, so the field must be read at the time of
    // the call.
    outoptest::logSnapshotsAndKeys(controller, log, fabricFeedX);
    ON_CALL(controller, hasNeedleBarClutch()).WillByDefault([this] { return clutch; });
    ON_CALL(controller, isCombinationMode()).WillByDefault([this] { return combination; });
    ON_CALL(controller, isUpdateInWindowVetoed()).WillByDefault([this] { return vetoed; });
    ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault([this] { return configuration; });
    ON_CALL(controller, setDeclutchEnabled(_)).WillByDefault([this](bool on) {
      log.add(on ? "declutch on" : "declutch off");
    });
    ON_CALL(controller, setNeedleBarClutchState(_)).WillByDefault([this](bool skip) {
      log.add(skip ? "clutch skip" : "clutch sew");
      return true;
    });
    ON_CALL(controller, doUpdatePresserFootPressure(_)).WillByDefault([this](float x) {
      // The float is wrapped in a variant so that it gets the same text as a published value.
      // Plain std::to_string would give "0.900000" and not the "0.9" that the expectations hold.
      log.add("pressure " + variantText(std::make_unique<CVariant>(x).get()));
      return true;
    });
    ON_CALL(controller, doUpdateThreadTension()).WillByDefault([this] {
      log.add("tension update");
      return true;
    });
    ON_CALL(controller, publishThreadTension()).WillByDefault([this] {
      log.add("tension link");
      return true;
    });
    // The handle may be null, because an operation passes a missing state output on as it is. The
    // check turns that into "size strategy none" where parameterText would dereference null.
    ON_CALL(controller, doUpdateStrategyBySize(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("size strategy " + (p.isNull() ? std::string("none") : parameterText(p)));
      return true;
    });
    ON_CALL(controller, doUpdateStrategyByDirection(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("direction strategy " + (p.isNull() ? std::string("none") : parameterText(p)));
      return true;
    });
    ON_CALL(controller, doPassToProcessor(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("pass " + (p.isNull() ? std::string("none") : parameterText(p)));
      return true;
    });
    // One-letter titles tell the two sources apart: 'C' in a published title came from the
    // combination and 'P' from the pattern. A segment has no such source, and its title is
    // expected as 'unknown'.
    ON_CALL(controller, getCombinationTitle(_)).WillByDefault([](std::string& t) {
      t = "C";
      return true;
    });
    ON_CALL(controller, getCurrentPatternTitle(_)).WillByDefault([](std::string& t) { t = "P"; });
    ON_CALL(controller, publishElementPointerIndex()).WillByDefault([this] { log.add("pointer"); });
    ON_CALL(controller, rewindProcessor(_, _, _)).WillByDefault([this](std::int32_t p, std::int32_t s, std::int32_t a) {
      log.add("rewind " + std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(a));
      return true;
    });
    ON_CALL(controller, enterCombinationMode()).WillByDefault([this] { log.add("combination mode"); });
    ON_CALL(controller, enterSingleMode()).WillByDefault([this] { log.add("single mode"); });
    ON_CALL(controller, updateControlLink(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("apply " + std::to_string(p->getId()));
      return true;
    });
    ON_CALL(controller, resetScaleReference()).WillByDefault([this] { log.add("scale reference"); });
    ON_CALL(controller, doSetSpeedRestriction(_)).WillByDefault([this](std::int32_t v) {
      log.add("speed " + std::to_string(v));
      return true;
    });
    ON_CALL(controller, doRevokeSpeedRestriction()).WillByDefault([this] {
      log.add("revoke speed");
      return true;
    });
  }
};

// ---- the handlers each class leaves to the common path ----

TEST_F(OutOpMachineFunctions, TheHandlersAClassDoesNotNameKeepTheCommonPath) {
  using namespace PARI;
  // Each case builds a fresh operation through a factory, since the constructors differ and no
  // state may pass from one class to the next. The id selects the link or output used, and common
  // lists the handlers that must log exactly what the plain operation logs.
  struct SCase {
    std::function<std::unique_ptr<COutOperation>()> make;
    std::int32_t id;
    std::vector<EHandler> common;
  };
  // A handler left out of a row has behaviour of its own and is covered by a later test. The first
  // row, for instance, omits CLRange and CLValue, which update the stitch and the snapshot. When a
  // class gains its own handler, its entry here has to go.
  const SCase cases[] = {
      {[&] { return std::make_unique<SWC::COutOpRestrictedRangeX>(&controller); }, SEW_RESTRICTED_RANGE_X,
       {CLScope, CLEnter, CLExit, SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpUpdateSnapShot>(&controller, false); }, SEW_BALANCE_Y,
       {CLScope, SOScope, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpSkipStitches>(&controller); }, SEW_SKIP_STITCHES_COUNT,
       {CLRange, SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpPresserFootPressure>(&controller); }, SEW_PRESSER_FOOT_PRESSURE,
       {CLExit, SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpDedicatedPresserFootPressure>(&controller); },
       SEW_DEDICATED_PRESSER_FOOT_PRESSURE, {CLExit, SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpToggleSingleCombiMode>(&controller); }, SEW_MODE_IS_COMBINATION,
       {SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpThreadTension>(&controller); }, SEW_THREAD_TENSION,
       {SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpThreadTensionStrategy>(&controller); }, SEW_THREAD_TENSION_STRATEGY,
       {CLRange, CLScope, CLValue, CLEnter, CLExit, SORange}},
      {[&] { return std::make_unique<SWC::COutOpThreadTensionStrategyDirectionalSewing>(&controller); },
       SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, {CLRange, CLScope, CLValue, CLEnter, CLExit, SORange}},
      {[&] { return std::make_unique<SWC::COutOpTieUpStrategy>(&controller); }, SEW_PATTERN_TIE_UP_STRATEGY,
       {CLRange, CLScope, CLValue, CLEnter, CLExit, SORange, SOScope}},
      {[&] { return std::make_unique<SWC::COutOpElementIndex>(&controller); }, SEW_ELEMENT_PATTERN_INDEX,
       {CLRange, CLScope, CLValue, CLEnter, CLExit, SORange, SOScope, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpPatternSiblingIndex>(&controller); }, SEW_PATTERN_SIBLING_INDEX,
       {CLRange, CLScope, CLExit, SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpPermanentReverseY>(&controller); }, SEW_PERMANENT_REVERSE_Y,
       {CLRange, CLScope, SORange, SOScope}},
      {[&] { return std::make_unique<SWC::COutOpTemporaryReverseYIsNotAllowed>(&controller); },
       SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, {CLRange, CLScope, CLValue, CLEnter, CLExit, SORange, SOScope}},
      {[&] { return std::make_unique<SWC::COutOpRepeatCount>(&controller); }, SEW_PATTERN_REPEAT_COUNT,
       {SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] {
         // The chain comes from the controller mock because the constructor asserts on a null
         // chain, as a separate test below shows.
         return std::make_unique<SWC::COutOpRepeatRemainder>(&controller, controller.getItsFunctionChainSecuring());
       },
       SEW_PATTERN_REPEAT_REMAINDER, {CLRange, CLScope, CLValue, CLEnter, CLExit, SORange, SOScope, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpScaleXY>(&controller); }, SEW_SCALE_X,
       {CLExit, SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpCombinationScaleXY>(&controller); }, SEW_COMBINATION_SCALE_X,
       {SORange, SOScope, SOValue, SOEnter, SOExit}},
      // (its own revocation runs in the common exits: see the speed tests)
      {[&] { return std::make_unique<SWC::COutOpSewingSpeed>(&controller); }, SEW_MAX_SPEED,
       {SORange, SOScope, SOValue, SOEnter}},
      {[&] { return std::make_unique<SWC::COutOpSegmentChange>(&controller); }, SEW_SEGMENT_CHANGE,
       {CLRange, CLValue, CLExit, SORange, SOScope, SOValue, SOEnter, SOExit}},
      {[&] { return std::make_unique<SWC::COutOpSewingToolNotification>(&controller, nullptr); },
       VYX_NEEDLE_ALTERNATIVES, {CLExit, SOExit}},
  };
  // The values give the common path something to fetch and publish. Ids without an entry here,
  // such as the dedicated pressure or the mode, run the same comparison with a missing link, where
  // the operation must again match the plain one.
  link(SEW_RESTRICTED_RANGE_X, 1.5F);
  link(SEW_BALANCE_Y, 0.25F);
  link(SEW_SKIP_STITCHES_COUNT, std::int32_t{2});
  link(SEW_PRESSER_FOOT_PRESSURE, 0.7F);
  link(SEW_THREAD_TENSION, 4.5F);
  link(SEW_PATTERN_SIBLING_INDEX, std::int32_t{1});
  link(SEW_PERMANENT_REVERSE_Y, true);
  link(SEW_PATTERN_REPEAT_COUNT, std::int32_t{3});
  link(SEW_SCALE_X, 1.0F);
  link(SEW_COMBINATION_SCALE_X, 1.0F);
  link(SEW_MAX_SPEED, std::int32_t{800});
  link(SEW_SEGMENT_CHANGE, true);
  output(SEW_THREAD_TENSION_STRATEGY, std::int32_t{2});
  output(SEW_PATTERN_TIE_UP_STRATEGY, std::int32_t{1});
  output(SEW_ELEMENT_PATTERN_INDEX, std::int32_t{1});
  output(SEW_PATTERN_REPEAT_REMAINDER, std::int32_t{4});
  output(VYX_NEEDLE_ALTERNATIVES, "80,90");
  for (const SCase& c : cases) {
    std::unique_ptr<COutOperation> operation = c.make();
    for (const EHandler h : c.common) {
      // The expected lines come from running the plain handler against the same tables, so they
      // follow any change of the common path. It has to run first and leave the log empty, as the
      // take below must hold the lines of the tested handler alone.
      const TLines expected = commonPath(kHandlers[h].handler, c.id);
      ((*operation).*kHandlers[h].handler)(c.id);
      EXPECT_EQ(log.take(), expected) << operation->getOperationName() << " " << kHandlers[h].name;
    }
  }
}

// ---- snapshots ----

TEST_F(OutOpMachineFunctions, TheSnapshotMembersUpdateTheStitchAndTheSnapshotBeforeTheCommonPath) {
  link(PARI::SEW_RESTRICTED_RANGE_X, 1.5F);
  link(PARI::SEW_DISTORTION_Y, 0.5F);
  // The output's 0.75 differs from the link's 0.5, so a handler that fetched from the wrong side
  // would publish a visibly different value.
  output(PARI::SEW_DISTORTION_Y, 0.75F);
  SWC::COutOpRestrictedRangeX range(&controller);
  // The flag chooses how far the snapshot reaches: false updates the current pattern, logged as
  // "snapshot 2", and true updates all patterns, logged as "snapshot all". Both stand in front of
  // the same common path.
  SWC::COutOpUpdateSnapShot pattern(&controller, false);
  SWC::COutOpUpdateSnapShot whole(&controller, true);
  struct SCase {
    COutOperation* operation;
    std::int32_t id;
    EHandler handler;
    TLines before;
  };
  // 618 is the id the handler was called with, handed on to the stitch update. The stitch comes
  // before the snapshot, and the list comparison fails if the two change places.
  const TLines patternFirst{"stitch 618", "snapshot 2"};
  const TLines wholeFirst{"stitch 618", "snapshot all"};
  const SCase cases[] = {
      {&range, PARI::SEW_RESTRICTED_RANGE_X, CLRange, {"stitch 162", "snapshot all"}},
      {&range, PARI::SEW_RESTRICTED_RANGE_X, CLValue, {"stitch 162", "snapshot all"}},
      {&pattern, PARI::SEW_DISTORTION_Y, CLRange, patternFirst},
      {&pattern, PARI::SEW_DISTORTION_Y, CLValue, patternFirst},
      {&pattern, PARI::SEW_DISTORTION_Y, CLEnter, patternFirst},
      {&pattern, PARI::SEW_DISTORTION_Y, CLExit, patternFirst},
      {&pattern, PARI::SEW_DISTORTION_Y, SORange, patternFirst},
      {&pattern, PARI::SEW_DISTORTION_Y, SOValue, patternFirst},
      {&whole, PARI::SEW_DISTORTION_Y, CLValue, wholeFirst},
      {&whole, PARI::SEW_DISTORTION_Y, SOValue, wholeFirst},
  };
  for (const SCase& c : cases) {
    const TLines expected = plus(c.before, commonPath(kHandlers[c.handler].handler, c.id));
    ((*c.operation).*kHandlers[c.handler].handler)(c.id);
    EXPECT_EQ(log.take(), expected) << c.operation->getOperationName() << " " << kHandlers[c.handler].name;
  }
}

// ---- skipped stitches ----

TEST_F(OutOpMachineFunctions, WithoutANeedleBarClutchTheSkipCountIsNeitherPublishedNorApplied) {
  clutch = false;
  link(PARI::SEW_SKIP_STITCHES_COUNT, std::int32_t{2});
  SWC::COutOpSkipStitches operation(&controller);
  // Walks the five CL handlers, although CLRange otherwise belongs to the common path. Without a
  // clutch even that one has to stay silent.
  for (std::size_t h = CLRange; h <= CLExit; ++h) {
    (operation.*kHandlers[h].handler)(PARI::SEW_SKIP_STITCHES_COUNT);
    EXPECT_TRUE(log.take().empty()) << kHandlers[h].name;
  }
}

// An action is sewn when its index is a multiple of count + 1. With count 2 the divisor is 3, so
// actions 0 and 3 are sewn and 1, 2, 4 and 5 are skipped. A count that is zero, negative or not
// below the number of actions in the segment skips nothing: 5 of 6 still works, 6 of 6 does not.
TEST_F(OutOpMachineFunctions, TheSkipDecisionSkipsTheActionsBetweenMultiplesOfCountPlusOne) {
  struct SCase {
    std::int32_t count;
    std::int32_t segmentActions;
    std::vector<bool> skipped;  // for the actions 0 to 5
  };
  const SCase cases[] = {
      {0, 6, {false, false, false, false, false, false}},
      {1, 6, {false, true, false, true, false, true}},
      {2, 6, {false, true, true, false, true, true}},
      {5, 6, {false, true, true, true, true, true}},
      {6, 6, {false, false, false, false, false, false}},  // as many as the segment has: none
      {-1, 6, {false, false, false, false, false, false}},
      {-3, 6, {false, false, false, false, false, false}},
  };
  for (const SCase& c : cases) {
    // The function receives just the count, so the number of actions and the current action have
    // to reach it through the processor's answers.
    actions = c.segmentActions;
    for (std::int32_t a = 0; a < 6; ++a) {
      action = a;
      EXPECT_EQ(SWC::COutOpSkipStitches::computeSkipDecision(c.count), c.skipped[static_cast<std::size_t>(a)])
          << "count " << c.count << " action " << a;
    }
  }
}

TEST_F(OutOpMachineFunctions, WithAClutchTheCountDeclutchesAndSetsTheClutchBeforeTheCommonPath) {
  SWC::COutOpSkipStitches operation(&controller);
  // Action 1 is no multiple of 3, so a count of 2 yields "clutch skip". At action 0 or 3 the same
  // count would yield "clutch sew".
  action = 1;
  struct SCase {
    std::int32_t count;
    EHandler handler;
    TLines before;
  };
  // Declutching is switched before the clutch state is set, and the stitch, the snapshot and the
  // common path follow. A count of 0 runs the same steps with both switched back, and a mere
  // change of range leaves the clutch untouched.
  const SCase cases[] = {
      {2, CLValue, {"declutch on", "clutch skip", "stitch 213", "snapshot 2"}},
      {2, CLScope, {"declutch on", "clutch skip", "stitch 213", "snapshot 2"}},
      {2, CLEnter, {"declutch on", "clutch skip", "stitch 213", "snapshot 2"}},
      {0, CLExit, {"declutch off", "clutch sew", "stitch 213", "snapshot 2"}},
      {2, CLRange, {}},
  };
  for (const SCase& c : cases) {
    // The link is replaced before the expected lines are made, since the common path publishes the
    // count and both runs must see the same one.
    link(PARI::SEW_SKIP_STITCHES_COUNT, c.count);
    const TLines expected = plus(c.before, commonPath(kHandlers[c.handler].handler, PARI::SEW_SKIP_STITCHES_COUNT));
    (operation.*kHandlers[c.handler].handler)(PARI::SEW_SKIP_STITCHES_COUNT);
    EXPECT_EQ(log.take(), expected) << kHandlers[c.handler].name << " " << c.count;
  }
  // A link without value leaves the clutch alone and takes the common path.
  linkWithout(PARI::SEW_SKIP_STITCHES_COUNT);
  EXPECT_EQ(run([&] { operation.onCLChangeValue(PARI::SEW_SKIP_STITCHES_COUNT); }),
            commonPath(&COutOperation::onCLChangeValue, PARI::SEW_SKIP_STITCHES_COUNT));
}

// ---- presser-foot pressure ----

TEST_F(OutOpMachineFunctions, TheEffectivePressureComesFromTheDedicatedOneThePressureOrTheDefault) {
  struct SCase {
    const char* what;
    bool dedicatedUser;  // the sewer set the dedicated pressure
    bool pressure;       // 316 has a value
    TLines expected;
  };
  const SCase cases[] = {
      {"dedicated", true, true, {"pressure 0.9", "publish 519=0.9"}},
      {"regular", false, true, {"pressure 0.4", "publish 316=0.4"}},
      {"default", false, false, {"pressure 0.5", "publish 316=none"}},
  };
  SWC::COutOpPresserFootPressure operation(&controller);
  for (const SCase& c : cases) {
    links.clear();
    // The dedicated link has a value of 0.2 in all three cases, but a value alone does not make it
    // win. In the second case the regular 0.4 is used, because nothing was set in the dedicated
    // USER layer.
    const TParameterPtr dedicated = link(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 0.2F);
    if (c.dedicatedUser) dedicated->setUser(new CVariant(0.9F));
    // With TEMP cleared the USER value is the one in effect, which is why 0.9 and not 0.2 is
    // expected for both the axis and the publication.
    if (c.dedicatedUser) dedicated->clearTemp();
    if (c.pressure) {
      link(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.4F);
    } else {
      // Without any usable value the axis still gets 0.5, while 316 is published without a value.
      // The default therefore moves the foot but is not shown as a setting.
      linkWithout(PARI::SEW_PRESSER_FOOT_PRESSURE);
    }
    for (const EHandler h : {CLRange, CLScope, CLValue}) {
      (operation.*kHandlers[h].handler)(PARI::SEW_PRESSER_FOOT_PRESSURE);
      EXPECT_EQ(log.take(), c.expected) << c.what << " " << kHandlers[h].name;
    }
    operation.onCLEnterScope(PARI::SEW_PRESSER_FOOT_PRESSURE);
    const TLines entered = log.take();
    // On scope entry the pressure has to be set before anything else is reported. The remaining
    // lines depend on the common entry and are compared in full just for the default case.
    EXPECT_EQ(entered.front(), c.expected.front()) << c.what;
    if (!c.dedicatedUser && !c.pressure) {
      EXPECT_EQ(entered, (TLines{"pressure 0.5", "publish 316=none", "key 316 on"})) << "the common entry";
    }
  }
}

TEST_F(OutOpMachineFunctions, TheDedicatedPressureIsCarriedIntoThePressureAndFilledOnScopeEntry) {
  SWC::COutOpDedicatedPresserFootPressure operation(&controller);
  const std::int32_t id = PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE;
  // Set by the sewer: 316 is published with the dedicated layers.
  const TParameterPtr dedicated = link(id, 0.1F);
  // TEMP and USER hold different values so that the expectation shows which one is carried over:
  // 0.6 from TEMP while it is there, then 0.8 from USER once TEMP is cleared.
  dedicated->setTemp(new CVariant(0.6F));
  dedicated->setUser(new CVariant(0.8F));
  link(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.4F);
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }),
            plus(commonPath(&COutOperation::onCLChangeValue, id), {"publish 316=0.6", "pressure 0.6"}));
  dedicated->clearTemp();
  EXPECT_EQ(run([&] { operation.onCLChangeRange(id); }),
            plus(commonPath(&COutOperation::onCLChangeRange, id), {"publish 316=0.8", "pressure 0.8"}))
      << "the TEMP layer falls back to the sewer's value";
  // Not set by the sewer: entering the scope writes the regular pressure
  // into the dedicated TEMP layer.
  link(id, 0.6F);
  // With no USER value in the new link, entry copies the regular 0.4 into the dedicated parameter
  // on layer 2. The write comes after the common entry and before 316 is published and the axis is
  // moved.
  EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }),
            plus(commonPath(&COutOperation::onCLEnterScope, id),
                 {"write 519=0.4 ttf L2", "publish 316=0.4", "pressure 0.4"}));
  // Without the regular value the dedicated one's own is written.
  linkWithout(PARI::SEW_PRESSER_FOOT_PRESSURE);
  // The fallback 0.6 is written to the dedicated parameter, yet the axis gets 0.5. The dedicated
  // value does not count as set by the sewer and 316 has none, so the effective pressure is the
  // default.
  EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }),
            plus(commonPath(&COutOperation::onCLEnterScope, id),
                 {"write 519=0.6 ttf L2", "publish 316=none", "pressure 0.5"}));
  // Neither has a value: nothing is written, the axis gets the default.
  linkWithout(id);
  EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }),
            plus(commonPath(&COutOperation::onCLEnterScope, id), {"publish 316=none", "pressure 0.5"}));
  // A refused write changes nothing after it.
  link(id, 0.6F);
  link(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.4F);
  refuseWrites = true;
  // Just the last line is checked: whether or not the write is accepted, the axis still ends on
  // the regular 0.4.
  EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }).back(), "pressure 0.4");
}

// ---- thread tension and strategies ----

TEST_F(OutOpMachineFunctions, TheThreadTensionUpdatesInsteadOfTheCommonPathAndItsExitPublishesAsOnEntry) {
  link(PARI::SEW_THREAD_TENSION, 4.5F);
  // The handlers are called with this second id too. It publishes the tension link again but must
  // not start a tension update, which is tied to SEW_THREAD_TENSION itself.
  link(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, 0.5F);
  SWC::COutOpThreadTension operation(&controller);
  for (const EHandler h : {CLRange, CLScope, CLValue, CLEnter}) {
    (operation.*kHandlers[h].handler)(PARI::SEW_THREAD_TENSION);
    EXPECT_EQ(log.take(), (TLines{"tension update", "tension link"})) << kHandlers[h].name;
    (operation.*kHandlers[h].handler)(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET);
    EXPECT_EQ(log.take(), TLines{"tension link"}) << kHandlers[h].name << " of another id";
  }
  // Leaving the scope differs from the four handlers above: the value is published first, the key
  // function is switched on as for an entry, and the tension update comes last.
  operation.onCLExitScope(PARI::SEW_THREAD_TENSION);
  EXPECT_EQ(log.take(), (TLines{"publish 14=4.5", "key 14 on", "tension update"}))
      << "the scope is reported entered and the link's value published";
}

TEST_F(OutOpMachineFunctions, TheStrategiesFollowTheirStateOutputsTheDirectionalOneOnlyWithFabricFeedX) {
  const std::int32_t size = PARI::SEW_THREAD_TENSION_STRATEGY;
  const std::int32_t direction = PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING;
  SWC::COutOpThreadTensionStrategy shifter(&controller);
  SWC::COutOpThreadTensionStrategyDirectionalSewing directional(&controller);
  // SORange is absent because both strategy classes leave it to the common path. The outputs are
  // filled again in each round, since the round ends by clearing them.
  for (const EHandler h : {SOScope, SOValue, SOEnter, SOExit}) {
    output(size, std::int32_t{3});
    output(direction, std::int32_t{1});
    fabricFeedX = true;
    EXPECT_EQ(run([&] { (shifter.*kHandlers[h].handler)(size); }),
              plus({"size strategy 391=3"}, commonPath(kHandlers[h].handler, size)))
        << kHandlers[h].name;
    EXPECT_EQ(run([&] { (directional.*kHandlers[h].handler)(direction); }),
              plus({"direction strategy 402=1"}, commonPath(kHandlers[h].handler, direction)))
        << kHandlers[h].name;
    // Closing the gate removes the strategy line and nothing else, so the output itself is still
    // published. The strategy by size is not gated in this way.
    fabricFeedX = false;
    EXPECT_EQ(run([&] { (directional.*kHandlers[h].handler)(direction); }), commonPath(kHandlers[h].handler, direction))
        << "gated " << kHandlers[h].name;
    // With the table empty the operation hands a null parameter to the controller and does not
    // skip the call. The first line is enough here, as the rest is the common path.
    outputs.clear();
    EXPECT_EQ(run([&] { (shifter.*kHandlers[h].handler)(size); }).front(), "size strategy none")
        << "an empty output is handed on";
  }
}

TEST_F(OutOpMachineFunctions, TheTieUpStrategyIsPassedWithAValueAndNoneOnLeaving) {
  const std::int32_t id = PARI::SEW_PATTERN_TIE_UP_STRATEGY;
  SWC::COutOpTieUpStrategy operation(&controller);
  output(id, std::int32_t{2});
  for (const EHandler h : {SOValue, SOEnter}) {
    EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(id); }),
              plus({"pass 397=2"}, commonPath(kHandlers[h].handler, id)));
  }
  EXPECT_EQ(run([&] { operation.onSOExitScope(id); }), plus({"pass none"}, commonPath(&COutOperation::onSOExitScope, id)));
  // This output exists but has no value, which on a value change means that nothing is passed.
  // "pass none" is kept for leaving the scope and is not sent for a missing value.
  outputs[id] = TParameterConstPtr(new CParameter(id));
  EXPECT_EQ(run([&] { operation.onSOChangeValue(id); }), commonPath(&COutOperation::onSOChangeValue, id))
      << "nothing passed without value";
}

// ---- element indexes ----

class OutOpElementIndex : public OutOpMachineFunctions {
 protected:
  // Sets an index output together with its limits, which the operation adjusts before it
  // publishes. The plain output helper could not supply them.
  void index(std::int32_t id, std::int32_t value, std::int32_t min, std::int32_t max) {
    outputs[id] = TParameterConstPtr(new CParameter(id, new CVariant(value), new CVariant(min), new CVariant(max)));
  }
  // What the notification published of the id, in order.
  TLines notify(SWC::COutOpElementIndex& operation, std::int32_t id) {
    operation.onSOChangeValue(id);
    TLines of;
    for (const std::string& line : log.take()) {
      // Matching includes the equals sign, so id 7 could not match the lines of id 71. Cutting 8
      // characters removes "publish ", which turns "publish 71=3 [0,8]" into "71=3 [0,8]".
      if (line.rfind("publish " + std::to_string(id) + "=", 0) == 0) of.push_back(line.substr(8));
    }
    return of;
  }
  // Keeps the lines that begin with the prefix, in their logged order. An empty result says that
  // no such line was logged, which several cases expect.
  TLines linesOf(const TLines& lines, const std::string& prefix) {
    TLines of;
    for (const std::string& line : lines) {
      if (line.rfind(prefix, 0) == 0) of.push_back(line);
    }
    return of;
  }
};

TEST_F(OutOpElementIndex, TitlesArePublishedOnceForEachElementAcrossAllOperations) {
  SWC::COutOpElementIndex first(&controller);
  SWC::COutOpElementIndex second(&controller);
  struct SCase {
    SWC::COutOpElementIndex* operation;
    std::int32_t id;
    std::int32_t value;
    TLines titles;
  };
  // The rows build on each other and must keep their order. The second operation publishes nothing
  // for combination 0, since the first has already done so, and a repeated pattern index 1 stays
  // silent until the index becomes 2.
  const SCase cases[] = {
      {&first, PARI::SEW_ELEMENT_COMBINATION_INDEX, 0, {"publish 437='C'"}},
      {&second, PARI::SEW_ELEMENT_COMBINATION_INDEX, 0, {}},  // class-wide
      {&first, PARI::SEW_ELEMENT_PATTERN_INDEX, 1, {"publish 438='P'"}},
      {&first, PARI::SEW_ELEMENT_PATTERN_INDEX, 1, {}},
      {&first, PARI::SEW_ELEMENT_PATTERN_INDEX, 2, {"publish 438='P'"}},
      {&first, PARI::SEW_ELEMENT_SEGMENT_INDEX, 0, {"publish 439='unknown'"}},  // no segment title
      {&first, PARI::SEW_ELEMENT_ACTION_INDEX, 3, {}},
  };
  for (const SCase& c : cases) {
    index(c.id, c.value, 0, 9);
    c.operation->onSOChangeValue(c.id);
    // The prefix "publish 43" covers 437, 438 and 439 at once, so a title sent under the wrong one
    // of these ids also fails the comparison.
    EXPECT_EQ(linesOf(log.take(), "publish 43"), c.titles) << c.id << "=" << c.value;
  }
}

TEST_F(OutOpElementIndex, TheActionIndexShowsTheMaximumOnASecondWrapInTheSameSegment) {
  SWC::COutOpElementIndex operation(&controller);
  const std::int32_t kAction = PARI::SEW_ELEMENT_ACTION_INDEX;
  // The operation compares the segment of a wrap with that of the wrap before. This output keeps
  // segment 2 for the four cases, so the second 0 counts as a repeat there.
  output(PARI::SEW_ELEMENT_SEGMENT_INDEX, std::int32_t{2});
  struct SCase {
    std::int32_t value;
    std::string shown;
    std::int32_t lastIndex;
  };
  const SCase cases[] = {
      {3, "71=3 [0,8]", 3},
      {0, "71=0 [0,8]", 3},  // the first wrap in segment 2
      {4, "71=4 [0,8]", 4},
      {0, "71=8 [0,8]", 8},  // again in segment 2
  };
  // One operation carries its last index through the rows. After 3 the first 0 is shown as 0 and
  // the last index stays 3. After 4 the next 0 is shown as the maximum 8, and the last index
  // becomes 8 as well.
  for (const SCase& c : cases) {
    // The minimum is given as -1 but expected as 0, because a value that is not negative raises a
    // negative minimum.
    index(kAction, c.value, -1, 8);
    EXPECT_EQ(notify(operation, kAction), TLines{c.shown}) << c.value;
    EXPECT_EQ(operation.getLastIndex(), c.lastIndex) << c.value;
  }
  // A wrap in another segment shows 0 again.
  output(PARI::SEW_ELEMENT_SEGMENT_INDEX, std::int32_t{3});
  index(kAction, 0, 0, 8);
  EXPECT_EQ(notify(operation, kAction), TLines{"71=0 [0,8]"});
}

TEST_F(OutOpElementIndex, TheRepetitionCounterCountsWrapsAndRestartsWithTheSegment) {
  SWC::COutOpElementIndex operation(&controller);
  struct SCase {
    std::int32_t id;
    std::int32_t value;
    std::int32_t repetition;
  };
  const SCase cases[] = {
      {PARI::SEW_ELEMENT_ACTION_INDEX, 0, 1}, {PARI::SEW_ELEMENT_ACTION_INDEX, 4, 1},
      {PARI::SEW_ELEMENT_ACTION_INDEX, 0, 2}, {PARI::SEW_ELEMENT_PATTERN_INDEX, 1, 2},
      {PARI::SEW_ELEMENT_SEGMENT_INDEX, 1, 0}, {PARI::SEW_ELEMENT_ACTION_INDEX, 0, 1},
  };
  // The two trace lines counted below need the info level. Publication of the counter does not
  // depend on it.
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  for (const SCase& c : cases) {
    index(c.id, c.value, 0, 9);
    // A new capture for each row makes the counts start from zero, so 1 means one message for this
    // notification.
    vyxtest::CTraceCapture trace;
    operation.onSOChangeValue(c.id);
    // The counter goes out with every row, also when it has not changed. Action 0 raises it from 0
    // to 1, action 4 keeps it, the next 0 makes it 2, a pattern index leaves it at 2, and a
    // segment index sets it back to 0.
    EXPECT_EQ(linesOf(log.take(), "publish 250="),
              TLines{"publish 250=" + std::to_string(c.repetition) + " [0,10000]"})
        << c.id << "=" << c.value;
    EXPECT_EQ(operation.getSegmentRepetition(), c.repetition);
    const bool action = c.id == PARI::SEW_ELEMENT_ACTION_INDEX;
    EXPECT_EQ(trace.count(" ===========> SEW_ELEMENT_ACTION_INDEX = "), action ? 1U : 0U);
    EXPECT_EQ(trace.count(" =====> SEW_SEGMENT_CURRENT_REPETITION = "), action ? 1U : 0U);
  }
}

TEST_F(OutOpElementIndex, LimitsFollowTheValueTheMirrorAndTheSiblingCount) {
  SWC::COutOpElementIndex operation(&controller);
  const std::int32_t kSegment = PARI::SEW_ELEMENT_SEGMENT_INDEX;
  // A value not negative lifts a negative minimum to 0; a negative value
  // keeps it.
  index(kSegment, 1, -1, 3);
  EXPECT_EQ(notify(operation, kSegment), TLines{"70=1 [0,3]"});
  index(kSegment, -1, -1, 3);
  EXPECT_EQ(notify(operation, kSegment), TLines{"70=-1 [-1,3]"});
  // Mirrored vertically: max minus value.
  link(PARI::SEW_PATTERN_MIRROR_VERTICAL, true);
  // With the vertical mirror on, value 1 under a maximum of 3 is shown as 3 - 1 = 2. The limits
  // themselves stay as they were.
  index(kSegment, 1, 0, 3);
  EXPECT_EQ(notify(operation, kSegment), TLines{"70=2 [0,3]"});
  links.clear();
  // A sibling index whose maximum + 1 is the segment count: both limits 0.
  const TParameterPtr sibling(new CParameter(PARI::SEW_PATTERN_SIBLING_INDEX, new CVariant(std::int32_t{0}),
                                             new CVariant(std::int32_t{0}), new CVariant(std::int32_t{3})));
  // Sibling and current segment are both 0 here, so the operation has no reason to rewind and the
  // test sees the limits alone.
  links[{PARI::SEW_PATTERN_SIBLING_INDEX, -1, -1}] = sibling;
  segment = 0;
  index(kSegment, 0, 0, 3);
  EXPECT_EQ(notify(operation, kSegment), TLines{"70=0 [0,0]"});
  // Now 3 + 1 = 4 no longer equals the five segments, so these are not treated as siblings and the
  // index keeps its own limits 0 to 3.
  segments = 5;
  EXPECT_EQ(notify(operation, kSegment), TLines{"70=0 [0,3]"});
}

TEST_F(OutOpElementIndex, EachNotificationEndsWithThePointerAndASnapshotUnlessVetoed) {
  SWC::COutOpElementIndex operation(&controller);
  index(PARI::SEW_ELEMENT_PATTERN_INDEX, 1, 0, 2);
  const TLines lines = run([&] { operation.onSOChangeValue(PARI::SEW_ELEMENT_PATTERN_INDEX); });
  // The three closing steps have a fixed order, and the stitch update gets -1 and not the id of
  // the index. The lines before them vary with the id, so they are left out of the comparison.
  EXPECT_EQ(TLines(lines.end() - 3, lines.end()), (TLines{"pointer", "stitch -1", "snapshot all"}));
  // A veto drops both the stitch and the snapshot, while the pointer is still published as the
  // last line.
  vetoed = true;
  EXPECT_EQ(run([&] { operation.onSOChangeValue(PARI::SEW_ELEMENT_PATTERN_INDEX); }).back(), "pointer");
  // Without a processor nothing at all; an index without value only traces.
  SWC::setUniversalSewingProcessor(nullptr);
  EXPECT_TRUE(run([&] { operation.onSOChangeValue(PARI::SEW_ELEMENT_PATTERN_INDEX); }).empty());
  // The processor has to be back before the next step. Otherwise the empty log would come from the
  // missing processor and not from the missing value.
  SWC::setUniversalSewingProcessor(&processor);
  outputs[PARI::SEW_ELEMENT_PATTERN_INDEX] = TParameterConstPtr(new CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX));
  EXPECT_TRUE(run([&] { operation.onSOChangeValue(PARI::SEW_ELEMENT_PATTERN_INDEX); }).empty());
  // Entering the scope is the control link's common entry.
  link(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{1});
  // The expectation uses the CL entry on purpose: entering through the state output reads the
  // control link, so the link set above supplies the value and not the output, which has none.
  EXPECT_EQ(run([&] { operation.onSOEnterScope(PARI::SEW_ELEMENT_PATTERN_INDEX); }),
            commonPath(&COutOperation::onCLEnterScope, PARI::SEW_ELEMENT_PATTERN_INDEX));
}

TEST_F(OutOpElementIndex, ASegmentIndexFollowsThePatternSiblingInSingleAndCombinationMode) {
  SWC::COutOpElementIndex operation(&controller);
  link(PARI::SEW_PATTERN_SIBLING_INDEX, std::int32_t{1});
  struct SCase {
    bool combination;
    std::int32_t pattern;
    std::int32_t segment;
    TLines rewinds;
  };
  // The sibling is 1, so segment 1 needs no rewind and segments 0 and 3 go to segment 1 of the
  // same pattern in single mode. In combination mode the last segment, 3, moves on instead: from
  // pattern 1 to pattern 2, and from pattern 2, the end of the group, back to pattern 0.
  const SCase cases[] = {
      {false, 2, 1, {}},
      {false, 2, 0, {"rewind 2 1 -1"}},
      {true, 2, 0, {"rewind 2 1 -1"}},
      {false, 2, 3, {"rewind 2 1 -1"}},
      {true, 1, 3, {"rewind 2 0 -1"}},  // on to the next pattern
      {true, 2, 3, {"rewind 0 0 -1"}},  // from the run's last back to its first
  };
  // Position fields and the index output are set to the same segment, since the operation is
  // notified through the output but also asks the processor where it is.
  for (const SCase& c : cases) {
    combination = c.combination;
    pattern = c.pattern;
    segment = c.segment;
    index(PARI::SEW_ELEMENT_SEGMENT_INDEX, c.segment, 0, 3);
    operation.onSOChangeValue(PARI::SEW_ELEMENT_SEGMENT_INDEX);
    EXPECT_EQ(linesOf(log.take(), "rewind"), c.rewinds) << c.combination << " " << c.pattern << "/" << c.segment;
  }
  // With a zoom the sibling is not followed.
  link(PARI::SEW_ZOOM_X, 1.0F);
  // Segment 0 with sibling 1 gave "rewind 2 1 -1" above, so an empty result here can come just
  // from the zoom link.
  segment = 0;
  index(PARI::SEW_ELEMENT_SEGMENT_INDEX, 0, 0, 3);
  operation.onSOChangeValue(PARI::SEW_ELEMENT_SEGMENT_INDEX);
  EXPECT_TRUE(linesOf(log.take(), "rewind").empty());
}

// ---- pattern sibling and mode ----

TEST_F(OutOpMachineFunctions, TheSiblingIndexSetsTheZoomOrRewindsToTheSiblingSegment) {
  const std::int32_t id = PARI::SEW_PATTERN_SIBLING_INDEX;
  SWC::COutOpPatternSiblingIndex operation(&controller);
  link(PARI::SEW_ZOOM_X, 1.0F);
  struct SCase {
    std::int32_t sibling;
    const char* zoom;
  };
  // Sibling 1 selects the zoom 0.67 and the siblings 0 and 2 select 1. The write goes out before
  // the stitch and the snapshot, so that these follow the new zoom. The mock only logs the write,
  // so the link still holds 1.0 for the next case.
  for (const SCase& c : {SCase{1, "write 563=0.67 ttt L2"}, SCase{0, "write 563=1 ttt L2"}, SCase{2, "write 563=1 ttt L2"}}) {
    link(id, c.sibling);
    for (const EHandler h : {CLValue, CLEnter}) {
      EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(id); }),
                plus({c.zoom, "stitch 562", "snapshot 2"}, commonPath(kHandlers[h].handler, id)))
          << c.sibling << " " << kHandlers[h].name;
    }
  }
  // Without a zoom link: rewound when the pattern has the sibling's segments.
  links.erase({PARI::SEW_ZOOM_X, -1, -1});
  // The maximum of 3 fits the four segments, so sibling 2 becomes a rewind to segment 2 of pattern
  // 2. Neither stitch nor snapshot is updated on this way.
  links[{id, -1, -1}] = TParameterConstPtr(
      new CParameter(id, new CVariant(std::int32_t{2}), new CVariant(std::int32_t{0}), new CVariant(std::int32_t{3})));
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }),
            plus({"rewind 2 2 -1"}, commonPath(&COutOperation::onCLChangeValue, id)));
  // With five segments the sibling maximum no longer fits, and jumping to segment 2 would land on
  // something that is not a sibling. The value is then just published.
  segments = 5;
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }), commonPath(&COutOperation::onCLChangeValue, id));
}

TEST_F(OutOpMachineFunctions, TheModeLinkSwitchesCombinationAndSingleModeAndEveryHandlerTraces) {
  const std::int32_t id = PARI::SEW_MODE_IS_COMBINATION;
  SWC::COutOpToggleSingleCombiMode operation(&controller);
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  link(id, true);
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }),
            plus({"combination mode"}, commonPath(&COutOperation::onCLChangeValue, id)));
  link(id, false);
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }),
            plus({"single mode"}, commonPath(&COutOperation::onCLChangeValue, id)));
  linkWithout(id);
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }), commonPath(&COutOperation::onCLChangeValue, id));
  // The link has no value at this point, so the count shows that tracing does not depend on a mode
  // being switched.
  for (std::size_t h = CLRange; h <= CLExit; ++h) {
    vyxtest::CTraceCapture trace;
    (operation.*kHandlers[h].handler)(id);
    EXPECT_EQ(trace.count("handle REZ-Notification "), 1U) << kHandlers[h].name;
    // The message starts with 13 spaces and names the parameter, the class and the handler. The
    // table's handler name is put in, so a handler that traced another one's name would fail.
    EXPECT_EQ(trace.count(std::string(13, ' ') + "SEW_MODE_IS_COMBINATION ---> COutOpToggleSingleCombiMode::" +
                          kHandlers[h].name),
              1U)
        << kHandlers[h].name;
  }
}

// ---- reverse sewing ----

TEST_F(OutOpMachineFunctions, PermanentReverseIsPublishedWithItsIterationOnlyWhileAllowed) {
  const std::int32_t id = PARI::SEW_PERMANENT_REVERSE_Y;
  SWC::COutOpPermanentReverseY operation(&controller);
  link(id, true);
  // What goes out while permanent reverse is forbidden: 226 and its iteration 560 are both
  // published without value, so neither keeps showing an earlier true.
  const TLines withoutValue{"publish 226=none", "publish 560=none"};
  // Allowed (no mark, or a false one).
  for (const bool marked : {false, true}) {
    outputs.clear();
    if (marked) output(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, false);
    EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }),
              plus(plus({"stitch 226", "snapshot all"}, commonPath(&COutOperation::onCLChangeValue, id)),
                   {"publish 560=true [0,1]"}));
    EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }),
              plus(plus({"stitch 226", "snapshot all"}, commonPath(&COutOperation::onCLEnterScope, id)),
                   {"publish 560=true [0,1]"}));
    // From the state output the order is different: both parameters go out first, then the stitch
    // and the snapshot, which covers just pattern 2, and the common path comes last. The true
    // comes from the link, since no output exists for this id.
    EXPECT_EQ(run([&] { operation.onSOChangeValue(id); }),
              plus({"publish 226=true", "publish 560=true [0,1]", "stitch 226", "snapshot 2"},
                   commonPath(&COutOperation::onSOChangeValue, id)));
  }
  // Not allowed: both without value, no snapshot from the link.
  output(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, true);
  // For the link handlers the two empty publications replace the common path and the snapshot
  // altogether. The state output handler below still does both after them.
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }), withoutValue);
  EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }), withoutValue);
  EXPECT_EQ(run([&] { operation.onSOEnterScope(id); }),
            plus(plus(withoutValue, {"stitch 226", "snapshot 2"}), commonPath(&COutOperation::onSOEnterScope, id)));
  // Leaving the scopes.
  EXPECT_EQ(run([&] { operation.onCLExitScope(id); }),
            plus(plus({"stitch 226", "snapshot all"}, commonPath(&COutOperation::onCLExitScope, id)),
                 {"publish 560=none"}));
  EXPECT_EQ(run([&] { operation.onSOExitScope(id); }),
            plus(plus(withoutValue, commonPath(&COutOperation::onSOExitScope, id)), {"publish 560=none"}));
}

TEST_F(OutOpMachineFunctions, TheTemporaryReverseKeyFunctionFollowsThePermission) {
  const std::int32_t id = PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED;
  SWC::COutOpTemporaryReverseYIsNotAllowed operation(&controller);
  // The output is a prohibition, so the key function gets the opposite: true switches key 262 off
  // and false switches it on. The key line comes before the common path.
  struct SCase {
    bool notAllowed;
    const char* key;
  };
  for (const SCase c : {SCase{true, "key 262 off"}, SCase{false, "key 262 on"}}) {
    output(id, c.notAllowed);
    for (const EHandler h : {SOValue, SOEnter}) {
      EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(id); }), plus({c.key}, commonPath(kHandlers[h].handler, id)));
    }
  }
  // Leaving the scope hands the key function to the permanent reverse value.
  link(PARI::SEW_PERMANENT_REVERSE_Y, true);
  EXPECT_EQ(run([&] { operation.onSOExitScope(id); }),
            plus({"key 262 on"}, commonPath(&COutOperation::onSOExitScope, id)));
  link(PARI::SEW_PERMANENT_REVERSE_Y, false);
  EXPECT_EQ(run([&] { operation.onSOExitScope(id); }),
            plus({"key 262 off"}, commonPath(&COutOperation::onSOExitScope, id)));
  // Without the permanent reverse link there is no value to follow, so the key function is left as
  // it is.
  links.clear();
  EXPECT_EQ(run([&] { operation.onSOExitScope(id); }), commonPath(&COutOperation::onSOExitScope, id));
}

// ---- repeats ----

TEST_F(OutOpMachineFunctions, AFixedRepeatCountIsPublishedWithoutValueOnScopeEntry) {
  SWC::COutOpRepeatCount operation(&controller);
  const std::int32_t id = PARI::SEW_SEGMENT_REPEAT_COUNT;
  struct SCase {
    std::int32_t min;
    std::int32_t max;
    bool fixed;
  };
  // The limits 2 and 2 leave the sewer nothing to choose, so on entry 24 is published without a
  // value and the common entry is skipped, key function included. With 1 to 5 the common entry
  // runs as it is.
  for (const SCase c : {SCase{2, 2, true}, SCase{1, 5, false}}) {
    links[{id, -1, -1}] = TParameterConstPtr(
        new CParameter(id, new CVariant(std::int32_t{2}), new CVariant(c.min), new CVariant(c.max)));
    EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }),
              c.fixed ? TLines{"publish 24=none"} : commonPath(&COutOperation::onCLEnterScope, id))
        << c.min << ".." << c.max;
  }
  // These run on the link left by the last case above. The snapshot of all patterns comes after
  // the common path, the reverse of the order in the snapshot classes.
  for (const EHandler h : {CLRange, CLScope, CLValue, CLExit}) {
    EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(id); }),
              plus(commonPath(kHandlers[h].handler, id), {"snapshot all"}))
        << kHandlers[h].name;
  }
  // An empty link on scope entry is traced and skipped.
  links.clear();
  SWC::traceSource().setLevel(TCSI::eTraceError);
  vyxtest::CTraceCapture trace;
  EXPECT_TRUE(run([&] { operation.onCLEnterScope(id); }).empty());
  EXPECT_EQ(trace.count("COutOpRepeatCount::onCLEnterScope()  SEW_SEGMENT_REPEAT_COUNT not supported by ControlLink"),
            1U);
}

// A plain TEST is enough, as the constructor asserts before a processor or any table is needed.
// The result names the source of the assertion, which shows that this check fired and not some
// other failure.
TEST(OutOpRepeatRemainderCreation, ANullChainIsRefused) {
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SWC::COutOpRepeatRemainder remainder(&controller, nullptr); }),
            "swc/defaultconfig/coutoperation");
}

// ---- scales ----

TEST_F(OutOpMachineFunctions, TheCombinationScaleRangeIsTakenOverThePatternsWithTheMakeSameFlags) {
  SWC::COutOpCombinationScaleXY operation(&controller);
  const std::int32_t id = PARI::SEW_COMBINATION_SCALE_X;
  link(id, 1.2F);
  // Adds the scale of a single pattern, keyed by its index without a segment. Inside this test the
  // name hides the fixture's current pattern.
  const auto pattern = [&](std::int32_t p, float value, float min, float max) {
    links[{PARI::SEW_SCALE_X, p, -1}] =
        TParameterConstPtr(new CParameter(PARI::SEW_SCALE_X, new CVariant(value), new CVariant(min), new CVariant(max)));
  };
  // The published value 1.5 is the largest of 1.5, 0.8 and 1.25, and the maximum 3 comes from
  // pattern 1. The minima are positive, so the lower limit stays at 0. The link's own 1.2 does not
  // appear.
  pattern(0, 1.5F, 0.503F, 2.0F);
  pattern(1, 0.8F, 0.2F, 3.004F);
  pattern(2, 1.25F, 0.4F, 1.0F);
  const TLines range{"publish 3=1.5 [0,3]", "stitch -1", "snapshot all"};
  for (const EHandler h : {CLRange, CLScope, CLValue}) {
    EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(id); }), range) << kHandlers[h].name;
  }
  // Entry adds the two flags as false after the range, and leaving takes them back by publishing
  // them without value. The other handlers do not touch them.
  EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }), plus(range, {"publish 584=false", "publish 583=false"}));
  EXPECT_EQ(run([&] { operation.onCLExitScope(id); }),
            plus(commonPath(&COutOperation::onCLExitScope, id), {"publish 584=none", "publish 583=none"}));
  // Without value only the snapshot.
  linkWithout(id);
  // An existing link without value keeps the stitch and snapshot update but stops the range, so
  // the displayed limits are not overwritten.
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }), (TLines{"stitch -1", "snapshot all"}));
}

TEST_F(OutOpMachineFunctions, TheCombinationRangeFollowsEveryChangeOfTheLinkAndOfThePatternsAndIsKeptOtherwise) {
  SWC::COutOpCombinationScaleXY operation(&controller);
  const std::int32_t id = PARI::SEW_COMBINATION_SCALE_X;
  // Holds the address of the parameter last published for the combination scale. Equal text could
  // come from a new copy, so the address is needed to see whether the kept one was used.
  const CParameter* sent = nullptr;
  // A later ON_CALL takes precedence over the one from SetUp, so the log line has to be added here
  // again for run to see it.
  ON_CALL(controller, publishParameter(::testing::_)).WillByDefault([&](const TParameterConstPtr& p) {
    if (p->getId() == id) sent = p.get();
    log.add("publish " + parameterText(p));
  });
  // Returns the stored parameter so that a later step can change its limits in place, without
  // replacing the table entry.
  const auto pattern = [&](std::int32_t p, float value, float min, float max) {
    const TParameterPtr scale(new CParameter(PARI::SEW_SCALE_X, new CVariant(value), new CVariant(min), new CVariant(max)));
    links[{PARI::SEW_SCALE_X, p, -1}] = scale;
    return scale;
  };
  TParameterPtr second;
  // Without a USER value the result is taken from the patterns. With one, that value is published
  // instead, as in the step that expects 1.1, while the limits still come from the patterns.
  const auto combinationLink = [&](std::optional<float> user) {
    const TParameterPtr p(new CParameter(id, new CVariant(1.2F), new CVariant(0.5F), new CVariant(2.5F)));
    if (user) p->setUser(new CVariant(*user));
    links[{id, -1, -1}] = p;
  };
  struct SStep {
    const char* what;
    std::function<void()> change;
    const char* published;
    bool sameCopy;
  };
  // The steps are cumulative and must stay in this order. Each change has to give a new copy, also
  // when it restores an earlier state, because just the latest result is kept. The steps "in
  // place" alter a pattern's parameter without replacing it, so comparing handles alone would miss
  // them. Pattern 2 has no scale link and is passed over.
  const std::vector<SStep> steps{
      {"first", [&] { combinationLink(std::nullopt); pattern(0, 1.5F, 0.5F, 2.0F); second = pattern(1, 0.8F, 0.2F, 3.0F); },
       "publish 3=1.5 [0,3]", false},
      {"unchanged", [] {}, "publish 3=1.5 [0,3]", true},
      {"a pattern's maximum", [&] { pattern(1, 0.8F, 0.2F, 4.0F); }, "publish 3=1.5 [0,4]", false},
      {"unchanged", [] {}, "publish 3=1.5 [0,4]", true},
      {"the maximum back", [&] { second = pattern(1, 0.8F, 0.2F, 3.0F); }, "publish 3=1.5 [0,3]", false},
      {"a pattern's value", [&] { pattern(0, 1.75F, 0.5F, 2.0F); }, "publish 3=1.75 [0,3]", false},
      {"the value back", [&] { pattern(0, 1.5F, 0.5F, 2.0F); }, "publish 3=1.5 [0,3]", false},
      {"a pattern's maximum in place", [&] { second->setMax(new CVariant(3.5F)); }, "publish 3=1.5 [0,3.5]", false},
      {"unchanged", [] {}, "publish 3=1.5 [0,3.5]", true},
      {"the maximum back in place", [&] { second->setMax(new CVariant(3.0F)); }, "publish 3=1.5 [0,3]", false},
      {"one pattern fewer", [&] { patterns = 1; }, "publish 3=1.5 [0,2]", false},
      {"unchanged", [] {}, "publish 3=1.5 [0,2]", true},
      {"the patterns back", [&] { patterns = 3; }, "publish 3=1.5 [0,3]", false},
      {"the link's USER value", [&] { combinationLink(1.1F); }, "publish 3=1.1 [0,3]", false},
      {"unchanged", [] {}, "publish 3=1.1 [0,3]", true},
      {"the link back", [&] { combinationLink(std::nullopt); }, "publish 3=1.5 [0,3]", false},
      {"no pattern with a scale", [&] { links.erase({PARI::SEW_SCALE_X, 0, -1}); links.erase({PARI::SEW_SCALE_X, 1, -1}); },
       "publish 3=0 [0,0]", false},
      {"unchanged", [] {}, "publish 3=0 [0,0]", true},
      {"a pattern back", [&] { pattern(1, 0.8F, 0.2F, 3.0F); }, "publish 3=0.8 [0,3]", false},
  };
  const CParameter* before = nullptr;
  for (const SStep& step : steps) {
    step.change();
    const TLines lines = run([&] { operation.onCLChangeValue(id); });
    ASSERT_FALSE(lines.empty()) << step.what;
    EXPECT_EQ(lines.front(), step.published) << step.what;
    // The first step compares with null and so counts as a new copy. After that an unchanged state
    // must publish the very same object, and a changed one must not.
    EXPECT_EQ(sent == before, step.sameCopy) << step.what;
    before = sent;
  }
}

TEST_F(OutOpMachineFunctions, TheCombinationRangeNeverLiesOnTheWrongSideOfZero) {
  SWC::COutOpCombinationScaleXY operation(&controller);
  const std::int32_t id = PARI::SEW_COMBINATION_SCALE_Y;
  link(id, 1.0F);
  links[{PARI::SEW_SCALE_Y, 0, -1}] = TParameterConstPtr(
      new CParameter(PARI::SEW_SCALE_Y, new CVariant(-0.5F), new CVariant(-1.004F), new CVariant(-0.2F)));
  // The limits always take in zero. With -1.004 to -0.2 the upper limit is raised to 0, and the
  // value is published as 0 and not as -0.5.
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }).front(), "publish 4=0 [-1,0]");
}

TEST_F(OutOpMachineFunctions, TheScaleIsPublishedAppliedAndTheReferenceResetOnEnteringX) {
  SWC::COutOpScaleXY operation(&controller);
  link(PARI::SEW_SCALE_X, 1.5F);
  link(PARI::SEW_SCALE_Y, 0.5F);
  // The scale is applied before the stitch and the snapshot, so both are made with the new scale,
  // and the publication comes last.
  const TLines x{"apply 215", "stitch 215", "snapshot 2", "publish 215=1.5"};
  for (const EHandler h : {CLRange, CLScope, CLValue}) {
    EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(PARI::SEW_SCALE_X); }), x) << kHandlers[h].name;
  }
  // The reference is reset ahead of everything else, and just for X. Entering Y right after it
  // leaves the reference alone, so one reset serves both axes.
  EXPECT_EQ(run([&] { operation.onCLEnterScope(PARI::SEW_SCALE_X); }), plus(plus({"scale reference"}, x), {"key 215 on"}));
  EXPECT_EQ(run([&] { operation.onCLEnterScope(PARI::SEW_SCALE_Y); }),
            (TLines{"apply 216", "stitch 216", "snapshot 2", "publish 216=0.5", "key 216 on"}));
  // With a combination scale its range goes out before the scale.
  link(PARI::SEW_COMBINATION_SCALE_Y, 1.0F);
  // This scoped entry feeds the combination range, while the unscoped link for the same id
  // supplies the scale that is applied. The range takes 0.5 as its value and 0 to 2 as its limits,
  // so the minimum 0.3 does not show.
  links[{PARI::SEW_SCALE_Y, 0, -1}] =
      TParameterConstPtr(new CParameter(PARI::SEW_SCALE_Y, new CVariant(0.5F), new CVariant(0.3F), new CVariant(2.0F)));
  EXPECT_EQ(run([&] { operation.onCLChangeValue(PARI::SEW_SCALE_Y); }),
            (TLines{"apply 216", "publish 4=0.5 [0,2]", "stitch 216", "snapshot 2", "publish 216=0.5"}));
  // An unsupported scale is traced, nothing published.
  links.clear();
  // Neither "apply" nor "publish" appears without a link, but the stitch and the snapshot are
  // still updated.
  EXPECT_EQ(run([&] { operation.onCLChangeValue(PARI::SEW_SCALE_X); }), (TLines{"stitch 215", "snapshot 2"}));
}

// ---- speed ----

TEST_F(OutOpMachineFunctions, TheSpeedRestrictionIsSentOnceForEachNewSpeedWithinTheMaximum) {
  SWC::COutOpSewingSpeed operation(&controller);
  const std::int32_t id = PARI::SEW_MAX_SPEED;
  const auto speed = [&](std::int32_t value, std::int32_t max) {
    links[{id, -1, -1}] =
        TParameterConstPtr(new CParameter(id, new CVariant(value), new CVariant(std::int32_t{0}), new CVariant(max)));
  };
  struct SCase {
    std::int32_t value;
    std::int32_t max;
    EHandler handler;
    TLines expected;
  };
  // The rows share one operation and its last speed. 800 is sent once and the repeat is held back.
  // For 1200 the drive gets the maximum 1000, while the link's 1200 is published unchanged. The
  // last row sends 600, which the exit test below counts on.
  const SCase cases[] = {
      {800, 1000, CLValue, {"speed 800", "publish 1=800 [0,1000]"}},
      {800, 1000, CLScope, {"publish 1=800 [0,1000]"}},  // the same: nothing sent
      {1200, 1000, CLRange, {"speed 1000", "publish 1=1200 [0,1000]"}},
      {600, 1000, CLEnter, {"speed 600", "publish 1=600 [0,1000]"}},  // no key function
  };
  for (const SCase& c : cases) {
    speed(c.value, c.max);
    EXPECT_EQ(run([&] { (operation.*kHandlers[c.handler].handler)(id); }), c.expected) << kHandlers[c.handler].name;
  }
  // Leaving the scope revokes; the link is then published as before, and
  // since the revocation forgot the last speed, the same speed is sent
  // again.
  EXPECT_EQ(run([&] { operation.onCLExitScope(id); }),
            (TLines{"key 1 off", "revoke speed", "publish 1=none", "speed 600", "publish 1=600 [0,1000]"}));
  // Leaving through the state output revokes and publishes an empty value but, unlike the link's
  // exit, does not publish the link again or touch the key function.
  EXPECT_EQ(run([&] { operation.onSOExitScope(id); }), (TLines{"revoke speed", "publish 1=none"}));
  links.clear();
  // With no link left there is no speed to send again, so the exit ends in a second revocation
  // where the run above ended in "speed 600".
  EXPECT_EQ(run([&] { operation.onCLExitScope(id); }), (TLines{"key 1 off", "revoke speed", "publish 1=none", "revoke speed"}));
  EXPECT_TRUE(run([&] { operation.onCLChangeValue(id); }).empty()) << "no link: nothing";
}

TEST_F(OutOpMachineFunctions, AfterARevocationTheSameSpeedIsRestrictedAgain) {
  SWC::COutOpSewingSpeed operation(&controller);
  const std::int32_t id = PARI::SEW_MAX_SPEED;
  links[{id, -1, -1}] = TParameterConstPtr(
      new CParameter(id, new CVariant(std::int32_t{700}), nullptr, new CVariant(std::int32_t{1000})));
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }).front(), "speed 700");
  // The revocation also sets the remembered speed to 0. If 700 were kept, the next notification
  // would look unchanged and the drive would stay unrestricted.
  operation.prepareExitScope();
  EXPECT_EQ(operation.getLastSpeed(), 0);
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }).front(), "speed 700") << "the drive is restricted again";
}

TEST_F(OutOpMachineFunctions, InCombinationModeTheElementsSpeedIsPublishedWithoutLimits) {
  SWC::COutOpSewingSpeed operation(&controller);
  const std::int32_t id = PARI::SEW_MAX_SPEED;
  links[{id, -1, -1}] = TParameterConstPtr(
      new CParameter(id, new CVariant(std::int32_t{500}), nullptr, new CVariant(std::int32_t{1000})));
  // In this mode the link's own 500 is not used. The processor leaves the preset 3000, which is
  // published as it is, while the drive gets the smaller link maximum of 1000.
  combination = true;
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }), (TLines{"speed 1000", "publish 1=3000"}))
      << "3000 without an answer; the restriction within the link's maximum";
  // 900 lies below the maximum of 1000, so the drive and the display get the same number.
  combinationSpeed = 900;
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }), (TLines{"speed 900", "publish 1=900"}));
}

TEST_F(OutOpMachineFunctions, IgnoredSpeedRestrictionsRevokeOnEveryNotificationWithAValue) {
  auto ignoring = std::make_unique<SWC::CSwcConfiguration>();
  // The flag is changed through the stream form: the default configuration is written as XML text,
  // one digit is replaced and the text is read back into the same object.
  std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, *ignoring);
  const std::size_t at = text.find("IgnoreSpeedRestrictions");
  ASSERT_NE(at, std::string::npos);
  // Looks for the first "0 " behind the name and replaces just the digit, so the text keeps its
  // length and the other attributes stay as they were.
  text.replace(text.find("0 ", at), 1, "1");
  vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, text, *ignoring);
  // Makes sure that the edit reached the intended attribute. Otherwise the expectations below
  // would run against an ordinary configuration and fail for the wrong reason.
  ASSERT_TRUE(ignoring->getIgnoreSpeedRestrictions());
  configuration = ignoring.get();
  SWC::COutOpSewingSpeed operation(&controller);
  const std::int32_t id = PARI::SEW_MAX_SPEED;
  links[{id, -1, -1}] = TParameterConstPtr(
      new CParameter(id, new CVariant(std::int32_t{500}), nullptr, new CVariant(std::int32_t{1000})));
  // The revocation is repeated on each notification, without a check for an unchanged speed, and
  // no "speed" line is expected. The link's value is still published with its limits.
  for (const EHandler h : {CLRange, CLScope, CLValue, CLEnter}) {
    EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(id); }), (TLines{"revoke speed", "publish 1=500 [none,1000]"}))
        << kHandlers[h].name;
  }
  // A link without a maximum is traced and only published.
  link(id, std::int32_t{500});
  // The error level suffices for the message about the missing maximum. In that case not even a
  // revocation is sent, although restrictions are ignored.
  SWC::traceSource().setLevel(TCSI::eTraceError);
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(run([&] { operation.onCLChangeValue(id); }), TLines{"publish 1=500"});
  EXPECT_EQ(trace.count("SEW_MAX_SPEED without value or maximum"), 1U);
}

// ---- segment change ----

TEST_F(OutOpMachineFunctions, TheSegmentChangeIsWrittenIntoThePatternAndEachSegmentByMode) {
  SWC::COutOpSegmentChange operation(&controller);
  const std::int32_t id = PARI::SEW_SEGMENT_CHANGE;
  // Creates the pattern's own link, under segment -1, and one for each of the four segments.
  // Writing needs these scoped links to exist, as the next test shows with a missing one.
  for (std::int32_t s = -1; s < 4; ++s) link(id, false, pattern, s);
  link(id, true);
  // Builds the expected five writes, the pattern first and then segments 0 to 3, each with the
  // same value, flags and layer.
  const auto writes = [&](bool value) {
    TLines out;
    for (std::int32_t s = -1; s < 4; ++s) {
      out.push_back(std::string("write 20=") + (value ? "true" : "false") + " at 2/" + std::to_string(s) + " ttf L2");
    }
    return out;
  };
  struct SCase {
    std::int32_t mode;  // -1: no mode link
    std::vector<std::int32_t> present;
    bool written;
  };
  using namespace PARI;
  // The table fixes which combinations write true. Mode 3 needs SEW_LMS_IS_ACTIVE, as the manual
  // mark alone gives false. Mode 7 gives true with or without another link, and mode 2 gives false
  // even with the LMS link. A missing mode link still writes, but false.
  const SCase cases[] = {
      {3, {SEW_MANUAL_IS_ACTIVE}, false},
      {3, {SEW_MANUAL_IS_ACTIVE, SEW_LMS_IS_ACTIVE}, true},
      {1, {SEW_MANUAL_IS_ACTIVE, SEW_MM_COUNTER_IS_ACTIVE}, true},
      {7, {SEW_STITCH_COUNTER_IS_ACTIVE}, true},
      {7, {}, true},
      {2, {SEW_LMS_IS_ACTIVE}, false},
      {-1, {SEW_LMS_IS_ACTIVE}, false},
  };
  for (const SCase& c : cases) {
    // Marks left from the row before would change the result, since presence of a link is what the
    // rows vary. They are removed, together with the mode, before the row's own links are set.
    for (const std::int32_t other : {SEW_MANUAL_IS_ACTIVE, SEW_LMS_IS_ACTIVE, SEW_MM_COUNTER_IS_ACTIVE,
                                     SEW_STITCH_COUNTER_IS_ACTIVE, SEW_LENGTH_CONTROL_MODE}) {
      links.erase({other, -1, -1});
    }
    for (const std::int32_t present : c.present) link(present, true);
    if (c.mode >= 0) link(SEW_LENGTH_CONTROL_MODE, c.mode);
    EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }),
              plus(writes(c.written), commonPath(&COutOperation::onCLEnterScope, id)))
        << "mode " << c.mode;
  }
  // The links of the last row are still in place, with no mode among them, so a change of scope
  // writes false to the pattern and each segment.
  EXPECT_EQ(run([&] { operation.onCLChangeScope(id); }), plus(writes(false), commonPath(&COutOperation::onCLChangeScope, id)));
  // A mode link without value writes nothing.
  linkWithout(SEW_LENGTH_CONTROL_MODE);
  // Here a mode link without value differs from a missing one: the missing link led to five writes
  // of false, the empty one leads to none.
  EXPECT_EQ(run([&] { operation.onCLEnterScope(id); }), commonPath(&COutOperation::onCLEnterScope, id));
}

TEST_F(OutOpMachineFunctions, ASegmentWithoutTheLinkIsTracedAndARefusedWriteToo) {
  SWC::COutOpSegmentChange operation(&controller);
  // Links exist for the pattern and for segment 1, but not for segment 0, so the walk over the two
  // segments meets a gap in the middle.
  link(PARI::SEW_SEGMENT_CHANGE, false, pattern, -1);
  link(PARI::SEW_SEGMENT_CHANGE, false, pattern, 1);
  segments = 2;
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  {
    vyxtest::CTraceCapture trace;
    // The argument -1 addresses the whole pattern and its segments. The missing segment 0 is
    // traced and passed over, and segment 1 is still written after it.
    EXPECT_EQ(run([&] { operation.setSegmentChange(true, -1); }),
              (TLines{"write 20=true at 2/-1 ttf L2", "write 20=true at 2/1 ttf L2"}));
    EXPECT_EQ(trace.count("Parameter SEW_SEGMENT_CHANGE not supported by ControlLink"), 1U) << "segment 0";
  }
  refuseWrites = true;
  vyxtest::CTraceCapture trace;
  // A segment index of 1 limits the work to that segment, so a single write is logged. Its refusal
  // shows up in the trace alone.
  EXPECT_EQ(run([&] { operation.setSegmentChange(true, 1); }), TLines{"write 20=true at 2/1 ttf L2"});
  EXPECT_EQ(trace.count("setControlLinkValue( SEW_SEGMENT_CHANGE )  failed  ControlLink returned false"), 1U);
}

// ---- sewing tools ----

TEST_F(OutOpMachineFunctions, ToolTextsKeepTheEntriesTheAvailableFootNamesContain) {
  SWC::COutOpSewingToolNotification operation(&controller, nullptr);
  // These names are the filter for the rows below and are read from the store of last parameter
  // values, not from a link or an output.
  published(PARI::VYX_PRESSER_FOOT_AVAILABLE_NAMES, new CVariant("1,3A,5"));
  struct SCase {
    std::int32_t id;
    const char* text;
    TLines expected;
  };
  using namespace PARI;
  // An entry stays when it is found in the names "1,3A,5". So "3" passes because of "3A" while
  // "20" does not, and "1,3A,7" is reduced to "1,3A". A list that loses all its entries is still
  // published, as an empty text. The foot recommendation publishes nothing from the state output.
  const SCase cases[] = {
      {VYX_PRESSER_FOOT_ALTERNATIVES, "3,20", {"publish 218='3'"}},
      {VYX_NEEDLE_RECOMMENDATION, "5,80", {"publish 220='5'"}},  // the foot names filter needles too
      {VYX_STITCH_PLATE_ACCESSORIES, "1,3A,7", {"publish 225='1,3A'"}},
      {VYX_NEEDLE_ALTERNATIVES, "80,90", {"publish 221=''"}},
      {VYX_PRESSER_FOOT_RECOMMENDATION, "1,5", {}},
  };
  for (const SCase& c : cases) {
    output(c.id, c.text);
    for (const EHandler h : {SOScope, SOValue, SOEnter}) {
      EXPECT_EQ(run([&] { (operation.*kHandlers[h].handler)(c.id); }), c.expected) << c.id << " " << kHandlers[h].name;
    }
    // A change of range must not publish the texts again, and it does not take the common path
    // either.
    EXPECT_TRUE(run([&] { operation.onSOChangeRange(c.id); }).empty());
  }
  // Without names nothing passes; an empty output is traced and skipped.
  PARI::detail::forgetLastParameterValues();
  EXPECT_EQ(run([&] { operation.onSOChangeValue(VYX_PRESSER_FOOT_ALTERNATIVES); }), TLines{"publish 218=''"});
  outputs.clear();
  SWC::traceSource().setLevel(TCSI::eTraceError);
  vyxtest::CTraceCapture trace;
  EXPECT_TRUE(run([&] { operation.onSOChangeValue(VYX_NEEDLE_ACCESSORIES); }).empty());
  EXPECT_EQ(trace.count("VYX_NEEDLE_ACCESSORIES without state output"), 1U);
}

TEST_F(OutOpMachineFunctions, TheFootLinksRecomputeTheRecommendationAndTheOtherToolLinksDoNothing) {
  SWC::COutOpSewingToolNotification operation(&controller, nullptr);
  // The recommendation is worked out from the last published needle name, so this value has to be
  // in the store before the handlers run.
  published(PARI::VYX_NEEDLE_NAME, new CVariant("PUNCH"));
  for (const EHandler h : {CLRange, CLScope, CLValue, CLEnter}) {
    const TLines recommended = run([&] { (operation.*kHandlers[h].handler)(PARI::VYX_PRESSER_FOOT_RECOMMENDATION); });
    // Scope change, value change and entry publish 217 again, while a change of range does
    // nothing. The exit is not in the loop because this class leaves it to the common path.
    EXPECT_EQ(recommended, h == CLRange ? TLines{} : TLines{"publish 217='45'"}) << kHandlers[h].name;
    for (const std::int32_t id : {PARI::VYX_PRESSER_FOOT_ALTERNATIVES, PARI::VYX_NEEDLE_RECOMMENDATION,
                                  PARI::VYX_STITCH_PLATE_ALTERNATIVES}) {
      EXPECT_TRUE(run([&] { (operation.*kHandlers[h].handler)(id); }).empty()) << id << " " << kHandlers[h].name;
    }
  }
}

TEST_F(OutOpMachineFunctions, AMountedLengthFootWithoutTheSensorIsRefusedWhenItIsToBeTold) {
  SWC::COutOpSewingToolNotification operation(&controller, nullptr);
  // The condition is set through the recommendation link, but the assertion is reached by a change
  // of the alternatives, which shows that the handler looks at the mounted foot whichever of these
  // two ids it is told about.
  link(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "1,3A");  // the length foot "3A"
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { operation.onCLChangeValue(PARI::VYX_PRESSER_FOOT_ALTERNATIVES); }),
            "swc/defaultconfig/coutoperation");
  // The same state with a needle id raises nothing and logs nothing, so the check belongs to the
  // foot ids and does not block the other tools.
  EXPECT_TRUE(run([&] { operation.onCLChangeValue(PARI::VYX_NEEDLE_ALTERNATIVES); }).empty());
}

}  // namespace
}  // namespace out_op_machine_functions_test
