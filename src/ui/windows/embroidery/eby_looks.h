// The looks of the embroidery window's frame, as records read by the window
// builder's look function: the root panel's background and the plain look
// of every frame panel and deck (and of most page panels and plain
// containers of the pages, which name it from here). The pages keep their
// own looks beside their rows (selection_page.h, ...). Every look takes its
// pictures from the window's table (eby_pictures.h).
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

enum class EFrameLook : std::uint8_t {
  // The full-screen background picture, drawn whole.
  SWGBACKGROUND,
  // Draw mode 1 and nothing else: no colour set, so nothing is drawn.
  PLAIN,
};

const builder::SLook& frameLook(EFrameLook look);
// The plain look, as the pages' rows name it.
inline const builder::SLook* plainLook() { return &frameLook(EFrameLook::PLAIN); }

// The four states of an arrow of the pages (normal, disabled, selected,
// selected and disabled): its picture centred, greyed while it cannot move.
constexpr std::array<builder::SAspect, 4> arrowAspects(const char* enabled, const char* disabled) {
  constexpr builder::SPlace centre{1, 0, 1, 0, false};
  return {{{.state = eNormal, .drawMode = eFlat, .foreground = enabled, .foregroundAt = centre},
           {.state = eDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = centre},
           {.state = eSelected, .drawMode = eFlat, .foreground = enabled, .foregroundAt = centre},
           {.state = eSelectedDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = centre}}};
}
// Every frame look, in the order of `EFrameLook`.
std::span<const builder::SLook> frameLooks();

}  // namespace UICMirel1::embroidery
