#include "platform/peg/peg_sdl_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#if VYX_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

#if VYX_HAVE_SDL2

// The window under SDL's dummy video driver: no desktop needed.
class SdlWindow : public ::testing::Test {
 protected:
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

TEST_F(SdlWindow, AWakeFromAnotherThreadEndsTheWait) {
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

#else

TEST(SdlWindow, NeedsSdl2) { GTEST_SKIP() << "built without SDL2"; }

#endif

}  // namespace
