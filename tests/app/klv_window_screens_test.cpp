// The stitch-regulator window in the running program: the start-up into
// Sewing on the installed factory data, the regulator foot attached as the
// operator attaches it (the machine control then enters StitchRegulator),
// and the screen on the headless display compared with its reviewed
// references on the UI's test data set (every picture a plain field of its
// name's colour): the main page in regulated sewing and, after a touch on
// the regulator switch, in free hand; the information page after a touch on
// the i control; each setting page; the tutorial.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "reference_screen.h"
#include "sewing_at_the_machine.h"
#include "sewing_screen_run.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace klv_window_screens_test {
namespace {

// The operator's side: the network items it sets.
class CFootItems final : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {};

UIF::CUIFCardDeck* deckIn(peg::PegThing* thing) {
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}
UIF::CUIFWidget* firstCard(UIF::CUIFCardDeck* deck) {
  return deck != nullptr && deck->getCardCount() > 0 ? deck->getCard(0)->getWidget() : nullptr;
}

class KlvWindowScreens : public apptest::TSewingAtTheMachine<apptest::CSewingScreenRun, CFootItems> {
 protected:
  // The foot attached: the machine control enters regulated sewing, and the
  // stitch-regulator window is on the screen.
  void attachTheFoot() {
    item("AttachedPresserFootType", 3);
    oxf::VirtualClock::advance(5000);
    ASSERT_TRUE(capture_->has("******** Entering StitchRegulator::StitchRegulatorKLVSewing *********"));
    letPeriodsPass(2);
    onWindowThread([&] { ASSERT_NE(rootWidget(), nullptr); });
  }
  UICMirel1::CUIWinKLV* window() {
    auto* mainApp = dynamic_cast<UICMirel1::CUIMainApp*>(UICI::IUICMGR::instance()->getMainApp());
    return mainApp != nullptr ? mainApp->getSubAppKLV()->getWindow() : nullptr;
  }
  UIF::CUIFPanel* rootWidget() { return window() != nullptr ? window()->getRootWidget() : nullptr; }
  // The page deck under the root deck's and the tutorial deck's first cards.
  UIF::CUIFCardDeck* pageDeck() { return deckIn(firstCard(deckIn(firstCard(deckIn(rootWidget()))))); }
  void showPage(float card) {
    onWindowThread([&] {
      UIF::CUIFCardDeck* pages = pageDeck();
      ASSERT_NE(pages, nullptr);
      pages->getValueModel()->setValue(card);
    });
    oxf::VirtualClock::advance(100);
  }
};

TEST_F(KlvWindowScreens, TheMainPageTheInformationPageAndEachSettingPageLookAsReviewed) {
  attachTheFoot();
  apptest::expectScreenEquals(shownScreen(), "klv_window_regulated.png");
  // The regulator switch asks for free hand, and the switch follows.
  touch({278, 181});
  oxf::VirtualClock::advance(2000);
  ASSERT_TRUE(capture_->has("******** Entering StitchRegulator::StitchRegulatorFreeHand *********"));
  letPeriodsPass(2);
  apptest::expectScreenEquals(shownScreen(), "klv_window_free_hand.png");
  // The i control opens the information page.
  touch({205, 135});
  apptest::expectScreenEquals(shownScreen(), "klv_window_information.png");
  constexpr std::array<const char*, 6> pages{"klv_window_thread_tension.png", "klv_window_needle.png",
                                             "klv_window_stitch_width.png",   "klv_window_stitch_length.png",
                                             "klv_window_feed_dog.png",       "klv_window_pressure.png"};
  for (std::size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(pages[page]);
    showPage(static_cast<float>(page + 1));
    apptest::expectScreenEquals(shownScreen(), pages[page]);
  }
  showPage(0.0f);
}

// The factory data's folder "KLV" holds the practical stitches the
// regulator sews: the main page lists each with its picture, and the first
// is chosen as the regulator's screen comes.
TEST_F(KlvWindowScreens, TheMainPageListsTheRegulatorsStitchesOfTheFactoryDataEachWithItsPicture) {
  attachTheFoot();
  onWindowThread([&] {
    UICUtil::CUIStorageDeviceCatalog* const catalog = window()->getCatalog();
    ASSERT_NE(catalog, nullptr);
    ASSERT_NE(catalog->getDeviceName(), nullptr);
    EXPECT_STREQ(catalog->getDeviceName(), "KLV");
    const auto count = static_cast<std::int32_t>(catalog->getMax() - catalog->getMin()) + 1;
    EXPECT_EQ(count, 2) << "the straight stitch and the zigzag";
    for (std::int32_t i = 0; i < count; ++i) {
      ASSERT_FALSE(catalog->getNodeAt(i).isNull()) << i;
      EXPECT_NE(catalog->getModelForValue(static_cast<float>(i))->getBitmapProvider(), nullptr)
          << catalog->getNodeAt(i)->getName() << " has no picture";
    }
    EXPECT_EQ(catalog->getValue(), 0.0f) << "the first stitch is chosen";
  });
}

TEST_F(KlvWindowScreens, TheTutorialShowsItsHelpPageAfterTheHourglass) {
  attachTheFoot();
  onWindowThread([&] { window()->getSewControl()->getModelTutorialIsActive()->setValue(1.0f); });
  oxf::VirtualClock::advance(200);
  apptest::expectScreenEquals(shownScreen(), "klv_window_tutorial.png");
  // Closed, the main page shows again.
  touch({453, 242});
  apptest::expectScreenEquals(shownScreen(), "klv_window_regulated.png");
}

}  // namespace
}  // namespace klv_window_screens_test
