// The maintenance reminder on the screen: its modal run shows the page of
// the reminder that is due, and the touches it takes while it runs confirm
// or cancel.
#include "ui/main/uicmirel1/win_maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "support/phase_recorder.h"
#include "system_window_fixture.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/util/uicutil/model_maintenance.h"
#include "ui/util/uicutil/param_owner.h"
#include "ui/util/uicutil/kit_screen.h"

namespace win_maintenance_test {
namespace {

using mirel1test::pictureColour;
using UICMirel1::CUIWinMaintenance;

// The model is created on the UI thread with the window over it; the owner, on its own thread,
// publishes parameters and collects the requests sent back. A test first calls whileShown, then
// publishes a due reminder, and afterwards compares what the look recorded.
class MachineMaintenanceWindow : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    owner_ = std::make_unique<uicutiltest::CParamOwner>(thread("Params", 12),
                                                        std::initializer_list<std::int32_t>{PARI::VYX_STITCHES_OVER_LUBRICATION});
    vyxtest::CPhaseRecorder init;
    onUi([&] {
      model_ = new UICUtil::CUIModelMaintenance;
      (void)model_->create();
      model_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(init.token(), nullptr)));
      window_ = std::make_unique<CUIWinMaintenance>(model_);
    });
  }
  void TearDown() override {
    vyxtest::CPhaseRecorder down;
    // The window goes before the model it was built on, and the model is deinitialized before it
    // is terminated. The owner follows, ahead of the runtime that gave it its thread.
    onUi([&] {
      window_.reset();
      model_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(down.token(), nullptr)));
      model_->terminate();
    });
    owner_.reset();
    SystemWindowRuntime::TearDown();
  }
  // What the user does while the modal run lasts, queued before it begins:
  // a look at the screen, then touches.
  void whileShown(std::function<void()> look, std::vector<std::pair<int, int>> touches) {
    // Nothing is shown yet when this returns: the messages wait in the kit's queue for the modal
    // run that a later publish starts. They are pushed in the order of events, so the look sees
    // the page before a touch can close it.
    onUi([&] {
      // Captured by copy, because the handler runs after whileShown has returned and its
      // parameters are gone. What the look itself captures by reference must live until the
      // publish is over.
      later_.then = [look] {
        // Pending drawing is done first, otherwise the look could read pixels from before the page
        // was painted.
        UIF::CUIFWidget::flushRedraw();
        if (look) look();
      };
      kit_->queue().push(peg::PegMessage(peg::eMsgFirstUser, &later_));
      for (const auto& [x, y] : touches) {
        for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
          peg::PegMessage m(type);
          m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
          kit_->queue().push(m);
        }
      }
    });
  }

  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  UICUtil::CUIModelMaintenance* model_ = nullptr;
  std::unique_ptr<CUIWinMaintenance> window_;
  // A member and not a local of whileShown, since the queued message holds its address.
  uicutiltest::CLater later_;
};

TEST_F(MachineMaintenanceWindow, EveryPictureIsKeyedOnWhiteAndTheDealerRowsCarryTheirHelpPages) {
  onUi([&] {
    std::unique_ptr<UIF::CUIFWidget> root(window_->createWidgets());
    // A picture used twice counts once by name, while the keyed check still runs for each use.
    std::set<std::string> names;
    for (const mirel1test::SPicture& p : picturesOf(root.get())) {
      names.insert(p.name);
      EXPECT_TRUE(p.keyed) << p.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"BUTTON_CANCEL", "MAINTENANCE_LUBRICATION", "AS1-E", "OK", "EXCLAMATION",
                                            "SERVICE", "MAINTENANCE_SERVICE", "DEALERDATA", "DEALERFIRSTNAME",
                                            "DEALERLASTNAME", "DEALERTELEPHONENUMBER", "DEALERMOBILENUMBER"}));
    std::vector<std::string> helps;
    mirel1test::forEachWidget(root.get(), [&](UIF::CUIFWidget& w) {
      if (const char* help = w.getHelpPage(); help != nullptr) helps.emplace_back(help);
    });
    // The order of the widgets in the tree does not matter here, but a help page carried twice
    // would still fail the comparison.
    std::sort(helps.begin(), helps.end());
    EXPECT_EQ(helps, (std::vector<std::string>{"w4705", "w4706", "w4707", "w4708"}));
  });
}

TEST_F(MachineMaintenanceWindow, TheLubricationPageConfirmsWithOneResetRequestAndCloses) {
  std::uint32_t picture = 0;
  std::uint32_t page = 0;
  whileShown([&] {
    picture = pixel(240, 102);
    page = pixel(240, 240);
  }, {{355, 137}});
  owner_->publish(PARI::VYX_STITCHES_OVER_LUBRICATION, std::int32_t{100});
  EXPECT_EQ(picture, pictureColour("MAINTENANCE_LUBRICATION"));
  EXPECT_EQ(page, 0xFFFF00u) << "the yellow page";
  EXPECT_FALSE(window_->isShown());
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"254=0"}));
}

TEST_F(MachineMaintenanceWindow, CancelClosesAndTheReminderStaysDue) {
  whileShown(nullptr, {{445, 239}});
  owner_->publish(PARI::VYX_STITCHES_OVER_LUBRICATION, std::int32_t{100});
  EXPECT_FALSE(window_->isShown());
  // Unlike the confirming touch, cancel sends no reset request, and the model's state stays at 1.
  EXPECT_EQ(model_->getState(), 1);
  EXPECT_TRUE(owner_->takeRequests().empty());
}

TEST_F(MachineMaintenanceWindow, TheServicePageShowsTheDealerTextsAndAnEmptyOneItsIconOnly) {
  owner_->publish(PARI::VYX_DEALER_DATA_1, std::string("Anna"));
  owner_->publish(PARI::VYX_DEALER_DATA_2, std::string());
  owner_->publish(PARI::VYX_DEALER_DATA_3, std::string("0123"));
  owner_->publish(PARI::VYX_DEALER_DATA_4, std::string());
  std::uint32_t picture = 0;
  std::vector<bool> texts;
  std::vector<std::uint32_t> icons;
  whileShown([&] {
    picture = pixel(240, 29);
    for (const int y : {1, 39, 77, 115}) {
      // For y = 39 the row's top is 96: the icon is probed at (57, 114) and the text between (67,
      // 98) and (427, 129).
      const int top = 57 + y;
      icons.push_back(pixel(47 + 6 + 4, top + 18));
      // Blue text right of the icon.
      texts.push_back(anyPixel(47 + 20, top + 2, 47 + 380, top + 33, 0x0000FFu));
    }
  }, {{355, 137}, {443, 241}});
  // The first queued touch, at (355, 137), is the one that confirms on the lubrication page; here
  // it must send nothing, and the second touch cancels.
  owner_->publish(PARI::VYX_STITCHES_OVER_MAINTENANCE, std::int32_t{5});
  EXPECT_TRUE(owner_->takeRequests().empty()) << "the service page confirms nothing";
  EXPECT_EQ(picture, pictureColour("MAINTENANCE_SERVICE"));
  EXPECT_EQ(texts, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(icons, (std::vector<std::uint32_t>{pictureColour("DEALERFIRSTNAME"), pictureColour("DEALERLASTNAME"),
                                               pictureColour("DEALERTELEPHONENUMBER"),
                                               pictureColour("DEALERMOBILENUMBER")}));
  EXPECT_FALSE(window_->isShown()) << "cancel closed it";
  EXPECT_EQ(model_->getState(), 2);
}

TEST_F(MachineMaintenanceWindow, AServiceReminderWhileTheLubricationPageIsShownSwitchesThePage) {
  std::uint32_t before = 0;
  std::uint32_t after = 0;
  bool shown = false;
  whileShown([&] {
    before = pixel(240, 29);
    // As the parameter's delivery does on this thread.
    PARI::CMsgPARParameterChanged message(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_STITCHES_OVER_MAINTENANCE, new PARI::CVariant(std::int32_t{5}))));
    // Handed to the model directly, since the look already runs inside the modal run on the UI
    // thread. The state goes to 2 although the lubrication reminder is still unconfirmed.
    model_->onMessage(message);
    UIF::CUIFWidget::flushRedraw();
    after = pixel(240, 29);
    // Read before the close below, which has to end the run because no touches are queued.
    shown = window_->isShown();
    window_->close();
  }, {});
  owner_->publish(PARI::VYX_STITCHES_OVER_LUBRICATION, std::int32_t{100});
  EXPECT_EQ(before, 0xFFFFFFu) << "the white of the lubrication picture's panel";
  EXPECT_EQ(after, pictureColour("MAINTENANCE_SERVICE"));
  EXPECT_TRUE(shown) << "still due: the window stays";
  EXPECT_EQ(model_->getState(), 2);
}

}  // namespace
}  // namespace win_maintenance_test
