/*
 * Builds the rows of the start prompt and of the two notices, and holds the looks they are drawn
 * with. Each append function writes its page into the caller's list as a run of rows in which the
 * depth tells a row's parent. CRows::add returns a writer for the level below the new row, so
 * children are added through it before the parent's next sibling. The blinking comes from decks
 * that advance by themselves, and on the start prompt the show and hide actions of the rows carry
 * the lamp along.
 */
#include "ui/windows/embroidery/notice_pages.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// clang-format off
constexpr std::array<SAspect, 2> kHEAD_BUTTONS{{{.state = eNormal, .drawMode = eFlat, .background = "DIALOG", .backgroundAt = kCentred,
     .foreground = "HEADBUTTONS", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat}}};
constexpr std::array<SAspect, 1> kFINGER{{{.state = eNormal, .drawMode = eFlat, .background = "FINGERPOINTER", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kSTART_KEY{{{.state = eNormal, .drawMode = eFlat, .background = "SSU_START1", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kDIALOG{{{.state = eNormal, .drawMode = eFlat, .background = "DIALOG", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kESCAPE{{{.state = eNormal, .drawMode = eFlat, .background = "ESC", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "ESC", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kSECURED_SIGN{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(255, 255, 255, 102),
     .background = "SRC_3C9", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kFINISHED_SIGN{{{.state = eNormal, .drawMode = eCutCorners, .background = "OK", .backgroundAt = kCentred}}};
// Neither state names a picture or a fill, so the button hides nothing beneath it;
// appendDesignFinished relies on this.
constexpr std::array<SAspect, 2> kBARE_BUTTON{{{.state = eNormal, .drawMode = eFlat}, {.state = eSelected, .drawMode = eFlat}}};
// clang-format on

const std::array<SLook, 8> kLooks{{
    {"HEAD_BUTTONS", kHEAD_BUTTONS, ebyPicture},
    {"FINGER", kFINGER, ebyPicture},
    {"START_KEY", kSTART_KEY, ebyPicture},
    {"DIALOG", kDIALOG, ebyPicture},
    {"ESCAPE", kESCAPE, ebyPicture},
    {"SECURED_SIGN", kSECURED_SIGN, ebyPicture},
    {"FINISHED_SIGN", kFINISHED_SIGN, ebyPicture},
    {"BARE_BUTTON", kBARE_BUTTON, ebyPicture},
}};

const SLook* look(ENoticeLook which) { return &noticeLook(which); }
const SLook* plain() { return &frameLook(EFrameLook::PLAIN); }

// The start prompt's lamps: the pointer's deck switches key 3's light off
// as it shows and leaves the start key's on as it goes; its cards and the
// start key's picture switch the start key's light as they show.
constexpr std::array<SAction, 2> kPointerDeckLamps{{{EOn::eShow, eLed3Off}, {EOn::eHide, eLed4On}}};
constexpr std::array<SAction, 1> kLampOn{{{EOn::eShow, eLed4On}}};
constexpr std::array<SAction, 1> kLampOff{{{EOn::eShow, eLed4Off}}};

}  // namespace

// The enumerator is the index into kLooks, so the table has to keep the order of ENoticeLook: a
// new look goes to the same place in both.
const SLook& noticeLook(ENoticeLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> noticeLooks() { return kLooks; }

// Returned by value and not yet added, so that a caller can still set fields on it, as
// appendBeginSecured does with the value and the position check page with the text and the
// actions.
SWidget designView(SPlaced at, std::uint32_t view) {
  return {.kind = EWidget::ePanel, .x = at.x, .y = at.y, .width = at.width, .height = at.height,
          .look = &stitchOutLook(EStitchOutLook::VIEW), .model = eDrawer, .kitStyle = view};
}

// The deck changes its card after the given ticks, so a full blink takes twice that: 15 ticks give
// 750 ms with the sign and 750 ms without it.
void appendBlinking(std::vector<SWidget>& rows, std::uint8_t depth, SPlaced at, std::int32_t ticks,
                    const SLook* sign) {
  const builder::CRows blink =
      builder::CRows(rows, depth)
          .add({.kind = EWidget::eCardDeck, .x = at.x, .y = at.y, .width = at.width, .height = at.height,
                .look = plain(), .options = builder::eContainer, .cards = builder::kCountCards, .autoAdvance = ticks});
  blink.add({.kind = EWidget::ePanel, .width = at.width, .height = at.height, .look = sign});
  blink.add({.kind = EWidget::ePanel, .width = at.width, .height = at.height, .look = plain()});
}

void appendStartPrompt(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows head =
      builder::CRows(rows, depth)
          .add({.kind = EWidget::eButton, .width = 480, .height = 272, .look = look(ENoticeLook::HEAD_BUTTONS),
                .help = "w4861", .action = eEscape, .options = builder::eContainer, .style = "self"});
  // Not built with appendBlinking, because these cards carry lamp actions and that helper has no
  // parameter for them. The deck's hide action matters when the page goes during the empty card:
  // the last message was then LED 4 off, and this one switches it on again.
  const builder::CRows pointer = head.add({.kind = EWidget::eCardDeck, .x = 201, .y = 101, .width = 50, .height = 67,
                                           .look = plain(), .options = builder::eContainer,
                                           .cards = builder::kCountCards, .autoAdvance = 16,
                                           .actions = kPointerDeckLamps});
  pointer.add({.kind = EWidget::ePanel, .width = 50, .height = 67, .look = look(ENoticeLook::FINGER),
               .actions = kLampOn});
  pointer.add({.kind = EWidget::ePanel, .width = 50, .height = 67, .look = plain(), .actions = kLampOff});
  head.add({.kind = EWidget::ePanel, .x = 9, .y = 125, .width = 42, .height = 42, .look = look(ENoticeLook::START_KEY),
            .actions = kLampOn});
}

void appendBeginSecured(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eButton, .x = 5, .y = 93, .width = 52, .height = 105, .look = look(ENoticeLook::ESCAPE),
            .help = "w4861", .action = eEscape});
  SWidget view = designView({81, 10, 385, 250});
  // The drawer's variant of this view.
  view.value = 4.0f;
  view.options = builder::eContainer;
  const builder::CRows onView = here.add(view);
  // The place is relative to the view: x 161 on a view at 81 is 242 on the page, and the sign's
  // middle, 186, falls close to the view's at about 192.
  appendBlinking(rows, onView.depth(), {161, 106, 50, 50}, 15, look(ENoticeLook::SECURED_SIGN));
}

void appendDesignFinished(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  appendBlinking(rows, depth, {4, 123, 50, 50}, 20, look(ENoticeLook::FINISHED_SIGN));
  here.add(designView({170, 13, 176, 244}));
  // Lies over the blinking sign: the sign takes y 123 to 173, the button 96 to 202. As its look
  // has no picture, the sign serves as the button's face.
  here.add({.kind = EWidget::eButton, .x = 5, .y = 96, .width = 50, .height = 106,
            .look = look(ENoticeLook::BARE_BUTTON), .help = "w4861", .action = eEscape});
}

}  // namespace UICMirel1::embroidery
