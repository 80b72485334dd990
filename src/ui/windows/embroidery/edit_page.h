// The design edit page, page 6 of the embroidery window: where the designs
// are placed in the hoop before they are stitched out.
//
// The page is a deck of four cards of its own (the design page deck): the
// edit deck, the hoop page, the rotated view and the needle and stitch
// plate (edit_hoop_pages.h). The edit deck holds two cards: the overview
// and the edit card (the edit card's tools: edit_tools.h).
//
// The overview shows the hoop with the designs large. A finger down on it
// selects the design with a stitch within 12 pixels and zooms in by a tenth
// at that point, a drag moves the selected design, and the finger up zooms
// out again. At the right the designs of the hoop, four at a time from the
// bottom up: with two or more the bottom row stands for all of them (no
// number), the designs follow upwards numbered from 1; touching a row
// selects that design, touching the selected one again opens the edit
// card (the edit deck registers that as the pending edit of the design
// lists each time it is shown). The buttons open the folder page, the
// edit card, the stop-layer page and start the stitch-out; the hoop button
// shows the hoop chosen and opens the hoop page; the presser-foot button
// opens the list of feet in a callout, which a foot or the cancel closes.
// Each showing of the overview turns the stop-layer mode off and maps knob
// 1 to moving the selected design across and knob 2 along (the view's
// corner maps them a second time); each hiding pops exactly those.
//
// The edit card shows the hoop at the left in its own view
// ("editDesign"), zoomed with two buttons from 0 (the whole hoop) to 5;
// dragging moves the selected design, or pans the view while it is zoomed
// in with the pan switch on. At zoom 0 the card shows the hoop button, the
// line with the design's width, height and stitching time, and the
// presser-foot button; zoomed in, a small overview of the hoop (which opens
// the hoop page too), nothing below the view and the pan switch.
//
// A callout deck (the presser feet) shows nothing while it shows its empty
// card, and takes no touch then: the view and the buttons beneath stay
// within reach.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EEditLook : std::uint8_t {
  TABEDIT,
  VIEW,
  EDIT,
  STITCH,
  DESIGN_ROW,
  ZOOM_OUT,
  ZOOM_IN,
  DESIGN_INFO,
  WIDTH,
  HEIGHT,
  TIME,
  PAN,
  EDIT_FOOT_CALLOUT,
};

const builder::SLook& editLook(EEditLook look);
std::span<const builder::SLook> editLooks();

inline constexpr std::int32_t kEditPage = 6;
// The keys of the page's decks and of its design list.
inline constexpr std::int32_t kDesignPageDeckKey = 610;
inline constexpr std::int32_t kEditDeckKey = 611;
inline constexpr std::int32_t kOverviewFootDeckKey = 612;
inline constexpr std::int32_t kEditDesignsKey = 613;
inline constexpr std::int32_t kEditFootDeckKey = 614;
inline constexpr std::int32_t kToolDeckKey = 615;
inline constexpr std::int32_t kEditNeedleListKey = 616;
// The drawer's views of the page, and the flags of its hoop views.
inline constexpr const char* kOverviewView = "overview";
inline constexpr const char* kEditView = "editDesign";
inline constexpr const char* kEditOverviewView = "edit_overview";
inline constexpr const char* kRotatedView = "rotated";
inline constexpr std::uint32_t kEditViewFlags = 0x1600;
inline constexpr std::uint32_t kSmallOverviewFlags = 0x1A00;
// The card value with which the drawer shows the hoop turned, x and y
// exchanged.
inline constexpr float kRotatedViewMode = 7.0f;

// The page's widgets below its panel, at the given depth.
void appendEditPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
