// The threading position, the hoop check, the recalculation and the
// out-of-hoop page: what their buttons post, the signs that blink on them,
// and the screens against their reviewed pictures.
#include "ui/windows/embroidery/stitch_check_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/embroidery/eby_window_fixture.h"

namespace stitch_check_pages_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;
using UICMirel1::embroidery::kCheckBlinkTicks;
using UICMirel1::embroidery::kOutOfHoopBlinkTicks;

// The main deck's cards of the pages.
constexpr std::size_t kHoopFitCard = 11;
constexpr std::size_t kRecalculationCard = 12;
constexpr std::size_t kOutOfHoopCard = 14;

class EbyStitchCheckPages : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    build();
  }
  // Whether the page's blinking deck (the first found on the page or in its
  // view) shows its sign, the card before the empty one.
  bool signShown(std::size_t card) {
    bool shown = false;
    onWindow([&] {
      UIF::CUIFWidget* page = cardOf(mainDeck(), card);
      UIF::CUIFCardDeck* deck = firstDeckIn(page);
      for (peg::PegThing* child : kitChildren(page)) {
        if (deck == nullptr) deck = firstDeckIn(child);
      }
      ASSERT_NE(deck, nullptr);
      shown = shownCardOf(deck) == cardOf(deck, 0);
    });
    return shown;
  }
};

// Each button posts its event (the control, still selecting a design,
// refuses it and says which).
TEST_F(EbyStitchCheckPages, TheButtonsPostTheirEvents) {
  struct SCase {
    float page;
    int x;
    int y;
    const char* posted;
    const char* notPosted;
  };
  const std::vector<SCase> cases{{19, 29, 149, "evUICEbyEscape", "evUICEbyOK"},
                                 {20, 448, 242, "evUICEbyEditDesign", "evUICEbyEscape"},
                                 {20, 383, 242, "evUICEbyOK", "evUICEbyEscape"},
                                 {16, 30, 145, "evUICEbyOK", "evUICEbyEscape"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.page << " at " << c.x << ", " << c.y);
    lines_->clear();
    showPage(c.page);
    touch(c.x, c.y);
    EXPECT_TRUE(traced(c.posted));
    EXPECT_FALSE(traced(c.notPosted));
  }
}

TEST_F(EbyStitchCheckPages, TheSignsBlinkAndTheHourglassWithoutProgress) {
  struct SCase {
    float page;
    std::size_t card;
    int ticks;
  };
  for (const SCase& c : std::vector<SCase>{{20, kHoopFitCard, kCheckBlinkTicks},
                                           {21, kRecalculationCard, kCheckBlinkTicks},
                                           {16, kOutOfHoopCard, kOutOfHoopBlinkTicks}}) {
    SCOPED_TRACE(c.page);
    showPage(c.page);
    float progress = -1.0f;
    onWindow([&] { progress = app_->getControl()->getModelRecalculateStitchesProgress()->getValue(); });
    const std::vector<std::pair<int, bool>> steps{{0, true}, {c.ticks - 1, true}, {1, false}, {c.ticks, true}};
    for (const auto& [ticks, shown] : steps) {
      tick(ticks);
      EXPECT_EQ(signShown(c.card), shown) << "after " << ticks << " more ticks";
    }
    onWindow([&] { EXPECT_EQ(app_->getControl()->getModelRecalculateStitchesProgress()->getValue(), progress); });
  }
}

TEST_F(EbyStitchCheckPages, TheScreensLookAsReviewed) {
  load("EBY_PC_CARD/D01.EXP");
  for (const auto& [page, name] : std::vector<std::pair<float, std::string>>{
           {19, "emb_p19.png"}, {20, "emb_p20.png"}, {21, "emb_p21.png"}, {16, "emb_p16.png"}}) {
    SCOPED_TRACE(name);
    showPage(page);
    EXPECT_TRUE(screenMatches(name));
  }
}

}  // namespace
}  // namespace stitch_check_pages_test
