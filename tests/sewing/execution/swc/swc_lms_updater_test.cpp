// The length-measurement updater on the controller's thread over a
// processor whose SEW_LMS_CURRENT_LENGTH links are a table by pattern and
// segment: the instance's life, the recording cycle (the first values lost,
// the countdown, a segment change followed one value late, the value after
// the exit, an exit before the first value), merged enter requests, the
// link's limits, unknown and refused links, values dropped while not
// recording and the deactivation from each state.
#include "sewing/execution/swc/swc_lms_updater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/assertion_catcher.h"
#include "support/string_log.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_lms_updater_test {
namespace {

using SWC::CSwcLMSUpdater;
using TLines = std::vector<std::string>;
using TSegment = std::pair<std::int32_t, std::int32_t>;

// Id carried by the test's deltas and the one id the processor fake answers; a lookup with a
// different id gets a null parameter.
constexpr std::int32_t k118 = PARI::SEW_LMS_CURRENT_LENGTH;

// Flattens the updater's nested states for comparison: inactive stands alone, the other four are
// substates of active.
enum class EState { inactive, idle, lastValueConsumed, waiting, additional };

// Tests drive the updater through jobs on the SWC thread and read the outcome from three places:
// the link table, the ordered list of writes and finished segments, and the captured trace lines.
class SwcLMSUpdater : public vyxtest::ChannelRuntime {
 protected:
  // The order matters: the processor and its fake answers are in place before the instance is
  // created, and the creation runs as a job on the thread whose reactive thread is handed over.
  void SetUp() override {
    ChannelRuntime::SetUp();
    swc_ = &thread("SWC", 13);
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    SWC::setUniversalSewingProcessor(&processor);
    // The countdown is static and outlives an instance, so it is set here and again in TearDown; a
    // value left by one test would change how many values the next one loses.
    CSwcLMSUpdater::setSegmentCountdown(1);
    wireProcessor();
    onSwc([&] { CSwcLMSUpdater::createInstance(swc_->getReactiveThread()); });
    updater = CSwcLMSUpdater::getInstance();
  }
  // Deletes the instance on its own thread while the processor is still set, and before the
  // runtime that owns the thread goes down. A test that has already deleted it can still pass
  // through here.
  void TearDown() override {
    onSwc([] { CSwcLMSUpdater::deleteInstance(); });
    CSwcLMSUpdater::setSegmentCountdown(1);
    SWC::setUniversalSewingProcessor(nullptr);
    SWC::traceSource().resetLevel();
    ChannelRuntime::TearDown();
  }

  // Events queued by the job have been taken by the time this returns, which is why tests can
  // check the state on the next line.
  void onSwc(const std::function<void()>& job) { swc_->run(job); }
  oxf::OMThread* swcThread() const { return swc_->getReactiveThread(); }

  // Asks for the substates one by one and treats idle as the remainder, but still expects
  // isInIdle(), so a state unknown to this helper fails the test instead of passing as idle. The
  // expectations are not fatal; idle is returned even then.
  EState state() const {
    if (updater->isInInactiveLMS()) return EState::inactive;
    EXPECT_TRUE(updater->isInActiveLMS());
    if (updater->isInLastLMSValueConsumed()) return EState::lastValueConsumed;
    if (updater->isInWaitingOnFirstLMSValue()) return EState::waiting;
    if (updater->isInAdditionalLMSValue()) return EState::additional;
    EXPECT_TRUE(updater->isInIdle());
    return EState::idle;
  }

  // The segment's link with its value and limits.
  void link(TSegment segment, float value, std::optional<float> min = std::nullopt,
            std::optional<float> max = std::nullopt) {
    // Replaces an earlier link of the same segment. A limit that is not given becomes a null
    // variant, meaning the link has no bound on that side.
    links[segment] = PARI::TParameterPtr(new PARI::CParameter(
        k118, new PARI::CVariant(value), min ? new PARI::CVariant(*min) : nullptr,
        max ? new PARI::CVariant(*max) : nullptr));
  }
  // Reads the table, not the updater. at() throws for a segment without a link, so this cannot be
  // used after links.clear().
  float valueOf(TSegment segment) { return links.at(segment)->getValue(PARI::TEMP, true)->getFloat(); }

  void activate() {
    onSwc([&] { updater->activate(); });
  }
  void enter() {
    onSwc([&] { updater->enterRecordableSegment(); });
  }
  void exit() {
    onSwc([&] { updater->exitRecordableSegment(); });
  }
  // The value is an increment, not a length: the updater adds it to what the link holds, so 1.0 on
  // a link at 4.0 writes 5.0.
  void delta(float mm) {
    onSwc([&] {
      updater->requestUpdateLMSValue(PARI::TParameterConstPtr(new PARI::CParameter(k118, new PARI::CVariant(mm))));
    });
  }
  // Activated, in a recordable segment and past the lost values: the next
  // value is added to the current segment.
  void recordInto(TSegment segment) {
    // Needs an inactive updater and a countdown of 1. The first zero takes the countdown to 0, the
    // second makes the updater follow the current segment and sets the countdown back to 1. Zeros
    // are used so that no length is involved in getting there.
    current = segment;
    activate();
    enter();
    delta(0.0F);
    delta(0.0F);
    // A fatal assertion in a helper ends the helper, not the calling test.
    ASSERT_EQ(updater->getRecordedSegmentIndex(), segment.second);
    // Drops the "finish" entry that following the first segment leaves behind, so tests see just
    // their own writes.
    done.clear();
    lines.clear();
  }

  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  // Serves as the processor's memory: accepted writes are stored here and read back for the next
  // addition, which is how successive deltas add up.
  std::map<TSegment, PARI::TParameterPtr> links;
  // Position the processor reports. Assigning it is how a test moves the machine to another
  // segment; the updater learns of it with a later value.
  TSegment current{0, 0};
  // When false the fake refuses writes: the attempt is still listed in done, but the table keeps
  // its old value.
  bool accepts = true;
  TLines done;  // the writes and the finished segments, in order
  vyxtest::CLineCapture lines;
  // Not owned, and dangling once deleteInstance() has run.
  CSwcLMSUpdater* updater = nullptr;

 private:
  void wireProcessor() {
    using ::testing::_;
    // Reports action 3, yet the expected writes carry A-1 and C-1: a length is written for the
    // segment as a whole, not for the current action.
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault([this](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = current.first;
          s = current.second;
          a = 3;
          return 0;
        });
    ON_CALL(processor, getParameter(_, _, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t p, std::int32_t s, std::int32_t, bool) {
          // A segment without an entry gives a null parameter, the case of a link the processor
          // does not support.
          const auto found = links.find({p, s});
          return id != k118 || found == links.end() ? PARI::TParameterConstPtr() : found->second;
        });
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const PARI::TParameterPtr& p, const USPI::CElementScope* scope, bool reprocess,
                              bool propagate, bool force, std::int32_t layer) {
          char value[32];
          // Two decimals keep the expected strings stable against float noise. The three letters
          // after the indexes are reprocess, propagate and force, so "ttf" means the first two are
          // set and force is not.
          std::snprintf(value, sizeof value, "%.2f", static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat()));
          done.push_back("write " + std::string(value) + " P" + std::to_string(scope->itsPatternIndex) + " S" +
                         std::to_string(scope->itsSegmentIndex) + " A" + std::to_string(scope->itsActionIndex) +
                         " C" + std::to_string(scope->itsCombinationIndex) + " " + (reprocess ? "t" : "f") +
                         (propagate ? "t" : "f") + (force ? "t" : "f") + " L" + std::to_string(layer));
          if (accepts) links[{scope->itsPatternIndex, scope->itsSegmentIndex}] = p;
          return accepts;
        });
    ON_CALL(processor, updateSegmentLengthMeasurement(_, _)).WillByDefault([this](std::int32_t p, std::int32_t s) {
      // Shares the list with the writes, so a test can prove that a segment is finished after its
      // last write.
      done.push_back("finish P" + std::to_string(p) + " S" + std::to_string(s));
    });
  }

  vyxtest::CRunner* swc_ = nullptr;
};

// Also fixes the contract for callers: getInstance() without an instance is an assertion failure,
// so hasInstance() is the question to ask first.
TEST_F(SwcLMSUpdater, OneInstanceLivesFromCreationToDeletionAndStartsInactive) {
  EXPECT_EQ(state(), EState::inactive);
  EXPECT_EQ(updater->getReactiveThread(), swcThread());
  onSwc([&] { CSwcLMSUpdater::createInstance(nullptr); });
  EXPECT_EQ(CSwcLMSUpdater::getInstance(), updater) << "a second creation keeps the first";
  onSwc([] { CSwcLMSUpdater::deleteInstance(); });
  EXPECT_FALSE(CSwcLMSUpdater::hasInstance());
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CSwcLMSUpdater::getInstance(); }), "swc/defaultconfig/cswclmsupdater");
  onSwc([] { CSwcLMSUpdater::deleteInstance(); });
  EXPECT_FALSE(CSwcLMSUpdater::hasInstance()) << "deleting none is harmless";
}

TEST_F(SwcLMSUpdater, TheFirstValuesOfARecordableSegmentAreLostByTheCountdown) {
  struct SCase {
    std::int32_t countdown;
    TLines done;
    float recorded;
  };
  const SCase cases[] = {
      {1, {"finish P0 S-1", "write 1.00 P0 S0 A-1 C-1 ttf L2", "write 1.50 P0 S0 A-1 C-1 ttf L2"}, 1.5F},
      {0,
       {"finish P0 S-1", "write 1.50 P0 S0 A-1 C-1 ttf L2", "write 2.50 P0 S0 A-1 C-1 ttf L2",
        "write 3.00 P0 S0 A-1 C-1 ttf L2"},
       3.0F},
  };
  // One activation before the loop and one at the end of each pass let every enter() start from
  // idle, where the recorded indexes are reset to -1.
  activate();
  for (const SCase& c : cases) {
    link({0, 0}, 0.0F);
    CSwcLMSUpdater::setSegmentCountdown(c.countdown);
    done.clear();
    enter();
    EXPECT_EQ(state(), EState::waiting);
    EXPECT_EQ(updater->getRecordedPatternIndex(), -1);
    // With countdown 1, 2.0 and 1.5 are lost, then 1.0 and 0.5 add up to 1.5. With countdown 0
    // just 2.0 is lost, and 1.5, 1.0 and 0.5 add up to 3.0.
    for (float mm : {2.0F, 1.5F, 1.0F, 0.5F}) delta(mm);
    EXPECT_EQ(done, c.done) << c.countdown;
    EXPECT_FLOAT_EQ(valueOf({0, 0}), c.recorded) << c.countdown;
    EXPECT_EQ(state(), EState::additional);
    // Following a segment restores the countdown to 1, even when it started at 0.
    EXPECT_EQ(CSwcLMSUpdater::getSegmentCountdown(), 1);
    onSwc([&] { updater->deactivate(); });
    activate();
  }
  EXPECT_TRUE(lines.has("SWC/Info/Default> LMS-Delta 2mm   NOT Updated   NOT Updated   NOT Updated  C0 / P-1 / S-1"));
}

TEST_F(SwcLMSUpdater, ASegmentChangeIsFollowedOneValueLate) {
  link({1, 0}, 0.0F);
  link({1, 1}, 0.0F);
  recordInto({1, 0});
  // The position changes before the value arrives, but the first delta is still credited to
  // segment 0 and uses up the countdown.
  current = {1, 1};
  delta(1.0F);
  EXPECT_EQ(done, TLines{"write 1.00 P1 S0 A-1 C-1 ttf L2"}) << "still the old segment, counted down";
  EXPECT_EQ(CSwcLMSUpdater::getSegmentCountdown(), 0);
  delta(2.0F);
  EXPECT_EQ(done, (TLines{"write 1.00 P1 S0 A-1 C-1 ttf L2", "write 3.00 P1 S0 A-1 C-1 ttf L2", "finish P1 S0"}))
      << "the old segment once more, then its recording is complete";
  EXPECT_EQ(updater->getRecordedSegmentIndex(), 1);
  EXPECT_EQ(CSwcLMSUpdater::getSegmentCountdown(), 1);
  done.clear();
  // The new segment starts from its own link value of 0, not from the 3.00 reached in the old one.
  delta(0.5F);
  EXPECT_EQ(done, TLines{"write 0.50 P1 S1 A-1 C-1 ttf L2"}) << "the first value of the new segment";
}

// The link starts at 4.0 and the two zeros of recordInto leave it there, so 5.0 shows that exactly
// one of the two later deltas was added.
TEST_F(SwcLMSUpdater, TheValueAfterTheExitStillCountsAndTheNextIsDropped) {
  link({0, 2}, 4.0F);
  recordInto({0, 2});
  exit();
  EXPECT_EQ(state(), EState::lastValueConsumed);
  EXPECT_TRUE(lines.has("SWC/Info/Default>  ******* ExitRecordableSegment *******"));
  delta(1.0F);
  EXPECT_EQ(state(), EState::idle);
  EXPECT_FLOAT_EQ(valueOf({0, 2}), 5.0F);
  delta(1.0F);
  EXPECT_FLOAT_EQ(valueOf({0, 2}), 5.0F) << "dropped in idle";
  EXPECT_EQ(done.size(), 1U);
}

// Since the recorded segment is kept and equals the current one, there is no change to follow and
// no countdown to wait for; the first delta is written at once.
TEST_F(SwcLMSUpdater, EnteringAgainAfterTheExitKeepsTheRecordedSegment) {
  link({0, 0}, 0.0F);
  recordInto({0, 0});
  exit();
  enter();
  EXPECT_EQ(state(), EState::waiting);
  EXPECT_EQ(updater->getRecordedSegmentIndex(), 0) << "not reset from lastLMSValueConsumed";
  delta(1.0F);
  EXPECT_EQ(done, TLines{"write 1.00 P0 S0 A-1 C-1 ttf L2"}) << "no value lost";
}

TEST_F(SwcLMSUpdater, AnExitBeforeTheFirstValueIsIgnored) {
  link({0, 0}, 0.0F);
  activate();
  enter();
  exit();
  EXPECT_EQ(state(), EState::waiting) << "the updater keeps waiting";
  // The first delta uses up the countdown, the second follows the segment and finishes the initial
  // S-1; neither is written, as if exit() had not been called.
  delta(1.0F);
  delta(1.0F);
  EXPECT_EQ(done, TLines{"finish P0 S-1"}) << "handled as the first values of the same segment";
  delta(1.0F);
  EXPECT_FLOAT_EQ(valueOf({0, 0}), 1.0F);
}

TEST_F(SwcLMSUpdater, TwoEnterRequestsBeforeTheFirstIsTakenQueueOneEvent) {
  activate();
  std::uint32_t pending = 0;
  // All four requests are made inside one job, so the thread cannot take an event between them.
  onSwc([&] {
    updater->enterRecordableSegment();
    updater->enterRecordableSegment();
    updater->exitRecordableSegment();
    updater->exitRecordableSegment();
    // Packs both counts into one number: one event of each kind gives 1 * 10 + 1 = 11, while a
    // second enter event would give 21.
    pending = SWC::evSwcEnterRecordableSegment::getUsedCount() * 10 + SWC::evSwcExitRecordableSegment::getUsedCount();
  });
  EXPECT_EQ(pending, 11U);
  EXPECT_EQ(SWC::evSwcEnterRecordableSegment::getUsedCount(), 0U) << "taken";
}

TEST_F(SwcLMSUpdater, TheNewValueIsHeldWithinTheLinksLimits) {
  struct SCase {
    float held;
    float delta;
    float written;
  };
  // 9.5 + 1.0 = 10.5 is cut to the maximum 10, 0.5 - 1.0 = -0.5 is raised to the minimum 0, and
  // 4.0 + 1.0 stays 5.0.
  const SCase cases[] = {{9.5F, 1.0F, 10.0F}, {0.5F, -1.0F, 0.0F}, {4.0F, 1.0F, 5.0F}};
  for (const SCase& c : cases) {
    link({0, 0}, c.held, 0.0F, 10.0F);
    recordInto({0, 0});
    // Linked afresh so that the addition starts from exactly the held value and limits, whatever
    // the values used for positioning did.
    link({0, 0}, c.held, 0.0F, 10.0F);
    delta(c.delta);
    EXPECT_FLOAT_EQ(valueOf({0, 0}), c.written) << c.held << " + " << c.delta;
    // Back to inactive, as recordInto activates again in the next pass.
    onSwc([&] { updater->deactivate(); });
  }
}

TEST_F(SwcLMSUpdater, AnUnknownOrRefusingLinkIsTracedAndTheSegmentIsStillFollowed) {
  link({0, 0}, 0.0F);
  recordInto({0, 0});
  accepts = false;
  delta(1.0F);
  EXPECT_TRUE(lines.has(
      "SWC/Warning/Default> setControlLinkValueAt( SEW_LMS_CURRENT_LENGTH )  failed  ControlLink returned false"));
  EXPECT_FLOAT_EQ(valueOf({0, 0}), 0.0F);
  accepts = true;
  links.clear();
  lines.clear();
  // Removes the refused write, which the fake listed before it answered false.
  done.clear();
  current = {0, 1};
  // Two deltas are needed to follow the change to segment 1: one for the countdown, one that
  // finishes segment 0. Neither finds a link to write to.
  delta(1.0F);
  delta(1.0F);
  EXPECT_TRUE(lines.has("SWC/Warning/Default> Parameter SEW_LMS_CURRENT_LENGTH not supported by ControlLink"));
  EXPECT_EQ(done, TLines{"finish P0 S0"}) << "nothing written, the segment followed";
}

TEST_F(SwcLMSUpdater, ValuesAreDroppedWhileInactiveOrIdle) {
  // The link exists, so the absence of a write is due to the state and not to a missing link.
  link({0, 0}, 0.0F);
  delta(1.0F);
  activate();
  EXPECT_EQ(state(), EState::idle);
  delta(1.0F);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(updater->getRecordedPatternIndex(), -1) << "not even followed";
}

TEST_F(SwcLMSUpdater, DeactivationFromEachStateEndsInactiveAndKeepsTheIndexes) {
  struct SCase {
    EState from;
    std::int32_t exits;
    std::int32_t values;
  };
  // Three values get past the two lost ones into additional. An exit after them leads to
  // lastValueConsumed, and a fourth value after that exit leads back to idle; the first idle case
  // never enters a segment.
  const SCase cases[] = {{EState::idle, 0, 0},
                         {EState::waiting, 0, 0},
                         {EState::additional, 0, 3},
                         {EState::lastValueConsumed, 1, 3},
                         {EState::idle, 1, 4}};
  link({0, 0}, 0.0F);
  for (const SCase& c : cases) {
    activate();
    if (c.from != EState::idle || c.exits > 0) enter();
    for (std::int32_t i = 0; i < c.values; ++i) {
      // The four-value case has to exit before its last value, because it is that value which
      // moves the updater on to idle.
      if (i == 3 && c.exits > 0) exit();
      delta(1.0F);
    }
    if (c.values < 4 && c.exits > 0) exit();
    ASSERT_EQ(state(), c.from);
    const std::int32_t segment = updater->getRecordedSegmentIndex();
    // Entry lines of inactiveLMS from earlier passes would otherwise satisfy the checks below.
    lines.clear();
    onSwc([&] { updater->deactivate(); });
    EXPECT_EQ(state(), EState::inactive);
    EXPECT_EQ(updater->getRecordedSegmentIndex(), segment);
    EXPECT_TRUE(lines.has("SWC/Info/Default> EnterExitScope  CSwcLMSUpdater  <<< on exit <<<  activeLMS"));
    EXPECT_TRUE(lines.has("SWC/Info/Default> EnterExitScope  CSwcLMSUpdater  >>> on entry >>>  inactiveLMS"));
  }
}

}  // namespace
}  // namespace swc_lms_updater_test
