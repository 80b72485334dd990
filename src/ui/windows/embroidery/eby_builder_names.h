// The window builder's names that the embroidery window's page files write
// their widget and look tables with, taken into the package once, and the
// looks of a single picture and of a symbol on a button that every page
// file makes.
#pragma once

#include <array>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SAspect;
using builder::SColour;
using builder::SLook;
using builder::SPlace;
using builder::SText;
using builder::SWidget;
using builder::kBlack;
using builder::kCentred;
using builder::kKeep;
using builder::kWhite;
using builder::rgba;
using builder::text;
using enum builder::EDrawMode;
using enum builder::EWidgetState;

// A picture alone, centred unless placed otherwise.
constexpr std::array<SAspect, 1> picture(const char* name, SPlace at = kCentred) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = name, .backgroundAt = at}}};
}
// A symbol centred on the button's picture, normal and selected (the two
// pictures may be the same).
constexpr std::array<SAspect, 2> onButton(const char* normal, const char* selected, const char* symbol) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = normal, .backgroundAt = kCentred, .foreground = symbol,
            .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = selected, .backgroundAt = kCentred, .foreground = symbol,
            .foregroundAt = kCentred}}};
}

}  // namespace UICMirel1::embroidery
