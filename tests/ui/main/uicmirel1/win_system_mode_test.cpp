// The system-mode window on the screen: which card each sub mode shows and
// how it looks, the blinking and moving parts on kit timer ticks, and the
// machine-state pages under the user's touches.
#include "ui/main/uicmirel1/win_system_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "system_window_fixture.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"
#include "ui/util/uicutil/param_tracker.h"

namespace win_system_mode_test {
namespace {

using mirel1test::pictureColour;
using UICMirel1::CUIWinSystemMode;

// The machine side: the mode changes it announces and the mode requests it
// receives as "run/sub".
struct CMachine final : MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver {
  // The pair is joined into one string, so a request with run mode 2 and sub mode 0 is kept as
  // "2/0" and a test can compare a whole sequence, order included.
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override {
    requests.push_back(std::to_string(message.RunMode) + "/" + std::to_string(message.SubMode));
  }
  MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
  std::vector<std::string> requests;
};

// The window lives on the UI thread and the machine's parts on a thread of their own. The helpers
// below therefore hop to the owning thread for their work and hand results back through locals
// captured by reference, which relies on the hop returning after the lambda has run.
class MachineSystemModeWindow : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    machine_ = &thread("Machine", 12);
    machine_->run([&] { parts_ = std::make_unique<CMachine>(); });
    onUi([&] {
      window_ = std::make_unique<CUIWinSystemMode>();
      // The window opens for sub modes that were flagged. 144 is not among those flagged here: a
      // later test sees it ignored until it sets that flag itself.
      for (const std::int32_t subMode : UICMirel1::CUIMainApp::kSystemModeWindowSubModes) {
        window_->setSubModeFlag(subMode, true);
      }
    });
  }
  // Teardown runs SetUp backwards: the window goes first, on its own thread, then the queue is
  // worked off while the machine's parts still exist, and the base fixture, which supplies the
  // threads, goes last.
  void TearDown() override {
    onUi([&] { window_.reset(); });
    dispatchAll();
    machine_->run([&] { parts_.reset(); });
    SystemWindowRuntime::TearDown();
  }
  void mode(std::int32_t runMode, std::int32_t subMode) {
    machine_->run([&] { (void)parts_->modes.send(runMode, subMode); });
    dispatchAll();
  }
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    // The swap empties the record, so a second call returns just what arrived since the first.
    machine_->run([&] { out.swap(parts_->requests); });
    return out;
  }
  // The open tree's deck of the machine-state pages and its lists.
  UIF::CUIFCardDeck* pageDeck() {
    UIF::CUIFCardDeck* found = nullptr;
    onUi([&] {
      mirel1test::forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(&w);
        // The deck is recognised by its three cards alone and the first match in the walk wins, so
        // another deck with three cards placed earlier in the tree would be taken for it.
        if (found == nullptr && deck != nullptr && deck->getCardCount() == 3) found = deck;
      });
    });
    return found;
  }
  float page() {
    UIF::CUIFCardDeck* deck = pageDeck();
    // Stays at -1 when there is no page deck; real pages count from 0 to 2, so a failed lookup
    // cannot pass for one.
    float value = -1.0f;
    if (deck != nullptr) onUi([&] { value = deck->getValueModel()->getValue(); });
    return value;
  }
  UIF::CUIFList* shownList() {
    UIF::CUIFList* found = nullptr;
    onUi([&] {
      mirel1test::forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        // Lists on cards that are not shown are passed over, so the result changes with the page
        // and has to be fetched again after a page turn.
        if (auto* list = dynamic_cast<UIF::CUIFList*>(&w); list != nullptr && list->isInPresentation()) found = list;
      });
    });
    return found;
  }

  vyxtest::CRunner* machine_ = nullptr;
  std::unique_ptr<CMachine> parts_;
  std::unique_ptr<CUIWinSystemMode> window_;
};

TEST_F(MachineSystemModeWindow, TheTreeHoldsItsCardsLabelsHelpPagesAndPicturesAsListed) {
  onUi([&] {
    std::unique_ptr<UIF::CUIFWidget> root(window_->createWidgets());
    auto* main = dynamic_cast<UIF::CUIFCardDeck*>(root->first());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getValueModel(), window_->getSubModeModel());
    std::vector<float> cards;
    for (std::size_t i = 0; i < main->getCardCount(); ++i) cards.push_back(main->getCard(i)->getWidget()->getValueFloat());
    // The order is the cards' position in the deck, not ascending value: 104 is the last card, at
    // index 5.
    EXPECT_EQ(cards, (std::vector<float>{144, 149, 150, 156, 161, 104}));
    // Six cards from the minimum, yet the cards' own values still select.
    EXPECT_EQ(window_->getSubModeModel()->getMax(), window_->getSubModeModel()->getMin() + 5.0f);

    std::set<std::string> labels;
    std::vector<std::string> helps;
    bool flagged = true;
    mirel1test::forEachWidget(root.get(), [&](UIF::CUIFWidget& w) {
      for (const std::int32_t state : {0, 2}) {
        UIF::CUIFVisualAspect* aspect = w.findVisualAspect(state);
        UIF::CUIFTextDescriptor* label = aspect != nullptr ? aspect->getLabelText() : nullptr;
        if (label != nullptr && label->getProvider() != nullptr) labels.insert(label->getProvider()->getText());
      }
      if (const char* help = w.getHelpPage(); help != nullptr) helps.emplace_back(help);
      // Holders of children, and no others, carry the container bit.
      const bool holds = w.first() != nullptr || dynamic_cast<UIF::CUIFCardDeck*>(&w) != nullptr ||
                         dynamic_cast<UIF::CUIFList*>(&w) != nullptr;
      // The two sides must agree both ways: a holder without the bit fails, and so does a plain
      // widget with it.
      if (holds != ((w.status() & 0x8000) != 0)) flagged = false;
    });
    EXPECT_TRUE(flagged);
    for (const char* text : {"SEW", "SRC", "Params", "TR_XX_PARAMS Tracks", "eco", "Param"}) {
      EXPECT_TRUE(labels.count(text)) << text;
    }
    // Sorting takes the walk order out of the comparison, while the vector keeps repeats: each of
    // the two pages must be named by exactly three widgets.
    std::sort(helps.begin(), helps.end());
    EXPECT_EQ(helps, (std::vector<std::string>{"w0219", "w0219", "w0219", "w0326", "w0326", "w0326"}));

    std::set<std::string> names;
    for (const mirel1test::SPicture& p : picturesOf(root.get())) {
      names.insert(p.name);
      EXPECT_EQ(p.keyed, p.name != "SWGBACKGROUND") << p.name << " in state " << p.state;
    }
    EXPECT_EQ(names, (std::set<std::string>{"SWGBACKGROUND", "ANIMATION_100", "LOCKED", "ESC", "SCROLLUP",
                                            "SCROLL_UP_DISABLED", "SCROLLDOWN", "SCROLL_DOWN_DISABLED",
                                            "NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED", "PREVIOUS_PAGE_ENABLED",
                                            "PREVIOUS_PAGE_DISABLED", "KLV_UPDA", "HOURGLASS_SMALL"}));
  });
}

TEST_F(MachineSystemModeWindow, FlaggedSubModesOpenItAndShowTheirCardOrTheBackgroundAlone) {
  const std::uint32_t background = pictureColour("SWGBACKGROUND");
  const std::uint32_t animation = pictureColour("ANIMATION_100");
  struct SCase {
    std::int32_t subMode;
    std::uint32_t atCentre;  // the middle of the screen
  };
  const std::vector<SCase> cases{{143, background}, {146, background}, {147, background}, {148, background},
                                 {152, background}, {153, background}, {154, background}, {155, background},
                                 {157, background}, {149, animation},  {150, animation}};
  for (const SCase& c : cases) {
    // The modes follow one another without a 0 between them, so from the second case on the window
    // is already open and has to change its card in place.
    mode(0, c.subMode);
    redraw();
    EXPECT_TRUE(window_->isOpen()) << c.subMode;
    EXPECT_EQ(pixel(240, 136), c.atCentre) << c.subMode;
  }
  mode(0, 0);
  EXPECT_FALSE(window_->isOpen());
  mode(0, 144);
  EXPECT_FALSE(window_->isOpen()) << "the needle threader's card waits for an owner that flags it";
  onUi([&] { window_->setSubModeFlag(144, true); });
  mode(0, 144);
  redraw();
  EXPECT_EQ(pixel(240, 136), animation);
}

TEST_F(MachineSystemModeWindow, TheLockedMachineIsBlackWithEcoBlinkingEveryTwentyTwoTicks) {
  mode(0, 156);
  redraw();
  EXPECT_EQ(pixel(240, 136), pictureColour("LOCKED"));
  EXPECT_EQ(pixel(5, 5), 0u);
  EXPECT_EQ(pixel(470, 10), 0u);
  // The blink deck's area at the lower right: "eco", faint white on black.
  auto ecoShown = [&] {
    for (int y = 244; y <= 270; ++y) {
      for (int x = 338; x <= 387; ++x) {
        if (pixel(x, y) != 0u) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(ecoShown());
  // At tick 21 the text is still there, at tick 22 it is gone, and at tick 44 it is back, so a
  // full blink takes 44 ticks.
  tick(21);
  EXPECT_TRUE(ecoShown());
  tick(1);
  EXPECT_FALSE(ecoShown());
  tick(22);
  EXPECT_TRUE(ecoShown());
}

TEST_F(MachineSystemModeWindow, TheRegulatorUpdateShowsItsPicturesAndTheDotReachesTheOtherEndEverySixteenTicks) {
  mode(0, 104);
  redraw();
  EXPECT_EQ(pixel(290, 120), pictureColour("KLV_UPDA"));
  EXPECT_EQ(pixel(184, 132), pictureColour("HOURGLASS_SMALL"));
  // The dot is drawn in the framework's mode 8, a filled ellipse: blue at
  // its middle, the strip's other end clear.
  constexpr std::uint32_t kBlue = 0x0000FFu;
  // The 6 added to each corner leads to the dot's middle: the ends are probed at x 212 and 259,
  // both at y 132.
  const int y = 126 + 6;
  EXPECT_EQ(pixel(206 + 6, y), kBlue);
  EXPECT_NE(pixel(206 + 47 + 6, y), kBlue);
  tick(16);
  redraw();
  EXPECT_EQ(pixel(206 + 47 + 6, y), kBlue);
  EXPECT_NE(pixel(206 + 6, y), kBlue);
  tick(16);
  redraw();
  EXPECT_EQ(pixel(206 + 6, y), kBlue);
}

TEST_F(MachineSystemModeWindow, PageButtonsMoveOnePageAndTheScrollArrowsStepTheirList) {
  onUi([&] { window_->toggleMachineState(); });
  dispatchAll();
  ASSERT_TRUE(window_->isOpen());
  ASSERT_NE(pageDeck(), nullptr);
  EXPECT_EQ(page(), 0.0f) << "a new tree starts on the observables page";
  UIF::CUIFList* observables = shownList();
  ASSERT_NE(observables, nullptr);
  EXPECT_EQ(observables->getScrollStep(), CUIWinSystemMode::kObservablesStep);
  struct SStep {
    int x;  // a touch in the bar at y 250
    float page;
  };
  // Next at 221..280, previous at 156..215.
  // Page 2 has no next button, page 0 no previous one.
  const std::vector<SStep> steps{{250, 1}, {250, 2}, {250, 2}, {180, 1}, {180, 0}, {180, 0}, {250, 1}};
  // From page 0 the touches give 1, 2, 2, 1, 0, 0, 1: the repeated touches check that both ends
  // hold. The last one leaves the parameter page shown, which the code after the loop needs.
  for (const SStep& s : steps) {
    touch(s.x, 250);
    EXPECT_EQ(page(), s.page) << "after a touch at " << s.x;
  }

  // The parameter page: down shows the next twelve, up goes back.
  UIF::CUIFList* parameters = shownList();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->getScrollStep(), CUIWinSystemMode::kParametersStep);
  touch(360, 250);
  std::int32_t first = -1;
  onUi([&] { first = parameters->getFirstIndex(); });
  EXPECT_EQ(first, 12);
  touch(320, 250);
  onUi([&] { first = parameters->getFirstIndex(); });
  EXPECT_EQ(first, 0);

  touch(250, 250);
  UIF::CUIFList* tracks = shownList();
  ASSERT_NE(tracks, nullptr);
  EXPECT_EQ(tracks->getScrollStep(), CUIWinSystemMode::kTracksStep);
  onUi([&] { EXPECT_EQ(tracks->getValueModel(), window_->getParamTrackerModel()); });
}

TEST_F(MachineSystemModeWindow, ThePageStaysWhileASubModeTakesTheScreenAndCloseReturnsToItsCard) {
  mode(0, 152);
  // The pages are opened over a window that sub mode 152 already holds open, so hiding them later
  // has a card to return to.
  onUi([&] { window_->toggleMachineState(); });
  dispatchAll();
  touch(250, 250);
  ASSERT_EQ(page(), 1.0f);
  mode(0, 153);
  EXPECT_TRUE(window_->isOpen());
  // Sub mode 153 has taken the screen from the pages, so this toggle brings them back instead of
  // closing them.
  onUi([&] { window_->toggleMachineState(); });
  dispatchAll();
  EXPECT_EQ(page(), 1.0f) << "the tree lived on: its page with it";

  touch(440, 250);  // close
  EXPECT_TRUE(window_->isOpen());
  EXPECT_EQ(window_->getSubModeModel()->getValue(), 153.0f);
  // With no pages shown and no flagged sub mode the window closes and its tree goes, which is why
  // the next opening starts on page 0.
  mode(0, 0);
  EXPECT_FALSE(window_->isOpen());

  // A new tree: the observables page again, the same tracker.
  UICUtil::CUIParamTracker* tracker = window_->getParamTrackerModel();
  onUi([&] { window_->toggleMachineState(); });
  dispatchAll();
  EXPECT_EQ(page(), 0.0f);
  EXPECT_EQ(window_->getParamTrackerModel(), tracker);
  touch(440, 250);
  EXPECT_FALSE(window_->isOpen()) << "no sub mode holds it";
}

TEST_F(MachineSystemModeWindow, SewingAndServiceAskForTheirRunModeFromEveryPage) {
  onUi([&] { window_->toggleMachineState(); });
  dispatchAll();
  std::vector<std::string> expected;
  for (int p = 0; p < 3; ++p) {
    touch(20, 250);
    touch(66, 250);
    expected.insert(expected.end(), {"0/0", "2/0"});
    // On the last round page 2 has no next button, so this touch has no effect and adds no
    // request.
    touch(250, 250);
  }
  // Lets requests still on their way reach the machine's thread before the record is read.
  oxf::VirtualClock::drain();
  EXPECT_EQ(requests(), expected);
}

}  // namespace
}  // namespace win_system_mode_test
