/*
 * Checks the way from environment to display to kit message: which display is chosen, when a
 * drawing is presented, how events wait in the headless display, and what messages they become.
 * The screen tests draw inside a beginDraw and endDraw pair and then read the display's own
 * pixels. The translation tests push into the fixture's queue and drain it to compare the results.
 */
#include "platform/peg/peg_display.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "peg_fixture.h"
#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_input.h"

namespace peg_display_test {
namespace {

using peg::PegDisplayEvent;
using peg::PegDisplayKind;
using peg::PegRect;

TEST(DisplayChoice, TheEnvironmentChoosesTheDisplay) {
  // A null string stands for an unset variable. The kind is compared only where ok is true, so the
  // eHeadless in a refused row has no meaning.
  struct Case {
    const char* vyx;
    const char* x11;
    const char* wayland;
    bool sdl;
    bool ok;
    PegDisplayKind kind;
  };
  constexpr auto H = PegDisplayKind::eHeadless;
  constexpr auto S = PegDisplayKind::eSdl;
  // An explicit choice outranks the session variables: "headless" wins even with ":0" set. Without
  // SDL, an unset choice falls back to headless, but an explicit "sdl" is refused. Empty session
  // strings count as unset.
  const std::array<Case, 9> cases{{
      {nullptr, nullptr, nullptr, true, true, H},
      {nullptr, ":0", nullptr, true, true, S},
      {nullptr, nullptr, "wayland-0", true, true, S},
      {nullptr, ":0", nullptr, false, true, H},
      {nullptr, "", "", true, true, H},
      {"headless", ":0", nullptr, true, true, H},
      {"sdl", nullptr, nullptr, true, true, S},
      {"sdl", ":0", nullptr, false, false, H},
      {"window", ":0", nullptr, true, false, H},
  }};
  for (const auto& c : cases) {
    PegDisplayKind kind = PegDisplayKind::eHeadless;
    std::string error;
    EXPECT_EQ(peg::chooseDisplay(c.vyx, c.x11, c.wayland, c.sdl, kind, error), c.ok)
        << (c.vyx ? c.vyx : "-") << " " << (c.x11 ? c.x11 : "-");
    if (c.ok) {
      EXPECT_EQ(kind, c.kind) << (c.vyx ? c.vyx : "-") << " " << (c.x11 ? c.x11 : "-");
    }
    else EXPECT_NE(error.find("VYX_DISPLAY="), std::string::npos) << error;
  }
}

class HeadlessScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.open(480, 272, "Vyx", error)) << error;
    screen = std::make_unique<peg::PegDisplayScreen>(display);
  }
  peg::PegHeadlessDisplay display;
  std::unique_ptr<peg::PegDisplayScreen> screen;
};

TEST_F(HeadlessScreen, TheScreenIsOneRowTallerThanTheShownPicture) {
  EXPECT_EQ(screen->xRes(), 480);
  // 272 shown rows plus one extra give 273, so the valid rows are 0 to 272 and row 272 never
  // reaches the display.
  EXPECT_EQ(screen->yRes(), 273);
  EXPECT_EQ(display.shown().size(), 480u * 272u);
  screen->beginDraw(nullptr);
  screen->invalidate(screen->screenRect());
  screen->rectangle(nullptr, screen->screenRect(), peg::PegColor(0, 0x336699, peg::eColorFill), 0);
  screen->endDraw(nullptr);
  EXPECT_EQ(display.presentCount(), 1);
  EXPECT_EQ(display.shownAt(0, 0), 0x336699u);
  EXPECT_EQ(display.shownAt(479, 271), 0x336699u);
}

TEST_F(HeadlessScreen, ADrawingOnlyInTheExtraRowPresentsNothing) {
  screen->beginDraw(nullptr);
  // Only the extra row is invalid. The rectangle covers the whole screen but is clipped to that
  // row, which leaves nothing to present.
  screen->invalidate(PegRect(0, 272, 479, 272));
  screen->rectangle(nullptr, screen->screenRect(), peg::PegColor(0, 0xFFFFFF, peg::eColorFill), 0);
  screen->endDraw(nullptr);
  EXPECT_EQ(display.presentCount(), 0);
  screen->beginDraw(nullptr);
  // Now columns 5 to 9 of row 0 are invalid, so the same full-screen rectangle changes just those
  // five shown pixels and the count goes to 1.
  screen->invalidate(PegRect(5, 0, 9, 0));
  screen->rectangle(nullptr, screen->screenRect(), peg::PegColor(0, 0xFFFFFF, peg::eColorFill), 0);
  screen->endDraw(nullptr);
  EXPECT_EQ(display.presentCount(), 1);
  EXPECT_EQ(display.shownAt(5, 0), 0xFFFFFFu);
  EXPECT_EQ(display.shownAt(5, 1), 0u) << "one row only";
}

TEST_F(HeadlessScreen, AWakeFromAnotherThreadEndsTheWait) {
  // The wake may come before or after the wait begins; the test holds in both orders because a
  // wake is kept until it is taken.
  std::thread other([this] { display.wake(); });
  PegDisplayEvent e;
  // A timeout of -1 waits until something arrives, while 0 only polls.
  ASSERT_TRUE(display.waitEvent(e, -1));
  other.join();
  EXPECT_EQ(e.kind, PegDisplayEvent::eWake);
  EXPECT_FALSE(display.waitEvent(e, 0)) << "nothing else waits";
}

TEST_F(HeadlessScreen, InjectedEventsArriveInOrderAndAnEmptyPollEndsAtOnce) {
  display.inject({PegDisplayEvent::eButtonDown, {3, 4}, 0});
  display.inject({PegDisplayEvent::eButtonUp, {3, 5}, 0});
  PegDisplayEvent e;
  ASSERT_TRUE(display.waitEvent(e, -1));
  EXPECT_EQ(e.kind, PegDisplayEvent::eButtonDown);
  ASSERT_TRUE(display.waitEvent(e, 0));
  EXPECT_EQ(e.kind, PegDisplayEvent::eButtonUp);
  EXPECT_EQ(e.point, (peg::PegPoint{3, 5}));
  EXPECT_FALSE(display.waitEvent(e, 0));
}

class InputTranslation : public pegtest::KitTest {};

TEST_F(InputTranslation, DisplayEventsBecomeTheKitsMessages) {
  // The translator keeps the press between calls: a move carries value 1 while the button is down
  // and 0 otherwise, so the order of the events matters.
  peg::PegInputTranslator input(pm.get());
  const std::array<PegDisplayEvent, 6> events{{
      {PegDisplayEvent::ePointerMove, {10, 10}, 0},
      {PegDisplayEvent::eButtonDown, {12, 11}, 0},
      {PegDisplayEvent::ePointerMove, {20, 15}, 0},
      {PegDisplayEvent::eButtonUp, {20, 15}, 0},
      {PegDisplayEvent::eWheel, {3, 4}, -1},
      {PegDisplayEvent::eExpose, {}, 0},
  }};
  for (const auto& e : events) EXPECT_TRUE(input.translate(e, *queue));
  // Quit returns false to end the input loop, yet still queues an exit message. That makes seven
  // messages from six events and the quit.
  EXPECT_FALSE(input.translate({PegDisplayEvent::eQuit, {}, 0}, *queue));
  const auto got = drainQueue();
  ASSERT_EQ(got.size(), 7u);
  struct Want {
    std::uint16_t type;
    std::int16_t value;
  };
  const std::array<Want, 7> want{{{peg::eMsgPointerMove, 0}, {peg::eMsgLButtonDown, 1},
                                  {peg::eMsgPointerMove, 1}, {peg::eMsgLButtonUp, 0},
                                  {peg::eMsgZoom, 0}, {peg::eMsgDraw, 0}, {peg::eMsgExit, 0}}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].type, want[i].type) << i;
    // A zoom message carries a float factor, checked below as 0.8 for one wheel step of -1, so its
    // integer value is not compared.
    if (want[i].type != peg::eMsgZoom) {
      EXPECT_EQ(got[i].value(), want[i].value) << i;
    }
  }
  EXPECT_EQ(got[2].userMove[0], 8) << "moved from the press at x 12";
  EXPECT_EQ(got[2].userMove[1], 4);
  EXPECT_FLOAT_EQ(got[4].floatData(), 0.8f);
  EXPECT_EQ(got[5].target, pm.get());
}

}  // namespace
}  // namespace peg_display_test
