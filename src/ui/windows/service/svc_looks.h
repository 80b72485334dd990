// Every look table of the service window, in the order in which its build
// dresses the pages: the frame, the chapter menus, the service information
// pages, the script pages, the motor, display, signal, sensor and adjustment
// pages. Applied in this order, the last look that names a picture with two
// see-through colours decides it (svc_pictures.h).
//
// Threads: none; constant data.
#pragma once

#include <array>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

inline constexpr std::size_t kLookTables = 10;

std::array<std::span<const builder::SLook>, kLookTables> svcLookTables();

}  // namespace UICMirel1::service
