// The two further cards of the stitch-out page's deck: the hoop positioning
// (card 1, opened by the hoop button) and the needle and stitch plate
// (card 2, opened by the security button). Both lead back to the
// stitch-out page proper (card 0).
//
// The hoop positioning shows the design in the hoop in view mode 8. Its
// move button opens, in a deck of its own, the two knob buttons that show
// the selected design's horizontal and vertical position: while they are
// shown knob 1 moves the design horizontally and knob 2 vertically (the
// transform kinds 1 and 3, 100 per turn), and pressing one puts that
// position back to 0; the same icon on the selected background closes them
// again (and the knobs go back to what they did before). Beside them the
// buttons that send the hoop to its centre (position 0) and to the bobbin
// change (position 1), the calibration, the basting switch (none, around
// the design, along the hoop: it cycles, and shows the hoop picture for
// the last), the endurance test's switch, and the left-hand escape, which
// tells the condition checking that the stitch position is to be checked
// again before it returns to the stitch-out page.
//
// The needle and stitch plate card lists the needles (ten at a time, the
// arrows move the list by ten and show only while it holds more) and the
// stitch plates (five); a row touched makes that needle or plate the
// fitted one. The security button at the left shows whether the fitted
// ones suit the embroidery and returns.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EHoopPositioningLook : std::uint8_t {
  DIALOG,
  VIEW,
  PLAIN,
  MOVE_HOOP,
  CALLOUT,
  POSITION_X,
  POSITION_Y,
  MOVE_HOOP_OPEN,
  CENTRE,
  ESCAPE,
  ENDURANCE,
  BASTING_BUTTON,
  BASTING,
  BASTING_HOOP,
  BOBBIN_CHANGE,
  CALIBRATE,
  SECURITY,
  NEEDLE,
  LIST_BACK,
  LIST_ON,
  PLATES,
  PLATE,
};

const builder::SLook& hoopPositioningLook(EHoopPositioningLook look);
std::span<const builder::SLook> hoopPositioningLooks();

// The keys of the knob buttons' deck and of the needle list.
inline constexpr std::int32_t kMoveDeckKey = 210;
inline constexpr std::int32_t kNeedleListKey = 211;
// The view flags and the view mode of the hoop positioning's design view.
inline constexpr std::uint32_t kHoopPositioningView = 0x1600;
inline constexpr float kHoopPositioningViewMode = 8.0f;
// The defined positions the hoop buttons send the hoop to.
inline constexpr const char* kMoveToCentre = "<PositionId>0</PositionId>";
inline constexpr const char* kMoveToBobbinChange = "<PositionId>1</PositionId>";

// Where the ten rows of a needle list stand, two lines of five.
struct SNeedlePlace {
  std::int16_t x;
  std::int16_t y;
};
inline constexpr std::array<SNeedlePlace, 10> kNeedlePlaces{{{0, 0}, {65, 0}, {130, 0}, {195, 0}, {260, 1},
                                                             {0, 65}, {65, 65}, {129, 65}, {194, 65}, {260, 65}}};
// Where the five rows of a stitch-plate list stand, in one line.
inline constexpr std::array<std::int16_t, 5> kPlatePlaces{0, 78, 156, 234, 312};

// A needle card's lists, which its writer adds to the card: the needles (the
// list's look and key given) with the arrows that move them by the list's
// ten rows, then the stitch plates; answers the plate list's writer, the
// plates' rows being the card's own.
builder::CRows appendNeedlesAndPlates(const builder::CRows& card, const builder::SLook* needleList, std::int32_t key);

// The two cards, each a full-screen panel at the depth, after the
// stitch-out page proper (the card of the deck keyed `stitchOutDeck`).
void appendHoopPositioningCard(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t stitchOutDeck);
void appendNeedleCard(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t stitchOutDeck);

}  // namespace UICMirel1::embroidery
