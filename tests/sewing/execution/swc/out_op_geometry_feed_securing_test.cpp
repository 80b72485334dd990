// The out-operations of geometry, feed and securing: each class's handlers as tables
// against the common path (fetch and publish), the change-pattern offset
// table, the tapering minimum and multiples, the baseline threshold, the
// fabric-feed-X gates, the orientation angle, the darning copy by layer, the
// mirror rewinds and the securing chain told that its stitches are done.
#include "sewing/execution/swc/out_op_geometry_feed_securing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_thread.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/out_op_test_support.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/universal_sewing_processor_mock.h"

namespace out_op_geometry_feed_securing_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;
using SWC::COutOperation;
using TLines = std::vector<std::string>;
using outoptest::THandler;
using outoptest::valueText;

// A configuration with the bool keys set.
std::unique_ptr<SWC::CSwcConfiguration> configurationWith(std::initializer_list<const char*> keys) {
  // The keys are switched on through the serialized form: the default configuration is written as
  // text, the values are edited there, and the text is read back into the same object.
  auto configuration = std::make_unique<SWC::CSwcConfiguration>();
  std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, *configuration);
  for (const char* key : keys) {
    // Each key must occur in the text with the value 0 followed by a space, as the first "0 "
    // after the key is the one turned into 1. With an unknown key both searches end in npos and
    // `replace` throws std::out_of_range.
    const std::size_t at = text.find(key);
    const std::size_t value = text.find("0 ", at);
    text.replace(value, 1, "1");
  }
  vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, text, *configuration);
  return configuration;
}

using outoptest::kControlLinkHandlers;
using outoptest::kStateOutputHandlers;
using outoptest::SHandler;

// A processor whose control links and state outputs are tables (answered
// with the asked id) and a controller that notes what reaches it.
class OutOpGeometryFeedSecuring : public vyxtest::SystemRuntime {
 protected:
  // The last published values are global, so they are forgotten before the mocks are wired;
  // otherwise a value from an earlier test could still be found.
  void SetUp() override {
    SystemRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    SWC::setUniversalSewingProcessor(&processor);
    wireProcessor();
    wireController();
  }
  // The fixture does not start `swcThread`, so events sent to it during a test stay queued. They
  // are taken and dispatched here until the queue gives null, while the processor is still
  // registered.
  void TearDown() override {
    while (oxf::OMEvent* ev = swcThread.takeEvent()) swcThread.dispatchEvent(ev);
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
    SystemRuntime::TearDown();
  }

  // A control link of the current element (or of pattern, segment).
  template <class T>
  void link(std::int32_t id, T value, std::int32_t pattern = -1, std::int32_t segment = -1) {
    // The key is id, pattern and segment, with -1 for the current element, and a second call with
    // the same key replaces the first. T selects the variant's type, which is why integer values
    // are passed as std::int32_t.
    links[{id, pattern, segment}] = TParameterConstPtr(new CParameter(id, new CVariant(value)));
  }
  // Stores the very parameter it is given, for tests that need limits or user and temp layers on
  // it, which `link` does not set.
  void linkParameter(const TParameterConstPtr& parameter) { links[{parameter->getId(), -1, -1}] = parameter; }
  template <class T>
  void output(std::int32_t id, T value) {
    // Keyed by the id alone, unlike the links, so an output is the same for whichever element is
    // asked.
    outputs[id] = TParameterConstPtr(new CParameter(id, new CVariant(value)));
  }

  // What the handler of a plain out-operation does for the id, for the
  // comparison with a class that keeps the common path.
  TLines commonPath(THandler handler, std::int32_t id) { return outoptest::commonPath(controller, log, handler, id); }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  // The mock answers from this table at the time of each call. Writes through
  // `setControlLinkValue` are only logged and do not change it, so a fetch after a write still
  // gives what the test linked.
  outoptest::TLinks links;
  outoptest::TOutputs outputs;
  vyxtest::CStringLog log;
  // Read when the controller is asked, so a test can still switch it off after `SetUp`.
  bool fabricFeedX = true;
  double stitchLength = -1.0;  // none: the processor leaves the caller's
  bool refuseWrites = false;
  oxf::OMThread swcThread{"SWC"};

 private:
  void wireProcessor() {
    using ::testing::_;
    // The position is pattern 2, segment 0, action 5. The mirror test's "rewind 2 -1 -1" and
    // "rewind 2 0 -1" take their pattern and segment from here.
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault([](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = 2;
          s = 0;
          a = 5;
          return 0;
        });
    outoptest::serveLinksAndOutputs(processor, links, outputs);
    // A write reads like "write 395=16 ttf L1": id and value, " scope" only if a scope was given,
    // the three flags as t or f, and the layer. In the expected lines L2 is the temp layer, L1 the
    // user layer and L0 the default.
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const TParameterPtr& p, const USPI::CElementScope* scope, bool a, bool b, bool c,
                              std::int32_t layer) {
          log.add("write " + std::to_string(p->getId()) + "=" + valueText(p) + (scope == nullptr ? "" : " scope") +
                  " " + (a ? "t" : "f") + (b ? "t" : "f") + (c ? "t" : "f") + " L" + std::to_string(layer));
          // A refused write has already been logged, so a test can see that it was tried.
          return !refuseWrites;
        });
    // The length is an in-out argument: without a positive `stitchLength` the caller keeps the
    // value it passed in, which the tapering tests show to be 0.3.
    ON_CALL(processor, getStitchLength(_)).WillByDefault([this](double& length) {
      if (stitchLength > 0.0) length = stitchLength;
    });
    ON_CALL(processor, applyBackSteppingParameter(_)).WillByDefault([this](std::int32_t id) {
      log.add("backstepping " + std::to_string(id));
    });
    // The fourth argument is not logged, so the expected rewind lines say nothing about it.
    ON_CALL(processor, rewind(_, _, _, _)).WillByDefault([this](std::int32_t p, std::int32_t s, std::int32_t a, bool) {
      log.add("rewind " + std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(a));
      return true;
    });
  }
  void wireController() {
    using ::testing::_;
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("publish " + std::to_string(p->getId()) + "=" + valueText(p));
    });
    // " now" marks the second argument as true. The reverse and back-stepping tests tell an
    // immediate update from a normal one by this suffix.
    ON_CALL(controller, doUpdateCurrentStitch(_, _)).WillByDefault([this](std::int32_t id, bool now) {
      log.add("stitch " + std::to_string(id) + (now ? " now" : ""));
      return true;
    });
    outoptest::logSnapshotsAndKeys(controller, log, fabricFeedX);
    ON_CALL(controller, publishPatternHasSidewayMotion(_)).WillByDefault([this](bool) {
      log.add("sideway");
      return true;
    });
    ON_CALL(controller, setDeclutchEnabled(_)).WillByDefault([this](bool on) {
      log.add(on ? "declutch on" : "declutch off");
    });
    // The log word differs from the method's name: "max difference" stands for a call of
    // `setMsgBusClientFlag`, whatever the flag was.
    ON_CALL(controller, setMsgBusClientFlag(_)).WillByDefault([this](bool) {
      log.add("max difference");
      return true;
    });
    // Logged as "tension" with the id only; the value handed over does not show in the line.
    ON_CALL(controller, updateControlLink(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("tension " + std::to_string(p->getId()));
      return true;
    });
    ON_CALL(controller, setOrientationAngle(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("angle " + std::to_string(p->getId()) + "=" + valueText(p));
    });
    ON_CALL(controller, publishThreadTension()).WillByDefault([this] {
      log.add("thread tension");
      return true;
    });
    ON_CALL(controller, disableFunctionChains()).WillByDefault([this] { log.add("chains off"); });
    ON_CALL(controller, enableFunctionChainSecuring()).WillByDefault([this] {
      log.add("chains on");
      return true;
    });
    ON_CALL(controller, setKLVInsertSecuringStitchesIsActive(_)).WillByDefault([this](bool on) {
      log.add(on ? "klv on" : "klv off");
      return true;
    });
    ON_CALL(controller, doEnterSilentMode()).WillByDefault([this] {
      log.add("silent on");
      return true;
    });
    ON_CALL(controller, doExitSilentMode()).WillByDefault([this] {
      log.add("silent off");
      return true;
    });
  }
};

// ---- the handlers each class leaves to the common path ----

TEST_F(OutOpGeometryFeedSecuring, TheHandlersAClassDoesNotNameKeepTheCommonPath) {
  // Only three of the ids get a link. For the others the common path runs without a value, and the
  // class must behave the same there too.
  link(PARI::SEW_BALANCE_X, 1.5F);
  link(PARI::SEW_DISTORTION_X, 0.5F);
  link(PARI::SEW_UPPER_FEED_Y_FACTOR, 1.25F);
  struct SCase {
    // A factory instead of an object, so that each row starts with a new operation that carries no
    // state from the row before.
    std::function<std::unique_ptr<COutOperation>()> make;
    std::int32_t id;
    TLines handlers;  // the common ones
  };
  const SCase cases[] = {
      {[&] { return std::make_unique<SWC::COutOpBalanceX>(&controller); }, PARI::SEW_BALANCE_X, {"onCLChangeRange"}},
      {[&] { return std::make_unique<SWC::COutOpDistortionX>(&controller); }, PARI::SEW_DISTORTION_X,
       {"onCLChangeRange"}},
      {[&] { return std::make_unique<SWC::COutOpUpperFeedY>(&controller); }, PARI::SEW_UPPER_FEED_Y_FACTOR,
       {"onCLExitScope"}},
      {[&] { return std::make_unique<SWC::COutOpElongation>(&controller); }, PARI::SEW_ELONGATION_FACTOR,
       {"onCLChangeRange", "onCLChangeScope", "onCLEnterScope", "onCLExitScope"}},
      {[&] { return std::make_unique<SWC::COutOpMirrorVertical>(&controller); }, PARI::SEW_PATTERN_MIRROR_VERTICAL,
       {"onCLChangeRange", "onCLChangeScope", "onCLEnterScope", "onCLExitScope"}},
      {[&] { return std::make_unique<SWC::COutOpInsertSecuringStitchesInSingleMode>(&controller); },
       PARI::SEW_INSERT_SECURING_STITCHES, {"onCLChangeRange", "onCLChangeScope", "onCLEnterScope"}},
      {[&] { return std::make_unique<SWC::COutOpPatternCuttingSpaceWidth>(&controller); },
       PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, {"onCLChangeScope", "onCLExitScope"}},
      {[&] { return std::make_unique<SWC::COutOpPatternCuttingSpaceLength>(&controller); },
       PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, {"onCLExitScope"}},
      {[&] { return std::make_unique<SWC::COutOpChangePatternOffset>(&controller); },
       PARI::SEW_CHANGE_PATTERN_OFFSET_X, {"onCLChangeRange"}},
      {[&] { return std::make_unique<SWC::COutOpOrientationAngle>(&controller); },
       PARI::SEW_PATTERN_ORIENTATION_ANGLE, {"onCLChangeRange"}},
      {[&] { return std::make_unique<SWC::COutOpTemporaryReverseSewing>(&controller); },
       PARI::SEW_TEMPORARY_REVERSE_Y, {"onCLChangeRange"}},
      {[&] { return std::make_unique<SWC::COutOpBackStepping>(&controller); }, PARI::SEW_BACK_STEPPING,
       {"onCLChangeRange"}},
      {[&] { return std::make_unique<SWC::COutOpInsertKLVSecuringStitches>(&controller); },
       PARI::KLV_INSERT_SECURING_STITCHES, {"onCLChangeRange", "onCLChangeScope"}},
      {[&] { return std::make_unique<SWC::COutOpFunctionChainIsActive>(&controller); },
       PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE,
       {"onCLChangeRange", "onCLChangeScope", "onCLEnterScope", "onCLExitScope"}},
  };
  for (const SCase& c : cases) {
    std::unique_ptr<COutOperation> operation = c.make();
    // The names must be spelled as in `kControlLinkHandlers`, since only a matching pair is run. A
    // handler that a class overrides must not be listed here; it belongs in that class's own test.
    for (const std::string& name : c.handlers) {
      for (const SHandler& h : kControlLinkHandlers) {
        if (name != h.name) continue;
        // The plain operation runs first for the same id and links, and its lines become the
        // expectation. The log has to be empty again before the class's own handler is called.
        const TLines expected = commonPath(h.handler, c.id);
        ((*operation).*h.handler)(c.id);
        EXPECT_EQ(log.take(), expected) << operation->getOperationName() << " " << name;
      }
    }
    // State outputs are never theirs.
    for (const SHandler& h : kStateOutputHandlers) {
      const TLines expected = commonPath(h.handler, c.id);
      ((*operation).*h.handler)(c.id);
      EXPECT_EQ(log.take(), expected) << operation->getOperationName() << " " << h.name;
    }
  }
}

// ---- fabric feed X ----

TEST_F(OutOpGeometryFeedSecuring, WithoutFabricFeedXBalanceDistortionAndAngleDoNothingAtAll) {
  fabricFeedX = false;
  // The three values are linked on purpose: with them present, the empty log comes from the
  // missing fabric feed X and not from a fetch that found nothing.
  link(PARI::SEW_BALANCE_X, 1.5F);
  link(PARI::SEW_DISTORTION_X, 0.5F);
  link(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 30.0F);
  SWC::COutOpBalanceX balance(&controller);
  SWC::COutOpDistortionX distortion(&controller);
  SWC::COutOpOrientationAngle angle(&controller);
  const std::pair<COutOperation*, std::int32_t> operations[] = {
      {&balance, PARI::SEW_BALANCE_X},
      {&distortion, PARI::SEW_DISTORTION_X},
      {&angle, PARI::SEW_PATTERN_ORIENTATION_ANGLE}};
  for (const auto& [operation, id] : operations) {
    for (const SHandler& h : kControlLinkHandlers) {
      if (std::string(h.name) == "onCLChangeRange") continue;  // the common one
      ((*operation).*h.handler)(id);
      EXPECT_TRUE(log.take().empty()) << operation->getOperationName() << " " << h.name;
    }
  }
}

TEST_F(OutOpGeometryFeedSecuring, BalanceAndDistortionWithFabricFeedXUpdateThenTakeTheCommonPath) {
  struct SCase {
    const char* what;
    std::int32_t id;
    float value;
    // Indices 0 to 2 are the change handlers, with 2 the value change; 3 is entering the scope and
    // 4 leaving it. That is why rows with 3 end in "key ... on" and rows with 4 publish none.
    std::size_t handler;  // into kControlLinkHandlers
    TLines expected;
  };
  // For the distortion the size decides, not the sign: 0.5 and -0.5 both bring "sideway" and
  // "declutch off", while 0.00005 counts as no distortion and brings neither. The stitch update,
  // the snapshot and the publishing follow in each case.
  const SCase cases[] = {
      {"balance", PARI::SEW_BALANCE_X, 1.5F, 1, {"sideway", "stitch 12", "snapshot 2", "publish 12=1.5"}},
      {"balance", PARI::SEW_BALANCE_X, 1.5F, 2, {"sideway", "stitch 12", "snapshot 2", "publish 12=1.5"}},
      {"balance", PARI::SEW_BALANCE_X, 1.5F, 3,
       {"sideway", "stitch 12", "snapshot 2", "publish 12=1.5", "key 12 on"}},
      {"balance", PARI::SEW_BALANCE_X, 1.5F, 4, {"sideway", "stitch 12", "snapshot 2", "key 12 off", "publish 12=none"}},
      {"distortion", PARI::SEW_DISTORTION_X, 0.5F, 2,
       {"sideway", "declutch off", "stitch 617", "snapshot 2", "publish 617=0.5"}},
      {"distortion", PARI::SEW_DISTORTION_X, 0.00005F, 2, {"stitch 617", "snapshot 2", "publish 617=5e-05"}},
      {"distortion", PARI::SEW_DISTORTION_X, -0.5F, 1,
       {"sideway", "declutch off", "stitch 617", "snapshot 2", "publish 617=-0.5"}},
  };
  SWC::COutOpBalanceX balance(&controller);
  SWC::COutOpDistortionX distortion(&controller);
  for (const SCase& c : cases) {
    link(c.id, c.value);
    // The two classes differ, so one side is cast to the base; the conditional then has the base
    // as its common type and yields a reference without slicing.
    COutOperation& operation = c.id == PARI::SEW_BALANCE_X ? static_cast<COutOperation&>(balance) : distortion;
    (operation.*kControlLinkHandlers[c.handler].handler)(c.id);
    EXPECT_EQ(log.take(), c.expected) << c.what << " " << kControlLinkHandlers[c.handler].name << " " << c.value;
  }
}

// ---- change-pattern offset ----

TEST_F(OutOpGeometryFeedSecuring, TheChangePatternOffsetTable) {
  constexpr std::int32_t kX = PARI::SEW_CHANGE_PATTERN_OFFSET_X;
  constexpr std::int32_t kBalanceX = PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X;
  // For balance X (404) and then balance Y (405), the reset writes 0 to the temp layer, switches
  // the key off and publishes the parameter without value. Each list is in call order, so swapping
  // two steps fails the test.
  const TLines reset{"write 404=0 fff L2", "key 404 off", "publish 404=none",
                     "write 405=0 fff L2", "key 405 off", "publish 405=none"};
  // Takes the first list by value, so `reset` itself stays as it is for the next row.
  const auto plus = [](TLines a, const TLines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct SCase {
    std::int32_t offsetX;
    std::size_t handler;
    std::int32_t id;
    TLines expected;
  };
  // The reset needs both offsets to be 0 and depends on handler and id: entering with 382 does not
  // reset, entering with 404 does. Leaving 382 also switches off 404. An id that is not one of the
  // offsets, such as SEW_BALANCE_X, does nothing on a value change and only refreshes the snapshot
  // on entering.
  const SCase cases[] = {
      // Both offsets 0, a value change of 382: the balances are reset, then 382 is published.
      {0, 2, kX, plus(reset, {"snapshot 2", "publish 382=0"})},
      {3, 2, kX, {"snapshot 2", "publish 382=0"}},
      // A value change of 404 with offset X 3 is published; with both offsets 0 only the reset.
      {3, 2, kBalanceX, {"snapshot 2", "publish 404=7"}},
      {0, 2, kBalanceX, reset},
      {3, 1, kBalanceX, {"snapshot 2", "publish 404=7"}},
      {3, 3, kBalanceX, {"publish 404=7", "key 404 on", "snapshot 2"}},
      {0, 3, kBalanceX, plus(reset, {"snapshot 2"})},
      {0, 3, kX, {"publish 382=0", "key 382 on", "snapshot 2"}},
      {3, 4, kX, {"key 382 off", "publish 382=none", "key 404 off", "publish 404=none"}},
      {3, 4, kBalanceX, {"key 404 off", "publish 404=none"}},
      {3, 2, PARI::SEW_BALANCE_X, {}},
      {3, 3, PARI::SEW_BALANCE_X, {"snapshot 2"}},
  };
  SWC::COutOpChangePatternOffset operation(&controller);
  // Linked once for the whole table. The mock does not store the 0 written by a reset, so 404 is
  // still published as 7 in the rows that follow one.
  link(kBalanceX, std::int32_t{7});
  for (const SCase& c : cases) {
    // X carries the offset (the ids store it when they change); Y stays 0.
    links[{kX, -1, -1}] = TParameterConstPtr(new CParameter(kX, new CVariant(c.offsetX)));
    link(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, std::int32_t{0});
    (operation.*kControlLinkHandlers[c.handler].handler)(c.id);
    TLines got = log.take();
    // The published offset X itself is its own value.
    for (std::string& line : got) {
      // Brings the offset rows to one form: with X at 3 the line "publish 382=3" becomes "publish
      // 382=0", which is how the table states it for both values of X.
      if (line == "publish 382=" + std::to_string(c.offsetX)) line = "publish 382=0";
    }
    EXPECT_EQ(got, c.expected) << kControlLinkHandlers[c.handler].name << " id " << c.id << " X " << c.offsetX;
  }
}

// The balances' reset parameter is written again while the processor left it
// as it was; one the processor kept, or changed in place, is replaced.
TEST_F(OutOpGeometryFeedSecuring, TheBalanceResetIsWrittenAgainOnlyWhileTheProcessorLeftItAlone) {
  // What the processor does with the parameter it receives: look at it only, hold a further
  // reference to it, or set a temp value on the shared object.
  enum class EDoes { eReads, eKeeps, eChanges };
  struct SCase {
    const char* what;
    EDoes does;
    // Whether the balance X written is the one written before; none where
    // the one before was given back, so a new one may sit at its address.
    std::optional<bool> sameAsBefore;
  };
  // The rows depend on their order, as each compares with the write before. The parameter kept in
  // row three is still referenced when row four writes, so row four must bring another object. Row
  // five gets that object again and changes it, and row six must not pass the 7 on.
  constexpr SCase kCases[] = {
      {"first reset", EDoes::eReads, false},
      {"read only: again", EDoes::eReads, true},
      {"kept by the processor", EDoes::eKeeps, true},
      {"after it was kept", EDoes::eReads, false},
      {"changed in place to 7", EDoes::eChanges, true},
      // The 7 reaches no write: the reset lines below show 0.
      {"after it was changed", EDoes::eReads, std::nullopt},
      {"read only again", EDoes::eReads, true},
  };
  EDoes does = EDoes::eReads;
  std::vector<TParameterPtr> keptByTheProcessor;
  // Raw pointers, because only the addresses are compared. They are not dereferenced, since the
  // objects behind earlier entries may already be gone; holding smart pointers here would itself
  // look like a processor that keeps the parameter.
  std::vector<const CParameter*> writtenX;
  // The newer default action replaces the fixture's for this test. Its lines leave out flags and
  // layer, so `reset` below reads "write 404=0" without the "fff L2" of the table test.
  ON_CALL(processor, setControlLinkValue(::testing::_, ::testing::_, ::testing::_, ::testing::_, ::testing::_,
                                         ::testing::_))
      .WillByDefault([&](const TParameterPtr& p, const USPI::CElementScope*, bool, bool, bool, std::int32_t) {
        log.add("write " + std::to_string(p->getId()) + "=" + valueText(p));
        if (p->getId() == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X) writtenX.push_back(p.get());
        if (does == EDoes::eKeeps) keptByTheProcessor.push_back(p);
        if (does == EDoes::eChanges) p->setTemp(new CVariant(std::int32_t{7}));
        return true;
      });
  // Both offsets at 0 make each entering with the balance id a reset.
  link(PARI::SEW_CHANGE_PATTERN_OFFSET_X, std::int32_t{0});
  link(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, std::int32_t{0});
  SWC::COutOpChangePatternOffset operation(&controller);
  const TLines reset{"write 404=0", "key 404 off", "publish 404=none", "write 405=0",
                     "key 405 off", "publish 405=none", "snapshot 2"};
  for (const SCase& c : kCases) {
    // Must be set before the handler runs, as the mock reads it during the write.
    does = c.does;
    operation.onCLEnterScope(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
    EXPECT_EQ(log.take(), reset) << c.what;
    ASSERT_FALSE(writtenX.empty());
    // The first write has no predecessor to compare with, and a row without an expectation is
    // skipped because its address proves nothing.
    if (writtenX.size() > 1 && c.sameAsBefore) {
      EXPECT_EQ(writtenX.back() == writtenX[writtenX.size() - 2], *c.sameAsBefore) << c.what;
    }
    // The processor lets go of what it kept once the next reset was written.
    if (c.does == EDoes::eReads) keptByTheProcessor.clear();
  }
}

// ---- tapering ----

TEST_F(OutOpGeometryFeedSecuring, TheTaperingLengthIsAMultipleOfTheStitchLengthAboveTheMinimum) {
  // With a stitch of 2 and segments of 1 and 3 the minimum is max(1, 2) + 2 + max(3, 2) = 7.
  struct SCase {
    float length;
    bool hasMaximum;
    const char* written;
  };
  // 8.9 / 2 = 4.45 gives 4 stitches, so 8; 9 / 2 = 4.5 goes up to 5, so 10. A length of 4 is below
  // the minimum and becomes 7 itself, although 7 is no multiple of 2. The linked maximum holds 100
  // at 50, and without a maximum 12000 ends at 10000.
  const SCase cases[] = {
      {8.9F, true, "write 304=8 fff L2"},     {4.0F, true, "write 304=7 fff L2"},
      {12000.0F, false, "write 304=10000 fff L2"}, {9.0F, true, "write 304=10 fff L2"},
      {100.0F, true, "write 304=50 fff L2"},
  };
  stitchLength = 2.0;
  // The segment lengths are read under pattern 0, segments 0 and 2, and not under the current
  // element's key, although the mocked position is pattern 2.
  link(PARI::SEW_SEGMENT_LENGTH, 1.0F, 0, 0);
  link(PARI::SEW_SEGMENT_LENGTH, 3.0F, 0, 2);
  SWC::COutOpPatternTaperingLength operation(&controller);
  for (const SCase& c : cases) {
    const TParameterPtr tapering(new CParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, new CVariant(c.length)));
    if (c.hasMaximum) tapering->setMax(new CVariant(50.0F));
    linkParameter(tapering);
    operation.onCLChangeValue(PARI::SEW_PATTERN_TAPERING_LENGTH);
    const TLines got = log.take();
    // Guards the iterator arithmetic below. Only the first line and the last two are compared;
    // what the common path adds between them is left open.
    ASSERT_GE(got.size(), 3U);
    EXPECT_EQ(got.front(), c.written) << c.length;
    EXPECT_EQ(TLines(got.end() - 2, got.end()), (TLines{"stitch -1", "snapshot all"}));
  }
}

TEST_F(OutOpGeometryFeedSecuring, TheTaperingMinimumCountsOnlyTheSegmentsThatHaveALength) {
  struct SCase {
    double stitch;
    bool segment0;
    bool segment2;
    const char* written;  // the length asked for is 0: it becomes the minimum
  };
  const SCase cases[] = {
      {2.0, true, true, "write 304=7 fff L2"},    // max(1, 2) + 2 + max(3, 2)
      {2.0, false, true, "write 304=5 fff L2"},   // 2 + 3
      {2.0, false, false, "write 304=2 fff L2"},  // the middle stitch only
      {-1.0, true, true, "write 304=4.3 fff L2"},  // 1 + 0.3 + 3 with the processor's default
  };
  SWC::COutOpPatternTaperingLength operation(&controller);
  // A length of 0 is below the minimum in each row, so the written value is the minimum itself.
  link(PARI::SEW_PATTERN_TAPERING_LENGTH, 0.0F);
  for (const SCase& c : cases) {
    stitchLength = c.stitch;
    // Both links are removed first, because a row without a segment length would otherwise find
    // the one from the row before.
    links.erase({PARI::SEW_SEGMENT_LENGTH, 0, 0});
    links.erase({PARI::SEW_SEGMENT_LENGTH, 0, 2});
    if (c.segment0) link(PARI::SEW_SEGMENT_LENGTH, 1.0F, 0, 0);
    if (c.segment2) link(PARI::SEW_SEGMENT_LENGTH, 3.0F, 0, 2);
    operation.onCLChangeRange(PARI::SEW_PATTERN_TAPERING_LENGTH);
    const TLines got = log.take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), c.written) << c.stitch << c.segment0 << c.segment2;
  }
}

TEST_F(OutOpGeometryFeedSecuring, InManualLengthControlTheTaperingLengthIsPublishedWithoutValueOnEntering) {
  link(PARI::SEW_PATTERN_TAPERING_LENGTH, 8.0F);
  link(PARI::SEW_MANUAL_IS_ACTIVE, true);
  SWC::COutOpPatternTaperingLength operation(&controller);
  operation.onCLEnterScope(PARI::SEW_PATTERN_TAPERING_LENGTH);
  // Manual control leaves out both the write and "key 304 on"; the stitch and snapshot updates
  // still follow.
  EXPECT_EQ(log.take(), (TLines{"publish 304=none", "stitch -1", "snapshot all"})) << "not recalculated";
  link(PARI::SEW_MANUAL_IS_ACTIVE, false);
  operation.onCLEnterScope(PARI::SEW_PATTERN_TAPERING_LENGTH);
  // 8 / 0.3 = 26.67 goes to 27 stitches, so 8.1 is written. The published value is still 8,
  // because the mock logs the write without changing the link that is fetched afterwards.
  EXPECT_EQ(log.take(), (TLines{"write 304=8.1 fff L2", "publish 304=8", "key 304 on", "stitch -1", "snapshot all"}))
      << "the nearest multiple of the default stitch length of 0.3 mm";
  operation.onCLExitScope(PARI::SEW_PATTERN_TAPERING_LENGTH);
  EXPECT_EQ(log.take(), (TLines{"key 304 off", "publish 304=none", "stitch -1", "snapshot all"}));
}

TEST_F(OutOpGeometryFeedSecuring, ARefusedTaperingLengthIsTracedAndTheOperationGoesOn) {
  vyxtest::CLineCapture lines;
  // The expected line is an info line, so the level has to let it through. It is reset at the end
  // because the trace source is shared with other tests.
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  refuseWrites = true;
  link(PARI::SEW_PATTERN_TAPERING_LENGTH, 8.0F);
  SWC::COutOpPatternTaperingLength operation(&controller);
  operation.onCLChangeValue(PARI::SEW_PATTERN_TAPERING_LENGTH);
  EXPECT_TRUE(lines.has("SWC/Info/Default> setControlLinkValue(aParameter)   Parameter: "
                        "SEW_PATTERN_TAPERING_LENGTH failed"));
  // The refusal does not end the handler: its last step, the snapshot, still comes.
  EXPECT_EQ(log.take().back(), "snapshot all");
  SWC::traceSource().resetLevel();
}

// ---- baseline ----

TEST_F(OutOpGeometryFeedSecuring, OnlyABaselineThatMovedByAThousandthRefreshesTheSnapshotOnce) {
  struct SCase {
    float baseline;
    bool refreshed;
  };
  // The comparison is with the baseline that last caused a refresh, not with the one last seen.
  // After 0.002, the value 0.0029 differs by 0.0009 and is passed over; 0.0031 differs from 0.002
  // by 0.0011 and refreshes, though it is only 0.0002 from 0.0029.
  const SCase cases[] = {{0.0005F, false}, {0.002F, true}, {0.002F, false}, {0.0029F, false}, {0.0031F, true},
                         {-1.0F, true}};
  SWC::COutOpBaselinePosition operation(&controller);
  // The handlers are called for this output, while the baseline they check is a second output.
  // Both must be set, one for the publishing and one for the check.
  output(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, true);
  for (const SCase& c : cases) {
    output(PARI::SEW_BASELINE_POSITION, c.baseline);
    operation.onSOChangeValue(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
    TLines expected;
    if (c.refreshed) expected.push_back("snapshot all");
    expected.push_back("publish 112=true");
    EXPECT_EQ(log.take(), expected) << c.baseline;
  }
  output(PARI::SEW_BASELINE_POSITION, 1.0F);
  operation.onSOEnterScope(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
  EXPECT_EQ(log.take(), (TLines{"snapshot all", "publish 112=true"}));
  output(PARI::SEW_BASELINE_POSITION, 2.0F);
  // Leaving checks the baseline as well: the move from 1 to 2 refreshes the snapshot before the
  // output is published without value.
  operation.onSOExitScope(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
  EXPECT_EQ(log.take(), (TLines{"snapshot all", "publish 112=none"}));
  outputs.erase(PARI::SEW_BASELINE_POSITION);
  operation.onSOChangeValue(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
  EXPECT_EQ(log.take(), (TLines{"publish 112=true"})) << "no baseline, no check";
}

// ---- offset X, cutting-space width, upper feed, reverse, back stepping ----

TEST_F(OutOpGeometryFeedSecuring, TheOffsetXReachesTheTensionStitchAndSnapshotBeforeTheCommonPath) {
  link(PARI::SEW_OFFSET_X, 2.5F);
  SWC::COutOpOffsetX operation(&controller);
  // These steps end with a publish of their own, so a handler whose common path also publishes
  // sends the value twice.
  const TLines own{"tension 214", "stitch 214", "snapshot all", "publish 214=2.5"};
  for (const SHandler& h : kControlLinkHandlers) {
    TLines expected = own;
    const TLines common = commonPath(h.handler, PARI::SEW_OFFSET_X);
    expected.insert(expected.end(), common.begin(), common.end());
    (operation.*h.handler)(PARI::SEW_OFFSET_X);
    EXPECT_EQ(log.take(), expected) << h.name;
  }
  links.clear();
  operation.onCLChangeValue(PARI::SEW_OFFSET_X);
  EXPECT_TRUE(log.take().empty()) << "no link: no own steps, nothing published";
}

TEST_F(OutOpGeometryFeedSecuring, AFetchAnsweredWithAnotherIdIsAnAssertionFailure) {
  // Built by hand, because `link` uses one id for both key and parameter and cannot make them
  // differ. The assertion source is the base class, so the check holds for fetches made through
  // it.
  links[{PARI::SEW_OFFSET_X, -1, -1}] = TParameterConstPtr(new CParameter(PARI::SEW_BALANCE_X, new CVariant(1.0F)));
  SWC::COutOpOffsetX operation(&controller);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { operation.onCLChangeValue(PARI::SEW_OFFSET_X); }),
            "swc/defaultconfig/coutoperation");
}

TEST_F(OutOpGeometryFeedSecuring, TheCuttingSpaceWidthIsPublishedAfterTheStitchAndSnapshot) {
  link(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 1.2F);
  SWC::COutOpPatternCuttingSpaceWidth operation(&controller);
  const TLines own{"stitch 128", "snapshot 2", "publish 128=1.2"};
  operation.onCLChangeRange(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
  EXPECT_EQ(log.take(), own);
  // The class publishes by itself here and does not add the common path, as the value would
  // otherwise appear twice.
  operation.onCLChangeValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
  EXPECT_EQ(log.take(), own);
  operation.onCLEnterScope(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
  EXPECT_EQ(log.take(), (TLines{"stitch 128", "snapshot 2", "publish 128=1.2", "key 128 on"}));
  links.clear();
  operation.onCLChangeValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
  EXPECT_EQ(log.take(), (TLines{"stitch 128", "snapshot 2"})) << "nothing to publish";
}

TEST_F(OutOpGeometryFeedSecuring, UpperFeedReverseAndBackSteppingAddTheirStepsToTheCommonPath) {
  // With the default configuration the stitch lines have no " now"; the next test sets the two
  // keys that add it. The object is declared before the operations so that it outlives them.
  SWC::CSwcConfiguration configuration;
  ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(::testing::Return(&configuration));
  link(PARI::SEW_UPPER_FEED_Y_OFFSET, 0.5F);
  link(PARI::SEW_TEMPORARY_REVERSE_Y, true);
  link(PARI::SEW_BACK_STEPPING, true);
  SWC::COutOpUpperFeedY upperFeed(&controller);
  SWC::COutOpTemporaryReverseSewing reverse(&controller);
  SWC::COutOpBackStepping backStepping(&controller);
  // `before` and `after` hold the class's own steps around the common path. The upper feed adds
  // its steps after it, reverse and back stepping before it, and back stepping leaves out the
  // stitch update on entering.
  struct SCase {
    COutOperation* operation;
    std::int32_t id;
    std::size_t handler;
    TLines before;
    TLines after;
  };
  const SCase cases[] = {
      {&upperFeed, PARI::SEW_UPPER_FEED_Y_OFFSET, 0, {}, {"stitch 315", "snapshot all"}},
      {&upperFeed, PARI::SEW_UPPER_FEED_Y_OFFSET, 3, {}, {"stitch 315", "snapshot all"}},
      {&reverse, PARI::SEW_TEMPORARY_REVERSE_Y, 1, {"stitch 262", "snapshot all"}, {}},
      {&reverse, PARI::SEW_TEMPORARY_REVERSE_Y, 4, {"stitch 262", "snapshot all"}, {}},
      {&backStepping, PARI::SEW_BACK_STEPPING, 2, {"backstepping 319", "stitch 319"}, {}},
      {&backStepping, PARI::SEW_BACK_STEPPING, 3, {"backstepping 319"}, {}},
      {&backStepping, PARI::SEW_BACK_STEPPING, 4, {"backstepping 319", "stitch 319"}, {}},
  };
  for (const SCase& c : cases) {
    const SHandler& h = kControlLinkHandlers[c.handler];
    TLines expected = c.before;
    const TLines common = commonPath(h.handler, c.id);
    expected.insert(expected.end(), common.begin(), common.end());
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    ((*c.operation).*h.handler)(c.id);
    EXPECT_EQ(log.take(), expected) << c.operation->getOperationName() << " " << h.name;
  }
}

TEST_F(OutOpGeometryFeedSecuring, ReverseAndBackSteppingUpdateAtOnceWhenConfiguredAndSkipWithoutProcessor) {
  // Owned by the test, since the controller mock hands out only the raw pointer; it must stay
  // alive until the last handler call.
  const std::unique_ptr<SWC::CSwcConfiguration> configuration =
      configurationWith({"HandleReverseSewingImmediately", "HandleBacksteppingImmediately"});
  ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(::testing::Return(configuration.get()));
  SWC::COutOpTemporaryReverseSewing reverse(&controller);
  SWC::COutOpBackStepping backStepping(&controller);
  reverse.onCLChangeValue(PARI::SEW_TEMPORARY_REVERSE_Y);
  backStepping.onCLChangeValue(PARI::SEW_BACK_STEPPING);
  // Neither id has a link, so the common path of a value change finds nothing to publish and only
  // the own steps are logged.
  EXPECT_EQ(log.take(), (TLines{"stitch 262 now", "snapshot all", "backstepping 319", "stitch 319 now"}));

  SWC::setUniversalSewingProcessor(nullptr);
  reverse.onCLChangeValue(PARI::SEW_TEMPORARY_REVERSE_Y);
  backStepping.onCLExitScope(PARI::SEW_BACK_STEPPING);
  // The reverse value change leaves no line at all. Leaving the scope still switches the key off
  // and publishes none, because neither step needs a fetched value.
  EXPECT_EQ(log.take(), (TLines{"key 319 off", "publish 319=none"})) << "only the common paths";
  SWC::setUniversalSewingProcessor(&processor);
}

// ---- orientation angle ----

TEST_F(OutOpGeometryFeedSecuring, TheCombinationAngleFlagFollowsTheAnglesInsideTheTurn) {
  struct SCase {
    bool present;
    float degrees;
    bool flag;
  };
  // Angles at the edge of the turn leave the flag as it was: 0.0005 keeps it false at first but
  // true after 90, and 360 keeps it true as well. Only a missing link clears it, and 359 sets it
  // again.
  const SCase cases[] = {{true, 0.0005F, false}, {true, 90.0F, true},   {true, 360.0F, true},
                         {true, 0.0005F, true},  {false, 0.0F, false}, {true, 359.0F, true}};
  // One operation for the whole table, as the flag's earlier state is part of what the rows check.
  SWC::COutOpOrientationAngle operation(&controller);
  for (const SCase& c : cases) {
    if (c.present) {
      link(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, c.degrees);
    } else {
      links.erase({PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -1, -1});
    }
    operation.onCLChangeValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE);
    EXPECT_EQ(operation.getCombinationAngleFlag(), c.flag) << c.present << " " << c.degrees;
    // The lines are dropped; this test looks at the flag only.
    log.take();
  }
}

TEST_F(OutOpGeometryFeedSecuring, TheAngleReachesTheDistributorAndThePatternType44PublishesItWithoutValue) {
  link(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 30.0F);
  SWC::COutOpOrientationAngle operation(&controller);
  // The steps before the class decides how to end. "declutch off" comes twice, once before the
  // stitch update and once after "max difference".
  const TLines own{"sideway", "declutch off", "stitch 334", "snapshot 2", "max difference", "declutch off",
                   "angle 334=30", "thread tension"};
  const auto with = [&](TLines tail) {
    TLines all = own;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  operation.onCLChangeValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
  EXPECT_EQ(log.take(), with({"publish 334=30"}));
  operation.onCLEnterScope(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
  EXPECT_EQ(log.take(), with({"publish 334=30", "key 334 on"}));
  // The type is a state output read during the handler. With 44, entering and a scope change end
  // with the key off and no value, instead of publishing 30.
  output(PARI::SEW_PATTERN_TYPE, std::int32_t{44});
  operation.onCLEnterScope(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
  EXPECT_EQ(log.take(), with({"key 334 off", "publish 334=none"}));
  operation.onCLChangeScope(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
  EXPECT_EQ(log.take(), with({"key 334 off", "publish 334=none"}));
  operation.onCLChangeValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
  EXPECT_EQ(log.take(), with({"publish 334=30"})) << "a value change ends with its own common path";

  link(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 45.0F);
  operation.onCLChangeValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE);
  // The combination's angle takes the same steps, but under id 338 and with a snapshot of all
  // instead of pattern 2.
  EXPECT_EQ(log.take(), (TLines{"sideway", "declutch off", "stitch 338", "snapshot all", "max difference",
                                "declutch off", "angle 338=45", "thread tension", "publish 338=45"}));
}

// ---- securing ----

TEST_F(OutOpGeometryFeedSecuring, TheKLVSecuringSwitchesSilentModeWithTheLink) {
  SWC::COutOpInsertKLVSecuringStitches operation(&controller);
  link(PARI::KLV_INSERT_SECURING_STITCHES, true);
  operation.onCLChangeValue(PARI::KLV_INSERT_SECURING_STITCHES);
  EXPECT_EQ(log.take(), (TLines{"klv on", "silent on", "publish 292=true"}));
  link(PARI::KLV_INSERT_SECURING_STITCHES, false);
  operation.onCLEnterScope(PARI::KLV_INSERT_SECURING_STITCHES);
  EXPECT_EQ(log.take(), (TLines{"klv off", "silent off", "publish 292=false", "key 292 on"}));
  operation.onCLExitScope(PARI::KLV_INSERT_SECURING_STITCHES);
  // The link is still false here, so this shows the order of the steps on leaving, not what
  // leaving would do with a true link.
  EXPECT_EQ(log.take(), (TLines{"klv off", "silent off", "key 292 off", "publish 292=none"}));
  links.clear();
  operation.onCLChangeValue(PARI::KLV_INSERT_SECURING_STITCHES);
  // Without a link there is no value to switch by, so neither the securing nor the silent mode is
  // touched.
  EXPECT_TRUE(log.take().empty());
}

TEST_F(OutOpGeometryFeedSecuring, SecuringInSingleModeSwitchesTheChainsAgainstTheLink) {
  SWC::COutOpInsertSecuringStitchesInSingleMode operation(&controller);
  struct SCase {
    bool present;
    bool value;
    TLines expected;
  };
  // The chains run opposite to the link: true switches them off, false on. A missing link leaves
  // them alone, but the stitch and the snapshot are still updated.
  const SCase cases[] = {
      {true, true, {"chains off", "stitch 56", "snapshot 2", "publish 56=true"}},
      {true, false, {"chains on", "stitch 56", "snapshot 2", "publish 56=false"}},
      {false, false, {"stitch 56", "snapshot 2"}},
  };
  for (const SCase& c : cases) {
    links.clear();
    if (c.present) link(PARI::SEW_INSERT_SECURING_STITCHES, c.value);
    operation.onCLChangeValue(PARI::SEW_INSERT_SECURING_STITCHES);
    EXPECT_EQ(log.take(), c.expected) << c.present << c.value;
  }
  // The last row left no link, so leaving switches the chains on without needing a value, and it
  // updates neither stitch nor snapshot.
  operation.onCLExitScope(PARI::SEW_INSERT_SECURING_STITCHES);
  EXPECT_EQ(log.take(), (TLines{"chains on", "key 56 off", "publish 56=none"}));
}

TEST_F(OutOpGeometryFeedSecuring, TheChainMarkGoingFalseTellsTheSecuringChainAndPublishesNothing) {
  SWC::CSwcFunctionChainSecuring chain(&controller, &swcThread);
  // The controller must offer the chain before the operation is made, so that it is there however
  // early the operation asks for it.
  ON_CALL(controller, getItsFunctionChainSecuring()).WillByDefault(::testing::Return(&chain));
  SWC::COutOpFunctionChainIsActive operation(&controller);
  EXPECT_EQ(operation.getItsChain(), &chain);
  link(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, true);
  operation.onCLChangeValue(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  // The count belongs to the event class and not to this chain, so 0 also relies on no such event
  // being left from an earlier test.
  EXPECT_EQ(SWC::evSwcFunctionChainSecuringSWCPartFinished::getUsedCount(), 0);
  link(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, false);
  operation.onCLChangeValue(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  EXPECT_EQ(SWC::evSwcFunctionChainSecuringSWCPartFinished::getUsedCount(), 1) << "the chain was told";
  EXPECT_TRUE(log.take().empty()) << "nothing published either time";
}

TEST_F(OutOpGeometryFeedSecuring, AMissingSecuringChainIsAnAssertionFailureWhenItMustBeTold) {
  ON_CALL(controller, getItsFunctionChainSecuring()).WillByDefault(::testing::Return(nullptr));
  SWC::COutOpFunctionChainIsActive operation(&controller);
  // Making the operation without a chain is accepted. The assertion comes only with a false link,
  // when there is something to tell.
  ASSERT_EQ(operation.getItsChain(), nullptr);
  link(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, false);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { operation.onCLChangeValue(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE); }),
            "swc/defaultconfig/coutoperation");
}

// ---- density, darning copy, mirrors ----

TEST_F(OutOpGeometryFeedSecuring, TheDensityPublishesOnChangesAndActivatesItsKeyOnEntering) {
  link(PARI::SEW_STITCH_DENSITY, 0.8F);
  SWC::COutOpStitchDensity operation(&controller);
  // The three change handlers publish and do nothing else: no stitch update, no snapshot, no key.
  for (std::size_t i = 0; i < 3; ++i) {
    (operation.*kControlLinkHandlers[i].handler)(PARI::SEW_STITCH_DENSITY);
    EXPECT_EQ(log.take(), TLines{"publish 521=0.8"}) << kControlLinkHandlers[i].name;
  }
  operation.onCLEnterScope(PARI::SEW_STITCH_DENSITY);
  EXPECT_EQ(log.take(), (TLines{"publish 521=0.8", "key 521 on"}));
}

TEST_F(OutOpGeometryFeedSecuring, OnADarningPatternTheDarningLengthTakesTheCuttingSpaceLayersAndIsPublished) {
  // The constructor's value is the default layer, so the three layers hold 12, 14 and 16 and can
  // be told apart in the copy.
  const TParameterPtr cutting(new CParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, new CVariant(12.0F)));
  cutting->setUserFloat(14.0F);
  cutting->setTempFloat(16.0F);
  linkParameter(cutting);
  struct SCase {
    bool user;
    bool temp;
    TLines writes;
  };
  // One write for each layer the darning length has, from temp down to default; a layer it lacks
  // is left out, as L1 is in the second row. The text is 16 each time because the written copy
  // carries all three layers and its temp value counts.
  const SCase cases[] = {
      {true, true, {"write 395=16 ttf L2", "write 395=16 ttf L1", "write 395=16 ttf L0"}},
      {false, true, {"write 395=16 ttf L2", "write 395=16 ttf L0"}},
      {false, false, {"write 395=16 ttf L0"}},
  };
  SWC::COutOpPatternCuttingSpaceLength operation(&controller);
  for (const SCase& c : cases) {
    const TParameterPtr darning(new CParameter(PARI::SEW_PATTERN_DARNING_LENGTH, new CVariant(5.0F)));
    if (c.user) darning->setUserFloat(6.0F);
    if (c.temp) darning->setTempFloat(7.0F);
    linkParameter(darning);
    operation.onCLChangeValue(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    TLines expected = c.writes;
    expected.push_back("publish 395=7");
    // The mock does not store the copy, so the published value is the darning length's own highest
    // layer: temp 7, else user 6, else default 5.
    if (!c.temp) expected.back() = c.user ? "publish 395=6" : "publish 395=5";
    EXPECT_EQ(log.take(), expected) << c.user << c.temp;
  }
  // Each layer of the copy holds the cutting-space length's layer.
  TParameterPtr written;
  // From here the written parameter itself is kept, as the log shows only its effective value. The
  // darning length linked last has just a default layer, yet the copy must hold all three layers
  // of the cutting-space length.
  ON_CALL(processor, setControlLinkValue(::testing::_, ::testing::_, ::testing::_, ::testing::_, ::testing::_,
                                         ::testing::_))
      .WillByDefault([&](const TParameterPtr& p, const USPI::CElementScope*, bool, bool, bool, std::int32_t) {
        written = p;
        return true;
      });
  operation.onCLChangeValue(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  ASSERT_FALSE(written.isNull());
  // With false as the second argument each layer is asked for itself; the values 16, 14 and 12
  // show that none of them stands in for another.
  EXPECT_EQ(written->getValue(PARI::TEMP, false)->getFloat(), 16.0F);
  EXPECT_EQ(written->getValue(PARI::USER, false)->getFloat(), 14.0F);
  EXPECT_EQ(written->getValue(PARI::DEFAULT, false)->getFloat(), 12.0F);
}

TEST_F(OutOpGeometryFeedSecuring, WithoutADarningLengthTheCuttingSpaceLengthIsPublished) {
  link(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 12.0F);
  SWC::COutOpPatternCuttingSpaceLength operation(&controller);
  operation.onCLChangeScope(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  EXPECT_EQ(log.take(), TLines{"publish 167=12"});
  operation.onCLChangeRange(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  // Only the range change refreshes the snapshot here; the scope change and entering publish
  // without it.
  EXPECT_EQ(log.take(), (TLines{"snapshot 2", "publish 167=12"}));
  operation.onCLEnterScope(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  EXPECT_EQ(log.take(), (TLines{"publish 167=12", "key 167 on"}));
}

TEST_F(OutOpGeometryFeedSecuring, MirrorsRewindToTheStartOfTheirElement) {
  // The mirrors rewind through the combination starter, which passes the call on to the processor
  // mock that logs it.
  SWC::CSwcCombinationStarter starter(&controller, &swcThread);
  ON_CALL(controller, getItsCSwcCombinationStarter()).WillByDefault(::testing::Return(&starter));
  SWC::COutOpMirrorHorizontal horizontal(&controller);
  SWC::COutOpMirrorVertical vertical(&controller);
  // The horizontal mirror also publishes the offset X, so it needs a link; the vertical rows show
  // that the vertical mirror does not publish it.
  link(PARI::SEW_OFFSET_X, 1.5F);
  struct SCase {
    COutOperation* operation;
    std::int32_t id;
    TLines expected;
  };
  // The mirrored element decides how far the rewind reaches: pattern gives 2 -1 -1, segment 2 0
  // -1. The horizontal mirror rewinds first and not at all for a combination; the vertical one
  // rewinds last and uses -1 -1 -1 for it.
  const SCase cases[] = {
      {&horizontal, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
       {"publish 214=1.5", "stitch 33", "snapshot all", "publish 33=true", "max difference"}},
      {&horizontal, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
       {"rewind 2 -1 -1", "publish 214=1.5", "stitch 34", "snapshot all", "publish 34=true", "max difference"}},
      {&horizontal, PARI::SEW_SEGMENT_MIRROR_HORIZONTAL,
       {"rewind 2 0 -1", "publish 214=1.5", "stitch 35", "snapshot all", "publish 35=true", "max difference"}},
      {&vertical, PARI::SEW_COMBINATION_MIRROR_VERTICAL,
       {"snapshot all", "publish 36=true", "max difference", "rewind -1 -1 -1"}},
      {&vertical, PARI::SEW_PATTERN_MIRROR_VERTICAL,
       {"snapshot all", "publish 37=true", "max difference", "rewind 2 -1 -1"}},
      {&vertical, PARI::SEW_SEGMENT_MIRROR_VERTICAL,
       {"snapshot all", "publish 38=true", "max difference", "rewind 2 0 -1"}},
  };
  for (const SCase& c : cases) {
    link(c.id, true);
    c.operation->onCLChangeValue(c.id);
    TLines got;
    for (const std::string& line : log.take()) {
      // Drops the lines that begin with "key", so the table covers only the mirrors' other steps
      // and their order.
      if (line.rfind("key", 0) != 0) got.push_back(line);
    }
    EXPECT_EQ(got, c.expected) << c.id;
  }
}

}  // namespace
}  // namespace out_op_geometry_feed_securing_test
