/*
 * Writes the design-by-number page as rows for the window builder and holds the looks those rows
 * point to. The rows go one after another into the caller's vector and are nested by depth alone,
 * so the pad's rows have to be finished before the first row beside the pad is written. The keys
 * and the display only name actions and models of the typed number; nothing is typed or looked up
 * here. The digit keys come from a separate function that takes grid, look and action from its
 * caller.
 */
#include "ui/windows/embroidery/by_number_page.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/selection_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr SPlace kKeyText{1, 0, 1, 0, true};

// clang-format off
constexpr std::array<SAspect, 2> kBACKSPACE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .backgroundAt = kCentred, .foreground = "BACKSPACE", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .backgroundAt = kCentred, .foreground = "BACKSPACE", .foregroundAt = kCentred}}};
// The label sets font and place but no characters: the digit comes from the row's text, so that
// the ten keys can share one look.
constexpr std::array<SAspect, 2> kDIGIT{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .backgroundAt = kCentred, .label = text(kBlack, 4, kKeyText)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .backgroundAt = kCentred, .label = text(kBlack, 4, kKeyText)}}};
constexpr std::array<SAspect, 1> kDISPLAY_FRAME = picture("FINDBYNUMBERSEL");
// Text alone and alike in both states: the background comes from the separate DISPLAY_FRAME panel.
constexpr std::array<SAspect, 2> kDISPLAY{{{.state = eNormal, .drawMode = eFlat, .value = text(kWhite, 4, kKeyText)},
    {.state = eSelected, .drawMode = eFlat, .value = text(kWhite, 4, kKeyText)}}};
constexpr std::array<SAspect, 1> kPREVIEW{{{.state = eNormal, .drawMode = eCutCorners, .fill = kWhite, .frame = rgba(105, 105, 105, 0),
    .value = text(kBlack, 3, {2, 1, 0, 0, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_OK{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON_OK", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON_OK", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kICON{{{.state = eNormal, .drawMode = eFramed, .background = "SELECTIONBYNUMBER", .backgroundAt = kCentred}}};
// clang-format on

const std::array<SLook, 7> kLooks{{
    {"BACKSPACE", kBACKSPACE, ebyPicture},
    {"DIGIT", kDIGIT, ebyPicture},
    {"DISPLAY_FRAME", kDISPLAY_FRAME, ebyPicture},
    {"DISPLAY", kDISPLAY, ebyPicture},
    {"PREVIEW", kPREVIEW, ebyPicture},
    {"BUTTON_OK", kBUTTON_OK, ebyPicture},
    {"ICON", kICON, ebyPicture},
}};

const SLook* look(EByNumberLook which) { return &byNumberLook(which); }

// The keys' digits in the order of their rows.
constexpr std::array<const char*, 10> kDigits{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr std::size_t kKeysAcross = 3;

// The display clears as it shows.
constexpr std::array<SAction, 1> kClearOnShow{{{EOn::eShow, eDesignNumberClear}}};

}  // namespace

// The enumerator's value is the index into kLooks, so the enum and the table must keep the same
// order and length. Rows store the address of the answer, which stays valid because the table is
// static.
const SLook& byNumberLook(EByNumberLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> byNumberLooks() { return kLooks; }

void appendDigitKeys(std::vector<SWidget>& rows, std::uint8_t depth, const SDigitGrid& grid, const SLook* keyLook,
                     std::int32_t action) {
  const builder::CRows here(rows, depth);
  for (std::size_t key = 0; key < kDigits.size(); ++key) {
    // The 0 alone on the fourth row, under the 8.
    const bool zero = key + 1 == kDigits.size();
    // The 0 has index 9, and 9 % 3 would put it in column 0, so its column is set by hand. The
    // line needs no exception, as 9 / 3 already gives 3.
    const auto column = static_cast<std::int16_t>(zero ? 1 : key % kKeysAcross);
    const auto line = static_cast<std::int16_t>(key / kKeysAcross);
    // The sums are made in int, and the braces would reject the narrowing without the casts. With
    // this page's grid the 0 lands at x = 0 + 1 * 56 = 56 and y = 49 + 3 * 47 = 190, and ends at
    // 232, inside the pad's height of 236.
    here.add({.kind = EWidget::eButton, .x = static_cast<std::int16_t>(grid.x + column * grid.across),
              .y = static_cast<std::int16_t>(grid.y + line * grid.down), .width = grid.width, .height = grid.height,
              .look = keyLook, .action = action, .text = kDigits[key]});
  }
}

void appendByNumberPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  const builder::CRows pad = here.add({.kind = EWidget::ePanel, .x = 196, .y = 19, .width = 165, .height = 236,
                                       .look = plainLook(), .options = builder::eContainer});
  pad.add({.kind = EWidget::eButton, .x = 112, .width = 50, .height = 42, .look = look(EByNumberLook::BACKSPACE),
           .help = "w4606", .action = eDesignNumberBackSpace, .options = builder::eRepeat});
  // The pad's depth makes the keys its children, so the grid's corner counts from the pad's
  // corner. The third column starts at 2 * 56 = 112, in line with the backspace.
  appendDigitKeys(rows, pad.depth(), {0, 49, 56, 47, 50, 42}, look(EByNumberLook::DIGIT), eDesignNumberKey);
  pad.add({.kind = EWidget::ePanel, .width = 110, .height = 45, .look = look(EByNumberLook::DISPLAY_FRAME)});
  // The clear action is bound twice, to the touch and through kClearOnShow to the showing of the
  // page.
  pad.add({.kind = EWidget::eButton, .width = 106, .height = 42, .look = look(EByNumberLook::DISPLAY),
           .model = eDesignNumber, .help = "w4651", .action = eDesignNumberClear, .actions = kClearOnShow});
  here.add({.kind = EWidget::ePanel, .x = 15, .y = 21, .width = 168, .height = 181,
            .look = look(EByNumberLook::PREVIEW), .model = eSelectedDesign});
  here.add({.kind = EWidget::eButton, .x = 358, .y = 212, .width = 50, .height = 50,
            .look = look(EByNumberLook::BUTTON_OK), .help = "w0315", .action = eDesignNumberFinished});
  here.add({.kind = EWidget::eButton, .x = 423, .y = 212, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::BUTTON_CANCEL), .help = "w0266", .action = eEscape});
  here.add({.kind = EWidget::ePanel, .x = 13, .y = 212, .width = 50, .height = 50, .look = look(EByNumberLook::ICON)});
}

}  // namespace UICMirel1::embroidery
