/*
 * Turns a catalog entry into a small picture: designThumbnail sorts out entries by their
 * extension, loads the design into a temporary combined design and passes that to designPicture.
 * There the stitches are drawn into a pixel buffer, which is written as a BMP image and wrapped
 * into a parameter. A step that fails ends in an empty pointer, so callers must be ready for no
 * picture.
 */
#include "ui/embroidery/uiceby/eby_design_thumbnails.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designs/uepi/design.h"
#include "designs/uepi/iterators.h"
#include "designs/uepi/uep_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_bitmap.h"
#include "serialization/bti/byte_array.h"
#include "storage/sddi/synchronous_catalog.h"
#include "ui/embroidery/uiceby/eby_app.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"

namespace UICEby {
namespace {

constexpr std::uint32_t kPaper = 0x00FFFFFFu;
// What a fit leaves free at each edge, in pixels.
constexpr double kMargin = 2.0;

bool endsWith(const std::string& name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  // Only the name's characters are lowered, so the extension has to be passed in lower case:
  // "ROSE.EXP" matches ".exp". The cast to unsigned char is needed because tolower is undefined
  // for negative values other than EOF.
  return std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A line of one pixel's width between two points of the picture.
void line(std::vector<std::uint32_t>& pixels, std::int32_t width, std::int32_t height, double x1, double y1,
          double x2, double y2, std::uint32_t colour) {
  // One step per pixel along the longer axis leaves no gaps: from (0, 0) to (6, 3) there are 6
  // steps, and step 2 gives (2, 1). The minimum of 1 avoids dividing by zero when both points
  // coincide, which then paint a single pixel.
  const double steps = std::max({std::fabs(x2 - x1), std::fabs(y2 - y1), 1.0});
  for (double i = 0.0; i <= steps; i += 1.0) {
    const auto x = static_cast<std::int32_t>(std::lround(x1 + (x2 - x1) * i / steps));
    const auto y = static_cast<std::int32_t>(std::lround(y1 + (y2 - y1) * i / steps));
    // Points off the picture are dropped one by one, so a line that crosses the edge keeps its
    // visible part and no index leaves the buffer.
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    pixels[static_cast<std::size_t>(y * width + x)] = colour;
  }
}

}  // namespace

PARI::TParameterPtr designPicture(UEPI::ICombinedDesign& designs, std::int32_t width, std::int32_t height) {
  const UEPI::CDesignRect extent = designs.getExtent(false);
  // The upper limit comes from the bitmap's 16-bit width and height, which are filled by a cast
  // further down.
  if (extent.isEmpty() || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return {};
  // At least 1, so that a design without width or height, such as one straight line, does not
  // divide by zero in the scale.
  const double across = std::max(1, extent.getRight() - extent.getLeft());
  const double up = std::max(1, extent.getTop() - extent.getBottom());
  // The smaller ratio keeps the proportions and fits both directions. For 80 x 80 pixels and a
  // design of 300 x 150 units, 75 pixels are free each way, the ratios are 0.25 and 0.5, and 0.25
  // is taken; the offsets become 2 and 20.75.
  const double scale = std::min((width - 1 - 2.0 * kMargin) / across, (height - 1 - 2.0 * kMargin) / up);
  const double offsetX = (width - 1 - across * scale) / 2.0;
  const double offsetY = (height - 1 - up * scale) / 2.0;
  // Design y grows upwards, the picture's downwards.
  const auto toX = [&](float x) { return offsetX + (x - extent.getLeft()) * scale; };
  const auto toY = [&](float y) { return offsetY + (extent.getTop() - y) * scale; };
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kPaper);
  bool drawn = false;
  const UEPI::TStopLayerIteratorAccess layers = designs.getStopLayerIterator();
  while (UEPI::IStopLayer* const layer = layers.get()->next()) {
    std::uint32_t colour = 0;
    if (const UEPI::IThreadData* const thread = layer->getThreadData()) {
      colour = (std::uint32_t{thread->getRed()} << 16) | (std::uint32_t{thread->getGreen()} << 8) | thread->getBlue();
    }
    const UEPI::TStitchIteratorAccess entries = layer->getStitchIterator();
    // Starts again with each layer, so no line joins the end of one colour to the start of the
    // next.
    bool havePrevious = false;
    float px = 0.0F;
    float py = 0.0F;
    while (const UEPI::IStitchCoord* const coord = entries.get()->next()) {
      float x = 0.0F;
      float y = 0.0F;
      coord->getPosition(x, y);
      // An entry that is no stitch draws nothing but still moves the previous point below, so the
      // next stitch starts where the needle really is. The first entry of a layer has no point to
      // come from and only sets one.
      if (havePrevious && coord->isStitch()) {
        line(pixels, width, height, toX(px), toY(py), toX(x), toY(y), colour);
        drawn = true;
      }
      px = x;
      py = y;
      havePrevious = true;
    }
  }
  if (!drawn) return {};
  peg::PegBitmap bitmap;
  bitmap.width = static_cast<std::uint16_t>(width);
  bitmap.height = static_cast<std::uint16_t>(height);
  bitmap.bitsPerPixel = 32;
  // The bitmap only points into the vector, which therefore has to stay alive and unresized until
  // the image is written.
  bitmap.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
  std::size_t size = 0;
  std::uint8_t* const image = UIF::CUIFStreamedBitmapProvider::writeBmpImage(&bitmap, size);
  if (image == nullptr) return {};
  // The byte array takes a 16-bit length: an image of 65536 bytes would be cast to 0, so a larger
  // one is given up and its buffer freed here.
  if (size > std::numeric_limits<std::uint16_t>::max()) {
    delete[] image;
    return {};
  }
  auto* const bytes = new BTI::CByteArray();
  // After this the buffer is no longer freed in this function; it goes along with the byte array
  // into the parameter.
  bytes->attach(image, static_cast<std::uint16_t>(size));
  return PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_THUMBNAIL, new PARI::CVariant(bytes)));
}

PARI::TParameterConstPtr designThumbnail(SDDI::ILogicDevice* device, const SDDI::TCatalogFolderPtr& folder,
                                         const SDDI::TCatalogEntryPtr& entry) {
  if (device == nullptr || folder.isNull() || entry.isNull()) return {};
  // Font files and other entries draw nothing of their own.
  if (!endsWith(entry->getName(), ".exp") && !endsWith(entry->getName(), ".dst")) return {};
  UEPI::IUepMGR* const manager = UEPI::IUepMGR::getInstance();
  if (manager == nullptr) return {};
  SDDI::CSynchronousStorageDeviceCatalog catalog(device, folder);
  const SDDI::TCatalogReaderPtr reader = catalog.openCatalogEntryReader(entry);
  if (reader.isNull()) {
    traceLine(TCSI::eTraceWarning, "CUICEbyDesignThumbnails: '" + entry->getName() + "' cannot be read; its tile shows no picture.");
    return {};
  }
  // A combined design of its own keeps the loaded stitches apart from the designs being edited; it
  // is destroyed on return, after the picture has been made.
  const std::unique_ptr<UEPI::ICombinedDesign> designs(manager->createCombinedDesign());
  if (designs == nullptr || designs->loadAndAddDesign(reader, entry, 0) == nullptr) return {};
  const SEbyPresentation& presentation = ebyPresentation();
  // Width and height fall back separately: a preview width of 120 without a height gives 120 x 80.
  return designPicture(*designs, presentation.previewWidth > 0 ? presentation.previewWidth : kDefaultThumbnailSide,
                       presentation.previewHeight > 0 ? presentation.previewHeight : kDefaultThumbnailSide);
}

}  // namespace UICEby
