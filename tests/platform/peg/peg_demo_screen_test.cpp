/*
 * Builds the demonstration screen on a headless 480 by 272 display, runs the message loop and
 * checks the pixels that reach the display. Messages are queued first and then handled by
 * execute(), with an exit message last to end the run. The fixture's display, screen and queue are
 * shared through the kit's static pointers, so they must outlive the presentation manager.
 */
#include "platform/peg/peg_demo_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_window.h"
#include "reference_picture.h"

namespace peg_demo_screen_test {
namespace {

// The demonstration screen drawn headless, as the window would show it.
class DemoScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.open(480, 272, "Vyx", error)) << error;
    screen = std::make_unique<peg::PegDisplayScreen>(display);
    queue = std::make_unique<peg::PegMessageQueue>();
    peg::PegThing::setScreen(screen.get());
    peg::PegThing::setMessageQueue(queue.get());
    pm = std::make_unique<peg::PegPresentationManager>(screen->screenRect());
    peg::PegThing::setPresentation(pm.get());
    peg::buildDemoScreen(*pm);
  }
  // The presentation manager goes first, while the screen and queue its things may use still
  // exist; the static pointers are cleared before the objects behind them go.
  void TearDown() override {
    pm.reset();
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  }
  peg::PegHeadlessDisplay display;
  std::unique_ptr<peg::PegDisplayScreen> screen;
  std::unique_ptr<peg::PegMessageQueue> queue;
  std::unique_ptr<peg::PegPresentationManager> pm;
};

TEST_F(DemoScreen, TheRedrawMessageDrawsTheReviewedPictureAndShowsItOnce) {
  queue->push(peg::PegMessage(peg::eMsgDraw, pm.get()));
  queue->push(peg::PegMessage(peg::eMsgExit, pm.get()));
  EXPECT_EQ(pm->execute(), peg::eMsgExit);
  EXPECT_EQ(display.presentCount(), 1);
  EXPECT_TRUE(pegtest::matchesReference(*screen, "demo_screen"));
  // Row 271 is the last one shown, so a present that stopped one row short would fail here.
  for (int x = 0; x < 480; ++x) {
    ASSERT_EQ(display.shownAt(x, 271), screen->shownBuffer()[271 * screen->pitch() + x]) << x;
  }
}

TEST_F(DemoScreen, ClosingTheMessageWindowRedrawsWhatItCoveredAndDestroysIt) {
  queue->push(peg::PegMessage(peg::eMsgDraw, pm.get()));
  queue->push(peg::PegMessage(peg::eMsgExit, pm.get()));
  pm->execute();
  auto* note = pm->first();
  ASSERT_NE(dynamic_cast<peg::PegMessageWindow*>(note), nullptr);
  // The position is copied now because the close message destroys the note.
  const int x = note->real().left + 1, y = note->real().top + 1;
  EXPECT_EQ(display.shownAt(x, y), 0x626262u) << "the note's thick frame";
  queue->push(peg::PegMessage(peg::eMsgClose, note));
  queue->push(peg::PegMessage(peg::eMsgExit, pm.get()));
  pm->execute();
  // From here on, note is only an address to compare and must not be dereferenced.
  EXPECT_NE(dynamic_cast<peg::PegMessageWindow*>(pm->first()), note);
  EXPECT_EQ(display.presentCount(), 2) << "the drawing, then the area the note left";
  EXPECT_EQ(display.shownAt(x, y), 0xFAFAF0u) << "the canvas below it";
}

}  // namespace
}  // namespace peg_demo_screen_test
