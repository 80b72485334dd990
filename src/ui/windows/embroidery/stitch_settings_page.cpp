/*
 * Lays out the stitch settings page as a flat run of widget rows and keeps the looks those rows
 * are drawn with. Constant aspect arrays feed one table of looks, indexed by the look enum, and
 * the append function writes rows that point into it. The controls hold no values themselves: they
 * name a model and change it there, and the split-stitches model also picks the card that shows or
 * hides the length controls. Changes wait in the models until the cancel or OK row sends its two
 * actions, whose order matters.
 */
#include "ui/windows/embroidery/stitch_settings_page.h"

#include <array>

#include "ui/framework/uif/value_button.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// Used for the split length's value while it is off its default; the density's value stays at
// kCentred in both states.
constexpr SPlace kCentreTaken{1, 0, 1, 0, true};

// A button on its normal and selected pictures under one symbol.
constexpr std::array<SAspect, 2> symbol(const char* selected, const char* name) {
  // The foreground is the same in both states, so the selected background alone tells them apart.
  // Passing BUTTONNORMAL for it gives a button that looks the same whether selected or not.
  return {{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred, .foreground = name,
            .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = selected, .backgroundAt = kCentred, .foreground = name,
            .foregroundAt = kCentred}}};
}
// A reset button: the value, on the reset picture while it is off its
// default, greyed while it cannot change.
constexpr std::array<SAspect, 4> reset(std::int32_t selectedFont, SPlace selectedAt) {
  // All four states are needed because a value can be off its default and locked at once. Both
  // disabled states carry the same picture, so a greyed button looks alike whichever of the two it
  // is in.
  return {{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)},
           {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = "BUTTONRESETVALUE", .backgroundAt = kCentred,
            .value = text(kBlack, selectedFont, selectedAt)},
           {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred}}};
}
constexpr std::array<SAspect, 2> both(const char* name) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = name, .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = name, .backgroundAt = kCentred}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kPLAIN{{{.state = eNormal, .drawMode = eFlat}}};
constexpr std::array<SAspect, 1> kBOX{{{.state = eNormal, .drawMode = eCutCorners, .fill = rgba(255, 255, 255, 204), .frame = rgba(255, 255, 255, 153)}}};
constexpr std::array<SAspect, 2> kPLUS = symbol("BUTTONNORMAL", "PLUS");
constexpr std::array<SAspect, 1> kLENGTH_KNOB = picture("KNOBSTITCHWIDTH");
constexpr std::array<SAspect, 2> kMINUS = symbol("BUTTONNORMAL", "MINUS");
constexpr std::array<SAspect, 4> kLENGTH = reset(4, kCentreTaken);
// Split stitches is a setting that stays on, so its selected state gets a background of its own,
// unlike plus and minus.
constexpr std::array<SAspect, 2> kSPLIT = symbol("BUTTONSEL", "SPLITSTITCH");
constexpr std::array<SAspect, 1> kDENSITY_ICON = picture("STITCHDENSITY");
constexpr std::array<SAspect, 1> kDENSITY_KNOB = picture("KNOBSTITCHLENGTH");
constexpr std::array<SAspect, 4> kDENSITY = reset(3, kCentred);
constexpr std::array<SAspect, 2> kCANCEL = both("BUTTON_CANCEL");
constexpr std::array<SAspect, 2> kOK = both("BUTTON_OK");
constexpr std::array<SAspect, 1> kICON = picture("STITCHSETTINGS");
// clang-format on

const std::array<SLook, 13> kLooks{{
    {"PLAIN", kPLAIN, ebyPicture},
    {"BOX", kBOX, ebyPicture},
    {"PLUS", kPLUS, ebyPicture},
    {"LENGTH_KNOB", kLENGTH_KNOB, ebyPicture},
    {"MINUS", kMINUS, ebyPicture},
    {"LENGTH", kLENGTH, ebyPicture},
    {"SPLIT", kSPLIT, ebyPicture},
    {"DENSITY_ICON", kDENSITY_ICON, ebyPicture},
    {"DENSITY_KNOB", kDENSITY_KNOB, ebyPicture},
    {"DENSITY", kDENSITY, ebyPicture},
    {"CANCEL", kCANCEL, ebyPicture},
    {"OK", kOK, ebyPicture},
    {"ICON", kICON, ebyPicture},
}};

// Rows keep a pointer to their look; it stays valid because it points into the static table, not
// at a temporary.
const SLook* look(EStitchSettingsLook which) { return &stitchSettingsLook(which); }

// The pair must stay balanced: what the show pushes, the hide pops. Without the pop, knob 1 would
// go on changing the split length after its picture is gone.
constexpr std::array<SAction, 2> kLengthKnob{{{EOn::eShow, ePushSplitLengthKnob}, {EOn::eHide, ePopKnob1}}};
constexpr std::array<SAction, 2> kDensityKnob{{{EOn::eShow, ePushDensityKnob}, {EOn::eHide, ePopKnob2}}};
// Cancel drops the changes, then escapes; OK applies them, then goes on.
constexpr std::array<SAction, 2> kCancel{{{EOn::eClick, eDropStitchSettings}, {EOn::eClick, eEscape}}};
// Applying has to come first, since the second action leaves the page and the waiting changes must
// be in the design by then.
constexpr std::array<SAction, 2> kApply{{{EOn::eClick, eApplyStitchSettings}, {EOn::eClick, eOK}}};

}  // namespace

// The enum value is the index, unchecked, so the table must keep the enum's order: PLAIN is 0, BOX
// is 1, ICON is 12. A look added to one has to go into the other at the same place.
const SLook& stitchSettingsLook(EStitchSettingsLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> stitchSettingsLooks() { return kLooks; }

// Nesting comes from depth and order alone: a row belongs to the nearest row before it that is one
// level up. Each container must therefore be filled before its next sibling is added; a row added
// to splitLength after the split button would no longer follow its own card.
void appendStitchSettingsPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  // For the plus and minus keys: they repeat while held and stop at the ends of the range instead
  // of coming round to the other end.
  constexpr std::uint16_t kHeld = builder::eRepeat | builder::eNoWrap;
  // Positions count from the parent's corner. The split strip at 59, 26 in this box at 21, 14 thus
  // lies at 80, 40 on the page.
  const builder::CRows box = here.add({.kind = EWidget::ePanel, .x = 21, .y = 14, .width = 437, .height = 189,
                                       .look = look(EStitchSettingsLook::BOX), .options = builder::eContainer});
  // Split stitches, and their length while they are on.
  const builder::CRows split = box.add({.kind = EWidget::ePanel, .x = 59, .y = 26, .width = 320, .height = 62,
                                        .look = look(EStitchSettingsLook::BOX), .options = builder::eContainer});
  // The deck is driven by the same model as the split button, so no action has to switch it: off
  // (0) shows the first card, on (1) the second. The cards are counted in the order they are
  // added, so the two must not change places.
  const builder::CRows splitCards = split.add({.kind = EWidget::eCardDeck, .x = 72, .y = 2, .width = 246, .height = 58,
                                               .look = look(EStitchSettingsLook::PLAIN), .model = eSplitStitches,
                                               .options = builder::eContainer, .cards = builder::kCountCards});
  // The card for split stitches off: empty, so only the split button is left in the strip.
  splitCards.add({.kind = EWidget::ePanel, .width = 246, .height = 58, .look = look(EStitchSettingsLook::PLAIN)});
  const builder::CRows splitLength = splitCards.add({.kind = EWidget::ePanel, .width = 246, .height = 58,
                                                     .look = look(EStitchSettingsLook::PLAIN),
                                                     .options = builder::eContainer});
  // One press takes 0.5 mm to 0.6 mm; at 12.7 mm further presses change nothing.
  splitLength.add({.kind = EWidget::eValueButton, .x = 190, .y = 4, .width = 50, .height = 50,
                   .look = look(EStitchSettingsLook::PLUS), .model = eSplitLength, .help = "w4724", .options = kHeld,
                   .step = kSplitLengthStep});
  // The knob actions hang on this picture inside the second card, so knob 1 is tied to the length
  // controls and not to the page as a whole.
  splitLength.add({.kind = EWidget::ePanel, .x = 143, .y = 4, .width = 40, .height = 50,
                   .look = look(EStitchSettingsLook::LENGTH_KNOB), .actions = kLengthKnob});
  splitLength.add({.kind = EWidget::eValueButton, .x = 86, .y = 4, .width = 50, .height = 50,
                   .look = look(EStitchSettingsLook::MINUS), .model = eSplitLength, .help = "w4724", .options = kHeld,
                   .step = -kSplitLengthStep});
  // Needs no step: in this mode a press puts the model back to its default rather than moving it.
  splitLength.add({.kind = EWidget::eValueButton, .y = 4, .width = 70, .height = 50,
                   .look = look(EStitchSettingsLook::LENGTH), .model = eSplitLength, .help = "w4744",
                   .buttonMode = UIF::CUIFValueButton::eModeResetDefault});
  // Stands in the strip and not in the deck, so it can be reached in both states. It has no
  // eNoWrap, so a press while on comes round to off.
  split.add({.kind = EWidget::eValueButton, .x = 5, .y = 6, .width = 60, .height = 50,
             .look = look(EStitchSettingsLook::SPLIT), .model = eSplitStitches, .help = "w4654"});
  // The density.
  const builder::CRows density = box.add({.kind = EWidget::ePanel, .x = 59, .y = 99, .width = 320, .height = 62,
                                          .look = look(EStitchSettingsLook::BOX), .options = builder::eContainer});
  density.add({.kind = EWidget::ePanel, .x = 5, .y = 6, .width = 60, .height = 50,
               .look = look(EStitchSettingsLook::DENSITY_ICON), .help = "w0154"});
  density.add({.kind = EWidget::eValueButton, .x = 158, .y = 6, .width = 50, .height = 50,
               .look = look(EStitchSettingsLook::MINUS), .model = eDensity, .help = "w4724", .options = kHeld,
               .step = -kDensityStep});
  // Names no step and takes the row's default, so a change to kDensityStep reaches the minus key
  // but not this one.
  density.add({.kind = EWidget::eValueButton, .x = 262, .y = 6, .width = 50, .height = 50,
               .look = look(EStitchSettingsLook::PLUS), .model = eDensity, .help = "w4724", .options = kHeld});
  // Outside any deck of the page's own, so knob 2 stays on the density whether split stitches are
  // on or off.
  density.add({.kind = EWidget::ePanel, .x = 215, .y = 6, .width = 41, .height = 50,
               .look = look(EStitchSettingsLook::DENSITY_KNOB), .actions = kDensityKnob});
  density.add({.kind = EWidget::eValueButton, .x = 72, .y = 6, .width = 70, .height = 50,
               .look = look(EStitchSettingsLook::DENSITY), .model = eDensity, .help = "w4744",
               .buttonMode = UIF::CUIFValueButton::eModeResetDefault});
  // Cancel and OK sit beside the box, not in it: the box ends at 14 + 189 = 203 and they start at
  // 212.
  here.add({.kind = EWidget::eButton, .x = 400, .y = 212, .width = 70, .height = 50,
            .look = look(EStitchSettingsLook::CANCEL), .help = "w0266", .actions = kCancel});
  here.add({.kind = EWidget::eButton, .x = 325, .y = 212, .width = 70, .height = 50,
            .look = look(EStitchSettingsLook::OK), .help = "w0315", .actions = kApply});
  here.add({.kind = EWidget::ePanel, .x = 22, .y = 212, .width = 50, .height = 50,
            .look = look(EStitchSettingsLook::ICON)});
}

}  // namespace UICMirel1::embroidery
