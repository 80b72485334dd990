// The looks of the embroidery window's frame, as records read by the window
// builder's look function: the root panel's background and the plain look
// of every frame panel and deck (and of most page panels and plain
// containers of the pages, which name it from here). The pages keep their
// own looks beside their rows (selection_page.h, ...). Every look takes its
// pictures from the window's table (eby_pictures.h).
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EFrameLook : std::uint8_t {
  // The full-screen background picture, drawn whole.
  SWGBACKGROUND,
  // Draw mode 1 and nothing else: no colour set, so nothing is drawn.
  PLAIN,
};

const builder::SLook& frameLook(EFrameLook look);
// Every frame look, in the order of `EFrameLook`.
std::span<const builder::SLook> frameLooks();

}  // namespace UICMirel1::embroidery
