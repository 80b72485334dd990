/*
 * Keeps the frame's two looks in one constant table, which is read either by enum value or whole.
 */
#include "ui/windows/embroidery/eby_looks.h"

#include <array>

#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr std::array<SAspect, 1> kSWGBACKGROUND{{{.state = eNormal, .drawMode = eFlat, .background = "SWGBACKGROUND",
                                                   .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kPLAIN{{{.state = eNormal, .drawMode = eFlat}}};

// The rows must stand in the order of EFrameLook, because the enum value is the index: PLAIN is 1
// and takes the second row.
const std::array<SLook, 2> kLooks{{
    {"SWGBACKGROUND", kSWGBACKGROUND, ebyPicture},
    {"PLAIN", kPLAIN, ebyPicture},
}};

}  // namespace

const SLook& frameLook(EFrameLook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const SLook> frameLooks() { return kLooks; }

}  // namespace UICMirel1::embroidery
