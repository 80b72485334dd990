// The setup window on the headless screen: its reference-point page, shown
// while the setup sub mode is the reference point's, moves the embroidery
// module's correction offsets with its arrows, Cancel sends back the
// offsets the page showed with, and OK saves the settings; both then ask
// for the embroidery settings.
#include "ui/main/uicmirel1/win_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/maci/mode_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "system_window_fixture.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/scripted_device.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/util/uicutil/bus_recorder.h"

namespace {

using UICMirel1::CUIWinSetup;

using CSetupComponent = mirel1test::CComponent<UICStp::CUICStpApp>;

// The change requests of the two offsets, the save orders and the mode
// requests, in arrival order.
class COrders final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver {
 public:
  // The two offset ids are switched on in the filter here, so that requests changing either of
  // them are recorded by the handler below.
  COrders() {
    for (const std::int32_t id : {CUIWinSetup::kOffsetX, CUIWinSetup::kOffsetY}) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    // The TEMP value is what a request carries. Writing it as text with the id lets one vector
    // hold three kinds of messages, so a single comparison checks values and order together.
    seen.push_back("change " + std::to_string(parameter->getId()) + "=" +
                   std::to_string(parameter->getValue(PARI::TEMP, true)->getLong()));
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override {
    seen.push_back("mode " + std::to_string(message.getRunMode()) + "/" + std::to_string(message.getSubMode()));
  }
  // Grows until sent() swaps it for an empty vector, which it does on the UI thread, where this
  // recorder is also made and destroyed.
  std::vector<std::string> seen;
};

// Holds the window, the component behind it and the recorder of what the window sends. No
// parameter owner answers here: a request leaves the last known values as they are until a test
// calls publish().
class MirelWinSetup : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    onUi([&] {
      // The component comes first, because the window is given its bare pointer.
      component_ = CSetupComponent::made();
      window_ = std::make_unique<CUIWinSetup>(component_.get(), nullptr);
      orders_ = std::make_unique<COrders>();
    });
  }
  void TearDown() override {
    onUi([&] {
      // The reverse of SetUp: the window goes while the component it points to still exists, and
      // the component's children are terminated before the component itself.
      window_.reset();
      orders_.reset();
      component_->terminateChildren();
      component_.reset();
    });
    SystemWindowRuntime::TearDown();
  }
  // As the sub-application shows a setup sub mode.
  void showMode(std::int32_t subMode) {
    // The sub mode is set before the widgets are made, since it decides which page the window
    // shows; the events this causes are handled before the call returns.
    onUi([&] {
      window_->setSubMode(subMode);
      window_->createWidgets(&kit_->root());
    });
    dispatchAll();
  }
  // A long value as its owner publishes it, in 0 … 100.
  static void publish(std::int32_t id, std::int32_t value) {
    // The value under test goes into TEMP, while the constructor's value stays 50. No test here
    // publishes 50 as an offset, so a step computed from the wrong one would show up as 45 or 55.
    auto* parameter = new PARI::CParameter(id, new PARI::CVariant(std::int32_t{50}));
    parameter->setMin(new PARI::CVariant(std::int32_t{0}));
    parameter->setMax(new PARI::CVariant(std::int32_t{100}));
    parameter->setTemp(new PARI::CVariant(value));
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
  }
  static void publishOffsets(std::int32_t x, std::int32_t y) {
    publish(CUIWinSetup::kOffsetX, x);
    publish(CUIWinSetup::kOffsetY, y);
  }
  // What reached the owners and the machine control since the last call.
  std::vector<std::string> sent() {
    // Draining first lets orders still under way arrive, so they count for this call and not for
    // the next one. The swap then leaves the recorder empty.
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    onUi([&] { seen.swap(orders_->seen); });
    return seen;
  }
  // Touches 25 pixels in from the arrow's left and top edges, the same point at which the tests
  // read the colour of its picture.
  void touchArrow(const CUIWinSetup::SArrow& arrow) { touch(arrow.left + 25, arrow.top + 25); }
  void touchOk() { touch(CUIWinSetup::kOkLeft + 30, CUIWinSetup::kButtonTop + 25); }
  void touchCancel() { touch(CUIWinSetup::kCancelLeft + 30, CUIWinSetup::kButtonTop + 25); }
  // Queues a single button message at the point, down or up as the type says. A test can thus keep
  // a button held across ticks, which a complete touch would not allow.
  void press(int x, int y, std::uint16_t type) {
    onUi([&] {
      peg::PegMessage m(type);
      m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      kit_->queue().push(m);
    });
    dispatchAll();
  }

  // A plain member, so it is there before SetUp runs and is destroyed after TearDown.
  uicutiltest::CBusRecorder bus_;
  std::unique_ptr<CSetupComponent> component_;
  std::unique_ptr<CUIWinSetup> window_;
  std::unique_ptr<COrders> orders_;
};

// With x at 10 and y at 20, the first arrow asks for y 20 + 5 = 25 and then x 10 - 5 = 5. An arrow
// along one axis sends one request. Nothing is published between the touches, so all eight cases
// start from 10 and 20 and their steps do not add up.
TEST_F(MirelWinSetup, EachArrowMovesItsOffsetsByFiveFromTheirLastValuesYFirst) {
  struct SCase {
    std::size_t arrow;
    std::vector<std::string> requests;
  };
  const SCase cases[] = {
      {0, {"change 134=25", "change 133=5"}}, {1, {"change 134=25"}}, {2, {"change 134=25", "change 133=15"}},
      {3, {"change 133=5"}},                  {4, {"change 133=15"}}, {5, {"change 134=15", "change 133=5"}},
      {6, {"change 134=15"}},                 {7, {"change 134=15", "change 133=15"}},
  };
  publishOffsets(10, 20);
  showMode(CUIWinSetup::kReferencePoint);
  for (const SCase& c : cases) {
    const CUIWinSetup::SArrow& arrow = CUIWinSetup::kArrows[c.arrow];
    SCOPED_TRACE(arrow.text);
    EXPECT_EQ(pixel(arrow.left + 25, arrow.top + 25), mirel1test::pictureColour(arrow.picture)) << "its picture";
    touchArrow(arrow);
    EXPECT_EQ(sent(), c.requests);
  }
}

// While the last value stays 10, repeats keep asking for 10 + 5 = 15; once 15 is published, the
// following ones ask for 20. The number of repeats is left open, and just the first and last
// request are compared.
TEST_F(MirelWinSetup, HoldingAnArrowRepeatsItsStep) {
  publishOffsets(10, 20);
  showMode(CUIWinSetup::kReferencePoint);
  const CUIWinSetup::SArrow& right = CUIWinSetup::kArrows[4];
  // The button stays down until the matching up message after the second run of ticks, so all
  // requests between come from one hold.
  press(right.left + 25, right.top + 25, peg::eMsgLButtonDown);
  tick(8);
  publish(CUIWinSetup::kOffsetX, 15);
  tick(8);
  press(right.left + 25, right.top + 25, peg::eMsgLButtonUp);
  const std::vector<std::string> requests = sent();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], "change 133=15");
  EXPECT_EQ(requests.back(), "change 133=20") << "the step from the value published in between";
}

// Each showing of the page takes its own snapshot of the offsets, and Cancel sends that snapshot,
// x before y, unlike the arrows. Publishing 5 and 25 before the first Cancel makes the snapshot of
// 10 and 20 differ from the last values, so the two cannot be confused.
TEST_F(MirelWinSetup, CancelSendsBackTheOffsetsThePageShowedWithAndOkSavesThem) {
  publishOffsets(10, 20);
  showMode(CUIWinSetup::kReferencePoint);
  touchArrow(CUIWinSetup::kArrows[0]);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 134=25", "change 133=5"}));
  // The owner's answers.
  publishOffsets(5, 25);
  touchCancel();
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 133=10", "change 134=20", "mode 3/139"}))
      << "the remembered values, then the embroidery settings";

  // Shown again, the page remembers the offsets of that showing.
  showMode(CUIWinSetup::kSettingsEmbroidery);
  // Moving to another sub mode takes the page away, which makes the next reference-point showing a
  // new one with a snapshot of its own.
  EXPECT_EQ(window_->getPages()->getCurrentWidget(), nullptr);
  publishOffsets(30, 40);
  showMode(CUIWinSetup::kReferencePoint);
  touchArrow(CUIWinSetup::kArrows[4]);
  EXPECT_EQ(sent(), std::vector<std::string>{"change 133=35"});
  touchOk();
  EXPECT_EQ(sent(), (std::vector<std::string>{"save", "mode 3/139"})) << "OK keeps the changed offsets";
  // The saved offsets are published before the page is shown again, so Cancel now returns 35 and
  // 40, not the 30 and 40 of the showing before.
  publishOffsets(35, 40);
  showMode(CUIWinSetup::kSettingsEmbroidery);
  showMode(CUIWinSetup::kReferencePoint);
  touchCancel();
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 133=35", "change 134=40", "mode 3/139"}));
}

// The touches land where the arrow, OK and Cancel would be on the reference-point page. They must
// send nothing, not even a mode request.
TEST_F(MirelWinSetup, InOtherSubModesThePageIsNotThere) {
  publishOffsets(10, 20);
  for (const std::int32_t subMode : {0, 1, 124, 126, CUIWinSetup::kSettingsEmbroidery}) {
    SCOPED_TRACE(subMode);
    showMode(subMode);
    EXPECT_EQ(window_->getPages()->getCurrentWidget(), nullptr);
    const CUIWinSetup::SArrow& arrow = CUIWinSetup::kArrows[0];
    EXPECT_NE(pixel(arrow.left + 25, arrow.top + 25), mirel1test::pictureColour(arrow.picture));
    touchArrow(arrow);
    touchOk();
    touchCancel();
    EXPECT_TRUE(sent().empty());
    // Hidden at the end of each turn, so that the next sub mode begins with a fresh showing.
    onUi([&] { window_->hide(); });
  }
}

TEST_F(MirelWinSetup, WithoutAComponentTheWindowHasNoPage) {
  onUi([&] {
    // The new window is built before the assignment destroys the one from SetUp, so both exist for
    // a moment.
    window_ = std::make_unique<CUIWinSetup>(nullptr, nullptr);
    EXPECT_EQ(window_->getActionParamApplyAndSave(), nullptr);
    EXPECT_EQ(window_->getActionSaveRestoreParams(), nullptr);
  });
  showMode(CUIWinSetup::kReferencePoint);
  EXPECT_EQ(window_->getPages()->getCurrentWidget(), nullptr);
  touchOk();
  EXPECT_TRUE(sent().empty());
}

// ---- the deletion of the personal programs ----

class MirelWinSetupDeletion : public MirelWinSetup {
 protected:
  void SetUp() override {
    MirelWinSetup::SetUp();
    // Installed after the base SetUp has run, and therefore uninstalled before the base TearDown.
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
  }
  // The storage device manager goes before the threads.
  void TearDown() override {
    // The window goes before the devices. The base TearDown resets it once more, which does
    // nothing on an empty pointer.
    onUi([&] { window_.reset(); });
    // The check covers a test that never called personalEntries() and so has no device to
    // unregister.
    if (!personal_.isNull()) SDDI::IDeviceMGR::getInstance()->unregisterDevice(personal_.get());
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    personal_ = {};
    MirelWinSetup::TearDown();
  }
  // The device "Personal" with that many entries at its root.
  void personalEntries(int count) {
    const SDDI::TCatalogFolderPtr root = vyxtest::newMemoryRoot();
    for (int i = 0; i < count; ++i) vyxtest::addEntry(root, ("p" + std::to_string(i)).c_str());
    personal_ = SDD::TProviderPtr(new vyxtest::CScriptedDevice("Personal", root));
    // The manager is handed a bare pointer, while personal_ holds the reference that keeps the
    // device alive until TearDown. The drain lets the effects of registering settle before a page
    // is shown.
    SDDI::IDeviceMGR::getInstance()->registerDevice(personal_.get());
    oxf::VirtualClock::drain();
  }
  // The card the page's steps show: 0 the offer, 1 the question.
  float step() {
    // Stays -1 when no card deck is found. The assertion below leaves just the lambda, so a
    // missing page also yields -1, which matches neither step.
    float shown = -1.0F;
    onUi([&] {
      const UIF::CUIFWidget* page = window_->getPages()->getCurrentWidget();
      ASSERT_NE(page, nullptr);
      // Looks at the direct children of the page and does not descend into them.
      for (const peg::PegThing* c = page->first(); c != nullptr; c = c->next()) {
        if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(const_cast<peg::PegThing*>(c))) shown = deck->getValueModel()->getValue();
      }
    });
    return shown;
  }
  void touchDelete() { touch(CUIWinSetup::kDeleteLeft + 200, CUIWinSetup::kDeleteTop + 30); }

  SDD::TProviderPtr personal_;
};

// An empty root must leave the page on its offer, so the step is 0 before and after the touch.
TEST_F(MirelWinSetupDeletion, WithoutPersonalEntriesTheButtonAsksNothing) {
  personalEntries(0);
  showMode(CUIWinSetup::kDeletePersonal);
  ASSERT_EQ(step(), 0.0F);
  touchDelete();
  EXPECT_EQ(step(), 0.0F);
}

// Two entries are enough to bring up the question. The test leaves it unanswered, hides the window
// and expects step 0 again, so the step must not survive from one showing to the next.
TEST_F(MirelWinSetupDeletion, WithPersonalEntriesTheButtonAsksAndOtherSubModesHaveNoSuchPage) {
  personalEntries(2);
  showMode(CUIWinSetup::kDeletePersonal);
  ASSERT_EQ(step(), 0.0F);
  touchDelete();
  EXPECT_EQ(step(), 1.0F) << "the question";
  // At its next showing the page starts on the offer again.
  onUi([&] { window_->hide(); });
  showMode(CUIWinSetup::kDeletePersonal);
  EXPECT_EQ(step(), 0.0F);
  onUi([&] { window_->hide(); });
  showMode(CUIWinSetup::kSettingsEmbroidery);
  onUi([&] { EXPECT_EQ(window_->getPages()->getCurrentWidget(), nullptr); });
}

}  // namespace
