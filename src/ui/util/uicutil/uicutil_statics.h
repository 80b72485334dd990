// The package-wide objects of the UI utilities, which the start-up series
// builds before `main` in this order and the exit destroys: the name of the
// wallpaper archive, the thumbnail cache of the catalog nodes, the trace
// source and the pool of the knob events.
#pragma once

#include <list>
#include <string>
#include <utility>

namespace UIF {
class CUIFPresentationModel;
class CUIFStreamedBitmapProvider;
}  // namespace UIF

namespace UICUtil {

// The archive of wallpaper bitmaps that the visual style factory reads.
const std::string& wallpaperArchiveName();

// One decoded thumbnail of a catalog node: the node's model and the bitmap
// provider that holds the picture. The cache, newest first, is shared by
// every storage-device catalog; it holds one reference on each provider.
using TThumbnail = std::pair<const UIF::CUIFPresentationModel*, UIF::CUIFStreamedBitmapProvider*>;
using TThumbnailCache = std::list<TThumbnail>;
// Main thread and UI window thread only (the catalogs live there).
TThumbnailCache& thumbnailCache();

void buildStatics();

}  // namespace UICUtil
