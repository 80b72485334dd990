// The sewing window's looks and pictures: the looks as one table of records
// (what a look sets in each state, what it leaves, and how the disabled
// states follow the state they come from), and the pictures as one shared
// provider per name with the background drawn whole.
#include "ui/windows/sewing/sewing_looks.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/windows/sewing/sewing_pictures.h"

namespace sewing_looks_test {
namespace {

using UICMirel1::sewing::ELook;
using UICMirel1::sewing::sewingLook;
using UICMirel1::sewing::sewingLooks;
using UICMirel1::sewing::sewingPicture;

TEST(SewingLooks, AreTwoHundredTwentyLooksEachFoundByItsOwnName) {
  ASSERT_EQ(sewingLooks().size(), 220u);
  std::set<std::string> names;
  for (const auto& look : sewingLooks()) {
    names.insert(look.name);
    EXPECT_EQ(UICMirel1::sewing::findSewingLook(look.name), &look) << look.name;
    EXPECT_FALSE(look.aspects.empty()) << look.name;
  }
  EXPECT_EQ(names.size(), 220u);
  EXPECT_STREQ(sewingLook(ELook::BUTTONSL2_VALUE).name, "BUTTONSL2_VALUE");
  EXPECT_STREQ(sewingLook(ELook::SWGBACKGROUND_HOURGLASS).name, "SWGBACKGROUND_HOURGLASS");
  EXPECT_EQ(UICMirel1::sewing::findSewingLook("BUTTON_DELETE_TWICE"), nullptr);
}

TEST(SewingPictures, AreTheNamesTheLooksShowAndNoOthers) {
  std::set<std::string> shown;
  for (const auto& look : sewingLooks()) {
    for (const auto& aspect : look.aspects) {
      for (const char* name : {aspect.background, aspect.foreground}) {
        if (name != nullptr && *name != '\0') shown.insert(name);
      }
    }
  }
  std::set<std::string> listed;
  for (const auto& picture : UICMirel1::sewing::sewingPictures()) listed.insert(picture.name);
  EXPECT_EQ(UICMirel1::sewing::sewingPictures().size(), 167u);
  EXPECT_EQ(shown, listed);
}

// The kit, and every provider gone after each test.
class SewingLookAspects : public uiftest::CWidgetTest {
 protected:
  void TearDown() override {
    widget_.reset();
    uiftest::CWidgetTest::TearDown();
  }
  UIF::CUIFWidget& dressed(ELook look) {
    widget_ = std::make_unique<UIF::CUIFPanel>(0, 0, 80, 80, 0, 0);
    UICMirel1::builder::applyLook(widget_.get(), sewingLook(look), nullptr);
    return *widget_;
  }

 private:
  std::unique_ptr<UIF::CUIFPanel> widget_;
};

// What a descriptor holds: the picture's name ("" for an empty descriptor,
// "-" for none) and where it goes.
struct SPictureSeen {
  const char* name;
  int horizontal;
  int horizontalOffset;
  int vertical;
  int verticalOffset;
};
constexpr SPictureSeen kNoPicture{"-", 0, 0, 0, 0};
// A text: "-" for none; its fixed text ("" for the model's), whether its
// colour is drawn, the colour, the font.
struct STextSeen {
  const char* fixed;
  bool drawn;
  std::uint32_t rgb;
  int font;
  int horizontal;
  int horizontalOffset;
};
constexpr STextSeen kNoText{"-", false, 0, 0, 0, 0};

struct SAspectCase {
  ELook look;
  int state;
  int drawMode;
  SPictureSeen background;
  SPictureSeen foreground;
  STextSeen label;
  STextSeen value;
};

void expectPicture(UIF::CUIFBitmapDescriptor* d, const SPictureSeen& seen, const char* which) {
  SCOPED_TRACE(which);
  if (std::string(seen.name) == "-") {
    EXPECT_TRUE(d == nullptr || d->getProvider() == nullptr);
    if (d != nullptr) {
      EXPECT_NE(std::string(seen.name), "");
    }
    return;
  }
  ASSERT_NE(d, nullptr);
  if (*seen.name == '\0') {
    EXPECT_EQ(d->getProvider(), nullptr);
  } else {
    auto* provider = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(d->getProvider());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->getName(), seen.name);
  }
  EXPECT_EQ(d->getAlignment().getHorizontalMode(), seen.horizontal);
  EXPECT_EQ(d->getAlignment().getHorizontalOffset(), seen.horizontalOffset);
  EXPECT_EQ(d->getAlignment().getVerticalMode(), seen.vertical);
  EXPECT_EQ(d->getAlignment().getVerticalOffset(), seen.verticalOffset);
}

void expectText(UIF::CUIFTextDescriptor* d, const STextSeen& seen, const char* which) {
  SCOPED_TRACE(which);
  if (std::string(seen.fixed) == "-") {
    EXPECT_EQ(d, nullptr);
    return;
  }
  ASSERT_NE(d, nullptr);
  if (*seen.fixed == '\0') {
    EXPECT_EQ(d->getProvider(), nullptr);
  } else {
    ASSERT_NE(d->getProvider(), nullptr);
    EXPECT_STREQ(d->getProvider()->getText(), seen.fixed);
  }
  EXPECT_TRUE(d->getColor().isSet());
  EXPECT_EQ(d->getColor().isValid(), seen.drawn);
  if (seen.drawn) {
    EXPECT_EQ(d->getColor().getValue() & 0xFFFFFFFFu, seen.rgb);
  }
  EXPECT_EQ(d->getFont(), UIF::getUIFFont(seen.font));
  EXPECT_EQ(d->getAlignment().getHorizontalMode(), seen.horizontal);
  EXPECT_EQ(d->getAlignment().getHorizontalOffset(), seen.horizontalOffset);
}

TEST_F(SewingLookAspects, EachStateHoldsWhatItsRecordSays) {
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  constexpr std::uint32_t kYellow = 0xFFFF00;
  constexpr std::uint32_t kBlack = 0x000000;
  constexpr std::array<SAspectCase, 9> cases{{
      // The stitch length's value: white on its picture, yellow and bold when
      // changed, and locked: the lock at the top edge and no picture under it.
      {ELook::BUTTONSL2_VALUE, 0, 1, {"BUTTONSL2NORMAL", 1, 0, 1, 0}, kNoPicture, kNoText, {"", true, kWhite, 3, 1, 0}},
      {ELook::BUTTONSL2_VALUE, 2, 1, {"BUTTONSL2NORMAL", 1, 0, 1, 0}, kNoPicture, kNoText, {"", true, kYellow, 4, 1, 0}},
      {ELook::BUTTONSL2_VALUE, 4, 1, kNoPicture, {"LOCK", 1, 0, 0, 0}, kNoText, {"", true, kWhite, 4, 1, 0}},
      // The repeat counter: the "x" is there but not drawn until selected.
      {ELook::PATTERNEND_X, 0, 1, kNoPicture, kNoPicture, {"x", false, 0, 3, 2, 3}, kNoText},
      {ELook::PATTERNEND_X, 2, 1, {"PATTERNEND1-9", 2, 7, 1, 0}, kNoPicture, {"x", true, kBlack, 3, 2, 3},
       {"", true, kBlack, 3, 2, 2}},
      // The pattern key: the disabled states keep the texts of the state they
      // come from and show the forbidden sign over the model's picture.
      {ELook::BUTTONBIG, 1, 1, {"FORBIDDEN", 1, 0, 1, 0}, {"", 1, 0, 0, 27}, kNoText,
       {"", true, 0x4D4D4D, 2, 2, 2}},
      {ELook::BUTTONBIG, 3, 1, {"FORBIDDEN", 0, 2, 2, 5}, {"", 1, 0, 0, 28}, kNoText, {"", true, kBlack, 2, 2, 2}},
      // A fixed label of the look's own over the model's value.
      {ELook::MM_VALUE, 0, 1, kNoPicture, kNoPicture, {"mm", true, kBlack, 3, 1, 0}, {"", true, kBlack, 3, 1, 0}},
      // A see-through fill.
      {ELook::FILL_BLUE_A135, 0, 2, kNoPicture, kNoPicture, kNoText, kNoText},
  }};
  for (const SAspectCase& c : cases) {
    SCOPED_TRACE(std::string(sewingLook(c.look).name) + " state " + std::to_string(c.state));
    UIF::CUIFVisualAspect* aspect = dressed(c.look).findVisualAspect(c.state);
    ASSERT_NE(aspect, nullptr);
    EXPECT_EQ(aspect->drawMode(), c.drawMode);
    expectPicture(aspect->getBackgroundBitmap(), c.background, "background");
    expectPicture(aspect->getForegroundBitmap(), c.foreground, "foreground");
    expectText(aspect->getLabelText(), c.label, "label");
    expectText(aspect->valueTextDescriptor(), c.value, "value");
  }
}

TEST_F(SewingLookAspects, AStateTheRecordDoesNotNameIsLeftAlone) {
  UIF::CUIFWidget& counter = dressed(ELook::PATTERNEND_X);
  for (const int state : {1, 3, 4, 5}) EXPECT_EQ(counter.findVisualAspect(state), nullptr) << state;
  UIF::CUIFWidget& plain = dressed(ELook::PLAIN);
  EXPECT_NE(plain.findVisualAspect(0), nullptr);
  EXPECT_EQ(plain.findVisualAspect(2), nullptr);
  // The disabled state of a derived look keeps the normal state's fill.
  UIF::CUIFWidget& blue = dressed(ELook::FILL_BLUE_A135);
  ASSERT_NE(blue.findVisualAspect(0), nullptr);
  EXPECT_EQ(blue.findVisualAspect(0)->fillColor().getValue(), UIF::CUIFColor(50, 50, 255, 135).getValue());
  EXPECT_EQ(blue.findVisualAspect(1), nullptr);
}

TEST_F(SewingLookAspects, OnePictureNameIsOneSharedProviderWhicheverLookAsks) {
  auto a = std::make_unique<UIF::CUIFPanel>(0, 0, 50, 50, 0, 0);
  auto b = std::make_unique<UIF::CUIFPanel>(0, 0, 50, 50, 0, 0);
  UICMirel1::builder::applyLook(a.get(), sewingLook(ELook::DELETE), nullptr);
  UICMirel1::builder::applyLook(b.get(), sewingLook(ELook::BUTTON_DELETE), nullptr);
  UIF::IUIFBitmapProvider* bin = a->findVisualAspect(0)->getBackgroundBitmap()->getProvider();
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(b->findVisualAspect(0)->getForegroundBitmap()->getProvider(), bin);
  EXPECT_EQ(sewingPicture("DELETE"), bin);
  EXPECT_EQ(b->findVisualAspect(2)->getForegroundBitmap()->getProvider(), bin);
}

TEST_F(SewingLookAspects, TheBackgroundIsDrawnWholeUnlessAnotherWindowMadeItsWhiteSeeThrough) {
  auto root = std::make_unique<UIF::CUIFPanel>(0, 0, 480, 272, 0, 0);
  UICMirel1::builder::applyLook(root.get(), sewingLook(ELook::SWGBACKGROUND), nullptr);
  auto* background = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(
      root->findVisualAspect(0)->getBackgroundBitmap()->getProvider());
  ASSERT_NE(background, nullptr);
  EXPECT_FALSE(background->hasTransparentColor());
  // Every other picture of the window drops its white.
  auto held = std::make_unique<UIF::CUIFPanel>(0, 0, 50, 50, 0, 0);
  UICMirel1::builder::applyLook(held.get(), sewingLook(ELook::LOCK_PRESSED), nullptr);
  auto* lock = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(sewingPicture("LOCK"));
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(held->findVisualAspect(4)->getForegroundBitmap()->getProvider(), lock);
  EXPECT_TRUE(lock->hasTransparentColor());
  EXPECT_EQ(lock->getTransparentColor() & 0xFFFFFFu, 0xFFFFFFu);
  // Another window's look of the same picture drops it on the one provider,
  // and asking again here does not take that back.
  UICMirel1::builder::sharedPicture("SWGBACKGROUND");
  EXPECT_TRUE(background->hasTransparentColor());
  EXPECT_EQ(sewingPicture("SWGBACKGROUND"), background);
  EXPECT_TRUE(background->hasTransparentColor());
}

}  // namespace
}  // namespace sewing_looks_test
