// The demonstration's help page: an HTML panel over pages of its own with
// links, a list, a table, a live parameter text and an animated image, back
// and forward buttons, and a "?" button that starts context help (press an
// element to read its page; "?" again, or the close button, ends it).
#pragma once

#include <memory>

#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uif/bitmap_stream_factory.h"

namespace peg_demo {

// Installs the factory of the pages and pictures (the caller keeps it until
// the page is gone) and adds the page's things to the presentation manager.
std::unique_ptr<UIF::IUIFBitmapStreamFactory> buildHelpPage(peg::PegPresentationManager& pm, const char* folder);

}  // namespace peg_demo
