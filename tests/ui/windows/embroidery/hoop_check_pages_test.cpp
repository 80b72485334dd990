// The missing-hoop page and the hoop detection: the detection's pictures,
// 3 s each, a cycle of 9 s that starts again at the hourglass each time the
// page shows, and the screens against their reviewed pictures.
#include "ui/windows/embroidery/hoop_check_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/embroidery/eby_window_fixture.h"

namespace hoop_check_pages_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;
using ebywindowtest::shownCardOf;

class EbyHoopCheckPages : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    build();
    showPage(0.0f);
  }
  // The detection's picture shown now, by card; -1 for none.
  int detectionCard() {
    int shown = -1;
    onWindow([&] {
      UIF::CUIFCardDeck* deck = firstDeckIn(cardOf(mainDeck(), 3));
      for (std::size_t card = 0; deck != nullptr && card < deck->getCardCount(); ++card) {
        if (shownCardOf(deck) == cardOf(deck, card)) shown = static_cast<int>(card);
      }
    });
    return shown;
  }
};

TEST_F(EbyHoopCheckPages, TheDetectionShowsEachPicture3sAndStartsAgainAtTheHourglass) {
  struct SStep {
    const char* what;
    int ticks;
    int card;
  };
  const std::vector<SStep> steps{{"shown: the hourglass", 0, 0},  {"2.95 s", 59, 0}, {"3 s: the hoop lower", 1, 1},
                                 {"6 s: the hoop up", 60, 2},     {"9 s: the hourglass again", 60, 0},
                                 {"10 s", 20, 0},                 {"12 s", 40, 1}};
  showPage(10.0f);
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    tick(step.ticks);
    EXPECT_EQ(detectionCard(), step.card);
  }
  showPage(9.0f);
  showPage(10.0f);
  EXPECT_EQ(detectionCard(), 0) << "shown again: from the hourglass";
}

TEST_F(EbyHoopCheckPages, TheScreensLookAsReviewed) {
  showPage(9.0f);
  EXPECT_TRUE(screenMatches("emb_p09.png"));
  showPage(10.0f);
  EXPECT_TRUE(screenMatches("emb_p10_0.png"));
  tick(60);
  EXPECT_TRUE(screenMatches("emb_p10_3s.png")) << "the hoop lower, no hourglass";
}

}  // namespace
}  // namespace hoop_check_pages_test
