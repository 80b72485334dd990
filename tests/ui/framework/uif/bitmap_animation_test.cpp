/*
 * Follows an animated bitmap provider through its life: a short preview is loaded first, the first
 * timer step throws it out, and the next getBitmap reads the full animation. The provider runs
 * only while an observer is registered, and since unloading drops the observers, they must
 * register again after each load. Time is driven by hand in ticks of 50 ms, and results are read
 * from the provider's canvas, or from the screen where frames are composed while drawing.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "support/trace_capture.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/uif_trace.h"

namespace bitmap_animation_test {
namespace {

using UIF::CUIFLoadableBitmapProvider;
using UIF::IUIFBitmapCB;
using UIF::IUIFBitmapProvider;
using uiftest::pixelOf;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0x000000;

class CObserver : public IUIFBitmapCB {
 public:
  void onBitmapChanged(IUIFBitmapProvider*) override { ++changes; }
  int changes = 0;
};

class AnimatedBitmaps : public uiftest::ImageTest {
 protected:
  // The observer goes first, while the provider it was registered for still exists. The release
  // gives back the reference taken in load, and the base fixture is torn down last.
  void TearDown() override {
    observer.reset();
    if (provider != nullptr) provider->release();
    uiftest::ImageTest::TearDown();
  }
  // Kit timer ticks of 50 ms, each followed by the messages it sent.
  void tick(int count) {
    for (int i = 0; i < count; ++i) {
      queue->timerTick();
      // The messages are dispatched after every single tick, so a frame step is complete before
      // the next tick is counted.
      for (const peg::PegMessage& m : drainQueue()) pm->dispatch(m);
    }
  }
  void load(const char* name) {
    provider = new CUIFLoadableBitmapProvider(name, nullptr);
    provider->addRef();
    // A fatal assertion leaves only this helper, not the test that called it, so a failed load
    // shows up again in the lines that follow it.
    ASSERT_NE(provider->getBitmap(), nullptr);
  }
  // The preview, its first step, and the whole animation registered again.
  void loadFull(const char* name) {
    load(name);
    // Registering starts the preview, and one tick ends it: the bitmap is unloaded, the observer
    // is dropped and the full flag is set. The observer therefore registers a second time once
    // getBitmap has read the full animation; without that no frame would ever step.
    IUIFBitmapCB::registerForProvider(observer.get(), provider);
    tick(1);
    ASSERT_TRUE(provider->isFullAnimation());
    ASSERT_NE(provider->getBitmap(), nullptr);
    IUIFBitmapCB::registerForProvider(observer.get(), provider);
  }
  const peg::PegBitmap& canvas() { return *provider->getBitmap(); }
  // The decoration's corner: canvas size less the 3 x 3 icon and 5.
  std::uint32_t decorationPixel() { return pixelOf(canvas(), canvas().width - 8, canvas().height - 8); }

  std::unique_ptr<CObserver> observer = std::make_unique<CObserver>();
  CUIFLoadableBitmapProvider* provider = nullptr;
};

TEST_F(AnimatedBitmaps, APreviewShowsTheHourglassThenTheFullReadFollowsAfter50Ms) {
  vyxtest::CTraceCapture trace;
  // The level is raised just around the load, since that is where the size message is traced.
  UIF::getTraceSource().setLevel(TCSI::eTraceInfo);
  load("anim_keep");
  UIF::getTraceSource().resetLevel();
  ASSERT_TRUE(provider->isAnimated());
  EXPECT_EQ(provider->getFrameCount(), 2);
  ASSERT_TRUE(provider->hasCanvas());
  // The 4 x 4 hourglass, white keyed out, centred at (8, 3).
  EXPECT_EQ(pixelOf(canvas(), 8, 3), kRed);
  EXPECT_EQ(pixelOf(canvas(), 9, 3), kBlue);
  EXPECT_EQ(pixelOf(canvas(), 0, 0), kBlack);
  EXPECT_EQ(trace.count("Animated GIF total data size: 400", TCSI::eTraceInfo), 1u);

  IUIFBitmapCB::registerForProvider(observer.get(), provider);
  EXPECT_TRUE(provider->isAnimationRunning());
  tick(1);
  // The observer hears of the change once, and by then the preview is gone: no bitmap is loaded
  // and nobody is registered. The getBitmap call below brings in the full animation, seen by 3
  // frames instead of 2, but it stands still until somebody registers.
  EXPECT_EQ(observer->changes, 1);
  EXPECT_FALSE(provider->isAnimated());
  EXPECT_FALSE(IUIFBitmapCB::isObserved(provider));
  EXPECT_TRUE(provider->isFullAnimation());
  ASSERT_NE(provider->getBitmap(), nullptr);
  EXPECT_EQ(provider->getFrameCount(), 3);
  EXPECT_EQ(pixelOf(canvas(), 9, 3), kRed);
  EXPECT_FALSE(provider->isAnimationRunning());
  IUIFBitmapCB::registerForProvider(observer.get(), provider);
  EXPECT_TRUE(provider->isAnimationRunning());
}

TEST_F(AnimatedBitmaps, FramesStepAfterTheirTimeInTicksOf50Ms) {
  loadFull("anim_keep");
  // Delays 100, 20 and 70 ms: 2, 1 and 2 ticks.
  struct SStep {
    int ticks;
    int frame;
  };
  // Delays are rounded up to whole ticks, so 20 ms takes one and 70 ms takes two. One round is 2 +
  // 1 + 2 = 5 ticks, which brings the last step back to frame 0.
  for (const SStep s : {SStep{1, 0}, SStep{1, 1}, SStep{1, 2}, SStep{1, 2}, SStep{1, 0}}) {
    tick(s.ticks);
    EXPECT_EQ(provider->getCurrentFrame(), s.frame);
  }
  tick(2);
  EXPECT_EQ(provider->getCurrentFrame(), 1);
  // The canvas shows frame 1 (green, black column 1) and the red pause icon.
  EXPECT_EQ(pixelOf(canvas(), 1, 0), kBlack);
  EXPECT_EQ(pixelOf(canvas(), 0, 0), kGreen);
  EXPECT_EQ(decorationPixel(), kRed);
}

TEST_F(AnimatedBitmaps, AFrameWithoutDelayStillTakesOneTick) {
  loadFull("anim_zero");
  for (int frame : {1, 2, 0, 1}) {
    tick(1);
    EXPECT_EQ(provider->getCurrentFrame(), frame);
  }
}

TEST_F(AnimatedBitmaps, ASeekBy0DrawsPlayAndAnAbsoluteSeekStopsAtTheLastFrame) {
  loadFull("anim_keep");
  const int before = observer->changes;
  // A relative seek by 0 moves nothing and so returns false, yet it stops the animation, swaps the
  // red pause icon for the green play icon and notifies the observer once.
  EXPECT_FALSE(IUIFBitmapCB::seekAnimations(observer.get(), nullptr, true, 0));
  EXPECT_FALSE(provider->isAnimationRunning());
  EXPECT_EQ(decorationPixel(), kGreen);
  EXPECT_EQ(observer->changes, before + 1);
  // Absolute positions are limited to the existing frames: 99 becomes 2, the last one, and -4
  // becomes 0.
  EXPECT_TRUE(IUIFBitmapCB::seekAnimations(observer.get(), nullptr, false, 99));
  EXPECT_EQ(provider->getCurrentFrame(), 2);
  EXPECT_EQ(pixelOf(canvas(), 2, 0), kBlack);
  EXPECT_EQ(pixelOf(canvas(), 0, 0), kBlue);
  EXPECT_TRUE(IUIFBitmapCB::seekAnimations(observer.get(), nullptr, false, -4));
  EXPECT_EQ(provider->getCurrentFrame(), 0);
}

TEST_F(AnimatedBitmaps, TwoTogglesPauseThenResumeAfter600Ms) {
  loadFull("anim_keep");
  IUIFBitmapCB::toggleAnimations(observer.get(), nullptr);
  EXPECT_FALSE(provider->isAnimationRunning());
  EXPECT_EQ(decorationPixel(), kGreen);
  // Twenty ticks would be four full rounds if the animation were running.
  tick(20);
  EXPECT_EQ(provider->getCurrentFrame(), 0);
  IUIFBitmapCB::toggleAnimations(observer.get(), nullptr);
  EXPECT_TRUE(provider->isAnimationRunning());
  // After resuming, the frame is held for 600 / 50 = 12 ticks instead of its usual 2, so the
  // eleventh still shows frame 0.
  tick(11);
  EXPECT_EQ(provider->getCurrentFrame(), 0);
  tick(1);
  EXPECT_EQ(provider->getCurrentFrame(), 1);
}

TEST_F(AnimatedBitmaps, DisposalsTwoOneThreeComposeAtDrawingTime) {
  loadFull("anim_restore");
  // Without a canvas there is no finished picture to read, so this test draws each frame into an
  // area and looks at the screen.
  EXPECT_FALSE(provider->hasCanvas());
  EXPECT_EQ(provider->getFrameCount(), 3);
  pegtest::Probe area(peg::PegRect(0, 0, 19, 9));
  pm->add(&area, false);
  const auto drawAt = [&](int frame) {
    while (provider->getCurrentFrame() != frame) tick(1);
    pm->invalidate();
    area.beginDraw();
    // The area is painted black before every drawing, so nothing left over from the previous frame
    // can pass for part of this one.
    area.rectangle(area.real(), peg::PegColor(kBlack, kBlack, peg::eColorFill), 0);
    provider->draw(&area, UIF::CUIFAlignment(UIF::CUIFAlignment::eStart, 0, UIF::CUIFAlignment::eStart, 0, false),
                   IUIFBitmapProvider::eDrawPlain, area.real(), nullptr);
    area.endDraw();
  };
  drawAt(0);
  EXPECT_EQ(shownPixel(0, 0), kRed);
  EXPECT_EQ(shownPixel(3, 3), kRed);
  drawAt(1);
  EXPECT_EQ(shownPixel(3, 3), kGreen);
  EXPECT_EQ(shownPixel(11, 5), kRed);
  drawAt(2);
  EXPECT_EQ(shownPixel(3, 3), kGreen);
  EXPECT_EQ(shownPixel(11, 5), kBlue);
  // The keyed corner of the last frame shows what lies under it.
  EXPECT_EQ(shownPixel(10, 4), kRed);
  drawAt(0);
  EXPECT_EQ(shownPixel(3, 3), kRed);
  EXPECT_EQ(shownPixel(11, 5), kRed);
  // The area lives on this function's stack, so the manager must give it up before the function
  // returns.
  pm->remove(&area, false);
}

// The relative amount is a drag distance, not a number of frames: steps of 2 frames would skip
// every other one. Fifteen calls move 30 in all, pass all ten frames and then stay on the last, 9,
// without wrapping round.
TEST_F(AnimatedBitmaps, DraggingOnePointThreeWidthsPassesEveryFrame) {
  loadFull("anim_ten");
  ASSERT_EQ(provider->getFrameCount(), 10);
  std::set<int> seen{provider->getCurrentFrame()};
  for (int dragged = 0; dragged < 26 + 4; dragged += 2) {
    IUIFBitmapCB::seekAnimations(observer.get(), provider, true, 2);
    seen.insert(provider->getCurrentFrame());
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(provider->getCurrentFrame(), 9);
}

TEST_F(AnimatedBitmaps, WithoutObserversTheTimerStops) {
  loadFull("anim_keep");
  IUIFBitmapCB::unregister(observer.get(), nullptr);
  // Dropping the last observer does not stop the timer at once. The provider notices when frame 0
  // has had its 2 ticks and the next step is due.
  EXPECT_TRUE(provider->isAnimationRunning());
  tick(2);
  EXPECT_FALSE(provider->isAnimationRunning());
  // Seeking and resuming do nothing without observers.
  EXPECT_FALSE(provider->seekAnimation(nullptr, false, 2));
  provider->toggleAnimation(nullptr);
  EXPECT_FALSE(provider->isAnimationRunning());
}

TEST_F(AnimatedBitmaps, ADecorationLoadedPastTheBudgetMayUnloadTheAnimationSafely) {
  loadFull("anim_keep");
  // With the icon unloaded and the limit at 1, the step to frame 1 has to load the icon again, and
  // that load pushes out the very animation being drawn.
  CUIFLoadableBitmapProvider::getProvider("pause_movie")->unload();
  CUIFLoadableBitmapProvider::setMemoryLimit(1);
  tick(2);
  // The pause icon's load took the animation out; it stopped cleanly.
  EXPECT_FALSE(provider->isAnimated());
  EXPECT_FALSE(provider->isAnimationRunning());
  tick(4);
  EXPECT_FALSE(provider->isAnimationRunning());
  ASSERT_NE(provider->getBitmap(), nullptr);
  EXPECT_EQ(provider->getFrameCount(), 3);
}

TEST_F(AnimatedBitmaps, UnloadTakesTheObserversOutAndKeepsTheFullFlag) {
  loadFull("anim_keep");
  provider->unload();
  EXPECT_FALSE(IUIFBitmapCB::isObserved(provider));
  EXPECT_FALSE(provider->isAnimationRunning());
  EXPECT_TRUE(provider->isFullAnimation());
  ASSERT_NE(provider->getBitmap(), nullptr);
  // Three frames show that the reload went straight to the full animation, not back to the 2-frame
  // preview.
  EXPECT_EQ(provider->getFrameCount(), 3);
}

}  // namespace
}  // namespace bitmap_animation_test
