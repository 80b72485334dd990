// The running page: the draft-mode switch only on the two largest hoops,
// the bobbin level blinking every 750 ms while the bobbin runs low, and the
// screens (the bobbin full, low and blinking) against their reviewed
// pictures.
#include "ui/windows/embroidery/running_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace running_page_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;

// The page's widgets in the order of their rows.
enum ERunningRow : std::size_t { eBarRow, eViewRow, eDesignBarRow, eLayerBarRow, eLayerTimeRow, eTotalTimeRow,
                                 eBobbinRow, eMonochromeRow, eEnduranceRow, eDraftRow, eTensionRow };

class EbyRunningPage : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    build();
    showPage(8.0f);
  }
  // Sends one parameter change and settles, so a caller can check the screen right after. T is
  // deduced from the argument and goes to the variant as it is, which is why the fill level is
  // written as std::int32_t{30} beside a plain 4.0f or true.
  template <class T>
  void publish(std::int32_t id, T value) {
    onWindow([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    });
    settle();
  }
  // Indexes the children of the main deck's card 1 by ERunningRow, so the enum has to keep the
  // order of the page's children. An index past the end, or a child that is no CUIFWidget, gives
  // null.
  UIF::CUIFWidget* row(std::size_t which) {
    const std::vector<peg::PegThing*> children = kitChildren(cardOf(mainDeck(), 1));
    return which < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[which]) : nullptr;
  }
};

TEST_F(EbyRunningPage, TheDraftModeSwitchShowsOnlyOnTheTwoLargestHoops) {
  onWindow([&] {
    auto* draft = dynamic_cast<UIF::CUIFCardDeck*>(row(eDraftRow));
    // Leaves just the lambda, which is enough to keep a null deck out of the loop.
    ASSERT_NE(draft, nullptr);
    // Hoop value and expected card, -1 for none: 2 shows nothing, 3 shows card 0 and 4 shows card
    // 1.
    for (const auto& [hoop, card] : std::vector<std::pair<float, int>>{{0, -1}, {1, -1}, {2, -1}, {3, 0}, {4, 1}}) {
      SCOPED_TRACE(hoop);
      win_->getModelHoop()->setValue(hoop);
      UIF::CUIFWidget* shown = shownCardOf(draft);
      EXPECT_EQ(shown, card < 0 ? nullptr : cardOf(draft, static_cast<std::size_t>(card)));
    }
  });
}

TEST_F(EbyRunningPage, TheScreensLookAsReviewed) {
  publish(PARI::EBY_THREAD_TENSION, 4.0f);
  publish(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, true);
  publish(PARI::VYX_THREADLESS_STITCHING, false);
  publish(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{30});
  EXPECT_TRUE(screenMatches("emb_p08_b30.png"));
  publish(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, std::int32_t{20});
  EXPECT_TRUE(screenMatches("emb_p08_b20_0.png")) << "low: the blinking starts on the empty card";
  // Fifteen ticks of 50 ms make the 750 ms; the picture above has to come first, before a tick has
  // passed at level 20.
  tick(15);
  EXPECT_TRUE(screenMatches("emb_p08_b20_750.png")) << "750 ms: the level shown";
}

}  // namespace
}  // namespace running_page_test
