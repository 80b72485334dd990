// The window builder's names that the embroidery window's page files write
// their widget and look tables with, taken into the package once.
#pragma once

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::SWidget;
using builder::kBlack;
using builder::kCentred;
using builder::kKeep;
using builder::rgba;
using builder::text;

}  // namespace UICMirel1::embroidery
