// The pictures a stored pattern or combination carries in its catalog
// entry: the preview drawn off screen into a bitmap and kept as a BMP in a
// byte array (parameter 44).
//
// The drawing goes into a bitmap of the screen while a window may be in
// the middle of drawing itself (a list asks for a thumbnail while it draws
// its rows): the screen's own bracket stays open around it, and the pixel
// passes work on the bitmap, not on the screen.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/l32_screen.h"
#include "serialization/bti/byte_array.h"
#include "ui/framework/uif/bitmap_drawer.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/sewing/uicsew/published_value.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_stitch_width.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/sewing/uicsew/uicsew_trace.h"

namespace UICSew {

namespace {

// Fills the panel before drawing and is swapped for white afterwards. A stitch pixel of exactly
// this grey would turn white too.
const UIF::CUIFColor kDrawingBackground(150, 150, 150);
const UIF::CUIFColor kTextColor(250, 250, 250);
constexpr std::uint32_t kResultBackground = 0xFFFFFFu;
constexpr std::uint32_t kThumbnailStyle = CUICSewStitchSnapshot::eStyleOutline | CUICSewStitchSnapshot::eStyleFitWhole;
constexpr const char* kSaveCombiView = "SaveCombiView";

// Read by createCombinationViewImage when it builds its panel, so a caller has to set it before
// asking for the image. It stays as set until the next call of setImagePanelFlag.
bool gImagePanelFlag = false;

// The two length texts share one buffer of this size, the zero included.
constexpr std::size_t kLengthTextSize = 20;

// "%.1f" of the value into the buffer; a text that does not fit is cut.
void formatLength(char (&text)[kLengthTextSize], double value) {
  std::snprintf(text, sizeof text, "%.1f", value);
}

// A null text becomes an empty one, which `text` then skips.
void copyText(char (&text)[kLengthTextSize], const char* from) {
  std::snprintf(text, sizeof text, "%s", from != nullptr ? from : "");
}

const PARI::CVariant* published(std::int32_t id) { return effectiveValue(PARI::getLastParameterChanged(id)); }

// The fill part of the colour is eColorNoFill, so the letters go over the picture without a box
// behind them.
void text(UIF::CUIFWidget* panel, std::int32_t x, std::int32_t y, const char* what, const peg::PegFont* font) {
  if (what == nullptr || *what == '\0') return;
  panel->drawText(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}, what,
                  peg::PegColor(kTextColor.getValue(), kTextColor.getValue(), peg::eColorNoFill), font);
}

}  // namespace

void setImagePanelFlag(bool flag) noexcept { gImagePanelFlag = flag; }
bool getImagePanelFlag() noexcept { return gImagePanelFlag; }

PARI::TParameterPtr CUICSewStitchSnapshot::createThumbnail(std::int32_t width, std::int32_t height) {
  return createImage(width, height, kThumbnailStyle, [&](UIF::CUIFPanel* panel, CSnapshotTransform& transform,
                                                          std::int32_t minX, std::int32_t maxX, std::int32_t minY,
                                                          std::int32_t maxY) {
    // The stitches keep to the left part of the picture. For a width of 90 the box starts at x 5
    // and is given 90 / 3 + 6 = 36, while drawThumbnailTexts starts its column at x 47.
    transform.fit(minX, minY, maxX, maxY, 5, 2, width / 3 + 6, height - 4, true);
    drawStitches(transform, panel, true);
    finishImage(panel, true);
  }, [&](UIF::CUIFPanel* panel) { drawThumbnailTexts(panel, width, height); });
}

PARI::TParameterPtr CUICSewStitchSnapshot::createCombinationViewImage(std::int32_t width, std::int32_t height,
                                                                      bool turned, bool keepAspect) {
  // The panel style is chosen here, once per image. The empty last argument means that createImage
  // draws no texts.
  return createImage(width, height, gImagePanelFlag ? 1U : 0U, [&](UIF::CUIFPanel* panel, CSnapshotTransform& transform,
                                                                   std::int32_t minX, std::int32_t maxX,
                                                                   std::int32_t minY, std::int32_t maxY) {
    if (turned) {
      transform.fitRotated(minX, minY, maxX, maxY, 1, 1, width - 2, height - 2, keepAspect);
    } else {
      // `keepAspect` counts only for the turned picture; the upright one passes true whatever the
      // caller asked for.
      transform.fit(minX, minY, maxX, maxY, 1, 1, width - 2, height - 2, true);
    }
    if (CUICSewStitchView* view = CUICSewStitchView::find(kSaveCombiView)) {
      // The view path takes neither the transform fitted above nor finishImage; both belong to the
      // direct drawing below.
      drawThroughView(panel, view);
    } else {
      drawStitches(transform, panel, true);
      finishImage(panel, true);
    }
  }, {});
}

void CUICSewStitchSnapshot::drawThumbnailTexts(UIF::CUIFWidget* panel, std::int32_t width, std::int32_t height) {
  // Without the sewing window's models yet the picture shows the stitches
  // only.
  CUICSewModelStitchWidth* widthModel = CUICSewModelStitchWidth::getInstance();
  CUICSewModelStitchLength* lengthModel = CUICSewModelStitchLength::getInstance();
  if (widthModel == nullptr || lengthModel == nullptr) return;
  const char* widthText = widthModel->getText();
  char lengthText[kLengthTextSize];
  // The length text is written up to three times and the last write wins: the model's text, then
  // the overall length, then the cutting space in modes 1 and 5.
  copyText(lengthText, lengthModel->getText());
  const peg::PegFont* font = UIF::getUIFFont(1);
  const char* label = nullptr;
  const peg::PegFont* labelFont = font;

  const PARI::CVariant* showType = published(PARI::SEW_SHOW_LENGTH_TYPE);
  // A missing or non-numeric type counts as 0, so the overall length is shown whenever it is
  // published.
  const std::int32_t type = showType != nullptr && showType->isNumeric() ? showType->getLong() : 0;
  const PARI::CVariant* overall = published(PARI::SEW_PATTERN_OVERALL_LENGTH);
  if ((type == 0 || type == 2) && overall != nullptr) formatLength(lengthText, overall->getDouble());

  const PARI::CVariant* manual = published(PARI::SEW_MANUAL_IS_ACTIVE);
  const PARI::CVariant* mode = published(PARI::SEW_LENGTH_CONTROL_MODE);
  // Manual comes before the control mode: while it is true the switch is not reached, and the
  // cutting space cannot replace the length.
  if (manual != nullptr && manual->isBool() && manual->getBool()) {
    label = "man";
  } else if (mode != nullptr && mode->isNumeric()) {
    switch (mode->getLong()) {
      case 1:
      case 5:
        label = "auto";
        if (const PARI::CVariant* space = published(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH)) {
          // To half millimetres.
          std::int64_t v = static_cast<std::int64_t>(std::trunc(space->getDouble() * 100.0));
          // Works in hundredths, and for positive values a half step goes up: 1.25 gives 125, (125
          // + 25) / 50 = 3, so 150 and the text "1.5"; 1.2 gives 120, then 100 and "1.0".
          v = ((v + 25) / 50) * 50;
          formatLength(lengthText, static_cast<double>(v) / 100.0);
        }
        break;
      case 2:
      case 3:
        label = "auto123";
        labelFont = UIF::getUIFFont(0);
        break;
      default:
        break;
    }
  }
  const std::int32_t x = width * 5 / 12 + 10;
  const std::int32_t fontHeight = peg::textHeight(font);
  if (label == nullptr) {
    // Without a label each text is centred in its own half. With height 60 and font height 16 the
    // rows are (30 - 16) / 2 + 1 = 8 and 30 + 7 - 1 = 36.
    text(panel, x, (height / 2 - fontHeight) / 2 + 1, widthText, font);
    text(panel, x, height / 2 + (height / 2 - fontHeight) / 2 - 1, lengthText, font);
  } else {
    text(panel, x, 2, widthText, font);
    text(panel, x, (height - peg::textHeight(labelFont)) / 2, label, labelFont);
    text(panel, x, height - fontHeight, lengthText, font);
  }
}

// Has three results: a null pointer when no bitmap could be set up, a parameter without a value
// when the BMP is missing or too large, and otherwise a parameter holding the BMP bytes. Callers
// have to tell the first two apart.
PARI::TParameterPtr CUICSewStitchSnapshot::createImage(std::int32_t width, std::int32_t height, std::uint32_t style,
                                                       const TImageStitches& stitches, const TImageTexts& texts) {
  peg::PegScreen* screen = peg::PegThing::screen();
  // The upper limit is there because the panel takes its size as 16-bit numbers; a larger one
  // would be cut by the casts below.
  if (screen == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return {};
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  // Measures a single repeat, as the drawing callbacks also pass true for it, so that the fitted
  // box matches what is drawn.
  getExtent(minX, maxX, minY, maxY, false, true);
  CSnapshotTransform transform;
  UIF::CUIFPanel panel(0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0, style);
  // A value of 0 or more would make a strip-style panel follow the stitch being sewn; -1 keeps the
  // picture independent of sewing.
  panel.setValueFloat(-1.0F);
  peg::PegBitmap* bitmap = screen->createBitmap(width, height, true);
  if (bitmap == nullptr) return {};
  // The previous target is put back at the end, so an image made while another is being drawn does
  // not lose the outer one. The early returns all come before this point, and none may be added
  // before endDrawInto.
  peg::PegBitmap* const outer = imageTarget_;
  imageTarget_ = bitmap;
  screen->beginDrawInto(&panel, bitmap);
  panel.rectangle(panel.real(), peg::PegColor(kDrawingBackground.getValue(), kDrawingBackground.getValue(), peg::eColorFill),
                  1);
  stitches(&panel, transform, minX, maxX, minY, maxY);
  {
    // Has to run after the stitches and before the texts: the pass touches the whole bitmap, and
    // letters drawn earlier would have their grey pixels replaced as well. The block ends the
    // drawer before drawing goes on.
    UIF::CUIFBitmapDrawer drawer(bitmap);
    drawer.replaceColor(kDrawingBackground.getValue() & 0xFFFFFFu, kResultBackground);
  }
  if (texts) texts(&panel);
  screen->endDrawInto(&panel, bitmap);
  imageTarget_ = outer;

  std::size_t size = 0;
  std::uint8_t* image = UIF::CUIFStreamedBitmapProvider::writeBmpImage(bitmap, size);
  peg::PegScreen::destroyBitmap(bitmap);
  PARI::TParameterPtr parameter(new PARI::CParameter(PARI::VYX_THUMBNAIL));
  if (image == nullptr) return parameter;
  // A size of 65535 still passes; 65536 would wrap to 0 in the cast below.
  if (size > std::numeric_limits<std::uint16_t>::max()) {
    // The byte array's size cannot say it: the entry goes without a picture.
    delete[] image;
    char line[96];
    std::snprintf(line, sizeof line, "Image of %zu bytes too large for a thumbnail: stored without one", size);
    traceLine(TCSI::eTraceError, line);
    return parameter;
  }
  auto* bytes = new BTI::CByteArray();
  // From here the byte array refers to the buffer, so this function no longer deletes it as the
  // branch above does.
  bytes->attach(image, static_cast<std::uint16_t>(size));
  return PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_THUMBNAIL, new PARI::CVariant(bytes)));
}

}  // namespace UICSew
