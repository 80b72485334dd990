/*
 * Composes the two confirmation cards as a flat list of rows for the window builder, in which the
 * depth of a row gives its level in the widget tree and a parent is appended before its children.
 * appendConfirmation writes the card, the picture panel, the animation below that panel and then
 * the two buttons. The frame tables of the header drive the animations: a deck gets one card for
 * each place in its table.
 */
#include "ui/windows/messagebox/confirmation_cards.h"

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/messagebox/msg_box_looks.h"

namespace UICMirel1::msgbox {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::EWidget;
using builder::rgba;
using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::SWidget;

// ---- looks ----

// The entry's name in blue near the top of the panel, its thumbnail below
// (kind 7) or in the middle (kind 11).
constexpr SAspect pictureFace(SPlace thumbnail) {
  // Both cards share this face and differ just in the thumbnail's place, so a change to the
  // colours or to the name's place shows on both.
  return {.state = eNormal,
          .drawMode = eCutCorners,
          .fill = rgba(255, 255, 255, 204),
          .frame = rgba(255, 255, 255, 153),
          .foreground = builder::kModelPicture,
          .foregroundAt = thumbnail,
          .value = builder::text(rgba(0, 0, 255, 0), kTextFont, SPlace{1, 0, 0, 46, false})};
}
constexpr std::array<SAspect, 1> kDeletePicture{{pictureFace(SPlace{1, 0, 0, 10, false})}};
constexpr std::array<SAspect, 1> kOverwritePicture{{pictureFace(builder::kCentred)}};
constexpr std::array<SAspect, 1> kArrow{{{.state = eNormal, .drawMode = eFlat, .background = "ARROW_SMALL_RIGHT"}}};
constexpr std::array<SAspect, 1> kTrashCan{{{.state = eNormal, .drawMode = eFlat, .background = "TRASHCAN_OPENED"}}};
constexpr std::array<SAspect, 1> kLid{{{.state = eNormal, .drawMode = eFlat, .background = "TRASHCAN_CAP"}}};
constexpr std::array<SAspect, 1> kPencil{{{.state = eNormal, .drawMode = eFlat, .background = "EDIT"}}};

constexpr SLook kDeletePictureLook{"delete picture", kDeletePicture};
constexpr SLook kOverwritePictureLook{"overwrite picture", kOverwritePicture};
constexpr SLook kArrowLook{"arrow", kArrow};
constexpr SLook kTrashCanLook{"trash can", kTrashCan};
constexpr SLook kLidLook{"lid", kLid};
constexpr SLook kPencilLook{"pencil", kPencil};

// The kit ids that pair a part with its counterpart on the next frame.
constexpr std::uint16_t kArrowId = 1;
// Ids have to differ just among the parts of one deck: the arrow is 1 and the lid 2 in the delete
// deck, while the pencil uses 1 again in a deck of its own.
constexpr std::uint16_t kLidId = 2;
constexpr std::uint16_t kPencilId = 1;

// One animation frame: a plain panel that callers make as large as the deck, with the parts added
// one level deeper.
SWidget frame(std::uint16_t width, std::uint16_t height) {
  return {.kind = EWidget::ePanel,
          .width = width,
          .height = height,
          .look = &kPlainLook,
          .options = builder::eStatusCleared};
}

// Puts the deck at `depth`, its frames one level below and their parts two below. The number of
// frames comes from kArrowPlaces and the same index reads kLidPlaces, so the two tables must keep
// equal lengths.
void appendDeleteAnimation(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  const builder::CRows onDeck = here.in(1);
  const builder::CRows onFrame = here.in(2);
  here.add({.kind = EWidget::eCardDeck,
            .x = kDeleteAnimationX,
            .y = kDeleteAnimationY,
            .width = 111,
            .height = 79,
            .look = &kPlainLook,
            .options = builder::eStatusCleared,
            .cards = static_cast<std::int32_t>(kArrowPlaces.size()),
            .autoAdvance = kDeletePeriod});
  // From frame 0 to frame 1 the arrow goes from x 12 to x 60 at the same height, and the lid from
  // y 0 to y 11, down onto the can.
  for (std::size_t i = 0; i < kArrowPlaces.size(); ++i) {
    onDeck.add(frame(111, 79));
    onFrame.add({.kind = EWidget::ePanel, .x = kArrowPlaces[i].x, .y = kArrowPlaces[i].y, .width = 29, .height = 14,
                 .look = &kArrowLook, .widgetId = kArrowId});
    // The can has the same place on both frames and takes no id, as it has nowhere to slide.
    onFrame.add({.kind = EWidget::ePanel, .x = 50, .y = 29, .width = 52, .height = 47, .look = &kTrashCanLook});
    onFrame.add({.kind = EWidget::ePanel, .x = kLidPlaces[i].x, .y = kLidPlaces[i].y, .width = 52, .height = 19,
                 .look = &kLidLook, .widgetId = kLidId});
  }
}

// The deck is just large enough for the pencil, which is 50 by 50: its rightmost place 188 ends at
// 238 and its lowest place 54 at 104, the deck's width and height. A place further out needs a
// larger deck.
void appendOverwriteAnimation(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  const builder::CRows onDeck = here.in(1);
  const builder::CRows onFrame = here.in(2);
  here.add({.kind = EWidget::eCardDeck,
            .x = kOverwriteAnimationX,
            .y = kOverwriteAnimationY,
            .width = 238,
            .height = 104,
            .look = &kPlainLook,
            .options = builder::eStatusCleared,
            .cards = static_cast<std::int32_t>(kPencilPlaces.size()),
            .autoAdvance = kOverwritePeriod});
  for (const SFramePlace& pencil : kPencilPlaces) {
    onDeck.add(frame(238, 104));
    onFrame.add({.kind = EWidget::ePanel, .x = pencil.x, .y = pencil.y, .width = 50, .height = 50, .look = &kPencilLook,
                 .widgetId = kPencilId});
  }
}

}  // namespace

// `kind` must be 7 or 11: the one comparison with kDeleteKind picks both the look and the
// animation, and a value other than 7 gets the overwrite parts.
void appendConfirmation(std::vector<SWidget>& rows, std::uint8_t cardDepth, std::int32_t kind) {
  const builder::CRows here(rows, cardDepth);
  const builder::CRows inCard = here.in(1);
  const builder::CRows inPanel = here.in(2);
  const bool deleting = kind == kDeleteKind;
  here.add(cardPanel(kind));
  // This row has to come before the animation, which hangs below it: with a card at depth 2 the
  // panel is at 3, the deck at 4, the frames at 5 and their parts at 6. Animation places therefore
  // count from the panel's corner, not the screen's.
  inCard.add({.kind = EWidget::ePanel,
              .x = kPictureLeft,
              .y = kPictureTop,
              .width = 437,
              .height = 189,
              .look = deleting ? &kDeletePictureLook : &kOverwritePictureLook,
              .model = eMessageModel,
              .options = builder::eContainer});
  if (deleting) {
    appendDeleteAnimation(rows, inPanel.depth());
  } else {
    appendOverwriteAnimation(rows, inPanel.depth());
  }
  // Back at the panel's own depth, so the buttons belong to the card and not to the picture.
  inCard.add(confirmButton(kRightButton, false));
  inCard.add(confirmButton(kLeftButton, true));
}

}  // namespace UICMirel1::msgbox
