// The interfaces of the module variant's objects: the process-wide design
// feed and hoop object (the hoop takes one instance and refuses a second or a
// null one, the feed takes whatever it is given), and what a drive-speed item
// answers where its implementer says nothing.
#include <gtest/gtest.h>

#include <string>

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "support/assertion_catcher.h"
#include "support/hoop_double.h"

namespace eby_interfaces_test {
namespace {

using EBYI::IEbyDesign;
using EBYI::IEbyHoop;

// Only its identity counts here: no operation is called.
class CHoop final : public vyxtest::CHoopDouble {};

class CDesign final : public IEbyDesign {
 public:
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  EBYI::IDriveSpeedItem* getCurrentDriveSpeedItem() override { return nullptr; }
  std::uint32_t getCurrentLayerIndex() override { return 0; }
  std::int32_t getRemainingLayerTime() override { return 0; }
  std::uint32_t getStitchCount() override { return 0; }
  std::uint32_t getStitchIndex() override { return 0; }
  std::int32_t getStitchOffsetX(std::uint32_t) override { return 0; }
  std::int32_t getStitchOffsetY(std::uint32_t) override { return 0; }
  std::int32_t getRemainingTotalTime() override { return 0; }
};

class EbyRegistries : public ::testing::Test {
 protected:
  void TearDown() override {
    IEbyHoop::resetInstance();
    IEbyDesign::setInstance(nullptr);
  }
};

TEST_F(EbyRegistries, TheHoopTakesOneInstanceAndRefusesASecondOrANullOne) {
  CHoop first;
  CHoop second;
  EXPECT_EQ(IEbyHoop::getInstance(), nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { IEbyHoop::setInstance(nullptr); }), "ebyi/defaultconfig/iebyhoop");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { IEbyHoop::setInstance(&first); }), "");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { IEbyHoop::setInstance(&second); }), "ebyi/defaultconfig/iebyhoop");
  EXPECT_EQ(IEbyHoop::getInstance(), &first);
}

TEST_F(EbyRegistries, TheDesignFeedTakesWhateverItIsGiven) {
  CDesign first;
  CDesign second;
  EXPECT_EQ(IEbyDesign::getInstance(), nullptr);
  for (IEbyDesign* design : {static_cast<IEbyDesign*>(&first), static_cast<IEbyDesign*>(&second),
                             static_cast<IEbyDesign*>(nullptr)}) {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { IEbyDesign::setInstance(design); }), "");
    EXPECT_EQ(IEbyDesign::getInstance(), design);
  }
}

// An item that implements only what the interface leaves open, each answer
// a value no default has.
class CItem final : public EBYI::IDriveSpeedItem {
 public:
  std::int32_t getAuxValue1() const override { return 1; }
  std::int32_t getAuxValue2() const override { return 2; }
  std::int32_t getOffsetX() const override { return 3; }
  std::int32_t getOffsetY() const override { return 4; }
  std::int32_t getAuxValue3() const override { return 5; }
  std::int32_t getDriveSpeed() const override { return 600; }
  double getEfRelease() const override { return 0.5; }
  std::int32_t getPositionX() const override { return 7; }
  std::int32_t getPositionY() const override { return 8; }
  std::int32_t getStitchIndex() const override { return 9; }
  std::int32_t getStitchLength() const override { return 10; }
  std::string getText() const override { return "item"; }
  std::int32_t getStopReason() const override { return 11; }
  double getThreadTension() const override { return 1.5; }
};

TEST(DriveSpeedItem, TheOptionalAnswersAreZeroOrFalseAndSettingTheAngleKeepsNothing) {
  CItem item;
  item.setEfAngle(45.0);
  EXPECT_EQ(item.getEfAngle(), 0.0);
  EXPECT_EQ(item.getRampSetId(), 0);
  EXPECT_EQ(item.getAuxDouble(), 0.0);
  EXPECT_EQ(item.getAuxValue4(), 0);
  EXPECT_EQ(item.getEfTime(), 0.0);
  EXPECT_FALSE(item.getUseExtMoveCmd());
}

}  // namespace
}  // namespace eby_interfaces_test
