/*
 * Exercises the registry that ties bitmap observers to animated providers, then the drawing of a
 * simple and a colour provider. The registry tests use two doubles: the provider logs the calls
 * that reach it as strings and the observer counts change notices, so both ends can be checked
 * without a real animation. The registry is reached through static functions, and an observer's
 * destructor takes it out again. The drawing tests go through invalidate, beginDraw, draw and
 * endDraw in that order, then read pixels back.
 */
#include "ui/framework/uif/bitmap_provider.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/peg/peg_fixture.h"
#include "ui/framework/uif/color_bitmap_provider.h"
#include "ui/framework/uif/simple_bitmap_provider.h"

namespace bitmap_provider_test {
namespace {

using UIF::IUIFBitmapCB;
using UIF::IUIFBitmapProvider;

// A provider that says whether it is animated and records what the
// registry asks of it.
class CRecordingProvider : public IUIFBitmapProvider {
 public:
  explicit CRecordingProvider(bool animated) : animated_(animated) {}
  bool isAnimated() override { return animated_; }
  peg::PegBitmap* getBitmap() override { return nullptr; }
  void startAnimation(IUIFBitmapCB*) override { calls.push_back("start"); }
  void toggleAnimation(IUIFBitmapCB*) override { calls.push_back("toggle"); }
  bool seekAnimation(IUIFBitmapCB*, bool relative, float value) override {
    calls.push_back(std::string(relative ? "seek by " : "seek to ") + std::to_string(static_cast<int>(value)));
    return seekAnswer;
  }
  std::vector<std::string> calls;
  bool seekAnswer = true;

 private:
  bool animated_;
};

class CObserver : public IUIFBitmapCB {
 public:
  explicit CObserver(bool decoration = true) : decoration_(decoration) {}
  void onBitmapChanged(IUIFBitmapProvider*) override { ++changes; }
  bool wantsDecoration(IUIFBitmapProvider*) override { return decoration_; }
  int changes = 0;

 private:
  bool decoration_;
};

using TCalls = std::vector<std::string>;

TEST(BitmapObserverRegistry, EntersOnlyAnimatedProvidersOnce) {
  CRecordingProvider still(false), moving(true);
  CObserver o;
  IUIFBitmapCB::registerForProvider(&o, &still);
  EXPECT_FALSE(o.isRegistered());
  EXPECT_FALSE(IUIFBitmapCB::isObserved(&still));
  IUIFBitmapCB::registerForProvider(&o, &moving);
  // The repeat must not enter the pair again: the provider is started once, and one change notice
  // raises the count to 1, not 2.
  IUIFBitmapCB::registerForProvider(&o, &moving);
  EXPECT_TRUE(o.isRegistered());
  EXPECT_EQ(moving.calls, TCalls{"start"});
  EXPECT_TRUE(IUIFBitmapCB::notifyBitmapChanged(&moving));
  EXPECT_EQ(o.changes, 1);
  EXPECT_FALSE(IUIFBitmapCB::notifyBitmapChanged(&still));
  IUIFBitmapCB::unregisterProvider(&moving);
  EXPECT_FALSE(IUIFBitmapCB::isObserved(&moving));
}

TEST(BitmapObserverRegistry, TheLastObserverDecidesTheDecoration) {
  CRecordingProvider moving(true);
  EXPECT_FALSE(IUIFBitmapCB::isDecorationWanted(&moving));
  CObserver wants(true);
  IUIFBitmapCB::registerForProvider(&wants, &moving);
  EXPECT_TRUE(IUIFBitmapCB::isDecorationWanted(&moving));
  {
    // With two observers entered, the later one's refusal outweighs the earlier one's wish until
    // the block ends.
    CObserver declines(false);
    IUIFBitmapCB::registerForProvider(&declines, &moving);
    EXPECT_FALSE(IUIFBitmapCB::isDecorationWanted(&moving));
  }
  // The destructor took the later one out.
  EXPECT_TRUE(IUIFBitmapCB::isDecorationWanted(&moving));
  // A null provider stands for all the providers of this observer.
  IUIFBitmapCB::unregister(&wants, nullptr);
  EXPECT_FALSE(wants.isRegistered());
  EXPECT_FALSE(IUIFBitmapCB::isObserved(&moving));
}

TEST(BitmapObserverRegistry, TogglesAndSeeksReachOnlyTheProvidersOfRegisteredObservers) {
  CRecordingProvider a(true), b(true);
  CObserver stranger, viewer;
  IUIFBitmapCB::toggleAnimations(&stranger, nullptr);
  // An observer that was not entered reaches nothing, even when it names the provider. The logs
  // compared below hold no trace of this seek by 10.
  EXPECT_FALSE(IUIFBitmapCB::seekAnimations(&stranger, &a, true, 10));
  IUIFBitmapCB::registerForProvider(&viewer, &a);
  IUIFBitmapCB::registerForProvider(&viewer, &b);
  IUIFBitmapCB::toggleAnimations(&viewer, nullptr);
  IUIFBitmapCB::toggleAnimations(&viewer, &b);
  // One yes is enough for a true result. With both answering false the seek by 12 fails; with b
  // alone answering true the seek to 3 succeeds, and a is still asked.
  a.seekAnswer = false;
  b.seekAnswer = false;
  EXPECT_FALSE(IUIFBitmapCB::seekAnimations(&viewer, nullptr, true, 12));
  b.seekAnswer = true;
  EXPECT_TRUE(IUIFBitmapCB::seekAnimations(&viewer, nullptr, false, 3));
  EXPECT_EQ(a.calls, (TCalls{"start", "toggle", "seek by 12", "seek to 3"}));
  EXPECT_EQ(b.calls, (TCalls{"start", "toggle", "toggle", "seek by 12", "seek to 3"}));
  // Taking out one pair keeps the observer registered for the other.
  IUIFBitmapCB::unregister(&viewer, &a);
  EXPECT_TRUE(viewer.isRegistered());
  IUIFBitmapCB::toggleAnimations(&viewer, nullptr);
  EXPECT_EQ(a.calls.size(), 4u);
  EXPECT_EQ(b.calls.back(), "toggle");
}

class BitmapProviderDrawing : public pegtest::KitTest {};

TEST_F(BitmapProviderDrawing, PlacesByAlignmentTilesToTheClipAndAppliesTheModeEffect) {
  // Two rows of two pixels: 0x102030 is at the top left, 0xA0B0C0 at the bottom right. The array
  // must outlive the provider's drawing.
  std::array<std::uint32_t, 4> pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  peg::PegBitmap b;
  b.width = 2;
  b.height = 2;
  b.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
  auto* p = new UIF::CUIFSimpleBitmapProvider(&b);
  p->addRef();
  // Eleven pixels wide but five high, so the clip ends at row 14 while the target rectangle runs
  // on to row 19.
  pegtest::Probe area(peg::PegRect(10, 10, 20, 14));
  pm->add(&area, false);
  pm->invalidate();
  area.beginDraw();
  p->draw(&area, UIF::CUIFAlignment(), IUIFBitmapProvider::eDrawPlain, peg::PegRect(10, 10, 19, 19), nullptr);
  area.endDraw();
  // Centred in 10 x 10: at (14, 14).
  EXPECT_EQ(shownPixel(14, 14), 0x102030u);
  pm->invalidate();
  area.beginDraw();
  p->draw(&area, UIF::CUIFAlignment(), IUIFBitmapProvider::eDrawTiled, peg::PegRect(10, 10, 19, 19), nullptr);
  area.endDraw();
  // The tiles repeat every two pixels from (10, 10), so the even columns of row 12 show the top
  // left pixel. Column 20 is past the target rectangle but inside the area, so the tiling runs to
  // the clip.
  for (int x = 10; x <= 20; x += 2) EXPECT_EQ(shownPixel(x, 12), 0x102030u) << x;
  EXPECT_EQ(shownPixel(11, 13), 0xA0B0C0u);
  pm->invalidate();
  area.beginDraw();
  p->draw(&area, UIF::CUIFAlignment(), IUIFBitmapProvider::eDrawGreyed, peg::PegRect(10, 10, 19, 19), nullptr);
  area.endDraw();
  EXPECT_NE(shownPixel(14, 14), 0x102030u);
  pm->remove(&area, false);
  p->release();
}

TEST_F(BitmapProviderDrawing, SimpleProvidersKeyOut16BitWhiteAndRed) {
  struct SCase {
    std::uint32_t stored, expected;
  };
  // At 16 bits the stored keys 255 and 224 come back as full white and red, while 17 passes
  // unchanged.
  for (const SCase c : {SCase{255, 0xFFFFFF}, SCase{224, 0xFF0000}, SCase{17, 17}}) {
    peg::PegBitmap b;
    b.bitsPerPixel = 16;
    b.transparentColor = c.stored;
    UIF::CUIFSimpleBitmapProvider p(&b);
    EXPECT_EQ(p.getBitmap()->transparentColor, c.expected);
  }
}

TEST_F(BitmapProviderDrawing, AColourProviderFramesAndFillsTheClientLessSix) {
  // The first colour fills and the second frames. The area is 20 x 10; three pixels less on either
  // side leave 14 x 4, so the frame starts at (103, 103), the fill at (104, 104), and (102, 102)
  // is outside.
  UIF::CUIFColorBitmapProvider p(UIF::CUIFColor(0, 0, 200), UIF::CUIFColor(200, 0, 0), UIF::CUIFAlignment());
  pegtest::Probe area(peg::PegRect(100, 100, 119, 109));
  pm->add(&area, false);
  pm->invalidate();
  area.beginDraw();
  p.draw(&area, UIF::CUIFAlignment(), 0, area.client(), nullptr);
  area.endDraw();
  EXPECT_EQ(p.getWidth(), 14);
  EXPECT_EQ(p.getHeight(), 4);
  EXPECT_EQ(shownPixel(103, 103), peg::pegRgb(200, 0, 0));
  EXPECT_EQ(shownPixel(104, 104), peg::pegRgb(0, 0, 200));
  EXPECT_NE(shownPixel(102, 102), peg::pegRgb(200, 0, 0));
  pm->remove(&area, false);
}

}  // namespace
}  // namespace bitmap_provider_test
