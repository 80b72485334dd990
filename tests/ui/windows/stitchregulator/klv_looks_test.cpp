// The stitch-regulator window's statics: its 82 looks (63 the sewing
// window's records, 19 of its own), the disabled pattern row, and its
// pictures as a new provider for every call.
#include "ui/windows/stitchregulator/klv_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "support/assertion_catcher.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/windows/sewing/sewing_looks.h"

namespace klv_looks_test {
namespace {

using UICMirel1::stitchregulator::ELook;
using UICMirel1::stitchregulator::findKlvLook;
using UICMirel1::stitchregulator::klvLook;
using UICMirel1::stitchregulator::klvLooks;
using UICMirel1::stitchregulator::klvPicture;

// The loop runs by index because the position in the table is also the ELook value handed to
// isSharedLook. The set of names proves uniqueness: a duplicate name would leave it with fewer
// than 82 entries.
TEST(KlvLooks, AreEightyTwoNamedLooksOfWhichTheSewingWindowHasSixtyThree) {
  ASSERT_EQ(klvLooks().size(), 82u);
  std::set<std::string> names;
  std::size_t shared = 0;
  for (std::size_t i = 0; i < klvLooks().size(); ++i) {
    const auto& look = klvLooks()[i];
    SCOPED_TRACE(look.name);
    names.insert(look.name);
    // The lookup is compared by address, so it has to return the table's own record and not an
    // equal copy.
    EXPECT_EQ(findKlvLook(look.name), &look);
    EXPECT_FALSE(look.aspects.empty());
    EXPECT_EQ(look.picture, &klvPicture);
    const auto* sewing = UICMirel1::sewing::findSewingLook(look.name);
    const bool isShared = UICMirel1::stitchregulator::isSharedLook(static_cast<ELook>(i));
    EXPECT_EQ(sewing != nullptr, isShared);
    // A shared look is the sewing window's record, state by state.
    if (isShared) {
      ++shared;
      // Equal data pointers mean both windows use the same storage for the states, so a change to
      // the sewing window's record shows here too.
      EXPECT_EQ(look.aspects.data(), sewing->aspects.data());
      EXPECT_EQ(look.aspects.size(), sewing->aspects.size());
    }
  }
  EXPECT_EQ(names.size(), 82u);
  EXPECT_EQ(shared, 63u);
  EXPECT_STREQ(klvLook(ELook::BUTTONBIG_ROW).name, "BUTTONBIG_ROW");
  EXPECT_STREQ(klvLook(ELook::SWGBACKGROUND_HOURGLASS).name, "SWGBACKGROUND_HOURGLASS");
  // "BUTTONBIG" is the beginning of an existing name, which proves that the lookup matches whole
  // names and answers null otherwise.
  EXPECT_EQ(findKlvLook("BUTTONBIG"), nullptr);
}

// The relative luminance of a colour and the contrast of two, as the
// readability of text is measured.
double luminance(const UICMirel1::builder::SColour& c) {
  // Turns a channel of 0 to 255 into linear light by the sRGB curve. For 0x4D: 77 / 255 = 0.302,
  // above the linear part, and ((0.302 + 0.055) / 1.055)^2.4 is about 0.074.
  const auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so a grey has the luminance of its single channel value and white has
  // 1.
  return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}
double contrast(const UICMirel1::builder::SColour& a, const UICMirel1::builder::SColour& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The lighter colour is put on top, so the order of the arguments does not matter. The result
  // runs from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The stitch length on the regulator's light page is written on a field of
// its own, in every state a colour that reads on it.
TEST(KlvLooks, TheStitchLengthIsWrittenOnAGroundItReadsOn) {
  const auto& field = klvLook(ELook::STITCHLENGTH_FIELD);
  // Checked before the loop, since a look without states would let the loop pass without testing
  // anything.
  ASSERT_EQ(field.aspects.size(), 3u);
  for (const auto& aspect : field.aspects) {
    SCOPED_TRACE(aspect.state);
    ASSERT_TRUE(aspect.fill.set) << "a ground of its own";
    ASSERT_TRUE(aspect.value.shown);
    // 4.5 is the contrast the WCAG asks for normal text at level AA.
    EXPECT_GE(contrast(aspect.value.colour, aspect.fill), 4.5);
  }
}

TEST(KlvPictures, AreTheSeventyThreeNamesTheLooksShowAndOneProviderOfNone) {
  const auto providers = UICMirel1::stitchregulator::klvProviderNames();
  // The 75 entries are 74 names and a closing null. As 74 names make 73 different ones, exactly
  // one name is listed twice.
  ASSERT_EQ(providers.size(), 75u);
  EXPECT_EQ(providers.back(), nullptr);
  std::set<std::string> listed;
  for (const char* name : providers.first(74)) {
    ASSERT_NE(name, nullptr);
    listed.insert(name);
  }
  EXPECT_EQ(listed.size(), 73u);
  std::set<std::string> shown;
  for (const auto& look : klvLooks()) {
    for (const auto& aspect : look.aspects) {
      for (const char* name : {aspect.background, aspect.foreground}) {
        // A null pointer and an empty string both stand for no picture and are left out of the
        // comparison.
        if (name != nullptr && *name != '\0') shown.insert(name);
      }
    }
  }
  // Comparing the sets works both ways: it fails for a picture a look shows but the list lacks,
  // and for a listed name that no look shows.
  EXPECT_EQ(shown, listed);
}

class KlvLookAspects : public uiftest::CWidgetTest {
 protected:
  // The widget goes before the base fixture's teardown. Left to the destructor, it would outlive
  // that teardown.
  void TearDown() override {
    widget_.reset();
    uiftest::CWidgetTest::TearDown();
  }
  // Replaces the widget of the call before, so a reference from an earlier call is no longer valid
  // after the next one.
  UIF::CUIFWidget& dressed(ELook look) {
    widget_ = std::make_unique<UIF::CUIFPanel>(0, 0, 80, 80, 0, 0);
    UICMirel1::builder::applyLook(widget_.get(), klvLook(look), nullptr);
    return *widget_;
  }
  // Tells three cases apart: "-" for no descriptor, the name for a loadable picture, and "" for a
  // descriptor whose provider is missing or of another type.
  static std::string nameOf(UIF::CUIFBitmapDescriptor* descriptor) {
    if (descriptor == nullptr) return "-";
    auto* provider = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(descriptor->getProvider());
    return provider != nullptr ? provider->getName() : "";
  }

 private:
  std::unique_ptr<UIF::CUIFPanel> widget_;
};

TEST_F(KlvLookAspects, ADisabledPatternRowShowsTheNormalTextOverTheForbiddenSignWithoutTheModelsPicture) {
  UIF::CUIFWidget& row = dressed(ELook::BUTTONBIG_ROW);
  UIF::CUIFVisualAspect* normal = row.findVisualAspect(0);
  UIF::CUIFVisualAspect* disabled = row.findVisualAspect(1);
  UIF::CUIFVisualAspect* selected = row.findVisualAspect(2);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(disabled, nullptr);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(nameOf(normal->getBackgroundBitmap()), "BUTTONBIGNORMAL");
  // The model's picture in the normal state, 27 pixels from the top.
  ASSERT_NE(normal->getForegroundBitmap(), nullptr);
  // The descriptor exists but has no provider: the look settles only the place of the picture.
  EXPECT_EQ(normal->getForegroundBitmap()->getProvider(), nullptr);
  EXPECT_EQ(normal->getForegroundBitmap()->getAlignment().getVerticalOffset(), 27);
  EXPECT_EQ(nameOf(disabled->getBackgroundBitmap()), "FORBIDDEN");
  UIF::CUIFBitmapDescriptor* none = disabled->getForegroundBitmap();
  EXPECT_TRUE(none == nullptr || none->getAlignment().getVerticalOffset() != 27) << "no model picture";
  ASSERT_NE(disabled->valueTextDescriptor(), nullptr);
  // The mask drops the top byte and compares the 24 colour bits alone.
  EXPECT_EQ(disabled->valueTextDescriptor()->getColor().getValue() & 0xFFFFFFu, 0x4D4D4Du);
  EXPECT_EQ(disabled->valueTextDescriptor()->getFont(), UIF::getUIFFont(2));
  EXPECT_EQ(nameOf(selected->getBackgroundBitmap()), "BUTTONBIGSEL");
  // The selected state puts the picture one pixel lower than the normal state's 27.
  EXPECT_EQ(selected->getForegroundBitmap()->getAlignment().getVerticalOffset(), 28);
}

TEST_F(KlvLookAspects, EachCallGivesANewProviderOfItsOwnSeeThroughButTheBackground) {
  // Both providers are held at the same time, so different addresses really mean different
  // objects. Had the first been released, the second could have taken its address.
  MMU::CRcPtr<UIF::IUIFBitmapProvider> first(klvPicture("LOCK"));
  MMU::CRcPtr<UIF::IUIFBitmapProvider> second(klvPicture("LOCK"));
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(first.get(), UIF::CUIFLoadableBitmapProvider::getProvider("LOCK"));
  auto* lock = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(first.get());
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->hasTransparentColor());
  // White is the colour left out when the picture is drawn; the top byte is ignored.
  EXPECT_EQ(lock->getTransparentColor() & 0xFFFFFFu, 0xFFFFFFu);
  MMU::CRcPtr<UIF::IUIFBitmapProvider> background(klvPicture("SWGBACKGROUND"));
  auto* whole = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(background.get());
  ASSERT_NE(whole, nullptr);
  EXPECT_FALSE(whole->hasTransparentColor());
  // Two widgets of one look hold two providers.
  auto a = std::make_unique<UIF::CUIFPanel>(0, 0, 50, 50, 0, 0);
  auto b = std::make_unique<UIF::CUIFPanel>(0, 0, 50, 50, 0, 0);
  UICMirel1::builder::applyLook(a.get(), klvLook(ELook::BUTTON_AUDIO), nullptr);
  UICMirel1::builder::applyLook(b.get(), klvLook(ELook::BUTTON_AUDIO), nullptr);
  EXPECT_NE(a->findVisualAspect(0)->getBackgroundBitmap()->getProvider(),
            b->findVisualAspect(0)->getBackgroundBitmap()->getProvider());
  EXPECT_EQ(nameOf(b->findVisualAspect(2)->getForegroundBitmap()), "AUDIO_ON");
}

// The call sits in a lambda so that the helper can run it and return the source path the assertion
// reports.
TEST(KlvPictures, ANameTheWindowDoesNotKnowIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)klvPicture("SUBDIVIDER"); }), "uicmirel1/defaultconfig/cuiwinklv");
}

}  // namespace
}  // namespace klv_looks_test
