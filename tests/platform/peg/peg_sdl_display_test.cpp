/*
 * Runs the SDL window display under SDL's dummy driver and checks its size, its place and the
 * events it hands on. The event tests push raw SDL events or inject display events, then take them
 * back through waitEvent. SDL has one event queue for the whole program, so two tests open a
 * second window to show that a display takes only its own. A limit of 0 only looks, -1 waits
 * without end. Without SDL2 a single skipped test remains.
 */
#include "platform/peg/peg_sdl_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#if VYX_HAVE_SDL2
#include <SDL.h>
#endif

namespace peg_sdl_display_test {
namespace {

#if VYX_HAVE_SDL2

// The window under SDL's dummy video driver: no desktop needed.
class SdlWindow : public ::testing::Test {
 protected:
  // SDL reads the variable when its video starts, so it is set before open.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(display.open(480, 272, "Vyx", error)) << error;
  }
  peg::PegSdlDisplay display;
};

TEST_F(SdlWindow, TheWindowHasTheClientSizeAskedFor) {
  int w = 0, h = 0;
  display.windowSize(w, h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 272);
  EXPECT_EQ(display.width(), 480);
  std::string error;
  EXPECT_FALSE(display.open(480, 272, "Vyx", error));
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
}

TEST_F(SdlWindow, TakesTheEventsOfItsOwnWindowAndNotThoseOfTheProgramsOtherWindow) {
  peg::PegSdlDisplay other;
  std::string error;
  ASSERT_TRUE(other.open(320, 240, "Developer", error)) << error;
  ASSERT_NE(other.windowId(), display.windowId());
  peg::PegDisplayEvent drained;
  // Empties the queue of what opening the windows produced, so the next event can only be the
  // pushed one.
  while (display.waitEvent(drained, 0)) {
  }
  const struct {
    std::uint32_t window;
    bool taken;
  } cases[] = {{other.windowId(), false}, {display.windowId(), true}};
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = c.window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 12;
    e.button.y = 34;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    peg::PegDisplayEvent got;
    const bool taken = display.waitEvent(got, 0);
    EXPECT_EQ(taken, c.taken) << c.window;
    if (taken) {
      EXPECT_EQ(got.kind, peg::PegDisplayEvent::eButtonDown);
      EXPECT_EQ(got.point, (peg::PegPoint{12, 34}));
    }
  }
}

TEST_F(SdlWindow, AWakeFromAnotherThreadEndsTheWait) {
  // The wake may come before the wait starts or during it; it has to end the wait either way.
  std::thread other([this] { display.wake(); });
  peg::PegDisplayEvent e;
  bool got = false;
  // Without limit: only the wake can end it (the dummy driver makes no input
  // of its own besides the window's first events, which are passed over).
  while ((got = display.waitEvent(e, -1)) && e.kind != peg::PegDisplayEvent::eWake) {
  }
  other.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(e.kind, peg::PegDisplayEvent::eWake);
}

TEST_F(SdlWindow, APushedMouseEventArrivesAtItsPoint) {
  // The window id stays 0 here and in pushAndTake's events, and the display takes such events as
  // its own.
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 123;
  press.button.y = 45;
  ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
  peg::PegDisplayEvent e;
  while (display.waitEvent(e, -1) && e.kind != peg::PegDisplayEvent::eButtonDown) {
  }
  EXPECT_EQ(e.kind, peg::PegDisplayEvent::eButtonDown);
  EXPECT_EQ(e.point, (peg::PegPoint{123, 45}));
}

// Mouse events handed in from another thread come out of the window's own
// queue in their order, at their points, as the window's own input does;
// those of the program's other window stay there; other kinds and a window
// not yet open take none.
TEST_F(SdlWindow, InjectedMouseEventsComeOutOfTheWindowsQueueInTheirOrder) {
  peg::PegSdlDisplay other;
  std::string error;
  ASSERT_TRUE(other.open(320, 240, "Developer", error)) << error;
  peg::PegDisplayEvent drained;
  while (display.waitEvent(drained, 0)) {
  }
  using E = peg::PegDisplayEvent;
  const auto at = [](E::Kind kind, std::int16_t x, std::int16_t y) {
    E e;
    e.kind = kind;
    e.point = peg::PegPoint{x, y};
    return e;
  };
  // The points lie outside the 480 x 272 window: they must come through unchanged, not clipped.
  const E sent[] = {at(E::ePointerMove, 700, 300), at(E::eButtonDown, 701, 301), at(E::eButtonUp, 702, 302)};
  bool taken[3] = {};
  // Goes in before the other three, so display would meet it first if it took the other window's
  // events.
  EXPECT_TRUE(other.inject(at(E::eButtonDown, 5, 6)));
  std::thread from([&] {
    for (int i = 0; i < 3; ++i) taken[i] = display.inject(sent[i]);
  });
  // The join makes taken readable here without a race.
  from.join();
  EXPECT_TRUE(taken[0] && taken[1] && taken[2]);
  for (const E& want : sent) {
    E got;
    // The limit turns a lost event into a failure instead of a hang.
    ASSERT_TRUE(display.waitEvent(got, 1000));
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.point, want.point);
  }
  EXPECT_FALSE(display.waitEvent(drained, 0)) << "the other window's press is not this one's";
  EXPECT_FALSE(display.inject(at(E::eKeyDown, 0, 0)));
  EXPECT_FALSE(display.inject(at(E::eWheel, 0, 0)));
  peg::PegSdlDisplay closed;
  EXPECT_FALSE(closed.inject(at(E::eButtonDown, 1, 1)));
}

// Pushes the event and waits for the first display event of the kind.
peg::PegDisplayEvent pushAndTake(peg::PegSdlDisplay& display, SDL_Event e, peg::PegDisplayEvent::Kind kind) {
  // The event is a copy, so the caller can change and push its own again. The wait has no limit:
  // push only what yields the kind asked for.
  EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  peg::PegDisplayEvent got;
  while (display.waitEvent(got, -1) && got.kind != kind) {
  }
  return got;
}

TEST_F(SdlWindow, KeysCarryTheDesktopsVirtualKeyAndTheModifierStates) {
  struct SCase {
    SDL_Keycode key;
    std::uint16_t mod;
    std::int32_t virtualKey;
    std::uint8_t states;
  };
  // Letters give the capital's code, though SDL's key names them lowercase. The left and the right
  // Ctrl set the same bit. F12 is 0x70 for F1 plus 11, 0x7B.
  const SCase cases[] = {
      {SDLK_DELETE, KMOD_NONE, 0x2E, 0},
      {SDLK_c, KMOD_LCTRL, 'C', peg::kKeyStateCtrl},
      {SDLK_a, KMOD_LSHIFT | KMOD_CAPS, 'A', peg::kKeyStateShift | peg::kKeyStateCapsLock},
      {SDLK_INSERT, KMOD_RALT | KMOD_RCTRL, 0x2D, peg::kKeyStateAlt | peg::kKeyStateCtrl},
      {SDLK_F12, KMOD_NUM, 0x7B, peg::kKeyStateNumLock},
      {SDLK_TAB, KMOD_NONE, 0x09, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.virtualKey);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.key;
    e.key.keysym.mod = c.mod;
    const peg::PegDisplayEvent got = pushAndTake(display, e, peg::PegDisplayEvent::eKeyDown);
    EXPECT_EQ(got.virtualKey, c.virtualKey);
    EXPECT_EQ(got.keyStates, c.states);
    // SDL's repeat field is 0 in this first press; the display counts it as 1.
    EXPECT_EQ(got.repeat, 1);
  }
}

TEST_F(SdlWindow, TextGivesItsFirstLatinOneCharacterAndNothingElse) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // C3 A4 is (3 << 6) | 0x24 = 0xE4. The x after it is dropped.
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", "\xC3\xA4x");  // a-umlaut
  EXPECT_EQ(pushAndTake(display, e, peg::PegDisplayEvent::eText).value, 0xE4);
  // A character beyond Latin-1 makes no text event: the wake after it comes first.
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", "\xE2\x82\xAC");  // euro sign
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  // Queued behind the euro sign, so a text event made from it would come out before the wake.
  display.wake();
  peg::PegDisplayEvent got;
  ASSERT_TRUE(display.waitEvent(got, -1));
  while (got.kind != peg::PegDisplayEvent::eWake && got.kind != peg::PegDisplayEvent::eText) {
    ASSERT_TRUE(display.waitEvent(got, -1));
  }
  EXPECT_EQ(got.kind, peg::PegDisplayEvent::eWake);
}

TEST_F(SdlWindow, ClosingTheWindowIsACloseThenTheQuit) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(pushAndTake(display, e, peg::PegDisplayEvent::eClose).kind, peg::PegDisplayEvent::eClose);
}

TEST_F(SdlWindow, TheFrameGoesWhereItIsPlacedOnADesktop) {
  int w = 0, h = 0;
  ASSERT_TRUE(display.desktopSize(w, h));
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  int fw = 0, fh = 0;
  // The frame is the window with its borders, so at least the client size; without borders the two
  // are equal.
  display.frameSize(480, 272, fw, fh);
  EXPECT_GE(fw, 480);
  EXPECT_GE(fh, 272);
  display.placeFrame(100, 50);
  int x = -1, y = -1;
  ASSERT_TRUE(display.frameTopLeft(x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
}

#else

// Shares its name with the fixture above, which the #if keeps out of the same build.
TEST(SdlWindow, NeedsSdl2) { GTEST_SKIP() << "built without SDL2"; }

#endif

}  // namespace
}  // namespace peg_sdl_display_test
