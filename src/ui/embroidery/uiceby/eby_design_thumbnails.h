// The pictures on the design selection's tiles, for the designs' catalog
// client to hand its catalog for an entry that brings none of its own (a
// design put on the memory stick by a host has no picture beside it): the
// design is read through the catalog's device into a combined design of
// its own and its stitches are drawn in their thread colours on white,
// fitted into the component's preview size; the catalog's entry model
// decodes the picture once and keeps it (with at most 44 others) until its
// catalog lists the folder again.
//
// Threads: the catalog's, the window thread; the device's answers are
// waited for there (never on the storage devices' own thread).
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "storage/sddi/logic_device.h"

namespace UEPI {
class ICombinedDesign;
}

namespace UICEby {

// The preview's side while the component's presentation names no size.
inline constexpr std::int32_t kDefaultThumbnailSide = 80;

// The entry's design as a picture (parameter 44, a tagged BMP) of the
// presentation's preview size, or none for an entry that is no design or
// when the device, the design manager or the design's reading fails.
PARI::TParameterConstPtr designThumbnail(SDDI::ILogicDevice* device, const SDDI::TCatalogFolderPtr& folder,
                                         const SDDI::TCatalogEntryPtr& entry);

// The picture of the designs, width x height pixels: each stop layer's
// stitches in its thread's colour (black without one), the whole fitted
// and centred; none when there is no stitch.
PARI::TParameterPtr designPicture(UEPI::ICombinedDesign& designs, std::int32_t width, std::int32_t height);

}  // namespace UICEby
