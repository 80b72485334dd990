// The stitch-out page over the embroidery sub-application with a design
// loaded and a hoop attached: the start button in front of the stitch-out
// button, the buttons that show the stop-layer and folder pages, the hoop
// picture of each hoop, the blinking low bobbin, and the screen against its
// reviewed picture.
#include "ui/windows/embroidery/stitch_out_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace stitch_out_page_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;

// The widgets of the page's first card, in the order of their rows.
enum EStitchOutRow : std::size_t {
  eViewRow,
  eEditRow,
  eBobbinDeckRow,
  eSkipRow,
  eCutOnTrimRow,
  eStitchOutRow,
  eTensionRow,
  eHoopRow,
  eStopLayerPageRow,
  eStopLayerListRow,
  eLayerBackRow,
  eLayerOnRow,
  eStartRow,
  eSeveralLayersRow,
  eFolderPageRow,
  eTotalTimeRow,
  eLayerTimeRow,
  eSecurityRow,
  eFootDeckRow,
};

// The presser foot asked for.
class CFootRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CFootRequests() { setParamFilter(PARI::VYX_PRESSER_FOOT_NAME, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    feet.push_back(value == nullptr ? "(none)" : value->isString() ? value->getString() : "(not a name)");
  }
  std::vector<std::string> feet;
};

using EbyStitchOutPage = ebywindowtest::EbyStitchOut;

TEST_F(EbyStitchOutPage, TheStartButtonLiesInFrontOfTheStitchOutButtonAndTakesTheTouch) {
  EXPECT_EQ(page(), 7.0f);
  onWindow([&] { EXPECT_EQ(shownCardOf(mainDeck())->getValueFloat(), 7.0f); });
  touch(450, 235);
  EXPECT_EQ(state(), "readyToStart") << "OK, not the stitch-out, was posted";
  EXPECT_EQ(page(), 11.0f);
}

TEST_F(EbyStitchOutPage, TheLayerAndFolderButtonsShowTheirPagesByNumber) {
  touch(450, 169);
  EXPECT_EQ(page(), 30.0f);
  showPage(7.0f);
  touch(450, 38);
  EXPECT_EQ(page(), 31.0f);
  EXPECT_EQ(state(), "stitchStopped") << "the control's state stays";
}

// The sample square has two stop layers: the arrows stop at both ends and
// are greyed there; the row shows the layer's number.
TEST_F(EbyStitchOutPage, TheLayerArrowsStopAtTheFirstAndTheLastLayer) {
  struct SStep {
    const char* what;
    int x;
    float layer;
    bool backEnabled;
    bool onEnabled;
  };
  const std::vector<SStep> steps{{"the first layer", 0, 0, false, true},  {"back at the first", 41, 0, false, true},
                                 {"on", 331, 1, true, false},             {"on at the last", 331, 1, true, false},
                                 {"back", 41, 0, false, true}};
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.x != 0) touch(step.x, 242);
    onWindow([&] {
      EXPECT_EQ(win_->getCombinedDesign()->getModelStopLayerSelector()->getValue(), step.layer);
      EXPECT_EQ(row(eLayerBackRow)->isEnabled(), step.backEnabled);
      EXPECT_EQ(row(eLayerOnRow)->isEnabled(), step.onEnabled);
      UIF::CUIFWidget* layerRow = dynamic_cast<UIF::CUIFWidget*>(kitChildren(row(eStopLayerListRow)).at(0));
      EXPECT_STREQ(layerRow->getModel()->getLabelTextProvider()->getText(),
                   std::to_string(static_cast<int>(step.layer) + 1).c_str());
    });
  }
}

// The foot button opens the factory's five feet in its place, each its
// picture; a foot asks for its name and closes the list, as cancel does
// without asking.
TEST_F(EbyStitchOutPage, TheFootButtonOffersTheFactorysFeetAndAFootTouchedAsksForIt) {
  // The foot the machine has recognised.
  publish(PARI::VYX_PRESSER_FOOT_NAME, std::string("9MM"));
  std::unique_ptr<CFootRequests> requests;
  onWindow([&] { requests = std::make_unique<CFootRequests>(); });
  const auto footCard = [&] {
    int card = -1;
    onWindow([&] { card = shownCard(dynamic_cast<UIF::CUIFCardDeck*>(row(eFootDeckRow))); });
    return card;
  };
  EXPECT_EQ(footCard(), 0);
  touch(28, 136);
  EXPECT_EQ(footCard(), 1);
  onWindow([&] {
    UIF::CUIFWidget* list = dynamic_cast<UIF::CUIFWidget*>(kitChildren(cardOf(dynamic_cast<UIF::CUIFCardDeck*>(row(eFootDeckRow)), 1)).at(0));
    std::vector<std::string> pictures;
    for (peg::PegThing* foot : kitChildren(list)) {
      UIF::CUIFPresentationModel* model = dynamic_cast<UIF::CUIFWidget*>(foot)->getModel();
      auto* picture = model != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(model->getBitmapProvider()) : nullptr;
      pictures.push_back(picture != nullptr ? picture->getName() : "-");
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"presser_foot_5MM", "presser_foot_9MM", "presser_foot_PN",
                                                  "presser_foot_CT", "presser_foot_CR"}));
  });
  touch(193, 136);
  EXPECT_EQ(footCard(), 0);
  touch(28, 136);
  touch(300, 136);
  EXPECT_EQ(footCard(), 0) << "cancelled";
  onWindow([&] {
    EXPECT_EQ(requests->feet, (std::vector<std::string>{"CT"}));
    requests.reset();
  });
}

TEST_F(EbyStitchOutPage, LeftOnTheHoopCardThePageComesBackOnItsFirstCard) {
  touch(37, 53);
  onWindow([&] { EXPECT_EQ(shownCard(pageDeck()), 1) << "the hoop positioning"; });
  showPage(0);
  showPage(7);
  onWindow([&] { EXPECT_EQ(shownCard(pageDeck()), 0); });
}

TEST_F(EbyStitchOutPage, TheHoopButtonShowsTheAttachedHoopAndLastOneForTheLargestIndex) {
  onWindow([&] {
    auto* hoops = firstDeckIn(row(eHoopRow));
    ASSERT_NE(hoops, nullptr);
    ASSERT_EQ(hoops->getCardCount(), 5u);
    for (const auto& [value, card] : std::vector<std::pair<float, int>>{{0, 0}, {2, 2}, {4, 4}, {5, 4}}) {
      SCOPED_TRACE(value);
      win_->getModelHoop()->setValue(value);
      EXPECT_EQ(shownCard(hoops), card);
    }
  });
}

TEST_F(EbyStitchOutPage, TheBobbinBlinksItsLevelOnlyWhileItRunsLow) {
  struct SCase {
    std::int32_t level;
    bool monitor;
    bool threadless;
    int card;
  };
  const std::vector<SCase> cases{{30, true, false, 0}, {25, true, false, 1}, {26, true, false, 0},
                                 {20, false, false, 0}, {20, true, true, 0}, {0, true, false, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << " monitor " << c.monitor << " threadless " << c.threadless);
    publish(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, c.monitor);
    publish(PARI::VYX_THREADLESS_STITCHING, c.threadless);
    publish(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, c.level);
    onWindow([&] { EXPECT_EQ(pickedCard(dynamic_cast<UIF::CUIFCardDeck*>(row(eBobbinDeckRow))), c.card); });
  }
}

// The machine's settings published: the tension shown, cut on trim on, the
// bobbin full.
TEST_F(EbyStitchOutPage, TheScreenLooksAsReviewed) {
  publish(PARI::EBY_THREAD_TENSION, 4.0f);
  publish(PARI::EBY_CUT_ON_TRIM_FUNCTION, true);
  publish(PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED, false);
  publish(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, true);
  publish(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{80});
  EXPECT_TRUE(screenMatches("emb_p07.png"));
}

}  // namespace
}  // namespace stitch_out_page_test
