/*
 * Keeps the global factory as a bare pointer; setInstance simply overwrites it, and null
 * uninstalls it.
 */
#include "ui/framework/uif/bitmap_stream_factory.h"

namespace UIF {

namespace {
IUIFBitmapStreamFactory* gInstance = nullptr;
}

void IUIFBitmapStreamFactory::setInstance(IUIFBitmapStreamFactory* factory) noexcept { gInstance = factory; }
IUIFBitmapStreamFactory* IUIFBitmapStreamFactory::getInstance() noexcept { return gInstance; }

}  // namespace UIF
