// The design position check: the knobs move the design only while the page
// shows (and what the page pushed is popped as it goes), the outline view
// made ready at each showing, the point buttons' events, the list of the
// designs, and the screen against its reviewed picture.
#include "ui/windows/embroidery/position_check_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/windows/embroidery/eby_window_fixture.h"
#include "ui/windows/embroidery/knob_recorder.h"

namespace position_check_page_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::CKnobRecorder;
using ebywindowtest::kitChildren;

constexpr std::size_t kPositionCard = 5;

class EbyPositionCheckPage : public ebywindowtest::EbyKnobWindow {
 protected:
  UIF::CUIFWidget* outline() {
    return dynamic_cast<UIF::CUIFWidget*>(kitChildren(cardOf(mainDeck(), kPositionCard)).at(0));
  }
  std::int32_t designLeft() {
    refresh();
    return snapshot().designs.at(0).extent.getLeft();
  }
  std::int32_t designTop() {
    refresh();
    return snapshot().designs.at(0).extent.getTop();
  }
};

using Log = std::vector<std::string>;

TEST_F(EbyPositionCheckPage, TheKnobsMoveTheDesignWhileThePageShowsAndGoBackAsItGoes) {
  load("EBY_PC_CARD/D01.EXP");
  // The design loaded, the control edits it: the edit page's knobs go first.
  showPage(0);
  (void)knobLog();
  onWindow([&] { knobs_.pushed.clear(); });
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    showPage(12);
    EXPECT_EQ(knobLog(), (Log{"1+", "2+"}));
    showPage(0);
    EXPECT_EQ(knobLog(), (Log{"1-", "2-"})) << "exactly what the showing pushed";
  }
  ASSERT_EQ(knobs_.pushed.size(), 4u);
  struct SCase {
    std::size_t push;
    std::int32_t knob;
    int dx;
    int dy;
  };
  for (const SCase& c : std::vector<SCase>{{0, 1, 100, 0}, {1, 2, 0, 100}}) {
    SCOPED_TRACE(c.knob);
    const CKnobRecorder::SPush& push = knobs_.pushed[c.push];
    EXPECT_EQ(push.knob, c.knob);
    EXPECT_EQ(push.factor, 100.0f) << "a turn times 100";
    const std::int32_t left = designLeft();
    const std::int32_t top = designTop();
    onWindow([&] { push.action->execute(100.0f); });
    settle();
    EXPECT_EQ(designLeft() - left, c.dx);
    EXPECT_EQ(designTop() - top, c.dy);
  }
}

TEST_F(EbyPositionCheckPage, EachShowingMakesTheOutlineViewReadyAndEachHidingEndsIt) {
  load("EBY_PC_CARD/D01.EXP");
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    showPage(12);
    onWindow([&] {
      UICEby::CUICEbyDrawer* drawer = win_->getDrawer();
      EXPECT_EQ(drawer->findViewOf(outline()), drawer->getView(UICMirel1::embroidery::kCheckOutlineView));
    });
    showPage(0);
    onWindow([&] { EXPECT_EQ(win_->getDrawer()->findViewOf(outline()), nullptr); });
  }
}

// The control, still selecting (no design), refuses what the buttons post
// and says so: each point button a check of the position, the tab the edit.
TEST_F(EbyPositionCheckPage, TheButtonsPostTheirChecksAndTheTabEditsTheDesign) {
  const std::vector<std::pair<int, int>> points{{121, 138}, {121, 35}, {301, 35}, {121, 236}, {300, 236}};
  const auto refused = [&](const std::string& what) {
    int count = 0;
    for (const std::string& line : lines_->lines()) count += line.find(what + " is not taken") != std::string::npos;
    return count;
  };
  showPage(12);
  lines_->clear();
  for (const auto& [x, y] : points) {
    touch(x, y);
    showPage(12);
  }
  EXPECT_EQ(refused("a check of the design's position"), 5);
  EXPECT_EQ(refused("evUICEbyEditDesign"), 0);
  touch(30, 145);
  EXPECT_EQ(refused("evUICEbyEditDesign"), 1);
}

TEST_F(EbyPositionCheckPage, TheScreenLooksAsReviewed) {
  load("EBY_PC_CARD/D01.EXP");
  load("EBY_PC_CARD/D02.EXP");
  showPage(12);
  EXPECT_TRUE(screenMatches("emb_p12.png"));
}

}  // namespace
}  // namespace position_check_page_test
