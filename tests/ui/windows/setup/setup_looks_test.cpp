// The setup window's bitmap table and its looks: one shared provider per
// name for both entries of it, every picture but the window's background
// drawn without its white, the background keeping its white until another
// window's provider of that name takes it out; each look family's states,
// pictures, colours and texts, the disabled states derived from the state
// before them with only what their rows add.
#include "ui/windows/setup/setup_looks.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <string>
#include <vector>

#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/windows/picture_table_checks.h"
#include "ui/windows/setup/setup_pictures.h"

namespace setup_looks_test {
namespace {

using UICMirel1::builder::applyLook;
using UICMirel1::setup::ESetupLook;
using UICMirel1::setup::setupLook;
using UICMirel1::setup::setupPictures;

std::string pictureName(UIF::CUIFBitmapDescriptor* descriptor) {
  auto* provider =
      descriptor != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(descriptor->getProvider()) : nullptr;
  return provider != nullptr ? std::string(provider->getName()) : std::string();
}

bool seeThroughWhite(const char* name) {
  auto* provider = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(UIF::CUIFLoadableBitmapProvider::getProvider(name));
  return provider != nullptr && provider->hasTransparentColor() &&
         (provider->getTransparentColor() & 0xFFFFFFu) == 0xFFFFFFu;
}

// A text descriptor that draws: one with a valid colour.
bool textShown(const UIF::CUIFTextDescriptor* text) { return text != nullptr && text->getColor().isValid(); }

class SetupLooks : public uiftest::CWidgetTest {};

TEST_F(SetupLooks, EveryEntryOfANameGivesItsOneSharedProviderTheBackgroundKeepingItsWhite) {
  ASSERT_EQ(setupPictures().size(), 116u);
  windowstest::expectOneSharedProviderPerName(setupPictures(), UICMirel1::builder::pictureOf, 110,
                                              {"LIGHT", "QUESTIONMARK", "AUDIO_ON", "EYE_OPEN", "HOURGLASS_SMALL"});
  std::set<std::string> keepingWhite;
  for (const auto& entry : setupPictures()) {
    if (entry.name == nullptr) continue;
    (void)UICMirel1::setup::setupPicture(entry.name);
    if (!seeThroughWhite(entry.name)) keepingWhite.insert(entry.name);
  }
  EXPECT_EQ(keepingWhite, std::set<std::string>{"SWGBACKGROUND"});
}

// The setup window's background is the shared provider of its name: it stays
// whole after the setup window's look until another window's provider of
// that name takes its white out, and the setup window's does not put it back.
TEST_F(SetupLooks, TheBackgroundKeepsItsWhiteUntilAnotherWindowTakesItOut) {
  UIF::CUIFPanel root(0, 0, 480, 272, 0, 0);
  applyLook(&root, setupLook(ESetupLook::dressRootBackground), nullptr);
  EXPECT_EQ(pictureName(root.findVisualAspect(0)->getBackgroundBitmap()), "SWGBACKGROUND");
  EXPECT_FALSE(seeThroughWhite("SWGBACKGROUND"));
  (void)UICMirel1::builder::sharedPicture("SWGBACKGROUND");
  UIF::CUIFPanel again(0, 0, 480, 272, 0, 0);
  applyLook(&again, setupLook(ESetupLook::dressRootBackground), nullptr);
  EXPECT_TRUE(seeThroughWhite("SWGBACKGROUND"));
  EXPECT_EQ(again.findVisualAspect(0)->getBackgroundBitmap()->getProvider(),
            root.findVisualAspect(0)->getBackgroundBitmap()->getProvider());
}

TEST_F(SetupLooks, TheLooksAreNamedByTheirDressersAndNameOnlyPicturesOfTheTable) {
  ASSERT_EQ(UICMirel1::setup::setupPictureLooks().size(), 97u);
  ASSERT_EQ(UICMirel1::setup::setupTextLooks().size(), 68u);
  struct SName {
    ESetupLook look;
    const char* name;
  };
  for (const SName& c : {SName{ESetupLook::dressPlain, "dressPlain"},
                         SName{ESetupLook::dressPictureEsc, "dressPictureEsc"},
                         SName{ESetupLook::dressPictureButtonAs1G, "dressPictureButtonAs1G"},
                         SName{ESetupLook::dressOkBusyButton, "dressOkBusyButton"},
                         SName{ESetupLook::dressTileLcd, "dressTileLcd"},
                         SName{ESetupLook::dressScrollDown, "dressScrollDown"},
                         SName{ESetupLook::dressValueText, "dressValueText"},
                         SName{ESetupLook::dressPinkScrollUp, "dressPinkScrollUp"},
                         SName{ESetupLook::dressPercentBar, "dressPercentBar"}}) {
    EXPECT_STREQ(setupLook(c.look).name, c.name);
  }
  std::set<std::string> names;
  for (const auto& looks : {UICMirel1::setup::setupPictureLooks(), UICMirel1::setup::setupTextLooks()}) {
    for (const auto& look : looks) {
      EXPECT_TRUE(names.insert(look.name).second) << look.name << " twice";
      EXPECT_FALSE(look.aspects.empty()) << look.name;
      for (const auto& aspect : look.aspects) {
        for (const char* name : {aspect.background, aspect.foreground}) {
          if (name != nullptr && *name != '\0') {
            EXPECT_NE(UICMirel1::setup::findSetupPicture(name), nullptr) << look.name << ": " << name;
          }
        }
      }
    }
  }
}

// A row per look family: the states the look has, and each state's
// background and foreground picture ("" none, "-" no aspect).
struct SFamilyCase {
  ESetupLook look;
  std::vector<int> states;
  const char* normalBack;
  const char* normalFront;
  const char* selectedBack;
  const char* selectedFront;
};

TEST_F(SetupLooks, EachFamilyHasItsStatesAndPictures) {
  const SFamilyCase cases[] = {
      {ESetupLook::dressPlain, {0}, "", "", "-", "-"},
      {ESetupLook::dressPlainSelectable, {0, 2}, "", "", "", ""},
      {ESetupLook::dressDialog, {0}, "DIALOG", "", "-", "-"},
      {ESetupLook::dressPictureButtonLcd, {0, 2}, "LCD", "", "LCD", ""},
      {ESetupLook::dressOkBusyButton, {0, 2}, "BUTTON_OK", "", "", "HOURGLASS_SMALL"},
      {ESetupLook::dressTileLcd, {0, 2}, "BUTTON60NORMAL", "LCD", "BUTTON60NORMAL", "LCD"},
      {ESetupLook::dressToggleLight, {0, 2}, "BUTTONNORMAL", "LIGHT", "BUTTONSEL", "LIGHT"},
      {ESetupLook::dressToggleSecuringFunctionInverse, {0, 2}, "BUTTONSEL", "SECURINGFUNCTION", "BUTTONNORMAL",
       "SECURINGFUNCTION"},
      {ESetupLook::dressBigButtonAs6H, {0}, "BUTTONBIGNORMAL", "AS6-H", "-", "-"},
      {ESetupLook::dressColourTile, {0, 2}, "BUTTON70NORMAL", "", "BUTTON70SEL2", ""},
      {ESetupLook::dressToggleFrame, {0, 2}, "BUTTONNORMAL", "", "BUTTONSEL", ""},
      {ESetupLook::dressPreviousPage, {0, 1, 2, 3}, "", "PREVIOUS_PAGE_ENABLED", "", "PREVIOUS_PAGE_ENABLED"},
      {ESetupLook::dressValueScrollUp, {0, 1, 2, 3, 4}, "", "SCROLLUPENABLED", "", "SCROLLUPENABLED"},
      {ESetupLook::dressValueButtonSel, {0, 1, 2}, "", "", "BUTTONSEL", ""},
      {ESetupLook::dressValueButtonSelTop, {0, 2, 3}, "", "", "BUTTONSEL", ""},
      {ESetupLook::dressGreyEscButton, {0, 2}, "ESC", "", "", ""},
      {ESetupLook::dressPinkScrollUp, {0, 1, 2}, "", "SCROLLUP", "", "SCROLLUP"},
      {ESetupLook::dressDeletePersonalProgramButton, {0, 2}, "DELETE", "SWG_DELETE_PERSONAL_PROGRAM", "DELETE",
       "SWG_DELETE_PERSONAL_PROGRAM"},
      {ESetupLook::dressListRowGrey, {0, 2, 4}, "", "", "", ""},
      {ESetupLook::dressRoundedSelectStitch, {0}, "", "SELECT_STITCH", "-", "-"},
      {ESetupLook::dressRoundedTranslucent, {0, 2}, "", "", "", ""},
      {ESetupLook::dressBarGreyFrame, {0, 2, 4}, "", "", "", ""},
  };
  for (const SFamilyCase& c : cases) {
    SCOPED_TRACE(setupLook(c.look).name);
    UIF::CUIFPanel widget(0, 0, 70, 70, 0, 0);
    applyLook(&widget, setupLook(c.look), nullptr);
    std::vector<int> present;
    for (int state = 0; state <= 6; ++state) {
      if (widget.findVisualAspect(state) != nullptr) present.push_back(state);
    }
    EXPECT_EQ(present, c.states);
    const auto shown = [&](int state, bool front) -> std::string {
      UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(state);
      if (aspect == nullptr) return "-";
      return pictureName(front ? aspect->getForegroundBitmap() : aspect->getBackgroundBitmap());
    };
    EXPECT_EQ(shown(0, false), c.normalBack);
    EXPECT_EQ(shown(0, true), c.normalFront);
    EXPECT_EQ(shown(2, false), c.selectedBack);
    EXPECT_EQ(shown(2, true), c.selectedFront);
  }
}

// A disabled state a look names is the framework's derivation of the state
// before it as finished (no fill, raised turned raised-disabled, pictures
// dimmed), with only the picture its row sets, drawn plainly.
TEST_F(SetupLooks, ADisabledStateIsDerivedFromTheStateBeforeItWithOnlyItsOwnPicture) {
  struct SCase {
    ESetupLook look;
    int state;
    int drawMode;
    const char* background;
    const char* foreground;
    bool keepsValueText;
  };
  const SCase cases[] = {
      // The pink arrow loses its pink and its raised edges.
      {ESetupLook::dressPinkScrollUp, 1, 5, "", "SCROLL_UP_DISABLED", false},
      {ESetupLook::dressPreviousPage, 1, 1, "", "PREVIOUS_PAGE_DISABLED", false},
      {ESetupLook::dressNextPage, 3, 1, "", "NEXT_PAGE_DISABLED", false},
      // The value stays, the undo picture goes behind it.
      {ESetupLook::dressValueButtonSel, 1, 1, "UNDODISABLED", "", true},
      // Selected and disabled: the undo picture centred in place of the frame at the top.
      {ESetupLook::dressValueButtonSelTop, 3, 1, "UNDODISABLED", "", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(setupLook(c.look).name);
    UIF::CUIFPanel widget(0, 0, 50, 50, 0, 0);
    applyLook(&widget, setupLook(c.look), nullptr);
    UIF::CUIFVisualAspect* derived = widget.findVisualAspect(c.state);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->drawMode(), c.drawMode);
    EXPECT_FALSE(derived->fillColor().isValid()) << "no fill";
    for (const auto& [descriptor, name] : {std::pair{derived->getBackgroundBitmap(), c.background},
                                           std::pair{derived->getForegroundBitmap(), c.foreground}}) {
      EXPECT_EQ(pictureName(descriptor), name);
      if (*name != '\0') {
        EXPECT_EQ(descriptor->getDrawMode(), 0) << name << " drawn plainly";
        EXPECT_EQ(descriptor->getAlignment().getVerticalMode(), 1) << name << " centred";
      }
    }
    EXPECT_EQ(textShown(derived->valueTextDescriptor()), c.keepsValueText);
  }
}

// Colours and texts of the looks that have them: fill and frame with their
// transparency (0 for none set), the texts' fonts, colours and places.
TEST_F(SetupLooks, TheColourAndTextLooksSetTheirFillsFramesAndTexts) {
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct SCase {
    ESetupLook look;
    int state;
    int drawMode;
    std::uint32_t fill;   // 0xTTRRGGBB, kNone for none
    std::uint32_t frame;  // 0xTTRRGGBB, kNone for none
    const char* label;    // nullptr for none
    int labelFont;
    int labelHorizontal;
    int labelOffset;
    bool labelShrinks;
    std::uint32_t valueColour;  // kNone for none
    int valueFont;
  };
  const SCase cases[] = {
      {ESetupLook::dressInfoRowMemory, 0, 2, 0xCCFFFFFFu, 0xB2FFFFFFu, "Memory KB:", 1, 0, 6, true, 0x000000u, 2},
      {ESetupLook::dressInfoRowDataVersion, 0, 2, kNone, kNone, "Data version:", 1, 0, 6, true, 0x000000u, 2},
      {ESetupLook::dressCaptionA, 0, 7, 0xCCFFFFFFu, 0xB2FFFFFFu, "A =", 3, 0, 4, false, kNone, 0},
      {ESetupLook::dressCaptionB, 2, 2, 0x0000FF00u, kNone, "B =", 3, 0, 4, false, kNone, 0},
      {ESetupLook::dressMessageCalibrationFailed, 0, 1, kNone, kNone, "Calibration failed!", 4, 1, 0, false, kNone, 0},
      {ESetupLook::dressPercentBar, 0, 2, kNone, 0x02808080u, "%", 3, 2, 35, true, 0x000000u, 3},
      {ESetupLook::dressPercentBar, 4, 7, 0x00FF0000u, 0x02808080u, "%", 3, 2, 18, true, 0x000000u, 3},
      {ESetupLook::dressWelcomeTextButton, 2, 4, 0x66DFDFDFu, kNone, nullptr, 0, 0, 0, false, 0xFFFFFFu, 4},
      {ESetupLook::dressDealerMobile, 2, 6, 0x00A0F0F5u, kNone, nullptr, 0, 0, 0, false, 0x0000FFu, 3},
      {ESetupLook::dressListRowOrange, 2, 2, 0x00FF8000u, 0x00000000u, nullptr, 0, 0, 0, false, 0x000000u, 3},
      // No fill at all, an opaque dark frame.
      {ESetupLook::dressRoundedResetWfc, 0, 7, kNone, 0x005C5C5Cu, nullptr, 0, 0, 0, false, kNone, 0},
      {ESetupLook::dressRoundedTranslucent, 2, 7, 0xBFFFFFFFu, 0x99FFFFFFu, nullptr, 0, 0, 0, false, kNone, 0},
      // A frame colour on a flat look, which draws none.
      {ESetupLook::dressBlackFrameDeck, 0, 1, kNone, 0x00000000u, nullptr, 0, 0, 0, false, kNone, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(setupLook(c.look).name) + " state " + std::to_string(c.state));
    UIF::CUIFPanel widget(0, 0, 200, 50, 0, 0);
    applyLook(&widget, setupLook(c.look), nullptr);
    UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(c.state);
    ASSERT_NE(aspect, nullptr);
    EXPECT_EQ(aspect->drawMode(), c.drawMode);
    EXPECT_EQ(aspect->fillColor().isValid() ? aspect->fillColor().getValue() : kNone, c.fill);
    EXPECT_EQ(aspect->frameColor().isValid() ? aspect->frameColor().getValue() : kNone, c.frame);
    UIF::CUIFTextDescriptor* label = aspect->getLabelText();
    if (c.label == nullptr) {
      EXPECT_FALSE(textShown(label)) << "no label";
    } else {
      ASSERT_NE(label->getProvider(), nullptr);
      EXPECT_STREQ(label->getProvider()->getText(), c.label);
      EXPECT_EQ(label->getFont(), UIF::getUIFFont(c.labelFont));
      EXPECT_EQ(label->getAlignment().getHorizontalMode(), c.labelHorizontal);
      EXPECT_EQ(label->getAlignment().getHorizontalOffset(), c.labelOffset);
      EXPECT_EQ(label->getAlignment().getShrink(), c.labelShrinks);
    }
    UIF::CUIFTextDescriptor* value = aspect->valueTextDescriptor();
    EXPECT_EQ(textShown(value), c.valueColour != kNone);
    if (c.valueColour != kNone) {
      EXPECT_EQ(value->getColor().getValue() & 0xFFFFFFu, c.valueColour);
      EXPECT_EQ(value->getFont(), UIF::getUIFFont(c.valueFont));
      EXPECT_EQ(value->getProvider(), nullptr) << "the model's text";
    }
  }
}

}  // namespace
}  // namespace setup_looks_test
