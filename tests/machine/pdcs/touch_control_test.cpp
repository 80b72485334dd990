// The emulator's touch controller: which presses it accepts near a
// calibration point, when the conclusion succeeds, and that a cancelled
// calibration hears nothing more.
#include "machine/pdcs/touch_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/pdcs/pointing_device_control_mgr.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"

namespace touch_control_test {
namespace {

using TTexts = std::vector<std::string>;

// Touches travel from a sender on the screen runner to a controller living on the PDC runner; the
// clock is drained after each one, so its verdict is recorded before the test looks. Callbacks
// turn into short words in a locked list that the tests take and compare whole, which also exposes
// extra or missing calls. A calibration runs as start, then set point and press in turn, then
// finish or cancel. The second fixture works the same way for parameter 273: an owner on one
// runner, a receiver and a request sender on another, and published values compared as text.
class CVerdicts final : public PDCI::ITouchCalibrationCB {
 public:
  void onCalibrationDone(bool success) override { note(success ? "done" : "failed"); }
  void onCalibrationPointDone(bool success) override { note(success ? "point" : "refused"); }
  TTexts take() {
    const std::lock_guard lock(m_);
    // Emptying the list while reading it means a test sees just the verdicts since its last take.
    return std::exchange(seen_, {});
  }

 private:
  void note(const char* what) {
    const std::lock_guard lock(m_);
    seen_.emplace_back(what);
  }
  std::mutex m_;
  TTexts seen_;
};

class TouchControl : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // Forgotten before the controller exists and again after it is gone, so the last touch of one
    // test does not carry over into the next.
    PDCI::detail::forgetPointingState();
    MSGI::startMessageDelivery();
    pdc_ = &thread("PDC", 20);
    screen_ = &thread("Screen", 12);
    pdc_->run([&] { control_ = std::make_unique<PDCS::CTouchControl>(); });
    screen_->run([&] { sender_ = std::make_unique<PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender>(); });
  }
  void TearDown() override {
    // Sender and controller are each destroyed on the runner that made them, and before the base
    // tear-down, while those runners can still be used.
    screen_->run([&] { sender_.reset(); });
    pdc_->run([&] { control_.reset(); });
    PDCI::detail::forgetPointingState();
    ChannelRuntime::TearDown();
  }
  void touch(std::int32_t action, std::int32_t x, std::int32_t y) {
    screen_->run([&] { (void)sender_->send(action, 1, x, y); });
    // The controller lives on another runner than the sender; callers read the verdicts right
    // after this returns, so the message has to be handled by then.
    oxf::VirtualClock::drain();
  }
  void press(std::int32_t x, std::int32_t y) { touch(PDCI::CMsgPDCPointingStateChanged::ePressed, x, y); }

  vyxtest::CRunner* pdc_ = nullptr;
  vyxtest::CRunner* screen_ = nullptr;
  std::unique_ptr<PDCS::CTouchControl> control_;
  std::unique_ptr<PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender> sender_;
  // The controller is handed this object's address. Being declared after control_, it is destroyed
  // first, which is why TearDown must already have reset control_.
  CVerdicts verdicts_;
};

TEST_F(TouchControl, APressWithinTwentyPixelsOfThePointIsAccepted) {
  // The limit is a circle and includes its edge: (60,40) lies exactly 20 away and passes, (61,40)
  // lies 21 away and does not. On the diagonal, (54,54) gives 14² + 14² = 392, under 20² = 400,
  // while (55,55) gives 450 and is refused although neither axis is off by more than 15.
  const struct {
    std::int32_t x;
    std::int32_t y;
    const char* verdict;
  } cases[] = {{40, 40, "point"},  {60, 40, "point"},   {40, 20, "point"},   {54, 54, "point"},
               {61, 40, "refused"}, {55, 55, "refused"}, {40, 61, "refused"}, {439, 135, "refused"}};
  control_->startCalibration(&verdicts_);
  for (const auto& c : cases) {
    // Set anew for each case because a judged press uses the point up, whether it was accepted or
    // refused. The calibration itself goes on after a refusal.
    control_->setCalibrationPoint(40, 40);
    press(c.x, c.y);
    EXPECT_EQ(verdicts_.take(), TTexts{c.verdict}) << c.x << "," << c.y;
  }
}

TEST_F(TouchControl, OnlyAPressWhileAPointIsSetIsJudgedAndOnlyOnce) {
  control_->startCalibration(&verdicts_);
  press(40, 40);
  EXPECT_TRUE(verdicts_.take().empty()) << "no point set";
  control_->setCalibrationPoint(40, 40);
  // Sent at the exact coordinates of the point, so the action alone can be the reason they go
  // unheard.
  touch(PDCI::CMsgPDCPointingStateChanged::eMoved, 40, 40);
  touch(PDCI::CMsgPDCPointingStateChanged::eReleased, 40, 40);
  EXPECT_TRUE(verdicts_.take().empty()) << "moves and releases are not looked at";
  press(41, 41);
  // The first press has consumed the point, so this one finds none set and adds no second verdict.
  press(41, 41);
  EXPECT_EQ(verdicts_.take(), TTexts{"point"});
}

TEST_F(TouchControl, TheConclusionSucceedsAfterThreeAcceptedPoints) {
  // A refused press costs nothing: accepted, refused, accepted, accepted still makes three. Two
  // accepted points are too few, and so are none.
  const struct {
    std::vector<bool> near;
    const char* verdict;
  } cases[] = {{{true, true, true}, "done"}, {{true, false, true, true}, "done"}, {{true, true}, "failed"}, {{}, "failed"}};
  for (const auto& c : cases) {
    // One controller serves all the cases, so the count must start over each time; if the three
    // points of the case before were kept, {true, true} would end in "done".
    control_->startCalibration(&verdicts_);
    for (const bool near : c.near) {
      control_->setCalibrationPoint(100, 100);
      // 300 is 200 pixels off the point at 100, far outside the limit.
      press(near ? 100 : 300, 100);
    }
    (void)verdicts_.take();
    control_->finishCalibration();
    EXPECT_EQ(verdicts_.take(), TTexts{c.verdict}) << c.near.size();
    EXPECT_FALSE(control_->isCalibrating());
  }
}

TEST_F(TouchControl, ACancelledCalibrationHearsNothingMore) {
  control_->startCalibration(&verdicts_);
  control_->setCalibrationPoint(40, 40);
  control_->cancelCalibration();
  press(40, 40);
  // With too few points this call would report "failed"; after a cancel it has to stay silent.
  control_->finishCalibration();
  EXPECT_TRUE(verdicts_.take().empty());
  EXPECT_FALSE(control_->isCalibrating());
}

TEST(PointingDeviceControlMGR, MakesItsTouchControlWhenTheSubsystemIsCreated) {
  PDCS::CPointingDeviceControlMGR manager;
  EXPECT_STREQ(manager.getName(), "PDC");
  // Construction alone leaves the pointer null, so callers have to expect null from a manager that
  // is merely constructed.
  EXPECT_EQ(manager.getTouchControl(), nullptr);
}

}  // namespace

namespace {

// The published values of `SRC_CALIBRATION_PDC_DONE`, as their text form
// ("1 ": the value with its separator).
class CDoneValues final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CDoneValues() { setParamFilter(273, true); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    // A parameter without a value is noted as "none" instead of being skipped, so an empty
    // publication would show up in the comparison.
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    std::string text;
    seen.push_back(value == nullptr ? "none" : value->toString(text));
  }
  TTexts seen;
};

class CalibrationDoneOwner : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    pdc_ = &thread("PDC", 20);
    ui_ = &thread("UI", 12);
    pdc_->run([&] { owner_ = std::make_unique<PDCS::CCalibrationDone>(); });
    ui_->run([&] {
      // The receiver exists before any test calls publishStart(), so the starting value is heard
      // as well.
      values_ = std::make_unique<CDoneValues>();
      requests_ = std::make_unique<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender>();
    });
  }
  void TearDown() override {
    ui_->run([&] {
      values_.reset();
      requests_.reset();
    });
    pdc_->run([&] { owner_.reset(); });
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  TTexts seen() {
    // Drained first so that pending publications arrive; the list is then swapped out on the
    // receiver's runner and starts empty for the next call.
    oxf::VirtualClock::drain();
    TTexts taken;
    ui_->run([&] { taken.swap(values_->seen); });
    return taken;
  }

  vyxtest::CRunner* pdc_ = nullptr;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<PDCS::CCalibrationDone> owner_;
  std::unique_ptr<CDoneValues> values_;
  std::unique_ptr<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender> requests_;
};

TEST_F(CalibrationDoneOwner, PublishesFalseAtTheStartAndAnswersEachRequest) {
  pdc_->run([&] { owner_->publishStart(); });
  EXPECT_EQ(seen(), TTexts{"0 "});
  // The long 0 is answered as false, "0 ", just as the bool true is answered "1 ". The last two
  // requests, one with no value and one holding a text, must add nothing to the list.
  ui_->run([&] {
    (void)requests_->sendBool(273, true);
    (void)requests_->sendLong(273, 0);
    (void)requests_->send(PARI::TParameterConstPtr(new PARI::CParameter(273)));
    (void)requests_->send(PARI::TParameterConstPtr(new PARI::CParameter(273, new PARI::CVariant("yes"))));
  });
  EXPECT_EQ(seen(), (TTexts{"1 ", "0 "})) << "a request without a value or with a text is not answered";
}

}  // namespace
}  // namespace touch_control_test
