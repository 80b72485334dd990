/*
 * Writes the rows of the hoop selection dialog and supplies its pictures. A list of hoop buttons
 * bound to eHoop fills the upper part; a bar at the bottom holds two buttons that move the module
 * and one that closes. The looks name their pictures as strings, and hoopDialogPicture turns such
 * a name into a bitmap provider when it is asked for one. A picture used in a look must therefore
 * also stand in kHoopDialogPictures.
 */
#include "ui/windows/embroidery/hoop_dialog.h"

#include <algorithm>
#include <cstring>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/hoop_positioning_pages.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// The origin given to the assertion when a picture name is not known.
constexpr const char* kSource = "uicmirel1/defaultconfig/cuiwinembroideryselecthoop";

constexpr auto kGrey = rgba(192, 192, 192, 0);
constexpr auto kCyan = rgba(128, 255, 255, 0);
constexpr SPlace kTextCentred{1, 0, 1, 0, true};
// The hoop's name along the top of its button.
constexpr SPlace kNameOnTop{1, 0, 0, 3, true};

// A hoop button: raised grey, sunken cyan while it is the chosen hoop.
constexpr std::array<SAspect, 2> hoopButton(const char* picture, const char* name) {
  // Picture and name are the same in both states; only relief and fill tell the chosen hoop from
  // the others.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .background = picture, .backgroundAt = kCentred,
            .label = text(kBlack, 3, kNameOnTop, name)},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = picture, .backgroundAt = kCentred,
            .label = text(kBlack, 3, kNameOnTop, name)}}};
}
// The hoop's size in its framed field.
constexpr std::array<SAspect, 1> sizeField(const char* size) {
  // The size is a fixed text and is not worked out from the hoop, so it has to be changed by hand
  // if a hoop's field changes.
  return {{{.state = eNormal, .drawMode = eFlat, .frame = kBlack, .label = text(kBlack, 3, kTextCentred, size)}}};
}
// A button of the bar: its picture on a raised grey face, sunken cyan
// while pressed.
constexpr std::array<SAspect, 2> barButton(const char* picture) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .background = picture, .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = picture, .backgroundAt = kCentred}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kBACKGROUND{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(255, 255, 0, 0),
    .background = builder::kModelPicture, .backgroundAt = kCentred}}};
// The list draws no fill or frame, so the background shows between the hoop buttons.
constexpr std::array<SAspect, 1> kLIST{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kTextCentred)}}};
constexpr std::array<SAspect, 2> kHOOP_SMALL = hoopButton("SMALLHOOP", "Small");
constexpr std::array<SAspect, 2> kHOOP_MEDIUM = hoopButton("MIDDLEHOOP", "Medium");
constexpr std::array<SAspect, 2> kHOOP_LARGE_OVAL = hoopButton("LARGEHOOP", "Large Oval");
constexpr std::array<SAspect, 2> kHOOP_VASTRIM = hoopButton("VASTRIMHOOP", "Vastrim");
constexpr std::array<SAspect, 2> kHOOP_GRANDRIM = hoopButton("GRANDRIMHOOP", "Grandrim");
constexpr std::array<SAspect, 1> kSIZE_SMALL = sizeField("72x50");
constexpr std::array<SAspect, 1> kSIZE_MEDIUM = sizeField("100x130");
constexpr std::array<SAspect, 1> kSIZE_LARGE_OVAL = sizeField("145x255");
constexpr std::array<SAspect, 1> kSIZE_VASTRIM = sizeField("150x400");
constexpr std::array<SAspect, 1> kSIZE_GRANDRIM = sizeField("260x400");
constexpr std::array<SAspect, 1> kBAR{{{.state = eNormal, .drawMode = eFlat}}};
constexpr std::array<SAspect, 1> kSEPARATOR{{{.state = eNormal, .drawMode = eFramed, .fill = rgba(128, 128, 128, 0)}}};
constexpr std::array<SAspect, 2> kPARK = barButton("PARK_MODULE");
constexpr std::array<SAspect, 2> kESCAPE = barButton("ESC");
constexpr std::array<SAspect, 2> kBOBBIN_CHANGE = barButton("EBY_MODULE_TO_BOBBIN_CHANGE_POSITION");
// clang-format on

const std::array<SLook, 17> kLooks{{
    {"BACKGROUND", kBACKGROUND, hoopDialogPicture},
    {"LIST", kLIST, hoopDialogPicture},
    {"HOOP_SMALL", kHOOP_SMALL, hoopDialogPicture},
    {"HOOP_MEDIUM", kHOOP_MEDIUM, hoopDialogPicture},
    {"HOOP_LARGE_OVAL", kHOOP_LARGE_OVAL, hoopDialogPicture},
    {"HOOP_VASTRIM", kHOOP_VASTRIM, hoopDialogPicture},
    {"HOOP_GRANDRIM", kHOOP_GRANDRIM, hoopDialogPicture},
    {"SIZE_SMALL", kSIZE_SMALL, hoopDialogPicture},
    {"SIZE_MEDIUM", kSIZE_MEDIUM, hoopDialogPicture},
    {"SIZE_LARGE_OVAL", kSIZE_LARGE_OVAL, hoopDialogPicture},
    {"SIZE_VASTRIM", kSIZE_VASTRIM, hoopDialogPicture},
    {"SIZE_GRANDRIM", kSIZE_GRANDRIM, hoopDialogPicture},
    {"BAR", kBAR, hoopDialogPicture},
    {"SEPARATOR", kSEPARATOR, hoopDialogPicture},
    {"PARK", kPARK, hoopDialogPicture},
    {"ESCAPE", kESCAPE, hoopDialogPicture},
    {"BOBBIN_CHANGE", kBOBBIN_CHANGE, hoopDialogPicture},
}};

const SLook* look(EHoopDialogLook which) { return &hoopDialogLook(which); }

// The hoop buttons, left to right: their place in the list, their size
// field's place in the button, their looks.
struct SHoopButton {
  // x and y count from the list's corner, while fieldX and fieldY count from the corner of the
  // button, so a button can be moved without touching its size field.
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::uint16_t height;
  std::int16_t fieldX;
  std::int16_t fieldY;
  std::uint16_t fieldWidth;
  EHoopDialogLook button;
  EHoopDialogLook field;
};
// The buttons differ in height but stand on one line at the bottom: 116 + 75 = 191, 76 + 114 =
// 190, 39 + 152 = 191, and 0 + 190 for the last two. A new height therefore needs a new y. The
// size field is 16 high and ends two pixels above the button's lower edge, as in 57 + 16 = 73 of
// 75.
constexpr std::array<SHoopButton, kHoopButtons> kHoops{{
    {0, 116, 82, 75, 2, 57, 78, EHoopDialogLook::HOOP_SMALL, EHoopDialogLook::SIZE_SMALL},
    {86, 76, 82, 114, 2, 96, 78, EHoopDialogLook::HOOP_MEDIUM, EHoopDialogLook::SIZE_MEDIUM},
    {173, 39, 82, 152, 2, 134, 78, EHoopDialogLook::HOOP_LARGE_OVAL, EHoopDialogLook::SIZE_LARGE_OVAL},
    {259, 0, 82, 190, 2, 172, 78, EHoopDialogLook::HOOP_VASTRIM, EHoopDialogLook::SIZE_VASTRIM},
    {346, 0, 125, 190, 6, 172, 114, EHoopDialogLook::HOOP_GRANDRIM, EHoopDialogLook::SIZE_GRANDRIM},
}};

}  // namespace

// The enumerator is the index into the 17 looks, so table and enum must be extended together and
// at the same place.
const SLook& hoopDialogLook(EHoopDialogLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> hoopDialogLooks() { return kLooks; }

// Makes a new provider on each call and keeps no record of it, so asking twice for one name gives
// two objects. The caller receives a plain pointer and nothing here frees it.
UIF::IUIFBitmapProvider* hoopDialogPicture(const char* name) {
  // Compares the text and not the pointers, so a name from elsewhere matches too. Null entries in
  // the table are skipped, since strcmp must not be given a null pointer.
  const bool known = name != nullptr && std::any_of(kHoopDialogPictures.begin(), kHoopDialogPictures.end(),
                                                    [name](const char* p) { return p != nullptr && std::strcmp(p, name) == 0; });
  TCSI::assertThat(known, kSource);
  // Reached with an unknown or null name only if the assertion returns; the caller then gets null
  // instead of a provider.
  if (!known) return nullptr;
  auto* provider = new UIF::CUIFLoadableBitmapProvider(name, nullptr);
  // White becomes transparent, so the grey or cyan face of a button shows around its picture.
  // White meant to be seen inside a picture would vanish as well.
  provider->setTransparentColor(255, 255, 255);
  return provider;
}

// Starts from an empty vector at depth 0, as this is a whole window; the page writers of the
// embroidery window append to rows they are given.
std::vector<SWidget> hoopDialogRows() {
  std::vector<SWidget> rows;
  const builder::CRows window(rows, 0);
  const builder::CRows background = window.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                                .look = look(EHoopDialogLook::BACKGROUND),
                                                .options = builder::eContainer, .style = "_wallpaper"});
  // The buttons bring their own x and y instead of being stacked by the list. They fit inside it:
  // the last one ends at 346 + 125 = 471 of 473, the lowest at 191 of 192.
  const builder::CRows hoops = background.add({.kind = EWidget::eList, .x = 5, .y = 2, .width = 473, .height = 192,
                                               .look = look(EHoopDialogLook::LIST), .model = eHoop, .help = "w4724",
                                               .options = builder::eContainer | builder::eFixedRows, .scrollStep = 1,
                                               .style = "list"});
  for (const SHoopButton& hoop : kHoops) {
    // The button itself only closes the dialog. Which hoop is chosen goes through the model eHoop
    // of the list around it, so the order of the buttons matters.
    const builder::CRows button = hoops.add({.kind = EWidget::eButton, .x = hoop.x, .y = hoop.y, .width = hoop.width,
                                             .height = hoop.height, .look = look(hoop.button), .action = eClose,
                                             .options = builder::eContainer});
    button.add({.kind = EWidget::ePanel, .x = hoop.fieldX, .y = hoop.fieldY, .width = hoop.fieldWidth, .height = 16,
                .look = look(hoop.field)});
  }
  // 230 + 42 = 272, so the bar ends at the lower edge of the screen. What is added to it counts
  // from its own corner.
  const builder::CRows bar = background.add({.kind = EWidget::ePanel, .y = 230, .width = 480, .height = 42,
                                             .look = look(EHoopDialogLook::BAR), .options = builder::eContainer,
                                             .style = "_dialogbar"});
  bar.add({.kind = EWidget::ePanel, .width = 480, .height = 1, .look = look(EHoopDialogLook::SEPARATOR),
           .style = "_delemiter"});
  // This button and the bobbin button share one action; the text tells it which position to move
  // to. Neither closes the dialog.
  bar.add({.kind = EWidget::eButton, .x = 5, .y = 3, .width = 82, .height = 36, .look = look(EHoopDialogLook::PARK),
           .help = "w4728", .action = eMoveToDefinedPosition, .text = kParkModule, .style = "default"});
  // The same closing action as a hoop button, but outside the list, so it leaves the choice of
  // hoop alone.
  bar.add({.kind = EWidget::eButton, .x = 415, .y = 3, .width = 60, .height = 36, .look = look(EHoopDialogLook::ESCAPE),
           .help = "w0266", .action = eClose, .style = "default"});
  // Stands beside the park button although it is added last: 5 + 82 = 87, and 91 leaves a gap of
  // 4.
  bar.add({.kind = EWidget::eButton, .x = 91, .y = 3, .width = 82, .height = 36,
           .look = look(EHoopDialogLook::BOBBIN_CHANGE), .help = "w4729", .action = eMoveToDefinedPosition,
           .text = kMoveToBobbinChange, .style = "default"});
  return rows;
}

}  // namespace UICMirel1::embroidery
