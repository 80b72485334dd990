/*
 * Tests the visual aspect, which bundles the fill, frame, two bitmaps and two texts that a widget
 * shows in one state, and the descriptors that hold a provider with its alignment and drawing
 * details. An aspect makes its descriptors when they are first needed and copies them when it is
 * copied, while the providers inside are shared by reference count. Most ownership rules are
 * therefore checked through getRefCount, where one reference belongs to the test's own pointer.
 * The rest covers starting values, what counts as empty, and the refresh of bitmaps.
 */
#include "ui/framework/uif/visual_aspect.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "core/mmu/rc_ptr.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/text_provider.h"

namespace visual_aspect_test {
namespace {

using UIF::CUIFAlignment;
using UIF::CUIFBitmapDescriptor;
using UIF::CUIFColor;
using UIF::CUIFTextDescriptor;
using UIF::CUIFVisualAspect;

// A provider without a bitmap that counts its refreshes.
class CCountingProvider : public UIF::IUIFBitmapProvider {
 public:
  peg::PegBitmap* getBitmap() override { return nullptr; }
  void refresh() override { ++refreshes; }
  int refreshes = 0;
};

// The provider refers to the given characters without copying them, so the text has to outlive it.
MMU::CRcPtr<UIF::CUIFSimpleTextProvider> textOf(const char* text) {
  return MMU::CRcPtr<UIF::CUIFSimpleTextProvider>(new UIF::CUIFSimpleTextProvider(text, false));
}

// Compares the alignments getter by getter, so a difference in any one of the five parts is
// noticed.
bool sameAlignment(const CUIFAlignment& a, const CUIFAlignment& b) {
  return a.getShrink() == b.getShrink() && a.getHorizontalMode() == b.getHorizontalMode() &&
         a.getHorizontalOffset() == b.getHorizontalOffset() && a.getVerticalMode() == b.getVerticalMode() &&
         a.getVerticalOffset() == b.getVerticalOffset();
}

// Both kinds of descriptor start with the same modes and offsets and differ in the last argument,
// false for a bitmap and true for a text. A text colour starts neither set nor valid, so a text
// needs a colour before it can be seen.
TEST(UIFVisualAspect, DescriptorsStartWithTheirOwnDefaults) {
  MMU::CRcPtr<CUIFBitmapDescriptor> bitmap(new CUIFBitmapDescriptor);
  EXPECT_TRUE(sameAlignment(bitmap->getAlignment(), CUIFAlignment(1, 0, 1, 0, false)));
  EXPECT_EQ(bitmap->getDrawMode(), 0);
  EXPECT_EQ(bitmap->getProvider(), nullptr);
  MMU::CRcPtr<CUIFTextDescriptor> text(new CUIFTextDescriptor);
  EXPECT_TRUE(sameAlignment(text->getAlignment(), CUIFAlignment(1, 0, 1, 0, true)));
  EXPECT_EQ(text->getFont(), UIF::getUIFFont(3));
  EXPECT_FALSE(text->getColor().isSet());
  EXPECT_FALSE(text->getColor().isValid());
  EXPECT_EQ(text->getProvider(), nullptr);
  CUIFVisualAspect aspect(4);
  EXPECT_EQ(aspect.getState(), 4);
  EXPECT_EQ(aspect.drawMode(), 0);
  EXPECT_FALSE(aspect.fillColor().isSet());
  EXPECT_TRUE(aspect.hasNoFill());
  EXPECT_EQ(aspect.getBackgroundBitmap(), nullptr);
  EXPECT_EQ(aspect.getForegroundBitmap(), nullptr);
  EXPECT_EQ(aspect.getLabelText(), nullptr);
  EXPECT_EQ(aspect.valueTextDescriptor(), nullptr);
}

// backgroundBitmap and valueText fill an empty slot with a new descriptor, while
// getBackgroundBitmap and valueTextDescriptor just look and may answer null. Asking for one slot
// leaves the others empty. The count of 1 means that the aspect alone holds the descriptor, so the
// plain pointer is good only as long as the aspect keeps it.
TEST(UIFVisualAspect, DescriptorsAreMadeOnFirstUseOnly) {
  CUIFVisualAspect aspect(0);
  CUIFBitmapDescriptor* const background = aspect.backgroundBitmap();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(aspect.backgroundBitmap(), background);
  EXPECT_EQ(aspect.getBackgroundBitmap(), background);
  EXPECT_EQ(background->getRefCount(), 1);
  EXPECT_EQ(aspect.getForegroundBitmap(), nullptr);
  CUIFTextDescriptor* const value = aspect.valueText();
  EXPECT_EQ(aspect.valueTextDescriptor(), value);
  EXPECT_EQ(aspect.getLabelText(), nullptr);
}

TEST(UIFVisualAspect, SetBitmapReplacesTheProviderAndResetsTheDrawMode) {
  MMU::CRcPtr<CCountingProvider> first(new CCountingProvider), second(new CCountingProvider);
  MMU::CRcPtr<CUIFBitmapDescriptor> descriptor(new CUIFBitmapDescriptor);
  descriptor->setBitmap(first.get(), CUIFAlignment(0, 3, 2, 4, true));
  descriptor->setDrawMode(UIF::IUIFBitmapProvider::eDrawTiled);
  // One reference is the test's and one the descriptor's; replacing the bitmap gives the second
  // one back.
  EXPECT_EQ(first->getRefCount(), 2);
  descriptor->setBitmap(second.get(), CUIFAlignment(2, 1, 0, 0, false));
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(second->getRefCount(), 2);
  // setBitmap puts the draw mode back to 0, so a caller has to set the mode after the bitmap, not
  // before.
  EXPECT_EQ(descriptor->getDrawMode(), 0);
  EXPECT_TRUE(sameAlignment(descriptor->getAlignment(), CUIFAlignment(2, 1, 0, 0, false)));
  descriptor->setDrawMode(2);
  // Exchanges the provider alone, so mode 2 survives, unlike with setBitmap.
  descriptor->setProvider(first.get());
  EXPECT_EQ(descriptor->getDrawMode(), 2);
  EXPECT_EQ(descriptor->getProvider(), first.get());
}

TEST(UIFVisualAspect, NullSettersClearTheirSlotsAndReleaseWhatTheyHeld) {
  MMU::CRcPtr<CCountingProvider> provider(new CCountingProvider);
  auto text = textOf("Speed");
  MMU::CRcPtr<CUIFBitmapDescriptor> bitmap(new CUIFBitmapDescriptor);
  MMU::CRcPtr<CUIFTextDescriptor> label(new CUIFTextDescriptor);
  bitmap->setProvider(provider.get());
  label->setProvider(text.get());
  CUIFVisualAspect aspect(0);
  aspect.setBackgroundBitmap(bitmap.get());
  // One descriptor may sit in two slots. Each slot takes a reference, which makes 3 with the local
  // pointer.
  aspect.setForegroundBitmap(bitmap.get());
  aspect.setLabelText(label.get());
  aspect.setValueText(label.get());
  EXPECT_EQ(bitmap->getRefCount(), 3);
  EXPECT_EQ(label->getRefCount(), 3);
  aspect.setBackgroundBitmap(nullptr);
  aspect.setForegroundBitmap(nullptr);
  aspect.setLabelText(nullptr);
  aspect.setValueText(nullptr);
  EXPECT_EQ(aspect.getBackgroundBitmap(), nullptr);
  EXPECT_EQ(aspect.getForegroundBitmap(), nullptr);
  EXPECT_EQ(aspect.getLabelText(), nullptr);
  EXPECT_EQ(aspect.valueTextDescriptor(), nullptr);
  EXPECT_EQ(bitmap->getRefCount(), 1);
  EXPECT_EQ(label->getRefCount(), 1);
  // The descriptors have outlived the aspect's slots and still hold their providers; these calls
  // release them.
  bitmap->setProvider(nullptr);
  label->setProvider(nullptr);
  EXPECT_EQ(provider->getRefCount(), 1);
  EXPECT_EQ(text->getRefCount(), 1);
}

// The copy gets a descriptor of its own that shares the provider, so the count is 3: the local
// pointer, the source and the copy. The aspect's own drawMode, 7, is carried over, while the draw
// mode of the bitmap descriptor starts again at 0.
TEST(UIFVisualAspect, ACopyOfATiledBackgroundHasTheProviderAndAlignmentWithDrawModeZero) {
  MMU::CRcPtr<CCountingProvider> provider(new CCountingProvider);
  const CUIFAlignment alignment(0, 5, 2, 7, true);
  CUIFVisualAspect source(2);
  source.backgroundBitmap()->setBitmap(provider.get(), alignment);
  source.backgroundBitmap()->setDrawMode(UIF::IUIFBitmapProvider::eDrawTiled);
  source.drawMode() = 7;
  source.fillColor() = CUIFColor::fromValue(0x00102030);
  // This colour is set but not valid, an explicit absence that differs from a colour never set.
  // The copy has to keep that difference.
  source.frameColor() = CUIFColor(false);
  CUIFVisualAspect copy(source);
  ASSERT_NE(copy.getBackgroundBitmap(), nullptr);
  EXPECT_NE(copy.getBackgroundBitmap(), source.getBackgroundBitmap());
  EXPECT_EQ(copy.getBackgroundBitmap()->getProvider(), provider.get());
  EXPECT_TRUE(sameAlignment(copy.getBackgroundBitmap()->getAlignment(), alignment));
  EXPECT_EQ(copy.getBackgroundBitmap()->getDrawMode(), 0);
  EXPECT_EQ(copy.getForegroundBitmap(), nullptr);
  EXPECT_EQ(copy.getState(), 2);
  EXPECT_EQ(copy.drawMode(), 7);
  EXPECT_EQ(copy.fillColor().getValue(), 0x00102030u);
  EXPECT_TRUE(copy.frameColor().isSet());
  EXPECT_FALSE(copy.frameColor().isValid());
  EXPECT_EQ(provider->getRefCount(), 3);
}

TEST(UIFVisualAspect, ACopyTakesTheTextsAndReleasesWhatTheSourceLacks) {
  auto label = textOf("Stitch");
  peg::PegFont* const font = UIF::getUIFFont(0);
  CUIFVisualAspect source(0);
  source.labelText()->set(label.get(), CUIFAlignment(0, 2, 0, 1, false), CUIFColor::fromValue(0xFF0000),
                          font);
  CUIFVisualAspect target(5);
  // Fills two slots that are empty in the source, so that the assignment has something to remove.
  MMU::CRcPtr<CCountingProvider> provider(new CCountingProvider);
  target.foregroundBitmap()->setProvider(provider.get());
  target.valueText()->setProvider(label.get());
  target = source;
  EXPECT_EQ(target.getState(), 0);
  EXPECT_EQ(target.getForegroundBitmap(), nullptr);
  EXPECT_EQ(target.valueTextDescriptor(), nullptr);
  // Only the test's own reference is left, so the old descriptor is gone along with its hold on
  // the provider.
  EXPECT_EQ(provider->getRefCount(), 1);
  ASSERT_NE(target.getLabelText(), nullptr);
  // The descriptor is a new one, so changing a label in the target later does not change the
  // source. The text provider in it is the same object.
  EXPECT_NE(target.getLabelText(), source.getLabelText());
  EXPECT_EQ(target.getLabelText()->getProvider(), label.get());
  EXPECT_EQ(target.getLabelText()->getFont(), font);
  EXPECT_EQ(target.getLabelText()->getColor().getValue(), 0xFF0000u);
  EXPECT_TRUE(sameAlignment(target.getLabelText()->getAlignment(), CUIFAlignment(0, 2, 0, 1, false)));
}

// Assigning an aspect to itself trips an assertion instead of quietly doing nothing, so a caller
// has to rule that out beforehand.
TEST(UIFVisualAspect, CopyingAnAspectOntoItselfAsserts) {
  CUIFVisualAspect aspect(0);
  CUIFVisualAspect& same = aspect;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { aspect = same; }), "uif/cuifvisualaspect");
}

// A fill or frame counts as soon as its colour is valid, a bitmap as soon as its descriptor has a
// provider, and a text only with both a provider and a valid colour. The colour value 0 is valid,
// so a black fill makes the aspect not empty.
TEST(UIFVisualAspect, IsEmptyUntilSomethingWouldBeDrawn) {
  MMU::CRcPtr<CCountingProvider> provider(new CCountingProvider);
  auto text = textOf("Zigzag");
  struct SCase {
    const char* name;
    // Some of the functions capture provider and text by reference, so the table must not outlive
    // those two.
    std::function<void(CUIFVisualAspect&)> fill;
    bool empty;
  };
  const std::array<SCase, 9> cases{{
      {"fresh", [](CUIFVisualAspect&) {}, true},
      {"a valid fill", [](CUIFVisualAspect& a) { a.fillColor() = CUIFColor::fromValue(0); }, false},
      {"a valid frame", [](CUIFVisualAspect& a) { a.frameColor().setRgb(1, 2, 3); }, false},
      {"an explicit absence of fill", [](CUIFVisualAspect& a) { a.fillColor() = CUIFColor(false); }, true},
      {"a label with a text but an invalid colour",
       [&](CUIFVisualAspect& a) { a.labelText()->setProvider(text.get()); }, true},
      {"a label with a text and a valid colour",
       [&](CUIFVisualAspect& a) {
         a.labelText()->set(text.get(), CUIFAlignment(), CUIFColor::fromValue(0), UIF::getUIFFont(3));
       },
       false},
      {"a value colour without a text",
       [](CUIFVisualAspect& a) {
         a.valueText()->set(nullptr, CUIFAlignment(), CUIFColor::fromValue(0), UIF::getUIFFont(3));
       },
       true},
      {"bitmap descriptors without providers",
       [](CUIFVisualAspect& a) {
         // Called for their side effect: each call makes a descriptor, still without a provider.
         a.backgroundBitmap();
         a.foregroundBitmap();
       },
       true},
      {"a foreground bitmap", [&](CUIFVisualAspect& a) { a.foregroundBitmap()->setProvider(provider.get()); },
       false},
  }};
  for (const SCase& c : cases) {
    // A new aspect for each case, because fill leaves its changes behind.
    CUIFVisualAspect aspect(0);
    c.fill(aspect);
    EXPECT_EQ(aspect.isEmpty(), c.empty) << c.name;
  }
}

TEST(UIFVisualAspect, RefreshBitmapsRefreshesTheProvidersOfBothBitmaps) {
  MMU::CRcPtr<CCountingProvider> background(new CCountingProvider), foreground(new CCountingProvider);
  CUIFVisualAspect aspect(0);
  aspect.refreshBitmaps();  // no descriptors yet
  aspect.foregroundBitmap();
  aspect.refreshBitmaps();  // a descriptor without provider
  aspect.backgroundBitmap()->setProvider(background.get());
  aspect.foregroundBitmap()->setProvider(foreground.get());
  aspect.refreshBitmaps();
  // One refresh each: the two earlier calls found no descriptor or no provider and had to get past
  // that without a crash.
  EXPECT_EQ(background->refreshes, 1);
  EXPECT_EQ(foreground->refreshes, 1);
}

}  // namespace
}  // namespace visual_aspect_test
