// The demonstration's image page: pictures from bitmap providers, read from
// the image folder through a folder factory, and an animated GIF that plays,
// pauses or resumes on a click and scrubs through its frames on a drag.
#pragma once

#include <memory>

#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uif/bitmap_stream_factory.h"

namespace peg_demo {

// Installs the factory over the folder (the caller keeps it until the page
// is gone) and adds the page's things to the presentation manager.
std::unique_ptr<UIF::IUIFBitmapStreamFactory> buildImagePage(peg::PegPresentationManager& pm, const char* folder);

}  // namespace peg_demo
