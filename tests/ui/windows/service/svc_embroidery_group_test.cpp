// "7 Embroidery" in the service window: the "7a)" pages show the module's
// version, purchase date and operation times; "7d" highlights the picture
// of the attached hoop (hoops 4 and 5 as the fourth, none without a hoop);
// "7h" shows its jog pad only with the oval hoop attached, each button a
// change of the offsets Y then X by 5 from their published values (one
// action for a diagonal), repeating while held; OK confirms and saves, ESC
// cancels and drops the offsets. The module tests' buttons start and stop
// their test, their OK confirms.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_control_status.h"
#include "ui/windows/service/svc_embroidery_pages.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace svc_embroidery_group_test {
namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

class SvcEmbroideryGroup : public SvcWindow {
 protected:
  void SetUp() override {
    SvcWindow::SetUp();
    tapParameterChanges({kOffsetX, kOffsetY});
    tapTestPageOrders();
    // The process's hoop model as a new control knows it.
    onUi([] { UICEby::CUICEbyModelHoop::getInstance()->reset(); });
  }
  void TearDown() override {
    onUi([] { UICEby::CUICEbyModelHoop::getInstance()->reset(); });
    SvcWindow::TearDown();
  }
  // The hoop the module reports attached (none: `UICEby::kNoHoop`).
  void attach(std::int32_t hoop) {
    onUi([&] {
      UICEby::SEbyControlStatus status;
      status.hoopIndex = hoop;
      UICEby::CUICEbyModelHoop::getInstance()->takeStatus(status);
    });
    settle();
  }
};

TEST_F(SvcEmbroideryGroup, TheHoopPicturesHighlightTheAttachedHoop) {
  build();
  enter(kYAxisPage);
  ASSERT_EQ(shownTestPage(), kYAxisPage);
  EXPECT_NE(shownCard(eHoopDeck), 0) << "no hoop: no pictures";
  // The hoops' pictures, left to right, in the middle of their top edge,
  // above the hoop's image.
  const int pictureX[] = {45 + 15 + 41, 45 + 104 + 41, 45 + 194 + 41, 45 + 284 + 41};
  constexpr int kPictureY = 110 + 2 + 1;
  constexpr std::uint32_t kLit = 0x00FF00u;
  EXPECT_NE(shownAt(pictureX[0], kPictureY), kLit);
  const std::pair<std::int32_t, std::int32_t> shown[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}};
  for (const auto& [hoop, card] : shown) {
    SCOPED_TRACE(hoop);
    attach(hoop);
    EXPECT_EQ(shownCard(eHoopDeck), 0);
    EXPECT_EQ(shownCard(eHoopPictures), card);
    for (int picture = 0; picture < 4; ++picture) {
      EXPECT_EQ(shownAt(pictureX[picture], kPictureY) == kLit, picture == card) << "picture " << picture;
    }
  }
  attach(1);
  EXPECT_TRUE(screenMatches("svc_win_7d_hoop1.png"));
  attach(UICEby::kNoHoop);
  EXPECT_NE(shownCard(eHoopDeck), 0);
  EXPECT_NE(shownAt(pictureX[3], kPictureY), kLit);
}

TEST_F(SvcEmbroideryGroup, TheJogPadShowsOnlyWithTheOvalHoop) {
  build();
  enter(kReferencePointPage);
  ASSERT_EQ(shownTestPage(), kReferencePointPage);
  EXPECT_EQ(shownCard(eJogDeck), -1) << "no hoop";
  for (const std::int32_t hoop : {0, 1, 3, 4, 5}) {
    attach(hoop);
    EXPECT_EQ(shownCard(eJogDeck), -1) << hoop;
  }
  attach(kJogHoop);
  EXPECT_EQ(shownCard(eJogDeck), 0);
  attach(1);
  EXPECT_EQ(shownCard(eJogDeck), -1) << "hidden at once by another hoop";
}

TEST_F(SvcEmbroideryGroup, EachJogButtonChangesTheOffsetsBy5FromTheirPublishedValues) {
  build();
  attach(kJogHoop);
  enter(kReferencePointPage);
  publish(kOffsetY, 100);
  publish(kOffsetX, -20);
  (void)orders();
  // The buttons' middles on the page (the pad lies at y 48), row by row.
  const struct {
    int x;
    int y;
    std::vector<std::string> sent;
  } buttons[] = {
      {168, 76, {"134=105", "133=-25"}}, {239, 76, {"134=105"}}, {309, 76, {"134=105", "133=-15"}},
      {168, 134, {"133=-25"}},           {309, 134, {"133=-15"}}, {168, 193, {"134=95", "133=-25"}},
      {239, 193, {"134=95"}},            {309, 193, {"134=95", "133=-15"}},
  };
  for (const auto& button : buttons) {
    SCOPED_TRACE(std::to_string(button.x) + "," + std::to_string(button.y));
    touch(button.x, button.y);
    EXPECT_EQ(orders(), button.sent);
  }
  touch(239, 134);
  EXPECT_TRUE(orders().empty()) << "the middle picture";
}

TEST_F(SvcEmbroideryGroup, AHeldJogButtonRepeatsItsChange) {
  build();
  attach(kJogHoop);
  enter(kReferencePointPage);
  publish(kOffsetY, 0);
  (void)orders();
  down(239, 76);
  EXPECT_EQ(orders(), std::vector<std::string>{"134=5"}) << "the press";
  tick(8);
  const std::vector<std::string> repeated = orders();
  up(239, 76);
  EXPECT_FALSE(repeated.empty()) << "repeats while held";
  for (const std::string& line : repeated) EXPECT_EQ(line, "134=5") << "from the published value";
}

TEST_F(SvcEmbroideryGroup, TheReferencePointsOkSavesTheOffsetsAndItsEscDropsThem) {
  build();
  attach(kJogHoop);
  enter(kReferencePointPage);
  (void)orders();
  touch(365, 248);
  EXPECT_EQ(orders(), (std::vector<std::string>{"confirmed 0", "save"}));
  touch(440, 248);
  EXPECT_EQ(orders(), (std::vector<std::string>{"confirmed 1", "clear 2"}));
}

TEST_F(SvcEmbroideryGroup, AModuleTestsButtonStartsAndStopsItsTestAndItsOkConfirms) {
  build();
  for (const std::int32_t page : {kFreeArmPage, kXAxisPage, kModuleMotorsPage, kModuleMotorXPage,
                                  kModuleMotorYPage}) {
    SCOPED_TRACE(page);
    enter(page);
    (void)orders();
    touch(243, 77);
    EXPECT_EQ(orders(), std::vector<std::string>{"MsgSrcCommand 0"});
    respond(1);
    touch(243, 77);
    EXPECT_EQ(orders(), std::vector<std::string>{"MsgSrcCommand 2"});
    respond(4);
    touch(440, 248);
    EXPECT_EQ(orders(), std::vector<std::string>{"confirmed 0"});
    enter(1);
  }
  enter(kYAxisPage);
  (void)orders();
  touch(101, 72);
  EXPECT_EQ(orders(), std::vector<std::string>{"MsgSrcCommand 0"});
}

TEST_F(SvcEmbroideryGroup, TheModulePagesShowTheModulesValuesAsReviewed) {
  build();
  showMenu(eEmbroideryGroup);
  touch(59, 66);
  ASSERT_EQ(shownCard(eEmbroideryDeck), 1);
  EXPECT_EQ(shownCard(eEmbroideryPages), 0);
  publish(449, std::string("V1.2"));
  publish(177, std::string("12312026"));
  EXPECT_TRUE(screenMatches("svc_win_7a_version.png"));
  touch(282, 248);
  EXPECT_EQ(shownCard(eEmbroideryPages), 1);
  publish(450, 1234);
  publish(451, 56);
  publish(452, 789);
  EXPECT_TRUE(screenMatches("svc_win_7a_times.png"));
}

// The module tests and the jog pad of "7h" with the oval hoop as the
// reviewed pictures.
TEST_F(SvcEmbroideryGroup, TheTestPagesLookAsReviewed) {
  build();
  const struct {
    std::int32_t page;
    const char* picture;
  } pages[] = {
      {kFreeArmPage, "svc_win_7b.png"},      {kXAxisPage, "svc_win_7c.png"},
      {kModuleMotorsPage, "svc_win_7e.png"}, {kModuleMotorXPage, "svc_win_7f.png"},
      {kModuleMotorYPage, "svc_win_7g.png"}, {kReferencePointPage, "svc_win_7h_no_hoop.png"},
  };
  for (const auto& c : pages) {
    SCOPED_TRACE(c.picture);
    enter(c.page);
    EXPECT_TRUE(screenMatches(c.picture));
    enter(1);
  }
  attach(kJogHoop);
  enter(kReferencePointPage);
  EXPECT_TRUE(screenMatches("svc_win_7h_hoop2.png"));
}

// Without the oval hoop "7h" shows the jog deck's grey over its whole work
// area: the notice and the badge lie under it.
TEST_F(SvcEmbroideryGroup, WithoutTheOvalHoopTheReferencePointPageShowsOnlyTheJogDecksGrey) {
  build();
  enter(kReferencePointPage);
  std::set<std::uint32_t> colours;
  for (int y = 48; y < 48 + 175; y += 3) {
    for (int x = 0; x < 480; x += 3) colours.insert(shownAt(x, y));
  }
  EXPECT_EQ(colours, std::set<std::uint32_t>{0xC0C0C0u}) << "the work area is the deck's grey alone";
}

}  // namespace
}  // namespace svc_embroidery_group_test
