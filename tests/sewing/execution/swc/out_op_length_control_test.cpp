// The length-control out-operations on the controller's thread with the real
// sensor callback, updater, combination starter and operations registry over
// a processor whose links are a table by id, pattern and segment: entering,
// changing and leaving the mode as tables of mode and first pattern's links
// (companion links, rewinds, sensor), an unknown mode, the companions, a
// finished recording per mode, the recordable segment, and one run in which
// mode 5 records a segment from the sensor's deltas and ends in mode 1.
#include "sewing/execution/swc/out_op_length_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "sensors/lmsi/lms_msgs.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/lms_fixture.h"
#include "sewing/execution/swc/swc_lms_sensor_cb.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/universal_sewing_processor_mock.h"

namespace out_op_length_control_test {
namespace {

using TLines = std::vector<std::string>;
using TKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;  // id, pattern, segment

// The digits in these names are the parameter ids themselves. The expected strings below, such as
// "82=5" or "118=0.00", spell the id out as text() prints it, so a renumbered id breaks the
// strings as well as the name.
constexpr std::int32_t k82 = PARI::SEW_LENGTH_CONTROL_MODE;
constexpr std::int32_t k61 = PARI::SEW_MANUAL_IS_ACTIVE;
constexpr std::int32_t k118 = PARI::SEW_LMS_CURRENT_LENGTH;
constexpr std::int32_t k122 = PARI::SEW_LMS_IS_ACTIVE;
constexpr std::int32_t k21 = PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED;

// Renders a parameter as "id=value", the form in which every expected write and publication is
// compared. An absent or null value becomes "=none". The type checks run from bool to float, and
// whatever is left goes through getLong(), so a new variant type needs its own branch before the
// last line.
std::string text(const PARI::TParameterConstPtr& p) {
  const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
  if (v == nullptr || v->isNull()) return std::to_string(p->getId()) + "=none";
  if (v->isBool()) return std::to_string(p->getId()) + (v->getBool() ? "=true" : "=false");
  if (v->isFloat()) {
    char buffer[32];
    // Two decimals make float results comparable as plain text: a sum of two 9.99 steps reads
    // "19.98" whatever its last binary digits are.
    std::snprintf(buffer, sizeof buffer, "=%.2f", static_cast<double>(v->getFloat()));
    return std::to_string(p->getId()) + buffer;
  }
  return std::to_string(p->getId()) + "=" + std::to_string(v->getLong());
}

// The tests share one table of links. Operations read it through the processor mock and write back
// into it, so a value written by one operation is what the next one reads.
class LengthControlOutOperations : public swclmstest::LmsRuntime {
 protected:
  // The order matters: the mocks are wired before the objects that call them are built, and the
  // sensor exists before the mode operation that receives its pointer. A failed ASSERT leaves just
  // the lambda, but googletest then skips the test body and still runs TearDown.
  void SetUp() override {
    LmsRuntime::SetUp();
    SWC::CSwcLMSUpdater::setSegmentCountdown(1);
    wireProcessor();
    wireController();
    onSwc([&] {
      SWC::CSwcLMSUpdater::createInstance(swcThread());
      starter = std::make_unique<SWC::CSwcCombinationStarter>(&controller, swcThread());
      ASSERT_TRUE(starter->startBehavior());
      sensor = std::make_unique<SWC::CSwcLMSSensorCB>(&controller, swcThread());
      ASSERT_TRUE(sensor->startBehavior());
      operations = std::make_unique<SWC::CSwcOperations>(&controller);
      // The registry needs the controller first and the sensor gets the registry afterwards, so
      // this link is set by a call and not through the constructor. The pointer is not owned; the
      // fixture keeps the registry alive.
      sensor->setOperations(operations.get());
      mode = std::make_unique<SWC::COutOpLengthControlMode>(&controller, sensor.get());
      finished = std::make_unique<SWC::COutOpRecordingFinished>(&controller);
      length = std::make_unique<SWC::COutOpLMSCurrentLength>(&controller);
    });
    // Drops whatever the start-up wrote, sent or traced, so that a test sees its own effects.
    forget();
  }
  // Releases in the exact reverse of SetUp, on the same thread, because the operations hold raw
  // pointers to the sensor and the updater was created before its users. A reset on a pointer that
  // was never filled does nothing, so this also works after a failed SetUp.
  void TearDown() override {
    onSwc([&] {
      length.reset();
      finished.reset();
      mode.reset();
      operations.reset();
      sensor.reset();
      starter.reset();
      SWC::CSwcLMSUpdater::deleteInstance();
    });
    LmsRuntime::TearDown();
  }

  // Clears the three records but not links, outputs or the sensor's state, which carry over from
  // one table row to the next unless the test sets them again.
  void forget() {
    done.take();
    messages.take();
    lines.clear();
  }
  // Replaces any entry under the same key. The default of -1 for pattern and segment is the key
  // that a write without a scope uses too, so such a write overwrites a value placed here without
  // a position.
  void link(std::int32_t id, PARI::CVariant* value, std::int32_t pattern = -1, std::int32_t segment = -1) {
    links[{id, pattern, segment}] = PARI::TParameterPtr(new PARI::CParameter(id, value));
  }
  void modeLink(std::int32_t value) { link(k82, new PARI::CVariant(value)); }
  // Uses at(), so asking for a link that was never set throws instead of returning "none".
  std::string valueOf(std::int32_t id, std::int32_t pattern = -1, std::int32_t segment = -1) {
    return text(links.at({id, pattern, segment}));
  }
  // What the run did, of one kind ("write", "publish", "rewind").
  TLines only(const TLines& all, const std::string& kind) {
    // Keeps the order of the records and strips the kind: "write 82=5" becomes "82=5". Comparing
    // the result with a list therefore checks the sequence and the absence of further entries of
    // that kind.
    TLines out;
    for (const std::string& l : all) {
      if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
    }
    return out;
  }
  // Each of the four feature rewinds ends here in the same "rewind 0 -1 -1", so the name in the
  // trace is what tells them apart.
  bool rewoundTo(const char* feature) { return lines.has(std::string(feature) + "() failed --> first pattern selected instead"); }

  std::map<TKey, PARI::TParameterPtr> links;
  // Keyed by id alone; the position passed with the request is ignored.
  std::map<std::int32_t, PARI::TParameterPtr> outputs;
  // Pattern 0 is the first pattern. The current pattern starts as 1, so the two can be told apart
  // when a test removes pattern 0 from the set.
  std::set<std::int32_t> patternsWithLinks{0, 1};
  std::int32_t currentPattern = 1;
  std::int32_t currentSegment = 0;
  vyxtest::CStringLog done;
  std::unique_ptr<SWC::CSwcCombinationStarter> starter;
  std::unique_ptr<SWC::CSwcLMSSensorCB> sensor;
  std::unique_ptr<SWC::CSwcOperations> operations;
  std::unique_ptr<SWC::COutOpLengthControlMode> mode;
  std::unique_ptr<SWC::COutOpRecordingFinished> finished;
  std::unique_ptr<SWC::COutOpLMSCurrentLength> length;

 private:
  void wireProcessor() {
    using ::testing::_;
    // Finds a link by its exact id, pattern and segment, with no fallback from a segment to the
    // unscoped entry: a miss is a null pointer. The presser foot recommendation is answered with a
    // fixed text and needs no table entry.
    ON_CALL(processor, getParameter(_, _, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t p, std::int32_t s, std::int32_t, bool) {
          if (id == PARI::VYX_PRESSER_FOOT_RECOMMENDATION) {
            return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant("3A")));
          }
          const auto found = links.find({id, p, s});
          return found == links.end() ? PARI::TParameterConstPtr() : PARI::TParameterConstPtr(found->second);
        });
    ON_CALL(processor, getStateOutputParameter(_, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t) {
          const auto found = outputs.find(id);
          return found == outputs.end() ? PARI::TParameterPtr() : found->second;
        });
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const PARI::TParameterPtr& p, const USPI::CElementScope* scope, bool, bool, bool,
                              std::int32_t) {
          const std::int32_t pattern = scope == nullptr ? -1 : scope->itsPatternIndex;
          const std::int32_t segment = scope == nullptr ? -1 : scope->itsSegmentIndex;
          // The record is made at once, so later changes to the parameter don't alter it. A scoped
          // write carries its pattern as a suffix, as in "118=9.99 P0"; an expected string without
          // the suffix thus also proves that no scope was given.
          done.add("write " + text(p) + (scope == nullptr ? "" : " P" + std::to_string(pattern)));
          links[{p->getId(), pattern, segment}] = p;
          return true;
        });
    ON_CALL(processor, patternHasSewingModeParameter(_)).WillByDefault([this](std::int32_t pattern) {
      return patternsWithLinks.count(pattern) != 0;
    });
    // Reads the members at call time, so a test can move the position by assigning them after the
    // wiring.
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault([this](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = currentPattern;
          s = currentSegment;
          a = 0;
          return 0;
        });
    ON_CALL(processor, rewind(_, _, _, _))
        .WillByDefault([this](std::int32_t p, std::int32_t s, std::int32_t a, bool) {
          done.add("rewind " + std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(a));
          return true;
        });
    ON_CALL(processor, updateSegmentLengthMeasurement(_, _)).WillByDefault([this](std::int32_t p, std::int32_t s) {
      // No test filters for this kind, but a check that the whole record is empty covers it too.
      done.add("finish P" + std::to_string(p) + " S" + std::to_string(s));
    });
  }
  void wireController() {
    using ::testing::_;
    using ::testing::Return;
    // The starter and the sensor don't exist yet when this runs, so the lambdas fetch the pointers
    // at each call; Return(starter.get()) would freeze a null. The processor already exists and
    // can be returned directly.
    ON_CALL(controller, getItsCSwcCombinationStarter()).WillByDefault([this] { return starter.get(); });
    ON_CALL(controller, getItsCSwcLMSSensorCB()).WillByDefault([this] { return sensor.get(); });
    ON_CALL(controller, getItsIUniversalSewingProcessor()).WillByDefault(Return(&processor));
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const PARI::TParameterConstPtr& p) {
      done.add("publish " + text(p));
    });
  }
};

// The mode value is kept if pattern 0 has links and replaced by 0 if not. In the pairs 5/1, 2/3
// and 6/7 the first mode writes its companion as true and the second as false, yet the sensor runs
// for both 5 and 1. Unknown mode 9 writes nothing and rewinds nothing.
TEST_F(LengthControlOutOperations, EnteringTheModesScopeEntersTheModeOfTheFirstPattern) {
  struct SCase {
    std::int32_t mode;
    bool firstHasLinks;
    TLines writes;
    bool sensorOn;
    const char* rewind;
  };
  const SCase cases[] = {
      {5, true, {"82=5", "122=true"}, true, "rewindToLMSPattern"},
      {5, false, {"82=0"}, false, nullptr},
      {1, true, {"82=1", "122=false"}, true, "rewindToLMSPattern"},
      {2, true, {"82=2", "123=true"}, false, "rewindToStitchCounterPattern"},
      {3, true, {"82=3", "123=false"}, false, "rewindToStitchCounterPattern"},
      {4, true, {"82=4", "61=true"}, false, "rewindToManualPattern"},
      {6, true, {"82=6", "314=true"}, false, "rewindToMmCounterPattern"},
      {7, true, {"82=7", "314=false"}, false, "rewindToMmCounterPattern"},
      {9, true, {}, false, nullptr},
  };
  for (const SCase& c : cases) {
    // Set anew for each row, since the operation itself may have written the link: the second row
    // leaves 0 behind.
    modeLink(c.mode);
    if (c.firstHasLinks) {
      patternsWithLinks = {0, 1};
    } else {
      // Pattern 1, the current one, keeps its links. The row then shows that the first pattern
      // decides, not the one being sewn.
      patternsWithLinks = {1};
    }
    forget();
    onSwc([&] { mode->onCLEnterScope(k82); });
    const TLines all = done.take();
    EXPECT_EQ(only(all, "write"), c.writes) << c.mode;
    EXPECT_EQ(sensor->isInActive(), c.sensorOn) << c.mode;
    for (const char* feature :
         {"rewindToLMSPattern", "rewindToStitchCounterPattern", "rewindToManualPattern", "rewindToMmCounterPattern"}) {
      EXPECT_EQ(rewoundTo(feature), c.rewind != nullptr && std::string(c.rewind) == feature) << c.mode << feature;
    }
    EXPECT_EQ(only(all, "rewind"), c.rewind != nullptr ? TLines{"0 -1 -1"} : TLines{}) << c.mode;
    const TLines published = only(all, "publish");
    // The expected text is read from the table after the run, so it follows what was written:
    // "82=0" for mode 5 without links in the first pattern, and "82=9" for the unknown mode, which
    // entering publishes with its value.
    EXPECT_EQ(std::count(published.begin(), published.end(), valueOf(k82)), 1) << c.mode << " published once";
    EXPECT_EQ(std::count(published.begin(), published.end(), "23=none"), c.mode == 4 ? 1 : 0) << c.mode;
    // Each row starts with the sensor off, so a sensor found on was switched on by that row's own
    // mode.
    onSwc([&] { sensor->receiveEvSwcDeActivateLmsSensor(); });
  }
}

// The rows form one sequence and can't be reordered freely, because the sensor's state passes from
// row to row. Mode 9 appears once after 5 and once after 2 and must leave the sensor on the first
// time and off the second. Mode 0 counts as unknown here.
TEST_F(LengthControlOutOperations, AValueChangeAppliesAKnownModeAndPublishesAnUnknownOneWithoutValue) {
  struct SCase {
    std::int32_t mode;
    bool sensorOn;
    std::string trace;  // "" none
    std::string published;
  };
  const SCase cases[] = {
      {5, true, "SEW_LENGTH_CONTROL_MODE = LMS_RECORDING", "82=5"},
      {9, true, "", "82=none"},  // the sensor stays as it was
      {0, true, "", "82=none"},
      {1, true, "", "82=1"},
      {2, false, "SEW_LENGTH_CONTROL_MODE = STITCH_COUNTER_RECORDING", "82=2"},
      {9, false, "", "82=none"},
      {4, false, "SEW_LENGTH_CONTROL_MODE = MANUAL", "82=4"},
      {7, false, "SEW_LENGTH_CONTROL_MODE = MM_COUNTER_REPLAY", "82=7"},
  };
  onSwc([&] { sensor->receiveEvSwcActivateLmsSensor(); });
  for (const SCase& c : cases) {
    modeLink(c.mode);
    forget();
    onSwc([&] { mode->onCLChangeValue(k82); });
    EXPECT_EQ(sensor->isInActive(), c.sensorOn) << c.mode;
    const TLines published = only(done.take(), "publish");
    EXPECT_EQ(std::count(published.begin(), published.end(), c.published), 1) << c.mode;
    // The text is matched literally, double spaces and trailing space included, so a change to the
    // trace's wording shows up here.
    EXPECT_TRUE(lines.has(
        "SWC/Info/Default> OnOffLmsSensor   COutOpLengthControlMode::onCLChangeValue  SEW_LENGTH_CONTROL_MODE  "
        "handle REZ-Notification "));
    if (!c.trace.empty()) {
      EXPECT_TRUE(lines.has("SWC/Info/Default> " + c.trace)) << c.mode;
    }
    EXPECT_FALSE(lines.has("SEW_LENGTH_CONTROL_MODE = LMS_REPLAY")) << "mode 1 is not traced";
  }
}

TEST_F(LengthControlOutOperations, TheCompanionsAreTracedOnlyAndTheirExitsDoNothing) {
  modeLink(5);
  // The sensor on first, so that a companion switching it off would show.
  onSwc([&] { mode->onCLChangeValue(k82); });
  ASSERT_TRUE(sensor->isInActive());
  // Discards the publication and the sensor message caused by mode 5, which would otherwise spoil
  // the checks for emptiness below.
  forget();
  link(k122, new PARI::CVariant(true));
  onSwc([&] {
    mode->onCLChangeValue(k122);
    for (std::int32_t id : {k61, k122, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_IS_ACTIVE}) {
      mode->onCLExitScope(id);
    }
  });
  // Taken without a filter, so a write, a publication, a rewind or a finished segment would each
  // fail it.
  EXPECT_TRUE(done.take().empty());
  EXPECT_TRUE(lines.has("OnOffLmsSensor   COutOpLengthControlMode::onCLChangeValue  SEW_LMS_IS_ACTIVE  handle "
                        "REZ-Notification "));
  EXPECT_TRUE(sensor->isInActive()) << "no companion's change or exit switches the sensor";
  EXPECT_TRUE(messages.take().empty());
}

TEST_F(LengthControlOutOperations, LeavingTheModesScopeSwitchesTheSensorOffAndAnUnknownIdIsAnAssertion) {
  modeLink(5);
  onSwc([&] { mode->onCLEnterScope(k82); });
  ASSERT_TRUE(sensor->isInActive());
  forget();
  onSwc([&] { mode->onCLExitScope(k82); });
  EXPECT_FALSE(sensor->isInActive());
  EXPECT_EQ(messages.take(), TLines{"lms off"});
  // The link still holds 5 at this point; leaving the scope nevertheless publishes the id without
  // a value.
  EXPECT_EQ(only(done.take(), "publish"), TLines{"82=none"});
  std::string source;
  // The assertion is caught inside the lambda, on the thread that raises it. The source is read
  // right after the call, which relies on onSwc returning after the lambda has run.
  onSwc([&] { source = vyxtest::assertionSourceOf([&] { mode->onCLExitScope(PARI::SEW_THREAD_TENSION); }); });
  EXPECT_EQ(source, "swc/defaultconfig/coutoplengthcontrolmode");
  EXPECT_TRUE(lines.has("SWC/Error/Default> COutOpLengthControlMode::onCLExitScope( SEW_THREAD_TENSION )  no handler "
                        "available"));
}

// Both conditions are needed: the flag must be false and the mode must be 4. With the flag already
// true, or with mode 5, nothing is written.
TEST_F(LengthControlOutOperations, EnteringTheManualFlagSwitchedOffInManualModeSwitchesItOn) {
  struct SCase {
    std::int32_t mode;
    bool flag;
    TLines writes;
  };
  const SCase cases[] = {{4, false, {"61=true"}}, {4, true, {}}, {5, false, {}}};
  for (const SCase& c : cases) {
    modeLink(c.mode);
    // Must be renewed per row, because the first row's write leaves the flag true in the table.
    link(k61, new PARI::CVariant(c.flag));
    forget();
    onSwc([&] { mode->onCLEnterScope(k61); });
    EXPECT_EQ(only(done.take(), "write"), c.writes) << c.mode << c.flag;
  }
}

// A recording mode moves to its replay partner: 5 to 1, 2 to 3, 6 to 7. Mode 4 has no partner and
// stays. The finished flag itself is published in every row, whether or not the mode changes.
TEST_F(LengthControlOutOperations, AFinishedRecordingMovesToItsReplayMode) {
  struct SCase {
    bool finishedValue;
    std::int32_t mode;
    TLines writes;
    std::string trace;
  };
  const SCase cases[] = {
      {true, 5, {"82=1"}, " set PARI::SEW_LENGTH_CONTROL_MODE  ------>  LMS_REPLAY"},
      {true, 2, {"82=3"}, " set PARI::SEW_LENGTH_CONTROL_MODE  ------>  STITCH_COUNTER_REPLAY"},
      {true, 6, {"82=7"}, " set PARI::SEW_LENGTH_CONTROL_MODE  ------>  MM_COUNTER_REPLAY"},
      {true, 4, {}, ""},
      {false, 5, {}, ""},
  };
  for (const SCase& c : cases) {
    modeLink(c.mode);
    outputs[k21] = PARI::TParameterPtr(new PARI::CParameter(k21, new PARI::CVariant(c.finishedValue)));
    forget();
    onSwc([&] { finished->onSOChangeValue(k21); });
    const TLines all = done.take();
    EXPECT_EQ(only(all, "write"), c.writes) << c.mode;
    EXPECT_EQ(only(all, "publish"), TLines{std::string("21=") + (c.finishedValue ? "true" : "false")}) << c.mode;
    EXPECT_TRUE(lines.has(std::string("COutOpRecordingFinished::onSOChangeValue( SEW_RECORDING_OF_PATTERN_IS_FINISHED = ") +
                          (c.finishedValue ? "true" : "false") + " )"));
    // The current mode is traced just when the flag is true; with false the operation publishes
    // the flag and goes no further.
    EXPECT_EQ(lines.has("PARI::SEW_LENGTH_CONTROL_MODE  == " + std::to_string(c.mode)), c.finishedValue) << c.mode;
    if (!c.trace.empty()) {
      EXPECT_TRUE(lines.has(c.trace)) << c.mode;
    }
  }
  // The last row left mode 5 in the table, a mode that a finished recording would change. An empty
  // record therefore comes from the missing state output and not from an unsuitable mode.
  outputs.clear();
  forget();
  onSwc([&] { finished->onSOChangeValue(k21); });
  EXPECT_TRUE(done.take().empty()) << "nothing switched without the state output";
  EXPECT_TRUE(lines.has("SWC/Error/Default> COutOpRecordingFinished::onSOChangeValue( "
                        "SEW_RECORDING_OF_PATTERN_IS_FINISHED )  no state output"));
}

TEST_F(LengthControlOutOperations, TheRecordableSegmentStartsFromZeroAndItsLengthIsPublishedAtLeaving) {
  // This unscoped entry is the one that entering sets to zero. The scoped entries further down
  // have keys of their own and serve the trace.
  link(k118, new PARI::CVariant(3.5F));
  // The pattern's three segments as the length trace lists them.
  using ::testing::_;
  ON_CALL(processor, getCombinationTitle(_)).WillByDefault([](std::string& title) {
    title = "Combi 7";
    return true;
  });
  ON_CALL(processor, getCurrentChildCounts(_, _, _))
      .WillByDefault([](std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) {
        patterns = 2;
        segments = 3;
        actions = 4;
        return true;
      });
  // Segment 0 gets a default and a temporary value, segment 2 a default alone, and segment 1 no
  // link, which gives the trace its three cases: both values, "Temp = none", and no line.
  link(k118, new PARI::CVariant(2.0F), currentPattern, 0);
  links[{k118, currentPattern, 0}]->setTempFloat(4.5F);
  link(k118, new PARI::CVariant(1.25F), currentPattern, 2);
  // The test never enters the length control mode, so it has to activate the updater itself before
  // the segment can put it into waiting.
  onSwc([&] { SWC::CSwcLMSUpdater::getInstance()->activate(); });
  onSwc([&] { length->onCLEnterScope(k118); });
  EXPECT_TRUE(SWC::CSwcLMSUpdater::getInstance()->isInWaitingOnFirstLMSValue());
  EXPECT_EQ(only(done.take(), "write"), (TLines{"137=0.00", "118=0.00"}));
  // Entering has just zeroed this entry; the new value stands in for a measured length, so that
  // leaving has something other than 0.00 to publish.
  link(k118, new PARI::CVariant(7.25F));
  onSwc([&] { length->onCLExitScope(k118); });
  EXPECT_EQ(only(done.take(), "publish"), TLines{"118=7.25"}) << "the value as it stands, not an empty one";
  // The trace lines have been collected since the fixture was set up, as taking the records
  // doesn't clear them; these checks cover entering and leaving together.
  EXPECT_TRUE(lines.has("COutOpLMSCurrentLength::traceLMSCurrentLength()  stimmt das noch .....  testen"));
  EXPECT_TRUE(lines.has("COutOpLMSCurrentLength::handleEnterRecordableSegment()   combination-title: Combi 7"));
  EXPECT_TRUE(lines.has("    Seg-Index 0  LMSCurrentLength  Default = 2.000 Temp = 4.500"));
  EXPECT_TRUE(lines.has("    Seg-Index 2  LMSCurrentLength  Default = 1.250 Temp = none"));
  EXPECT_FALSE(lines.has("    Seg-Index 1  LMSCurrentLength")) << "a segment without the link";
  onSwc([&] { length->onCLChangeScope(k118); });
  EXPECT_EQ(only(done.take(), "write"), (TLines{"137=0.00", "118=0.00"})) << "a scope change starts anew";
}

// Runs the operations one after another on the shared table, calling by hand the notifications
// that link them. The position is moved to pattern 0, segment 0, the key under which the recorded
// length is read at the end.
TEST_F(LengthControlOutOperations, OneRunRecordsASegmentInMode5FromTheSensorsDeltasAndEndsInMode1) {
  currentPattern = 0;
  currentSegment = 0;
  modeLink(5);
  link(k118, new PARI::CVariant(0.0F), 0, 0);
  onSwc([&] { mode->onCLEnterScope(k82); });
  ASSERT_TRUE(sensor->isInActive());
  EXPECT_EQ(messages.take(), TLines{"lms on"});
  onSwc([&] { length->onCLEnterScope(k118); });
  // One delta of 30 counts is 9.99 mm, or 0.333 mm per count. Two of the four are counted, so the
  // segment ends at 2 x 9.99 = 19.98 and not at 39.96.
  for (int i = 0; i < 4; ++i) sendDelta(30);
  EXPECT_EQ(valueOf(k118, 0, 0), "118=19.98") << "two of four deltas of 30 counts (9.99 mm) lost";
  outputs[k21] = PARI::TParameterPtr(new PARI::CParameter(k21, new PARI::CVariant(true)));
  onSwc([&] { finished->onSOChangeValue(k21); });
  // The mock stores the 82=1 written by the finished recording but notifies nobody, so the change
  // has to be delivered here for the mode operation to apply it.
  onSwc([&] { mode->onCLChangeValue(k82); });
  EXPECT_EQ(valueOf(k82), "82=1");
  EXPECT_TRUE(sensor->isInActive()) << "the replay measures as well";
  // The "lms on" message was taken earlier. An empty list here shows that the sensor ran through
  // from recording to replay without being switched off and on again.
  EXPECT_TRUE(messages.take().empty());
}

TEST_F(LengthControlOutOperations, TheRegistryBindsTheModeItsCompanionsTheRecordingAndTheLength) {
  const std::pair<std::int32_t, const char*> bindings[] = {
      {k82, "COutOpLengthControlMode"},
      {k122, "COutOpLengthControlMode"},
      {PARI::SEW_MM_COUNTER_IS_ACTIVE, "COutOpLengthControlMode"},
      {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, "COutOpLengthControlMode"},
      {k61, "COutOpLengthControlMode"},
      {k21, "COutOpRecordingFinished"},
      {k118, "COutOpLMSCurrentLength"},
  };
  for (const auto& [id, name] : bindings) {
    const SWC::COutOperation* bound = operations->findOutOperation(id);
    // Fatal on purpose, because the next line dereferences the pointer. An id without an operation
    // ends the test here with its number.
    ASSERT_NE(bound, nullptr) << id;
    EXPECT_STREQ(bound->getOperationName(), name) << id;
  }
  // This is the registry's own instance, not the fixture's mode object, which was handed the
  // sensor directly. Both pointers must lead to the same sensor and starter that the controller
  // returns.
  const auto* lengthControl =
      dynamic_cast<const SWC::COutOpLengthControlMode*>(operations->findOutOperation(k82));
  ASSERT_NE(lengthControl, nullptr);
  EXPECT_EQ(lengthControl->getItsCSwcLMSSensorCB(), sensor.get());
  EXPECT_EQ(lengthControl->getItsCSwcCombinationStarter(), starter.get());
}

}  // namespace
}  // namespace out_op_length_control_test
