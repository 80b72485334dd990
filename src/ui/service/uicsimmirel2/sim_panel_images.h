// The front panel's pictures, compiled into the program: the PNG files that
// tools/gen_sim_panel.py draws from its vector sources into
// src/ui/service/uicsimmirel2/images (embedded by the build, each block the
// tag "png" and the whole file) and the two small marks of a pressed toggle,
// kit bitmaps of 8 bits a pixel with their own colours whose index 255 is
// see-through (sim_panel_marks.cpp, written by the same tool).
//
// Every call of `panelPicture` makes a new provider, so each widget state
// that shows a picture holds one of its own: a PNG decodes on its first
// drawing and draws its white as see-through; a mark is a provider over the
// compiled bitmap. The name "" answers none (the state shows no picture).
//
// Flat pictures (`setFlatPanelPictures`, for the reviewed screenshots of the
// tests): each picture is a plain field of its size in a colour taken from
// its name alone, so that those screenshots do not change when a drawing
// does; the background keeps the machine screen's area black.
//
// Threads: the screen window thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICSimMirel2 {

struct SPanelPicture {
  const char* name;
  std::uint16_t width;
  std::uint16_t height;
  // A kit bitmap compiled into the program rather than a PNG file.
  bool mark;
};

// The name of a state that shows no picture.
inline constexpr const char* kNoPicture = "";

// Every picture of the panel, the background first.
std::span<const SPanelPicture> panelPictures();
// A new provider of the named picture; none for `kNoPicture`. An unknown
// name is an assertion failure.
UIF::IUIFBitmapProvider* panelPicture(const char* name);

// The compiled-in block of a PNG picture ("png" and the file), or null.
const std::uint8_t* panelPictureBlock(const char* name, std::size_t& size);

void setFlatPanelPictures(bool flat) noexcept;
bool flatPanelPictures() noexcept;

}  // namespace UICSimMirel2
