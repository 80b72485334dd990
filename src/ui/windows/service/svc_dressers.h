// The dressers of the service window's test pages 1f, 1g, 2e, 2f, 2g, 3a,
// 3b, 3d, 3f, the presser-foot position page, 4e, 6d, 6g and 7c to 7h: one
// look record each, named as the window names them ("dressBadge6g", ...),
// in the order of the window's statics. The window's build gives each of
// these widgets its dresser's look once, right after making it (after its
// container bit, help page and style name), before adding it. A dresser
// used by several widgets gives each its own looks and its own text
// provider (the builder makes them per widget).
//
// The look kinds are those of the window (title bar, page badge, notice
// row, confirm button, OK button, info and value rows, ON/OFF indicator,
// letter value-button, hoop picture, message line, value display, arrow
// button, picture, keyboard light, start/stop lamp, OK/ESC button, light
// toggle, svc_families.h); the pictures are the window's table's
// (svc_pictures.h), drawn without their white.
//
// Threads: none; constant data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

inline constexpr std::size_t kDresserCount = 88;

// Every dresser, in the order of the window's statics.
std::span<const builder::SLook> dressers();
// The dresser of that name, or none.
const builder::SLook* findDresser(std::string_view name);

}  // namespace UICMirel1::service
