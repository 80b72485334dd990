// The emulator item model: what it shows comes only from the emulator's
// announcement and value reports, a value set is only asked for; its dial's
// hand.
#include "ui/service/uicsim/sim_item_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace sim_item_model_test {
namespace {

using UICSim::CUICSimModelPFEItem;
using Lines = std::vector<std::string>;

struct SAnnounce {
  double value;
  double factor;
  double min;
  double max;
};

struct SItemCase {
  const char* name;
  std::optional<SAnnounce> announcement;
  // Limits the model is given before the announcement, when any.
  std::optional<std::pair<float, float>> limitsBefore;
  // Sent one per turn after the announcement, so each can notify on its own.
  std::vector<double> reports;
  // Set after all reports. The fake emulator echoes nothing here, so the request shows up in the
  // log but not in the value: after an announced 3.0, setting 5 leaves 3.0.
  std::optional<float> setValue;
  // Expected:
  Lines sent;
  float value;
  float displayValue;
  float min;
  float max;
  // Counted from when the callback is added. With the range 0 to 1 announced, no limit changes and
  // the announcement notifies once; of the reports 4.0, 4.0 and 6.0 the repeated one is silent,
  // which makes 1 + 1 + 0 + 1 = 3.
  int notifications;
};

void PrintTo(const SItemCase& c, std::ostream* out) { *out << c.name; }

// The TEST_F tests below share this fixture but have no parameter, so they must not call
// GetParam().
class SimItemModel : public uicsimtest::SimRuntime, public ::testing::WithParamInterface<SItemCase> {
 protected:
  std::vector<std::string> emulatorInputs() const override { return {"Item"}; }
};

TEST_P(SimItemModel, ShowsOnlyWhatTheEmulatorAnnouncesAndReports) {
  const SItemCase& c = GetParam();
  auto model = makeOn<CUICSimModelPFEItem>(*ui_, std::string("Item"), 0);
  uicsimtest::CCounter counter;
  onUi([&] {
    // Limits set by hand win over the announced range: 0 to 4 stays although -2 to 8 arrives. They
    // are set before the counter is added, so their own notifications are not counted.
    if (c.limitsBefore) {
      model->setMin(c.limitsBefore->first);
      model->setMax(c.limitsBefore->second);
    }
    model->addCallback(&counter);
  });
  if (c.announcement) {
    onUi([&] {
      // Another item goes first with a different value, factor and range. A model that didn't look
      // at the id would take these over or notify too often.
      emulator_->announce("Other", 7.0, 2.0, -5.0, 5.0);
      emulator_->announce("Item", c.announcement->value, c.announcement->factor, c.announcement->min,
                          c.announcement->max);
    });
  }
  for (double report : c.reports) {
    onUi([&] {
      emulator_->report("Other", 99.0);
      emulator_->report("Item", report);
    });
  }
  if (c.setValue) onUi([&] { model->setValue(*c.setValue); });
  // The emulator receives requests synchronously, so the line is in the log by the time the job
  // above has returned.
  EXPECT_EQ(log_.take(), c.sent);
  onUi([&] {
    EXPECT_FLOAT_EQ(model->getValue(), c.value);
    EXPECT_FLOAT_EQ(model->getDisplayValue(), c.displayValue);
    EXPECT_FLOAT_EQ(model->getMin(), c.min);
    EXPECT_FLOAT_EQ(model->getMax(), c.max);
    EXPECT_EQ(counter.count, c.notifications);
    // The counter is a local and has to leave the model while both still exist.
    model->removeCallback(&counter);
  });
  ui_->run([&] { model.reset(); });
}

const SItemCase kItemCases[] = {
    {"NothingYet", std::nullopt, std::nullopt, {}, std::nullopt, {}, 0.0f, 0.0f, 0.0f, 1.0f, 0},
    // setMin and setMax notify once each as the range arrives, then once more.
    {"AnnouncementTakesValueFactorAndRange", SAnnounce{3.0, 0.5, -2.0, 8.0}, std::nullopt, {},
     std::nullopt, {}, 3.0f, 1.5f, -2.0f, 8.0f, 3},
    {"FactorZeroIsIgnoredWhole", SAnnounce{3.0, 0.0, -2.0, 8.0}, std::nullopt, {}, std::nullopt, {},
     0.0f, 0.0f, 0.0f, 1.0f, 0},
    {"LimitsSetBeforeAreKept", SAnnounce{3.0, 0.5, -2.0, 8.0}, std::pair{0.0f, 4.0f}, {}, std::nullopt,
     {}, 3.0f, 1.5f, 0.0f, 4.0f, 1},
    // A range equal to the construction limits changes no limit, yet the
    // announcement notifies.
    {"AnAnnouncementAlwaysNotifies", SAnnounce{0.0, 1.0, 0.0, 1.0}, std::nullopt, {}, std::nullopt, {},
     0.0f, 0.0f, 0.0f, 1.0f, 1},
    {"ReportsChangeTheValueAndRepeatsNotNotify", SAnnounce{3.0, 0.5, 0.0, 1.0}, std::nullopt,
     {4.0, 4.0, 6.0}, std::nullopt, {}, 6.0f, 3.0f, 0.0f, 1.0f, 3},
    {"SetValueOnlyAsks", SAnnounce{3.0, 0.5, -2.0, 8.0}, std::nullopt, {}, 5.0f, {"change Item 5"},
     3.0f, 1.5f, -2.0f, 8.0f, 3},
    {"TheEchoShows", std::nullopt, std::nullopt, {5.0}, 5.0f, {"change Item 5"}, 5.0f, 5.0f, 0.0f, 1.0f,
     1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SimItemModel, ::testing::ValuesIn(kItemCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimItemModel, AModelMadeAfterTheAnnouncementTakesTheKeptOne) {
  // No model exists yet, so the announcement can reach the later one only by being kept.
  // SimRuntime forgets kept announcements before and after each test, which stops them leaking
  // from one test into another.
  onUi([&] { emulator_->announce("Item", 3.0, 0.5, -2.0, 8.0); });
  auto model = makeOn<CUICSimModelPFEItem>(*ui_, std::string("Item"), 0);
  onUi([&] {
    EXPECT_FLOAT_EQ(model->getValue(), 3.0f);
    EXPECT_DOUBLE_EQ(model->getFactor(), 0.5);
    EXPECT_FLOAT_EQ(model->getDisplayValue(), 1.5f);
    EXPECT_FLOAT_EQ(model->getMin(), -2.0f);
    EXPECT_FLOAT_EQ(model->getMax(), 8.0f);
  });
  // A model of another item takes nothing of it.
  auto other = makeOn<CUICSimModelPFEItem>(*ui_, std::string("Unknown"), 0);
  onUi([&] {
    // Without an announcement for its id, a model keeps the factor 1 and the upper limit 1 it was
    // made with.
    EXPECT_DOUBLE_EQ(other->getFactor(), 1.0);
    EXPECT_FLOAT_EQ(other->getMax(), 1.0f);
  });
  ui_->run([&] {
    model.reset();
    other.reset();
  });
}

TEST_F(SimItemModel, AGoneModelLeavesItsItem) {
  auto model = makeOn<CUICSimModelPFEItem>(*ui_, std::string("Item"), 0);
  // Starts at 0, and its counterpart below at 1, so that neither check can pass unless report()
  // has really delivered its result.
  std::uint32_t whileThere = 0;
  onUi([&] { whileThere = emulator_->report("Item", 2.0); });
  EXPECT_NE(whileThere, 0u);
  // Destroying the model has to remove its entry under the id; the 0 returned below is the proof.
  ui_->run([&] { model.reset(); });
  // No receiver is entered under the id any more: the report is not made.
  std::uint32_t afterwards = 1;
  onUi([&] { afterwards = emulator_->report("Item", 3.0); });
  EXPECT_EQ(afterwards, 0u);
}

// ---------------------------------------------------------------- dial

TEST_F(SimItemModel, OnlyAnAngleDisplayHasADialAndKeepsIt) {
  auto plain = makeOn<CUICSimModelPFEItem>(*ui_, std::string("Item"), 0);
  // The last argument selects the display: 1 gives the model an angle dial, 0 gives it none.
  auto dial = makeOn<CUICSimModelPFEItem>(*ui_, std::string("Item"), 1);
  onUi([&] {
    EXPECT_EQ(plain->getBitmapProvider(), nullptr);
    UIF::IUIFBitmapProvider* const first = dial->getBitmapProvider();
    ASSERT_NE(first, nullptr);
    // The dial is made once and handed out again, so a widget may compare or keep the pointer
    // while the model lives.
    EXPECT_EQ(dial->getBitmapProvider(), first);
    EXPECT_EQ(first->getBitmap(), nullptr);
    first->drawMissing(nullptr);  // nothing to draw into
  });
  ui_->run([&] {
    plain.reset();
    dial.reset();
  });
}

// The angle in whole turns and the expected tip of the hand in screen coordinates, where y grows
// downwards.
struct SHandCase {
  double turns;
  int tipX;
  int tipY;
};

// Needs no runtime or threads, because handFor() is static and works from its arguments alone.
class SimDialHand : public ::testing::TestWithParam<SHandCase> {};

// A client of 100 x 80 at (10, 20): centre (59, 59), radius 80 / 2 - 4 = 36.
TEST_P(SimDialHand, PointsUpForZeroAndTurnsCounterClockwise) {
  // The tip lies 36 from the centre (59, 59). No turn gives y = 59 - 36 = 23, a quarter turn gives
  // x = 23 on the left, and minus a quarter gives x = 59 + 36 = 95. At an eighth, both coordinates
  // are 59 - 25 = 34.
  const auto hand = CUICSimModelPFEItem::CAngleDrawer::handFor(peg::PegRect(10, 20, 109, 99),
                                                              GetParam().turns);
  EXPECT_EQ(hand.cx, 59);
  EXPECT_EQ(hand.cy, 59);
  EXPECT_EQ(hand.tipX, GetParam().tipX);
  EXPECT_EQ(hand.tipY, GetParam().tipY);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, SimDialHand,
    ::testing::Values(SHandCase{0.0, 59, 23}, SHandCase{0.25, 23, 59}, SHandCase{0.5, 59, 95},
                      SHandCase{1.0, 59, 23}, SHandCase{-0.25, 95, 59},
                      // 45 degrees: 724 x 36 / 1024 = 25 both ways.
                      SHandCase{0.125, 34, 34},
                      // NaN counts as no turn.
                      SHandCase{std::numeric_limits<double>::quiet_NaN(), 59, 23}));

}  // namespace
}  // namespace sim_item_model_test
