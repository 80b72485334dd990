// How a widget draws itself: background by draw mode, the two bitmaps and
// the two texts of its current aspect, placed one after another in what the
// earlier items left of the client area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/peg/peg_screen.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/style.h"
#include "ui/framework/uif/text_layout.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

namespace {

// Flag bits of a blend style 1 fill: the light special fill.
constexpr std::uint8_t kBlendStyleOneBits = 0x21;

// A number as the widgets print it: halves away from zero, "%d".
std::string numberText(float value) {
  // Half is added away from zero and the rest cut off: 2.5 gives 3, -2.5 gives -3, 2.4 gives 2.
  // The sum is made in double because 0.49999997f + 0.5f rounds up to 1 in float and would print 1
  // instead of 0.
  double v = value;
  if (v != std::trunc(v)) v = v >= 0 ? v + 0.5 : v - 0.5;
  char buf[24];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::trunc(v)));
  return buf;
}

}  // namespace

// The maximum keeps a thin rectangle from turning inside out: left 10 and right 11 give 11 and 11,
// where plain shrinking would give 11 and 10.
peg::PegRect CUIFWidget::shrunkByOne(const peg::PegRect& r) {
  const int left = r.left + 1;
  const int top = r.top + 1;
  return peg::PegRect(left, top, std::max(left, r.right - 1), std::max(top, r.bottom - 1));
}

// Draws four sides and four diagonals that meet without a gap. For 0,0 to 9,9 the top side runs
// from x 6 to 2 and the upper diagonals join 2,0 to 0,2 and 7,0 to 9,2, so each corner pixel and
// its two neighbours on the edges stay untouched.
void CUIFWidget::cutCornerLines(peg::PegThing& thing, const peg::PegRect& r, const peg::PegColor& color) {
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  thing.line(R - 3, T, L + 2, T, color, 1);
  thing.line(L + 2, T, L, T + 2, color, 1);
  thing.line(L, T + 2, L, B - 3, color, 1);
  thing.line(R - 2, T, R, T + 2, color, 1);
  thing.line(R, T + 2, R, B - 2, color, 1);
  thing.line(R, B - 2, R - 2, B, color, 1);
  thing.line(R - 2, B, L + 2, B, color, 1);
  thing.line(L + 2, B, L, B - 2, color, 1);
}

void CUIFWidget::draw() {
  beginDraw();
  if (isShown() && isVisible()) {
    // A snapshot stands for the whole picture: style, model, background, content and children are
    // skipped. This path leaves early and so needs its own endDraw to match beginDraw.
    if (snapshotBitmap_ != nullptr) {
      bitmap(peg::PegPoint{client().left, client().top}, *snapshotBitmap_);
      endDraw();
      return;
    }
    // Style set and model get the widget before drawBackground and drawContent look up the aspect,
    // so a change they make to it shows in this same pass.
    if (CUIFStyleSet* styles = getDrawHook()) styles->applyTo(this);
    if (CUIFPresentationModel* model = getModel()) model->onDraw(this);
    drawBackground();
    drawContent();
    drawChildren();
    drawOverlay();
  }
  endDraw();
}

void CUIFWidget::drawBackground() {
  CUIFVisualAspect* aspect = currentVisualAspect();
  if (aspect == nullptr) return;
  const CUIFColor fill = aspect->fillColor();
  const CUIFColor frame = aspect->frameColor();
  const std::int32_t mode = aspect->drawMode();
  int frameWidth = mode == 1 ? 0 : (mode == 3 ? 2 : 1);
  if (!frame.isValid()) frameWidth = 0;
  const std::uint8_t flags = fill.isValid() ? fill.getPegFlags() : std::uint8_t{peg::eColorNoFill};
  if (!fill.isValid() && !frame.isValid()) return;
  const peg::PegColor c(frame.getValue(), fill.getValue(), flags);
  const peg::PegRect r = real();
  switch (mode) {
    case 7: {
      // The fill stays one pixel inside r, since a full rectangle would paint the corners that the
      // outline cuts off.
      if (fill.isValid()) rectangle(shrunkByOne(r), peg::PegColor(fill.getValue(), fill.getValue(), flags), 0);
      // Without a frame colour the outline takes the fill's; one of the two is valid here, or the
      // method would have returned above.
      const std::uint32_t lines = frame.isValid() ? frame.getValue() : fill.getValue();
      cutCornerLines(*this, r, peg::PegColor(lines, lines, peg::eColorNoFill));
      return;
    }
    case 8:
      drawEllipse(r, c, frameWidth);
      return;
    default:
      rectangle(r, c, frameWidth);
      // The frame once more over the special fill, which covers it.
      if (frameWidth != 0 && (flags & kBlendStyleOneBits) == kBlendStyleOneBits) {
        rectangle(r, peg::PegColor(frame.getValue(), fill.getValue(), peg::eColorNoFill), frameWidth);
      }
      return;
  }
}

void CUIFWidget::drawContent() {
  CUIFVisualAspect* aspect = currentVisualAspect();
  if (aspect == nullptr) return;
  peg::PegRect area = client();
  // With no provider passed, the background bitmap comes from its descriptor's own provider or is
  // not drawn. From here on each item gets the area that the one before it left.
  drawBitmap(this, aspect->getBackgroundBitmap(), nullptr, area, &area);
  drawOverBackground();
  CUIFPresentationModel* model = getModel();
  MMU::CRcPtr<IUIFBitmapProvider> provider;
  CUIFBitmapDescriptor* foreground = aspect->getForegroundBitmap();
  // The model's provider is a fallback for a foreground descriptor that is missing or has no
  // provider of its own. The descriptor is fetched again below because the first lookup may have
  // answered null, and drawBitmap draws nothing without one.
  if (model != nullptr && (foreground == nullptr || foreground->getProvider() == nullptr)) {
    provider = model->getBitmapProvider();
    if (!provider.isNull()) foreground = aspect->foregroundBitmap();
  }
  drawBitmap(this, foreground, provider.get(), area, &area);
  provider = nullptr;
  CUIFTextDescriptor* label = aspect->getLabelText();
  if (label != nullptr && label->getColor().isValid()) {
    MMU::CRcPtr<IUIFTextProvider> text(model != nullptr ? model->getLabelTextProvider() : nullptr);
    drawTextDescriptor(label, text.get(), nullptr, area, &area);
  }
  CUIFTextDescriptor* value = aspect->valueTextDescriptor();
  if (value != nullptr && value->getColor().isValid()) {
    MMU::CRcPtr<IUIFTextProvider> text(model != nullptr ? model->getTextProvider() : nullptr);
    MMU::CRcPtr<IUIFNumericValueProvider> number;
    if (text.isNull() && model != nullptr) number = model->getNumericValueProvider();
    drawTextDescriptor(value, text.get(), number.get(), area, &area);
  }
}

void CUIFWidget::drawBitmap(peg::PegThing* thing, CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* provider,
                            const peg::PegRect& area, peg::PegRect* remaining) {
  if (descriptor == nullptr) return;
  IUIFBitmapProvider* used = descriptor->getProvider() != nullptr ? descriptor->getProvider() : provider;
  if (used == nullptr) return;
  // drawContent passes one rectangle as both area and remaining; the copy keeps the input intact
  // while draw writes the rest.
  const peg::PegRect place = area;
  used->draw(thing, descriptor->getAlignment(), descriptor->getDrawMode(), place, remaining);
  IUIFBitmapCB::registerForProvider(this, used);
}

void CUIFWidget::drawTextDescriptor(CUIFTextDescriptor* descriptor, IUIFTextProvider* textProvider,
                                    IUIFNumericValueProvider* numericProvider, const peg::PegRect& areaIn,
                                    peg::PegRect* remaining) {
  if (descriptor == nullptr || !descriptor->getColor().isValid()) return;
  if (textProvider == nullptr && numericProvider == nullptr && descriptor->getProvider() == nullptr) return;
  // The passed provider comes before the descriptor's own, the reverse of drawBitmap. The number
  // is used when neither exists, so a provider in the descriptor hides it.
  IUIFTextProvider* source = textProvider != nullptr ? textProvider : descriptor->getProvider();
  std::string text;
  if (source != nullptr) {
    const char* t = source->getText();
    if (t != nullptr) text = t;
  } else {
    text = numberText(numericProvider->getValue());
  }
  // Empty or null text takes no room: remaining stays as it was, and the next item gets the same
  // area.
  if (text.empty()) return;

  const peg::PegRect area = areaIn;
  const CUIFAlignment& alignment = descriptor->getAlignment();
  const std::uint32_t colorValue = descriptor->getColor().getValue();
  const peg::PegColor color(colorValue, colorValue, peg::eColorNoFill);
  const peg::PegFont* font = descriptor->getFont();
  const std::int32_t w = textWidth(text, font);
  const std::int32_t h = textHeight(text, font);
  peg::PegRect rem = area;
  const peg::PegRect pos = alignment.computeRect(area, w, h, &rem);
  // One line is enough when the text has no line break, is no wider than the area and leaves a
  // remainder that is not inverted. A text 120 wide in an area of 100 goes on to the wrapping
  // below.
  if (rem.left <= rem.right && w <= area.width() && text.find('\n') == std::string::npos) {
    drawText(peg::PegPoint{pos.left, pos.top}, text.c_str(), color, font);
    if (remaining != nullptr) *remaining = rem;
    return;
  }

  // Several lines: the alignment's offsets are margins of the block.
  peg::PegRect t = area;
  if (alignment.getHorizontalMode() == CUIFAlignment::eStart) t.left += alignment.getHorizontalOffset();
  if (alignment.getHorizontalMode() == CUIFAlignment::eEnd) t.right -= alignment.getHorizontalOffset();
  if (alignment.getVerticalMode() == CUIFAlignment::eStart) t.top += alignment.getVerticalOffset();
  if (alignment.getVerticalMode() == CUIFAlignment::eEnd) t.bottom -= alignment.getVerticalOffset();
  std::int32_t maxW = t.width();
  std::int32_t maxH = t.height();
  const peg::PegFont* lastFont = nullptr;
  std::vector<std::string> lines;
  for (;;) {
    lines.clear();
    // Each font is wrapped into the whole block again: the sizes the last
    // try answered are that font's, not the room there is.
    maxW = t.width();
    maxH = t.height();
    (void)wrapText(text, font, maxW, maxH, lines);
    // Ends when the block fits or when the search for a smaller font gave the same one again; the
    // text is then drawn although it is too large. A null font equals the initial lastFont and so
    // gets a single try.
    if ((maxW <= t.width() && maxH <= t.height()) || font == lastFont) break;
    lastFont = font;
    font = getSmallerUIFFont(font);
  }
  if (lines.empty()) lines.push_back(text);
  const std::int32_t lineHeight = textHeight("A", font);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rem = area;
    // Each line is aligned by its own width but with the height of the whole block, so the lines
    // share one top and i moves them down: with top 10 and line height 12 they start at 10, 22 and
    // 34.
    const peg::PegRect p = alignment.computeRect(area, textWidth(lines[i], font), maxH, &rem);
    drawText(peg::PegPoint{p.left, static_cast<std::int16_t>(p.top + lineHeight * static_cast<std::int32_t>(i))},
             lines[i].c_str(), color, font);
  }
  if (remaining != nullptr) *remaining = rem;
}

void CUIFWidget::drawText(const peg::PegPoint& point, const char* text, const peg::PegColor& color,
                          const peg::PegFont* font) {
  peg::PegThing::drawText(point, text, color, font, -1);
}

void CUIFWidget::drawEllipse(const peg::PegRect& rect, const peg::PegColor& color, std::int32_t width) {
  ellipse(rect, color, width);
}

}  // namespace UIF
