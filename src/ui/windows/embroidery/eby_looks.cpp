#include "ui/windows/embroidery/eby_looks.h"

#include <array>

#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

namespace {

constexpr std::array<SAspect, 1> kSWGBACKGROUND{{{.state = 0, .drawMode = 1, .background = "SWGBACKGROUND",
                                                   .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kPLAIN{{{.state = 0, .drawMode = 1}}};

const std::array<SLook, 2> kLooks{{
    {"SWGBACKGROUND", kSWGBACKGROUND, ebyPicture},
    {"PLAIN", kPLAIN, ebyPicture},
}};

}  // namespace

const SLook& frameLook(EFrameLook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const SLook> frameLooks() { return kLooks; }

}  // namespace UICMirel1::embroidery
