/*
 * Checks how a CUIFLoadableBitmapProvider gets, shares, counts and gives up its image. getBitmap
 * loads on demand, from a stream or else from a memory block, and answers with the fallback's
 * bitmap when neither has the image. The fixture's factory counts stream requests by name, and the
 * tests read a reload from that count, since a new bitmap may get the address of the old one.
 * Memory use and its limit are static, so one provider's load can unload another's image.
 */
#include "ui/framework/uif/loadable_bitmap_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_fixture.h"
#include "widget_fixture.h"
#include "ui/framework/uif/simple_bitmap_provider.h"

namespace loadable_bitmap_provider_test {
namespace {

using UIF::CUIFLoadableBitmapProvider;

// A provider held for the test's span.
struct SHeld {
  // Takes a reference of its own, so p must not be null. A provider fresh from new starts without
  // one and goes with the release at the end of the scope.
  explicit SHeld(CUIFLoadableBitmapProvider* p) : provider(p) { provider->addRef(); }
  ~SHeld() { provider->release(); }
  // A copy would release a reference it never took.
  SHeld(const SHeld&) = delete;
  SHeld& operator=(const SHeld&) = delete;
  CUIFLoadableBitmapProvider* provider;
  CUIFLoadableBitmapProvider* operator->() const { return provider; }
};

class LoadableProviders : public uiftest::ImageTest {};

TEST_F(LoadableProviders, OneNameIsOneObject) {
  SHeld a(CUIFLoadableBitmapProvider::getProvider("picture"));
  // The first provider is still held here, so equal pointers mean one object and not an address
  // used again.
  EXPECT_EQ(CUIFLoadableBitmapProvider::getProvider("picture"), a.provider);
  SHeld b(CUIFLoadableBitmapProvider::getProvider("rgb24"));
  EXPECT_NE(b.provider, a.provider);
}

TEST_F(LoadableProviders, TwoProvidersOfOneNameShareTheImage) {
  // Built with new, these are two separate objects, yet the second answers with the bitmap the
  // first has loaded and requests no stream.
  SHeld a(new CUIFLoadableBitmapProvider("picture", nullptr));
  SHeld b(new CUIFLoadableBitmapProvider("picture", nullptr));
  peg::PegBitmap* first = a->getBitmap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(b->getBitmap(), first);
  EXPECT_EQ(factory.streamRequests["picture"], 1);
  // Once the holder unloads, the other loads its own.
  a->unload();
  EXPECT_NE(b->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["picture"], 2);
}

TEST_F(LoadableProviders, CountLoadedBytesAndGiveThemBackOnUnload) {
  const std::size_t before = CUIFLoadableBitmapProvider::getMemoryUsage();
  SHeld a(new CUIFLoadableBitmapProvider("picture", nullptr));
  ASSERT_NE(a->getBitmap(), nullptr);
  EXPECT_EQ(CUIFLoadableBitmapProvider::getMemoryUsage(), before + 5 * 4 * 4);
  a->unload();
  EXPECT_EQ(CUIFLoadableBitmapProvider::getMemoryUsage(), before);
}

TEST_F(LoadableProviders, PastTheBudgetTheLeastRecentlyUsedOthersUnload) {
  SHeld oldest(new CUIFLoadableBitmapProvider("rgb24", nullptr));      // 60 bytes
  SHeld middle(new CUIFLoadableBitmapProvider("rgb32", nullptr));      // 60 bytes
  SHeld newest(new CUIFLoadableBitmapProvider("interlaced", nullptr));  // 324 bytes
  ASSERT_NE(oldest->getBitmap(), nullptr);
  ASSERT_NE(middle->getBitmap(), nullptr);
  // With the two small images loaded, used is 120 and the limit becomes 384. The newest brings the
  // total to 444; dropping the oldest gives exactly 384, which still fits.
  const std::size_t used = CUIFLoadableBitmapProvider::getMemoryUsage();
  // Room for the newest and one of the two small ones.
  CUIFLoadableBitmapProvider::setMemoryLimit(used - 60 + 324);
  ASSERT_NE(newest->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["rgb24"], 1);
  EXPECT_EQ(factory.streamRequests["rgb32"], 1);
  // The oldest went, the middle one stays loaded.
  EXPECT_NE(middle->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["rgb32"], 1);
  // The oldest is asked last, because loading it again goes past the limit and can push out
  // another image.
  EXPECT_NE(oldest->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["rgb24"], 2);
}

TEST_F(LoadableProviders, NeverEvictTheOneLoadingNorWithABudgetOf0) {
  SHeld small(new CUIFLoadableBitmapProvider("rgb24", nullptr));
  SHeld big(new CUIFLoadableBitmapProvider("interlaced", nullptr));
  ASSERT_NE(small->getBitmap(), nullptr);
  // 324 bytes exceed a limit of 1, yet the image being loaded stays, and the second call needs no
  // new request. The small one has to go.
  CUIFLoadableBitmapProvider::setMemoryLimit(1);
  EXPECT_NE(big->getBitmap(), nullptr);
  EXPECT_NE(big->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["interlaced"], 1);
  EXPECT_NE(small->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["rgb24"], 2);

  UIF::CUIFStreamedBitmapProvider::unloadAll();
  // A limit of 0 means no limit: with both loaded, the small one answers again and its count stays
  // at 3.
  CUIFLoadableBitmapProvider::setMemoryLimit(0);
  ASSERT_NE(small->getBitmap(), nullptr);
  ASSERT_NE(big->getBitmap(), nullptr);
  EXPECT_NE(small->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["rgb24"], 3);
  EXPECT_EQ(factory.streamRequests["interlaced"], 2);
}

TEST_F(LoadableProviders, WithoutImageTheFallbackAnswers) {
  std::uint32_t pixel = 0x123456;
  peg::PegBitmap compiled;
  compiled.width = 1;
  compiled.height = 1;
  compiled.pixels = reinterpret_cast<std::uint8_t*>(&pixel);
  auto* fallback = new UIF::CUIFSimpleBitmapProvider(&compiled);
  SHeld missing(new CUIFLoadableBitmapProvider("no_such_image", fallback));
  // The provider holds the one reference to the fallback, so the test has none to release.
  EXPECT_EQ(fallback->getRefCount(), 1);
  EXPECT_EQ(missing->getBitmap(), &compiled);
  // The memory path was asked too.
  EXPECT_EQ(factory.blockRequests, 1);
}

TEST_F(LoadableProviders, TheMemoryPathServesWhatNoStreamHas) {
  factory.blocks["block_only"] = {'p', 'e', 'g', 0, 24, 1, 0, 1, 0, 0, 0, 0, 0, 9, 8, 7};
  SHeld p(new CUIFLoadableBitmapProvider("block_only", nullptr));
  ASSERT_NE(p->getBitmap(), nullptr);
  EXPECT_EQ(uiftest::pixelOf(*p->getBitmap(), 0, 0), 0x090807u);
}

TEST_F(LoadableProviders, UnloadAllUnloadsAndInvalidatesTheWholeScreen) {
  SHeld a(CUIFLoadableBitmapProvider::getProvider("picture"));
  ASSERT_NE(a->getBitmap(), nullptr);
  // A draw empties the invalid rectangle, so what is found in it later comes from unloadAll.
  pm->beginDraw();
  pm->endDraw();
  ASSERT_TRUE(screen->invalidRect().isEmpty());
  UIF::CUIFStreamedBitmapProvider::unloadAll();
  EXPECT_EQ(screen->invalidRect(), pm->real());
  ASSERT_NE(a->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["picture"], 2);
}

// A widget's resources freed at level 2 are every loaded image of the
// screen, not only its own: the next drawing loads them again.
TEST_F(LoadableProviders, AWidgetFreeingItsResourcesAtLevelTwoUnloadsEveryImage) {
  SHeld a(CUIFLoadableBitmapProvider::getProvider("picture"));
  ASSERT_NE(a->getBitmap(), nullptr);
  uiftest::CTestWidget widget(0, 0, 10, 10, nullptr);
  // Level 1 leaves the images loaded, so the count stays at 1.
  widget.freeResources(1);
  ASSERT_NE(a->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["picture"], 1);
  widget.freeResources(2);
  ASSERT_NE(a->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["picture"], 2);
}

TEST_F(LoadableProviders, RefreshUnloadsAndReachesTheFallback) {
  struct SCounting : UIF::CUIFSimpleBitmapProvider {
    using CUIFSimpleBitmapProvider::CUIFSimpleBitmapProvider;
    void refresh() override { ++refreshed; }
    int refreshed = 0;
  };
  // The null bitmap is not needed, as the provider loads its own image. The refresh is passed on
  // even though the fallback was not in use.
  auto* fallback = new SCounting(nullptr);
  SHeld p(new CUIFLoadableBitmapProvider("picture", fallback));
  ASSERT_NE(p->getBitmap(), nullptr);
  p->refresh();
  EXPECT_EQ(fallback->refreshed, 1);
  ASSERT_NE(p->getBitmap(), nullptr);
  EXPECT_EQ(factory.streamRequests["picture"], 2);
}

}  // namespace
}  // namespace loadable_bitmap_provider_test
