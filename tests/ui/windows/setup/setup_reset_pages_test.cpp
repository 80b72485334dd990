// The reset and delete pages of the setup window over scripted storage
// devices: the card opens on its menu every time; each reset confirmation
// chooses its reset as it shows, OK resets (and deletes the personal
// programs only with the sewing settings among those reset), Cancel changes
// nothing but the page; each delete confirmation deletes its catalog's
// entries on OK; the deletion follows the reset shown last; the trash can's
// frames take turns; the wireless foot controls' page; each page against
// its reviewed picture.
#include "ui/windows/setup/setup_reset_pages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/sew_msg_types.h"
#include "machine/wfci/wfc_messages.h"
#include "machine/wfci/wfci_statics.h"
#include "parameters/pari/param_messages.h"
#include "ui/service/uicstp/stp_delete_personal.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/windows/setup/setup_window_bed.h"

namespace setup_reset_pages_test {
namespace {

using setupwindowtest::SetupWithDevices;

using namespace UICMirel1::setup;

// Points to touch.
struct SPoint {
  int x;
  int y;
};
constexpr SPoint kResetTile{265 + 35, 177 + 35};
constexpr SPoint kResetSettings{73 + 192, 69 + 28};
constexpr SPoint kDeleteUserData{73 + 192, 138 + 28};
constexpr SPoint kMenuBack{5 + 25, 91 + 56};
constexpr SPoint kResetAll{339 + 50, 108 + 30};
constexpr SPoint kResetEmbroidery{219 + 50, 108 + 30};
constexpr SPoint kResetSewing{98 + 50, 108 + 30};
constexpr SPoint kDeletePersonal{75 + 190, 48 + 28};
constexpr SPoint kDeleteMyDesigns{75 + 190, 111 + 28};
constexpr SPoint kDeleteStick{75 + 190, 173 + 28};
constexpr SPoint kDeleteBack{4 + 25, 103 + 47};
constexpr SPoint kOk{326 + 30, 210 + 25};
constexpr SPoint kCancel{402 + 30, 210 + 25};

// Each reset confirmation: the button that opens it, its help page, the
// scope it chooses, what OK sends and whether the sewing settings are among
// those it resets (then OK also resets the stitch settings and deletes the
// personal programs first).
struct SResetCase {
  const char* name;
  SPoint opener;
  const char* help;
  EResetPage page;
  std::int32_t scope;
  std::vector<std::string> sent;
  bool sewing;
};

class ResetPages : public SetupWithDevices {
 protected:
  void SetUp() override {
    SetupWithDevices::SetUp();
    // The window names the foot controls' message by its class, as the
    // machine's start registers it.
    WFCI::registerMessages();
    // The values of each reset of the stitch settings sent on the bus.
    bus_.onSend = [this, line = bus_.onSend](MSBI::IMsg& message) {
      line(message);
      if (auto* reset = dynamic_cast<MSBI::CMsgSewResetStitchSettings*>(&message)) {
        const std::lock_guard<std::mutex> hold(stitchResetsLock_);
        stitchResets_.push_back(std::to_string(reset->getLayer()) + "/" + std::to_string(reset->getSecondValue()));
      }
    };
    tapChannel<PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
               PARI::CMsgPARResetParameterToFactory>([](PARI::CMsgPARResetParameterToFactory& message) {
      return "reset " + std::to_string(message.getAppScope());
    });
    tapChannel<WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsReceiver,
               WFCI::CMsgWFCRejectAllFeetControls>(
        [](WFCI::CMsgWFCRejectAllFeetControls&) { return std::string("reject all feet controls"); });
  }
  void touchAt(SPoint at) { touch(at.x, at.y); }
  // The layer and the second value of each reset of the stitch settings
  // since the last call.
  std::vector<std::string> stitchResets() {
    oxf::VirtualClock::drain();
    const std::lock_guard<std::mutex> hold(stitchResetsLock_);
    std::vector<std::string> taken;
    taken.swap(stitchResets_);
    return taken;
  }
  // The reset tile touched on the menu, and the sub mode shown as the
  // machine answers; the devices' and the bus's news of the way there
  // forgotten.
  void openResetCard() {
    showMode(1);
    (void)sent();
    touchAt(kResetTile);
    ASSERT_EQ(shownCard(eSetupDeck), 6);
    EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/102"});
    showMode(UICStp::CUICStpApp::kSubModeResetToFactory);
    forgetRequests();
    (void)sentInOrder();
    (void)sent();
  }
  std::int32_t scopeChosen() {
    std::int32_t scope = 0;
    onUi([&] {
      EXPECT_EQ(component_->getModelResetToFactory()->getScope(),
                component_->getActionStpDeletePersonalSewingProgram()->getScopeSet())
          << "the reset and the deletion share the scope";
      scope = component_->getModelResetToFactory()->getScope();
    });
    return scope;
  }
  // What the device was asked to delete or change since the last call (its
  // catalog opening it again after a change left out).
  std::vector<std::string> changes(const char* device) {
    std::vector<std::string> asked = requests(device);
    std::erase(asked, std::string("openCatalog"));
    return asked;
  }
  void expectNothingDeleted() {
    for (const char* device : {"MyCombination", "Personal", "MyDesign", "EBY_PC_CARD"}) {
      EXPECT_EQ(changes(device), std::vector<std::string>{}) << device;
    }
  }
  void confirmReset(const SResetCase& c);

  std::mutex stitchResetsLock_;
  std::vector<std::string> stitchResets_;
  std::vector<std::string> deletes(const char* device, int count) {
    std::vector<std::string> made;
    for (int i = 1; i <= count; ++i) made.push_back("deleteCatalogEntry " + std::string(device) + std::to_string(i));
    return made;
  }
};

TEST_F(ResetPages, TheCardAlwaysOpensOnItsMenuAndEachBackButtonReturnsOneLevelUp) {
  openResetCard();
  EXPECT_EQ(shownCard(eResetDeck), eResetMenu);
  EXPECT_EQ(helpAt(kResetSettings.x, kResetSettings.y), "w4710");
  EXPECT_EQ(helpAt(kDeleteUserData.x, kDeleteUserData.y), "w4711");
  touchAt(kResetSettings);
  EXPECT_EQ(shownCard(eResetDeck), eResetChoices);
  EXPECT_EQ(helpAt(kMenuBack.x, kMenuBack.y), "w4710");
  touchAt(kMenuBack);
  EXPECT_EQ(shownCard(eResetDeck), eResetMenu);
  touchAt(kDeleteUserData);
  EXPECT_EQ(shownCard(eResetDeck), eDeleteUserData);
  EXPECT_EQ(helpAt(kDeleteBack.x, kDeleteBack.y), "w4861");
  touchAt(kDeleteBack);
  EXPECT_EQ(shownCard(eResetDeck), eResetMenu);

  // Left from the delete menu, opened again on the reset menu.
  touchAt(kDeleteUserData);
  showSetupCard(0);
  EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/1"});
  touchAt(kResetTile);
  EXPECT_EQ(shownCard(eResetDeck), eResetMenu);
  touchAt(kMenuBack);
  EXPECT_EQ(shownCard(eSetupDeck), 0) << "the menu's back button to the setup menu";
  EXPECT_EQ(sent(), (std::vector<std::string>{"mode 3/102", "mode 3/1"}));
}

// The confirmation opened from the reset choices: its scope chosen as it
// shows, Cancel back to the choices with nothing sent or deleted and the
// scope kept, OK the reset (after the deletion of the personal programs
// when the sewing settings are among those reset).
void ResetPages::confirmReset(const SResetCase& c) {
  openResetCard();
  touchAt(kResetSettings);
  EXPECT_EQ(helpAt(c.opener.x, c.opener.y), c.help);
  touchAt(c.opener);
  ASSERT_EQ(shownCard(eResetDeck), c.page);
  EXPECT_EQ(scopeChosen(), c.scope);
  EXPECT_EQ(helpAt(kOk.x, kOk.y), "") << "no help page on the reset confirmations";
  touchAt(kCancel);
  EXPECT_EQ(shownCard(eResetDeck), eResetChoices);
  EXPECT_EQ(sentInOrder(), std::vector<std::string>{});
  EXPECT_EQ(sent(), std::vector<std::string>{});
  expectNothingDeleted();
  EXPECT_EQ(scopeChosen(), c.scope) << "the scope stays chosen";

  touchAt(c.opener);
  UICStp::setupActivated = true;
  touchAt(kOk);
  EXPECT_EQ(shownCard(eResetDeck), eResetChoices);
  EXPECT_EQ(sentInOrder(), c.sent);
  EXPECT_EQ(stitchResets(), c.sewing ? std::vector<std::string>{"2/1"} : std::vector<std::string>{});
  if (c.sewing) {
    EXPECT_EQ(changes("MyCombination"), deletes("MyCombination", 2));
    EXPECT_EQ(changes("Personal"), deletes("Personal", 3));
  }
  expectNothingDeleted();
  UICStp::setupActivated = false;
}

TEST_F(ResetPages, TheSewingResetDeletesThePersonalProgramsAndResetsScope8AndTheStitchSettings) {
  confirmReset({"sewing", kResetSewing, "w4922", eConfirmResetSewing, 8, {"reset 8", "MsgSewResetStitchSettings"},
                true});
}

TEST_F(ResetPages, TheEmbroideryResetResetsScope4AndDeletesNothing) {
  confirmReset({"embroidery", kResetEmbroidery, "w4923", eConfirmResetEmbroidery, 4, {"reset 4"}, false});
}

TEST_F(ResetPages, TheResetOfAllDeletesThePersonalProgramsAndResetsScope12AndTheStitchSettings) {
  confirmReset({"all", kResetAll, "w4924", eConfirmResetAll, 12, {"reset 12", "MsgSewResetStitchSettings"}, true});
}

TEST_F(ResetPages, BeforeAnyResetPageTheDeletionOfThePersonalProgramsDeletes) {
  openResetCard();
  touchAt(kDeleteUserData);
  touchAt(kDeletePersonal);
  ASSERT_EQ(shownCard(eResetDeck), eConfirmDeletePersonal);
  EXPECT_EQ(scopeChosen(), 12) << "both, as the actions start";
  EXPECT_EQ(helpAt(kOk.x, kOk.y), "w0315");
  UICStp::setupActivated = true;
  touchAt(kOk);
  EXPECT_EQ(shownCard(eResetDeck), eDeleteUserData);
  EXPECT_EQ(changes("Personal"), deletes("Personal", 3));
  EXPECT_EQ(changes("MyCombination"), deletes("MyCombination", 2));
  expectNothingDeleted();
  EXPECT_EQ(sentInOrder(), std::vector<std::string>{}) << "and resets nothing";
  UICStp::setupActivated = false;
}

TEST_F(ResetPages, TheDeletionOfThePersonalProgramsFollowsTheResetShownLast) {
  openResetCard();
  UICStp::setupActivated = true;
  // After the embroidery reset was shown (and cancelled), nothing.
  touchAt(kResetSettings);
  touchAt(kResetEmbroidery);
  touchAt(kCancel);
  touchAt(kMenuBack);
  touchAt(kDeleteUserData);
  touchAt(kDeletePersonal);
  ASSERT_EQ(shownCard(eResetDeck), eConfirmDeletePersonal);
  touchAt(kOk);
  EXPECT_EQ(shownCard(eResetDeck), eDeleteUserData);
  expectNothingDeleted();
  // After the sewing reset was shown, the programs.
  touchAt(kDeleteBack);
  touchAt(kResetSettings);
  touchAt(kResetSewing);
  touchAt(kCancel);
  touchAt(kMenuBack);
  touchAt(kDeleteUserData);
  touchAt(kDeletePersonal);
  touchAt(kOk);
  EXPECT_EQ(changes("Personal"), deletes("Personal", 3));
  EXPECT_EQ(changes("MyCombination"), deletes("MyCombination", 2));
  expectNothingDeleted();
  UICStp::setupActivated = false;
}

TEST_F(ResetPages, EachDeleteConfirmationDeletesItsCatalogOnOkOnly) {
  struct SCase {
    SPoint opener;
    const char* help;
    EResetPage page;
    const char* device;
    int entries;
  };
  const SCase cases[] = {
      {kDeleteMyDesigns, "w4952", eConfirmDeleteMyDesigns, "MyDesign", 4},
      {kDeleteStick, "w4953", eConfirmDeleteStick, "EBY_PC_CARD", 5},
  };
  openResetCard();
  touchAt(kDeleteUserData);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(helpAt(c.opener.x, c.opener.y), c.help);
    touchAt(c.opener);
    ASSERT_EQ(shownCard(eResetDeck), c.page);
    EXPECT_EQ(helpAt(kOk.x, kOk.y), "w0315");
    EXPECT_EQ(helpAt(kCancel.x, kCancel.y), "w0266");
    touchAt(kCancel);
    EXPECT_EQ(shownCard(eResetDeck), eDeleteUserData);
    expectNothingDeleted();
    touchAt(c.opener);
    touchAt(kOk);
    EXPECT_EQ(shownCard(eResetDeck), eDeleteUserData);
    EXPECT_EQ(changes(c.device), deletes(c.device, c.entries));
    expectNothingDeleted();
    EXPECT_EQ(sentInOrder(), std::vector<std::string>{});
  }
}

// The arrow and the lid carry the same kit ids in both frames, so the deck
// slides them from the first frame's places to the second's while the first
// shows; the second shows them on the can.
TEST_F(ResetPages, TheTrashCansFramesTakeTurnsEveryTwentyTicks) {
  openResetCard();
  touchAt(kDeleteUserData);
  touchAt(kDeletePersonal);
  ASSERT_EQ(shownCard(eResetDeck), eConfirmDeletePersonal);
  // The box at (21, 21), the can at (147, 84) in it.
  const int canX = 21 + 147;
  const int canY = 21 + 84;
  const auto frameShown = [&] {
    std::int32_t shown = -1;
    onUi([&] {
      peg::PegThing* at = kit_->root().thingAt(
          peg::PegPoint{static_cast<std::int16_t>(canX + 2), static_cast<std::int16_t>(canY + 70)});
      while (at != nullptr && dynamic_cast<UIF::CUIFCardDeck*>(at) == nullptr) at = at->parent();
      auto* trash = dynamic_cast<UIF::CUIFCardDeck*>(at);
      if (trash == nullptr) return;
      for (std::size_t card = 0; card < trash->getCardCount(); ++card) {
        if (trash->getCard(card) == trash->getCurrentCard()) shown = static_cast<std::int32_t>(card);
      }
    });
    return shown;
  };
  const std::uint32_t arrow = vyxtest::uiTestColour("ARROW_SMALL_RIGHT");
  const std::uint32_t lid = vyxtest::uiTestColour("TRASHCAN_CAP");
  EXPECT_EQ(frameShown(), 0);
  EXPECT_EQ(shownAt(canX + 12 + 14, canY + 18 + 7), arrow) << "the arrow left of the can";
  EXPECT_EQ(shownAt(canX + 75, canY + 3), lid) << "the lid up";
  EXPECT_TRUE(screenMatches("setup_reset_trash_0.png"));
  tick(kTrashFrameTicks / 2);
  EXPECT_EQ(frameShown(), 0);
  EXPECT_NE(shownAt(canX + 12 + 2, canY + 18 + 7), arrow) << "the arrow on its way";
  EXPECT_EQ(shownAt(canX + 12 + 24 + 14, canY + 18 + 7), arrow);
  tick(kTrashFrameTicks / 2 - 1);
  EXPECT_EQ(frameShown(), 0);
  tick(1);
  EXPECT_EQ(frameShown(), 1);
  EXPECT_EQ(shownAt(canX + 75, canY + 11 + 17), lid) << "the lid down";
  EXPECT_NE(shownAt(canX + 75, canY + 3), lid);
  EXPECT_TRUE(screenMatches("setup_reset_trash_1.png"));
  tick(kTrashFrameTicks - 1);
  EXPECT_EQ(frameShown(), 1);
  tick(1);
  EXPECT_EQ(frameShown(), 0) << "and back to the first";
  EXPECT_EQ(shownAt(canX + 12 + 14, canY + 18 + 7), arrow);
}

TEST_F(ResetPages, TheFeetControlsPageChoosesAllAndItsOkRejectsThemAll) {
  openResetCard();
  onUi([&] {
    UIF::CUIFValueModel* pages = window_->findDeck(eResetDeck)->getValueModel();
    pages->setValue(pages->getMin() + static_cast<float>(eRejectFeetControlsPage));
  });
  settle();
  ASSERT_EQ(shownCard(eResetDeck), eRejectFeetControlsPage);
  EXPECT_EQ(scopeChosen(), 12);
  EXPECT_TRUE(screenMatches("setup_reset_9.png"));
  touch(415 + 30, 230 + 3 + 18);
  EXPECT_EQ(shownCard(eResetDeck), eResetChoices) << "esc";
  EXPECT_EQ(sentInOrder(), std::vector<std::string>{});
  onUi([&] {
    UIF::CUIFValueModel* pages = window_->findDeck(eResetDeck)->getValueModel();
    pages->setValue(pages->getMin() + static_cast<float>(eRejectFeetControlsPage));
  });
  settle();
  touch(350 + 30, 230 + 3 + 18);
  EXPECT_EQ(shownCard(eResetDeck), eResetChoices);
  EXPECT_EQ(sentInOrder(), std::vector<std::string>{"reject all feet controls"});
  expectNothingDeleted();
}

// The counts on the delete menu: each button shows how many entries it
// deletes (the personal sewing entries: the combinations with a thumbnail
// and the personal programs).
TEST_F(ResetPages, TheDeleteMenuCountsWhatEachButtonDeletes) {
  openResetCard();
  touchAt(kDeleteUserData);
  for (const auto& [opener, count] :
       {std::pair{kDeletePersonal, 5.0F}, std::pair{kDeleteMyDesigns, 4.0F}, std::pair{kDeleteStick, 5.0F}}) {
    float shown = -1.0F;
    onUi([&] {
      auto* button = dynamic_cast<UIF::CUIFWidget*>(kit_->root().thingAt(
          peg::PegPoint{static_cast<std::int16_t>(opener.x), static_cast<std::int16_t>(opener.y)}));
      ASSERT_NE(button, nullptr);
      auto* value = dynamic_cast<UIF::CUIFValueModel*>(button->getModel());
      ASSERT_NE(value, nullptr);
      shown = value->getValue();
    });
    EXPECT_EQ(shown, count);
  }
}

TEST_F(ResetPages, EachPageShowsAsReviewed) {
  // Each confirmation opened, compared and cancelled.
  const auto confirmations = [&](std::initializer_list<std::pair<SPoint, const char*>> pages) {
    for (const auto& [opener, picture] : pages) {
      touchAt(opener);
      EXPECT_TRUE(screenMatches(picture)) << picture;
      touchAt(kCancel);
    }
  };
  openResetCard();
  EXPECT_TRUE(screenMatches("setup_reset_0.png"));
  touchAt(kResetSettings);
  EXPECT_TRUE(screenMatches("setup_reset_1.png"));
  confirmations({{kResetSewing, "setup_reset_6.png"},
                 {kResetEmbroidery, "setup_reset_7.png"},
                 {kResetAll, "setup_reset_8.png"}});
  touchAt(kMenuBack);
  touchAt(kDeleteUserData);
  EXPECT_TRUE(screenMatches("setup_reset_2.png"));
  confirmations({{kDeleteMyDesigns, "setup_reset_3.png"},
                 {kDeletePersonal, "setup_reset_4.png"},
                 {kDeleteStick, "setup_reset_5.png"}});
}

class ResetPagesWithoutDesigns : public ResetPages {
 protected:
  SEntries entries() const override { return {.combinations = 0, .personal = 0, .myDesign = 0, .stick = 0}; }
};

TEST_F(ResetPagesWithoutDesigns, ADeleteButtonWithNothingToDeleteOpensNothing) {
  openResetCard();
  touchAt(kDeleteUserData);
  for (const SPoint opener : {kDeletePersonal, kDeleteMyDesigns, kDeleteStick}) {
    touchAt(opener);
    EXPECT_EQ(shownCard(eResetDeck), eDeleteUserData);
  }
}

}  // namespace
}  // namespace setup_reset_pages_test
