// The drive-speed item's values at creation, the strategy configuration's
// stored form and the two formulas a strategy evaluates with it, and the
// loading of configuration objects.
#include "embroidery/emmcmd/drive_speed_strategy.h"

#include <gtest/gtest.h>

#include <string>

#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/ef_signal_utility.h"
#include "serialization/seri/ser_context.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "system/sym/manager_slot.h"

namespace drive_speed_strategy_test {
namespace {

using EMMCmd::CDriveSpeedItem;
using EMMCmd::CDriveSpeedStrategyConfig;
using EMMCmd::CEfSignalUtility;
using vyxtest::EStreamForm;

TEST(DriveSpeedItems, ANewItemIsAnOrdinaryStitchAt100RpmWithTheBaseTension) {
  const CDriveSpeedItem item;
  // The values are read through the interface, as a user of the item sees them.
  const EBYI::IDriveSpeedItem& seen = item;
  EXPECT_EQ(seen.getAuxValue1(), 0);
  EXPECT_EQ(seen.getAuxValue2(), 0);
  EXPECT_EQ(seen.getOffsetX(), 0);
  EXPECT_EQ(seen.getOffsetY(), 0);
  EXPECT_EQ(seen.getAuxValue3(), 100);
  // The speed does not start at zero like most of the values, nor do the third auxiliary value,
  // the stop reason and the thread tension.
  EXPECT_EQ(seen.getDriveSpeed(), 100);
  EXPECT_EQ(seen.getEfRelease(), 0.0);
  EXPECT_EQ(seen.getEfAngle(), 0.0);
  EXPECT_EQ(seen.getPositionX(), 0);
  EXPECT_EQ(seen.getPositionY(), 0);
  EXPECT_EQ(seen.getRampSetId(), 0);
  EXPECT_EQ(seen.getStitchIndex(), 0);
  EXPECT_EQ(seen.getStitchLength(), 0);
  EXPECT_EQ(seen.getText(), "");
  EXPECT_EQ(seen.getStopReason(), 3);
  EXPECT_EQ(seen.getAuxDouble(), 0.0);
  EXPECT_EQ(seen.getAuxValue4(), 0);
  EXPECT_EQ(seen.getEfTime(), 0.0);
  EXPECT_EQ(seen.getThreadTension(), 0.275);
  EXPECT_FALSE(seen.getUseExtMoveCmd());
}

TEST(DriveSpeedItems, EachSetterReachesItsOwnReadOperationOnly) {
  CDriveSpeedItem item;
  // Each value set below differs from the others, so a setter that reached the wrong field would
  // show in at least one read.
  EBYI::IDriveSpeedItem& seen = item;
  item.setAuxValue3(3);
  item.setDriveSpeed(6);
  item.setEfRelease(7.5);
  // Set through the interface, while the calls around it go to the class itself.
  seen.setEfAngle(8.5);
  item.setPositionX(9);
  item.setPositionY(10);
  item.setRampSetId(11);
  item.setStitchIndex(12);
  item.setStopReason(15);
  item.setAuxDouble(16.5);
  item.setAuxValue4(17);
  item.setEfTime(18.5);
  item.setUseExtMoveCmd(true);
  // These two are written as plain fields, and the interface must read the same storage.
  item.OffsetX = 33;
  item.Text = "text";
  EXPECT_EQ(seen.getAuxValue3(), 3);
  EXPECT_EQ(seen.getDriveSpeed(), 6);
  EXPECT_EQ(seen.getEfRelease(), 7.5);
  EXPECT_EQ(seen.getEfAngle(), 8.5);
  EXPECT_EQ(seen.getPositionX(), 9);
  EXPECT_EQ(seen.getPositionY(), 10);
  EXPECT_EQ(seen.getRampSetId(), 11);
  EXPECT_EQ(seen.getStitchIndex(), 12);
  EXPECT_EQ(seen.getStopReason(), 15);
  EXPECT_EQ(seen.getAuxDouble(), 16.5);
  EXPECT_EQ(seen.getAuxValue4(), 17);
  EXPECT_EQ(seen.getEfTime(), 18.5);
  EXPECT_TRUE(seen.getUseExtMoveCmd());
  EXPECT_EQ(seen.getOffsetX(), 33);
  EXPECT_EQ(seen.getText(), "text");
  // Values that nobody set must still be zero, which shows that no setter spills over into them.
  EXPECT_EQ(seen.getOffsetY(), 0);
  EXPECT_EQ(seen.getAuxValue1(), 0);
  EXPECT_EQ(seen.getStitchLength(), 0);
}

// Every attribute of the configuration with its own value, and the
// configuration stored on its own.
const std::string kConfigAttributes =
    "<AccelerationRampTime>10 </AccelerationRampTime>\n<DecelerationRampTime>12 </DecelerationRampTime>\n"
    "<ReserveTime>3.5 </ReserveTime>\n<MaxMoveFrequence>4000 </MaxMoveFrequence>\n"
    "<AccelerationRampSteps>40 </AccelerationRampSteps>\n<DecelerationRampSteps>60 </DecelerationRampSteps>\n"
    "<InterpolValx3>2 </InterpolValx3>\n<InterpolValx2>30 </InterpolValx2>\n"
    "<InterpolValx>500 </InterpolValx>\n<InterpolValc>7000 </InterpolValc>\n";
// Built from the string above, which therefore has to be defined first: objects at namespace scope
// are initialised in the order of their definition. The element is called CEmmSpeedStrategyConfig,
// not by the name of the C++ class, and the load below depends on that name.
const std::string kStoredConfig =
    "<root>\n<CEmmSpeedStrategyConfig ID=\"1\">\n" + kConfigAttributes + "</CEmmSpeedStrategyConfig>\n</root>\n";

TEST(DriveSpeedStrategyConfig, TheTenValuesTravelByNameWithObjectIdOne) {
  CDriveSpeedStrategyConfig config;
  EXPECT_EQ(config.getObjectId(), 1);
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, kStoredConfig, config), SERI::eStateOk);
  EXPECT_EQ(config.getAccelerationRampTime(), 10.0);
  EXPECT_EQ(config.getDecelerationRampTime(), 12.0);
  EXPECT_EQ(config.getReserveTime(), 3.5);
  EXPECT_EQ(config.getMaxMoveFrequence(), 4000.0);
  EXPECT_EQ(config.getAccelerationRampSteps(), 40.0);
  EXPECT_EQ(config.getDecelerationRampSteps(), 60.0);
  EXPECT_EQ(config.getInterpolValx3(), 2.0);
  EXPECT_EQ(config.getInterpolValx2(), 30.0);
  EXPECT_EQ(config.getInterpolValx(), 500.0);
  EXPECT_EQ(config.getInterpolValc(), 7000.0);
  const std::string written = vyxtest::writeInForm(EStreamForm::eXmlenv, config);
  // The order of the attributes in the written text is checked by position. InterpolValx is not
  // searched for by itself, because it is also the beginning of InterpolValx3 and InterpolValx2
  // and would be found there.
  EXPECT_LT(written.find("AccelerationRampTime"), written.find("DecelerationRampTime"));
  EXPECT_LT(written.find("ReserveTime"), written.find("MaxMoveFrequence"));
  EXPECT_LT(written.find("InterpolValx3"), written.find("InterpolValc"));
}

// A strategy made only to evaluate its configuration: it streams the
// configuration as its one attribute.
class CStrategy final : public EMMCmd::IDriveSpeedStrategy {
 public:
  // Has to match the element name in the text that SetUp reads.
  const char* getClassName() const override { return "TestStrategy"; }
  // Passes the context straight on, so the ten values lie directly in the strategy's own element,
  // with no nested element for the configuration.
  void describe(SERI::ISerContext& context) override { config().describe(context); }
};

class DriveSpeedStrategy : public ::testing::Test {
 protected:
  // Loads the strategy with the same ten values as the configuration test; the asserting form
  // keeps a test from running its formulas on a strategy that failed to load.
  void SetUp() override {
    ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv,
                                  "<root>\n<TestStrategy ID=\"1\">\n" + kConfigAttributes + "</TestStrategy>\n</root>\n",
                                  strategy),
              SERI::eStateOk);
  }
  CStrategy strategy;
  const CEfSignalUtility utility;
};

// The cubic is (x3 · v³ − x2 · v² + x · v + c) / 1000. For 2 this is 16 − 120 + 1000 + 7000 =
// 7896, hence 7.896; with the square term added the result would be 8.136.
TEST_F(DriveSpeedStrategy, TheCubicSubtractsItsSquareTerm) {
  EXPECT_EQ(strategy.getObjectId(), 1);
  EXPECT_DOUBLE_EQ(strategy.interpolate(0, utility), 7.0) << "InterpolValc / 1000";
  EXPECT_DOUBLE_EQ(strategy.interpolate(1, utility), (2.0 - 30.0 + 500.0 + 7000.0) / 1000.0);
  EXPECT_DOUBLE_EQ(strategy.interpolate(2, utility), (16.0 - 120.0 + 1000.0 + 7000.0) / 1000.0);
}

// 100 is the sum of the ramp steps, 40 + 60, and 25.5 is 10 + 12 + 3.5 from the ramp times and the
// reserve. A move shorter than its ramps is not clamped: 0.5 gives 40 steps, 60 too few, so 15 is
// taken off the 25.5.
TEST_F(DriveSpeedStrategy, AMoveTakesItsStepsBeyondTheRampsPlusTheRampTimesAndTheReserveWhicheverItsDirection) {
  // (3 × 80 − 100) / 4000 × 1000 + 25.5 = 60.5 → 60.
  EXPECT_EQ(strategy.computeMoveTime(3, utility), 60);
  EXPECT_EQ(strategy.computeMoveTime(-3, utility), strategy.computeMoveTime(3, utility));
  // (0.5 × 80 − 100) / 4000 × 1000 + 25.5 = 10.5 → 10.
  EXPECT_EQ(strategy.computeMoveTime(-0.5, utility), 10);
  // Without a configured frequency the formula would divide by zero, and converting such a result
  // to an integer is undefined in C++; the limit value takes its place.
  const CStrategy unconfigured;
  EXPECT_EQ(unconfigured.computeMoveTime(1, utility), INT32_MAX) << "no frequency: the far end of the range";
}

// A persistence store that holds one object as text and reads it anew on each load. The using
// declaration keeps the base class's other loadObject overloads visible, which the override would
// otherwise hide.
class CStoreOfOne final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    // Counted before the text is read, so failed attempts are included.
    ++loads;
    return vyxtest::readInForm(EStreamForm::eXmlenv, stored, object) == SERI::eStateOk;
  }
  std::string stored;
  int loads = 0;
};

TEST(DriveSpeedConfiguration, AnObjectLoadsOnlyThroughARegisteredStore) {
  CDriveSpeedStrategyConfig config;
  // Relies on no store being registered when the test starts; the load that follows must then
  // report failure without needing one.
  EXPECT_FALSE(EMMCmd::isStoreAvailable());
  EXPECT_FALSE(EMMCmd::loadConfiguration(config));
  CStoreOfOne store;
  // The slot is given the address of a local object, so the registration must not outlast this
  // test body.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
  EXPECT_TRUE(EMMCmd::isStoreAvailable());
  EXPECT_FALSE(EMMCmd::loadConfiguration(config)) << "nothing stored";
  store.stored = kStoredConfig;
  EXPECT_TRUE(EMMCmd::loadConfiguration(config));
  EXPECT_EQ(config.getReserveTime(), 3.5);
  // One load that failed and one that succeeded: each call of loadConfiguration asks the store
  // once, with no retry.
  EXPECT_EQ(store.loads, 2);
  // Taken out before the store goes out of scope; otherwise the slot would keep a dangling
  // pointer, and later code would find a store that no longer exists.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
}

}  // namespace
}  // namespace drive_speed_strategy_test
