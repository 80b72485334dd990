// The stitch-regulator sensor's direction display: where the needle of a
// direction lies and that the drawing puts it there, the value it reads
// from the sub-application's adapter of KLV_DIRECTION, and its life.
#include "ui/service/uicsrc/klv_direction_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "service_drawing_fixture.h"
#include "ui/framework/uif/panel.h"
#include "ui/util/uicutil/needle.h"

namespace klv_direction_model_test {
namespace {

using UICSrc::CUICSrcModelKLVDirection;

class ServiceKLVDirection : public uicsrctest::ServiceDrawing {
 protected:
  void SetUp() override {
    ServiceDrawing::SetUp();
    model_ = makeThing<CUICSrcModelKLVDirection>();
    onScreen([this] { model_->addCallback(&changes_); });
  }
  void TearDown() override {
    if (model_ != nullptr) {
      onScreen([this] { model_->removeCallback(&changes_); });
      terminate(model_);
    }
    ServiceDrawing::TearDown();
  }
  void direction(float degrees) { publish(CUICSrcModelKLVDirection::kDirectionId, sewtest::SValue<float>{degrees, 0.0f, 0.0f, 360.0f}); }

  CUICSrcModelKLVDirection* model_ = nullptr;
  sewtest::CChanges changes_;
};

// On a 100 x 80 client at (0, 0): the centre (49, 39), the needle 36 long.
TEST_F(ServiceKLVDirection, TheNeedlePointsAtTheWholeDegreesOfTheDirection) {
  const struct {
    float value;
    int tipX;
    int tipY;
  } cases[] = {{90.0f, 49, 3},  {0.0f, 85, 39},  {180.0f, 13, 39}, {45.9f, 74, 14},
               {-90.0f, 49, 75}, {450.0f, 49, 3}, {359.99f, 85, 39}, {65626.0f, 49, 3}};
  const peg::PegRect client(0, 0, 99, 79);
  for (const auto& c : cases) {
    const UICUtil::SNeedle needle = UICUtil::needleFor(client, CUICSrcModelKLVDirection::degreesOf(c.value));
    EXPECT_EQ(needle.cx, 49) << c.value;
    EXPECT_EQ(needle.cy, 39) << c.value;
    EXPECT_EQ(needle.tipX, c.tipX) << c.value;
    EXPECT_EQ(needle.tipY, c.tipY) << c.value;
  }
}

TEST_F(ServiceKLVDirection, ItsDrawingPutsTheGreenCentreAndTheRedTipOnThePanel) {
  direction(180.0f);
  onScreen([this] {
    UIF::CUIFPanel panel(10, 20, 100, 80, model_, 0, 0);
    drawIn(panel, *model_->getBitmapProvider());
    // The panel's client rectangle is its whole area: the centre (59, 59),
    // the tip 36 to the left.
    EXPECT_EQ(pixel(59, 59), 0x00BF00u);
    EXPECT_EQ(pixel(23, 59), 0xBF0000u);
    EXPECT_EQ(pixel(40, 59), 0x0000BFu) << "the line between them";
    EXPECT_EQ(pixel(95, 59), kWhite) << "nothing on the other side";
    EXPECT_EQ(pixel(59, 23), kWhite);
  });
}

TEST_F(ServiceKLVDirection, ItReadsTheSubApplicationsAdapterAndRedrawsOnEveryChange) {
  EXPECT_EQ(registry_->getModelCount(), 1u) << "the adapter of 247, taken by create";
  direction(123.5f);
  direction(200.0f);
  onScreen([this] {
    EXPECT_FLOAT_EQ(model_->getValue(), 200.0f);
    EXPECT_FLOAT_EQ(model_->getMax(), 360.0f);
    model_->setValue(10.0f);
    EXPECT_FLOAT_EQ(model_->getValue(), 200.0f) << "the display sets nothing";
  });
  EXPECT_EQ(changes_.count, 2);
}

TEST_F(ServiceKLVDirection, TerminateLetsTheAdapterAndTheDrawerGo) {
  direction(30.0f);
  // A widget's hold keeps the model beyond its terminate.
  onScreen([this] { model_->addRef(); });
  terminate(model_);
  onScreen([this] {
    EXPECT_EQ(model_->getBitmapProvider(), nullptr);
    EXPECT_FLOAT_EQ(model_->getValue(), 0.0f);
    EXPECT_EQ(registry_->getModelCount(), 0u) << "no one holds the adapter";
  });
  direction(60.0f);
  EXPECT_EQ(changes_.count, 1) << "no more changes reach it";
  onScreen([this] {
    model_->removeCallback(&changes_);
    model_->release();
  });
  model_ = nullptr;
}

}  // namespace
}  // namespace klv_direction_model_test
