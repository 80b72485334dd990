// The bobbin winder's speed window on the screen: shown while the winder
// runs with the slider's knob at the speed, the default button, and one
// save request whenever the window goes.
#include "ui/main/uicmirel1/win_bobbin_winder_speed.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "system_window_fixture.h"
#include "ui/util/uicutil/model_bobbin_winder_speed.h"
#include "ui/util/uicutil/param_owner.h"
#include "ui/util/uicutil/ui_model_fixture.h"

namespace win_bobbin_winder_speed_test {
namespace {

using mirel1test::pictureColour;
using UICMirel1::CUIWinBobbinWinderSpeed;
// The fixture's walk over the pictures of a tree.
struct SystemPictures : mirel1test::SystemWindowRuntime {
  using SystemWindowRuntime::picturesOf;
};

// Counts the save requests, on its own thread.
struct CSaves final : PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
  // Messages arrive on the "Params" runner, where the receiver is made, so the plain int needs no
  // lock as long as readers go there too, as saves() does.
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { ++count; }
  int count = 0;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed;
};

// The window and the screen kit are built and torn down inside onScreen(), the save counter on the
// "Params" runner. A test publishes on one side, lets dispatchAll() carry the effect to the
// screen, then reads the result.
class MachineBobbinWinderSpeedWindow : public uicutiltest::ScreenModelRuntime<UICUtil::CUIModelBobbinWinderSpeed> {
 protected:
  using Base = uicutiltest::ScreenModelRuntime<UICUtil::CUIModelBobbinWinderSpeed>;
  // The kit and the picture factory stand before the base sets up its runtime, and the model is
  // enabled before the window is made on it. TearDown takes the same things down in roughly the
  // reverse order.
  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    UIF::IUIFBitmapStreamFactory::setInstance(&pictures_);
    Base::SetUp();
    params_ = &thread("Params", 12);
    owner_ = std::make_unique<uicutiltest::CParamOwner>(*params_, std::initializer_list<std::int32_t>{
                                                                      PARI::VYX_BOBBIN_WINDER_SPEED});
    // As the parameter controller registers it at start-up.
    PARI::registerCMsgPARSaveParameterSettings();
    params_->run([&] { saves_ = std::make_unique<CSaves>(); });
    onScreen([&] {
      model_->enable(true);
      window_ = std::make_unique<CUIWinBobbinWinderSpeed>(model_.get());
    });
  }
  void TearDown() override {
    onScreen([&] {
      // The window goes before its model, and the root runs once more so that messages still
      // queued are handled while the kit exists.
      window_.reset();
      (void)kit_->root().execute();
    });
    params_->run([&] { saves_.reset(); });
    owner_.reset();
    Base::TearDown();
    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
  }
  // The root first works off the queued messages, then the redraw is flushed. Without the flush,
  // pixel() could read a drawing buffer from before the change.
  void dispatchAll() {
    onScreen([&] {
      (void)kit_->root().execute();
      UIF::CUIFWidget::flushRedraw();
    });
  }
  void winder(bool on) {
    owner_->publish(PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, on);
    dispatchAll();
  }
  // Press and release are both queued before one dispatch, so the widget under the point sees a
  // complete click.
  void touch(int x, int y) {
    onScreen([&] {
      for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
        peg::PegMessage m(type);
        m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        kit_->queue().push(m);
      }
    });
    dispatchAll();
  }
  // Draining the clock first lets requests under way arrive before the count is read. The count is
  // a running total since SetUp; reading it does not reset it.
  int saves() {
    oxf::VirtualClock::drain();
    int n = 0;
    params_->run([&] { n = saves_->count; });
    return n;
  }
  // The buffer holds rows of 480 pixels, so (30, 148) is entry 148 * 480 + 30 = 71070. The mask
  // drops the top eight bits, leaving a 24-bit colour.
  std::uint32_t pixel(int x, int y) { return kit_->screen().drawingBuffer()[y * 480 + x] & 0xFFFFFFu; }
  // Where the slider's knob is, in screen coordinates.
  peg::PegRect knob() {
    // With no such knob in the tree the default rectangle comes back, so callers check first that
    // the window is shown.
    peg::PegRect r;
    onScreen([&] {
      mirel1test::forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        if (w.id() == CUIWinBobbinWinderSpeed::kSliderKnobId) r = w.real();
      });
    });
    return r;
  }

  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  mirel1test::CPlainPictures pictures_;
  vyxtest::CRunner* params_ = nullptr;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  std::unique_ptr<CSaves> saves_;
  std::unique_ptr<CUIWinBobbinWinderSpeed> window_;
};

TEST_F(MachineBobbinWinderSpeedWindow, EveryPictureIsKeyedOnWhite) {
  onScreen([&] {
    // This is a second tree beside any the window shows; the pointer frees it at the end of the
    // lambda, still inside onScreen().
    std::unique_ptr<UIF::CUIFWidget> root(window_->createWidgets());
    std::set<std::string> names;
    for (const mirel1test::SPicture& p : SystemPictures::picturesOf(root.get())) {
      names.insert(p.name);
      EXPECT_TRUE(p.keyed) << p.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"SWGBACKGROUND", "DIALOG", "BOBBIN_WINDING", "GAUGH", "UNDODISABLED",
                                            "BUTTONSEL", "SLIDER", "SLIDER_INDICATOR"}));
  });
}

TEST_F(MachineBobbinWinderSpeedWindow, OpensWithTheKnobAtTheSpeedAndTheDefaultButtonAsksForTheDefault) {
  // The speed as its owner publishes it: default 600, range 0 to 1000.
  auto speed = [&](std::int32_t value) {
    // A bare publish() passes just an id and a value. Here the default and the limits matter too:
    // the button needs the 600, and the knob's place depends on the range.
    auto* p = new PARI::CParameter(PARI::VYX_BOBBIN_WINDER_SPEED, new PARI::CVariant(std::int32_t{600}),
                                   new PARI::CVariant(std::int32_t{0}), new PARI::CVariant(std::int32_t{1000}));
    p->setTemp(new PARI::CVariant(value));
    params_->run([&] { (void)saves_->changed.send(PARI::TParameterConstPtr(p)); });
    dispatchAll();
  };
  // The speed is published before the winder starts, so the window is built with 250 already in
  // its model.
  speed(250);
  winder(true);
  ASSERT_TRUE(window_->isShown());
  const peg::PegRect low = knob();
  EXPECT_EQ(pixel(30, 148), pictureColour("BOBBIN_WINDING"));
  onScreen([&] { window_->close(); });
  dispatchAll();
  EXPECT_EQ(saves(), 1);

  speed(750);
  winder(true);
  const peg::PegRect high = knob();
  EXPECT_GT(high.left, low.left) << "the knob follows the speed";

  // The point is (148, 139). The speed stands at 750 by now, so a request of 600 can come from the
  // default but not from the current value.
  touch(69 + 54 + 25, 114 + 25);  // the default button
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"258=600"}));
}

// The expected counts accumulate: 1 after the touch, still 1 after reopening, 2 after the repeated
// "on", 3 after "off". Opening by itself sends nothing; a repeated "on" replaces a shown window,
// and the one replaced sends its request.
TEST_F(MachineBobbinWinderSpeedWindow, ClosingAndTheWinderSwitchedOffEachSendOneSaveRequest) {
  winder(true);
  ASSERT_TRUE(window_->isShown());
  touch(30, 148);  // the winding picture closes
  EXPECT_FALSE(window_->isShown());
  EXPECT_EQ(saves(), 1);
  winder(true);
  EXPECT_TRUE(window_->isShown());
  EXPECT_EQ(saves(), 1);
  winder(true);
  EXPECT_EQ(saves(), 2) << "every notification rebuilds the window";
  winder(false);
  EXPECT_FALSE(window_->isShown());
  EXPECT_EQ(saves(), 3);
}

}  // namespace
}  // namespace win_bobbin_winder_speed_test
