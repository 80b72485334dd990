// The hoop selection dialog's tree as the rows the window builder reads,
// with its looks and its own table of pictures (the dialog does not use the
// embroidery window's table).
//
// Over the whole screen: a list of five hoop buttons on one base line,
// their heights growing with the hoops (small, medium, large oval, Vastrim,
// Grandrim), each with the hoop's picture, its name along the top and its
// size in a framed field at the bottom; the button of the chosen hoop is
// drawn selected. The list's rows stand for the hoops 0 to 4 whatever hoop
// is chosen (they are not scrolled to it). A hoop button first closes the
// dialog, then chooses its hoop. The bar at the bottom parks the embroidery
// module, leaves without choosing, and moves the module to its
// bobbin-change position.
//
// Pictures. Every picture a look asks for is a new provider of its name,
// owned by the aspect that holds it (none is shared), drawing its white as
// see-through; the first entry of the table gives none.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICMirel1::embroidery {

enum class EHoopDialogLook : std::uint8_t {
  BACKGROUND,
  LIST,
  HOOP_SMALL,
  HOOP_MEDIUM,
  HOOP_LARGE_OVAL,
  HOOP_VASTRIM,
  HOOP_GRANDRIM,
  SIZE_SMALL,
  SIZE_MEDIUM,
  SIZE_LARGE_OVAL,
  SIZE_VASTRIM,
  SIZE_GRANDRIM,
  BAR,
  SEPARATOR,
  PARK,
  ESCAPE,
  BOBBIN_CHANGE,
};

const builder::SLook& hoopDialogLook(EHoopDialogLook look);
std::span<const builder::SLook> hoopDialogLooks();

// The dialog's pictures, in the order of its table; the first entry is
// the one without a picture.
inline constexpr std::array<const char*, 9> kHoopDialogPictures{
    nullptr,       "SMALLHOOP",   "MIDDLEHOOP", "LARGEHOOP", "VASTRIMHOOP", "GRANDRIMHOOP",
    "PARK_MODULE", "ESC",         "EBY_MODULE_TO_BOBBIN_CHANGE_POSITION"};
// A new provider of one of the dialog's pictures, white see-through; a name
// the table lacks is an assertion failure (and gives none).
UIF::IUIFBitmapProvider* hoopDialogPicture(const char* name);

// The module's defined position the park button moves it to.
inline constexpr const char* kParkModule = "<PositionId>3</PositionId>";
// The hoops the buttons stand for: the hoop model's values 0 to 4.
inline constexpr std::int32_t kHoopButtons = 5;

// Every row of the dialog, its content panel first (the dialog around it is
// the window's).
std::vector<builder::SWidget> hoopDialogRows();

}  // namespace UICMirel1::embroidery
