// The module's commands that act at once: the start position among the
// hoops, the current item's move parameters and stitch data in session
// variables, the feed's buffer, the loaded design, the stitching status, the
// hoop status and the user's cancellation.
#include "embroidery/emmcmd/module_feed_cmds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "emmcmd_fixture.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "module_cmds_fixture.h"
#include "parameters/pari/param_ids.h"
#include "support/trace_capture.h"

namespace module_feed_cmds_test {
namespace {

using namespace EMMCmd;
using Texts = std::vector<std::string>;

// A feed with a fixed item and times; notes the buffer calls.
class CFakeFeed final : public EBYI::IEbyDesign {
 public:
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  // The three buffer calls leave one word each, so a test sees which one was made and that no
  // other came with it.
  void emptyBuffer() override { calls.add("empty"); }
  void loadBuffer() override { calls.add("load"); }
  void processBuffer() override { calls.add("process"); }
  // Clearing hasItem plays a feed that is there but has no current item, which is a different case
  // from no feed being registered.
  EBYI::IDriveSpeedItem* getCurrentDriveSpeedItem() override { return hasItem ? &item : nullptr; }
  // The layer 3 and the times 12 and 47 are fixed and all different, so a mix-up would show in the
  // status text "stitching 0 3 12 47".
  std::uint32_t getCurrentLayerIndex() override { return 3; }
  std::int32_t getRemainingLayerTime() override { return 12; }
  std::uint32_t getStitchCount() override { return stitches; }
  // This stays 0 on purpose of comparison: when a status carries 815, the number can have come
  // from the published parameter alone.
  std::uint32_t getStitchIndex() override { return 0; }
  std::int32_t getStitchOffsetX(std::uint32_t) override { return 0; }
  std::int32_t getStitchOffsetY(std::uint32_t) override { return 0; }
  std::int32_t getRemainingTotalTime() override { return 47; }

  CDriveSpeedItem item;
  bool hasItem = true;
  std::uint32_t stitches = 100;
  vyxtest::CStringLog calls;
};

// What the commands tell: hoop and stitching statuses.
class CStatusLog final : public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                         public EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusReceiver,
                         public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender,
                         public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
 public:
  // The order is type, moving status, position and the two sensors, where a dash marks a sensor
  // that is not ok: "hoop 5 2 33,44 x-" has x ok and y not.
  void onMessage(EBYI::CMsgEBYHoopStatus& m) override {
    log.add("hoop " + std::to_string(m.getHoopType()) + " " + std::to_string(m.getMovingStatus()) + " " +
            std::to_string(m.getPosInHoopX()) + "," + std::to_string(m.getPosInHoopY()) +
            (m.getXSensorIsOk() ? " x" : " -") + (m.getYSensorIsOk() ? "y" : "-"));
  }
  void onMessage(EBYI::CMsgEBYStitchingStatus& m) override {
    log.add("stitching " + std::to_string(m.getStitchIndex()) + " " + std::to_string(m.getLayerIndex()) + " " +
            std::to_string(m.getLayerTime()) + " " + std::to_string(m.getTotalTime()));
  }
  vyxtest::CStringLog log;
};

class ModuleFeedCommands : public vyxtest::emmcmd::ModuleCmdRuns {
 protected:
  void SetUp() override {
    ModuleCmdRuns::SetUp();
    // Kept messages and values outlast a test. A hoop status left over from an earlier one would
    // make the commands below behave as if a status already existed.
    EBYI::detail::forgetKeptMessages();
    PARI::detail::forgetLastParameterValues();
    CCVI::detail::forgetItemStates();
    onModule([this] { statuses = std::make_unique<CStatusLog>(); });
    // The feed and the hoop are members registered by address, so the tear-down has to take both
    // registrations back before the fixture goes.
    EBYI::IEbyDesign::setInstance(&feed);
    EBYI::IEbyHoop::setInstance(&hoop);
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    onModule([this] { statuses.reset(); });
    EBYI::IEbyDesign::setInstance(nullptr);
    EBYI::IEbyHoop::resetInstance();
    EBYI::detail::forgetKeptMessages();
    PARI::detail::forgetLastParameterValues();
    CCVI::detail::forgetItemStates();
    // The reader is a single shared instance; ending it here keeps what it has gathered out of the
    // next test.
    CEmmParameterReader::deleteInstance();
    ModuleCmdRuns::TearDown();
  }
  // Sets the status a command will find. The log receives this message as well, so it is emptied
  // again and later shows nothing but what the command sent.
  void hoopStatus(std::int32_t type, std::int32_t moving, std::int32_t x, std::int32_t y, bool xOk, bool yOk) {
    onModule([&] { (void)statuses->EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(type, moving, x, y, xOk, yOk); });
    (void)statuses->log.take();
  }
  // Tells whether the module counts as calibrated, by way of the condition item that is looked up
  // by its name.
  void calibrated(bool fulfilled) {
    onModule([&] {
      (void)statuses->CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
          CCVI::getConditionItemId("EmbroideryModuleCalibrated"), fulfilled, false);
    });
  }
  // The clock does not move between the start and the question, so a command that did not finish
  // within its own start would answer "running" here.
  std::string run(CMDI::ICmd& command) {
    begin(command);
    return ended();
  }

  CFakeFeed feed;
  vyxtest::emmcmd::CSquareHoop hoop;
  std::unique_ptr<CStatusLog> statuses;
};

// ---------------------------------------------------------------- start position

TEST_F(ModuleFeedCommands, TheStartPositionSucceedsInTheCurrentHoopAndNamesTheHoopPositionOtherwise) {
  // The current hoop is asked first and wins, even when the point also lies in a multi-position
  // area. Otherwise the command fails, but still writes a hoop position: the one it asked for
  // inside such an area, 1 outside of all.
  struct SCase {
    const char* label;
    std::int32_t x;
    bool inMultiPositionArea;
    std::string outcome;
    double variable;
    Texts calls;
  };
  const std::vector<SCase> cases = {
      {"inside the current hoop", 50, true, "successful@0", 1, {}},
      {"in a multi-position area", 150, true, "failed@0", 9, {"start 150,-20 77"}},
      {"outside all", 150, false, "failed@0", 1, {}},
  };
  // 9 differs from the 1 written in the other cases, so the variable shows whether the question
  // for the position was really asked.
  script.startHoopPosition = 9;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    // With -1 in the variable beforehand, a 1 found there afterwards has been written by this run.
    setVariable("Position", -1);
    script.inMultiPositionArea = c.inMultiPositionArea;
    auto& command = make<CCmdEMMEbyStartPositionIsInHoopArea>();
    // HoopType holds the name of the session variable that takes the answer, not a type.
    command.HoopType = "Position";
    command.PositionX = c.x;
    command.PositionY = -20;
    command.StitchIndex = 77;
    EXPECT_EQ(run(command), c.outcome);
    EXPECT_EQ(variable("Position"), c.variable);
    EXPECT_EQ(script.calls.take(), c.calls);
  }
  // Without a creator there is no object to ask, so the command fails before it touches the
  // variable and the -1 stays.
  IModuleCmdCreator::destroyInstance();
  setVariable("Position", -1);
  auto& command = make<CCmdEMMEbyStartPositionIsInHoopArea>();
  command.HoopType = "Position";
  EXPECT_EQ(run(command), "failed@0") << "no creator";
  EXPECT_EQ(variable("Position"), -1) << "nothing written";
  // A creator is registered again, so the tear-down meets the same state as after the other tests.
  IModuleCmdCreator::setInstance(new vyxtest::emmcmd::CFakeCreator(script));
}

// ---------------------------------------------------------------- the current item into variables

TEST_F(ModuleFeedCommands, TheCurrentItemsMoveParametersAndStitchDataGoIntoTheNamedVariables) {
  // Each value is different, so two fields written into each other's variables would be noticed.
  feed.item.setDriveSpeed(640);
  // This value must not reach the variable. The release is taken from the request object, which
  // gives 0.75, and the item's 0.25 is there to tell the two apart.
  feed.item.setEfRelease(0.25);
  feed.item.setUseExtMoveCmd(true);
  feed.item.setRampSetId(4);
  feed.item.setPositionX(-31);
  feed.item.setPositionY(42);
  feed.item.StitchLength = 25;
  feed.item.setStitchIndex(1234);
  feed.item.setStopReason(6);
  auto& parameters = make<CCmdEMMModuleMoveParametersToVariable>();
  // The fields of both commands hold names of session variables; the values are written under
  // those names, and a true flag becomes 1.
  parameters.DriveSpeed = "Speed";
  parameters.EfRelease = "Release";
  parameters.UseExtMoveCmd = "Ext";
  parameters.RampSetId = "Ramp";
  EXPECT_EQ(run(parameters), "successful@0");
  EXPECT_EQ(variable("Speed"), 640);
  EXPECT_EQ(variable("Release"), 0.75) << "from the request object";
  EXPECT_EQ(variable("Ext"), 1);
  EXPECT_EQ(variable("Ramp"), 4);
  auto& data = make<CCmdEMMStitchDataToVariable>();
  data.PositionX = "X";
  data.PositionY = "Y";
  data.StitchLength = "Length";
  data.StitchIndex = "Index";
  data.StopReason = "Stop";
  EXPECT_EQ(run(data), "successful@0");
  EXPECT_EQ(variable("X"), -31);
  EXPECT_EQ(variable("Y"), 42);
  EXPECT_EQ(variable("Length"), 25);
  EXPECT_EQ(variable("Index"), 1234);
  EXPECT_EQ(variable("Stop"), 6);
  // Without a current item, or without a feed, both fail.
  feed.hasItem = false;
  // Zeroing the variables shows that the four failing runs below write nothing, since the item
  // still holds 640 and -31.
  setVariable("Speed", 0);
  setVariable("X", 0);
  EXPECT_EQ(run(parameters), "failed@0");
  EXPECT_EQ(run(data), "failed@0");
  feed.hasItem = true;
  EBYI::IEbyDesign::setInstance(nullptr);
  EXPECT_EQ(run(parameters), "failed@0");
  EXPECT_EQ(run(data), "failed@0");
  EXPECT_EQ(variable("Speed"), 0);
  EXPECT_EQ(variable("X"), 0);
}

// ---------------------------------------------------------------- buffer and design

TEST_F(ModuleFeedCommands, TheBufferCommandCallsTheFeedBySettingAndTracesWhatItDid) {
  // Settings 0, 1 and 2 empty, load and process the buffer; a value on either side of that range
  // fails with its own line. Without stitches or without a feed the command fails before the
  // setting counts, with no call and no line.
  struct SCase {
    std::int32_t setting;
    std::uint32_t stitches;
    bool feed;
    std::string outcome;
    Texts calls;
    const char* line;  // null: none
  };
  const std::vector<SCase> cases = {
      {0, 100, true, "successful@0", {"empty"}, "empty buffer"},
      {1, 100, true, "successful@0", {"load"}, "load buffer"},
      {2, 100, true, "successful@0", {"process"}, "process buffer"},
      {3, 100, true, "failed@0", {}, "unknown request"},
      {-1, 100, true, "failed@0", {}, "unknown request"},
      {1, 0, true, "failed@0", {}, nullptr},
      {1, 100, false, "failed@0", {}, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.setting) + (c.feed ? "" : " without a feed") + " " + std::to_string(c.stitches));
    vyxtest::CTraceCapture trace;
    feed.stitches = c.stitches;
    EBYI::IEbyDesign::setInstance(c.feed ? &feed : nullptr);
    auto& command = make<CCmdEMMInitialiseStitchDataBuffer>();
    command.Setting = c.setting;
    EXPECT_EQ(run(command), c.outcome);
    EXPECT_EQ(feed.calls.take(), c.calls);
    // The four lines are counted together first, so a row also fails if a second line was written
    // besides the expected one.
    std::size_t lines = 0;
    for (const char* text : {"empty buffer", "load buffer", "process buffer", "unknown request"}) {
      lines += trace.count(std::string("CCmdEMMInitialiseStitchDataBuffer: ") + text);
    }
    EXPECT_EQ(lines, c.line == nullptr ? 0U : 1U);
    if (c.line != nullptr) {
      EXPECT_EQ(trace.count(c.line, TCSI::eTraceInfo), 1U);
    }
  }
}

TEST_F(ModuleFeedCommands, ADesignIsLoadedWhenTheFeedHasStitches) {
  auto& command = make<CCmdEMMDesignLoaded>();
  EXPECT_EQ(run(command), "successful@0");
  feed.stitches = 0;
  EXPECT_EQ(run(command), "failed@0");
  // One stitch is the smallest count that passes as a loaded design, so the failure that follows
  // is due to the missing feed.
  feed.stitches = 1;
  EBYI::IEbyDesign::setInstance(nullptr);
  EXPECT_EQ(run(command), "failed@0");
}

TEST_F(ModuleFeedCommands, TheStitchingStatusCarriesTheStitchIndexParameterAndTheFeedsLayerAndTimes) {
  auto& command = make<CCmdEMMStitchingStatus>();
  EXPECT_EQ(run(command), "successful@0");
  EXPECT_EQ(statuses->log.take(), Texts{"stitching 0 3 12 47"}) << "no stitch index published";
  // The index comes from the last published parameter, 0 if there is none, while the layer and the
  // times come from the feed.
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 815);
  EXPECT_EQ(run(command), "successful@0");
  EXPECT_EQ(statuses->log.take(), Texts{"stitching 815 3 12 47"});
  // A feed without stitches makes the command fail and send nothing, even though an index is still
  // published.
  feed.stitches = 0;
  EXPECT_EQ(run(command), "failed@0");
  EXPECT_TRUE(statuses->log.take().empty());
}

// ---------------------------------------------------------------- hoop status

TEST_F(ModuleFeedCommands, TheHoopPositionsAreSentWithTheHoopsTypeOnceAStatusExists) {
  // The first run finds no earlier status and sends type 1 at 0,0 with both sensors off, ignoring
  // the command's position. That message becomes the known status, so the same command sends the
  // real type and 120,-80 the second time.
  auto& command = make<CCmdEMMSetHoopPositions>();
  command.PositionX = 120;
  command.PositionY = -80;
  command.MovingStatus = 3;
  EXPECT_EQ(run(command), "successful@0");
  EXPECT_EQ(statuses->log.take(), Texts{"hoop 1 3 0,0 --"}) << "before any status";
  EXPECT_EQ(run(command), "successful@0");
  EXPECT_EQ(statuses->log.take(), Texts{"hoop 13 3 120,-80 xy"}) << "calibrated while never told otherwise";
  // Both sensor marks follow the calibration: they are ok until the condition is reported as not
  // fulfilled, and then both go off together.
  calibrated(false);
  EXPECT_EQ(run(command), "successful@0");
  EXPECT_EQ(statuses->log.take(), Texts{"hoop 13 3 120,-80 --"});
  EBYI::IEbyHoop::resetInstance();
  EXPECT_EQ(run(command), "failed@0") << "a status but no hoop object";
  EXPECT_TRUE(statuses->log.take().empty());
}

TEST_F(ModuleFeedCommands, TheUserCancelledCommandRepublishesTheStatusWithMovingStatusTwo) {
  auto& command = make<CCmdEMMCmdUserCancelled>();
  EXPECT_EQ(run(command), "successful@0");
  EXPECT_EQ(statuses->log.take(), Texts{"hoop 1 2 0,0 --"});
  // The type, position and sensors of the last status are kept and the moving status 1 is replaced
  // by 2. In the run before there was no status, which gave type 1 at 0,0.
  hoopStatus(5, 1, 33, 44, true, false);
  EXPECT_EQ(run(command), "successful@0");
  EXPECT_EQ(statuses->log.take(), Texts{"hoop 5 2 33,44 x-"});
}

}  // namespace
}  // namespace module_feed_cmds_test
