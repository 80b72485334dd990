/*
 * Draws buttons with bevelled edges and a highlighted fill while pressed, and ties an action
 * button to its presentation model. getState reports the pressed look, and drawBackground takes
 * fill and mode from the current visual aspect, changes the fill for the time of drawing and hands
 * it to the bevel of that mode. The bevels fill the inside first and then lay their lines over it.
 */
#include "ui/framework/uif/button.h"

#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UIF {

namespace {

constexpr std::int32_t kModeRaised = 4;
constexpr std::int32_t kModeFlat = 5;
constexpr std::int32_t kModeInset = 6;

const CUIFColor kWhite(255, 255, 255);
const CUIFColor kDarkGrey(98, 98, 98);
const CUIFColor kBlack(0, 0, 0);

// Starts from a copy, so what the colour holds besides its channels is kept. The channel function
// has to stay within 0 to 255, or the narrowing wraps; both callers do so for percentages from 0
// to 100.
CUIFColor withChannels(const CUIFColor& color, int (*channel)(int, int), int percent) {
  std::uint8_t r = 0, g = 0, b = 0;
  color.getRgb(r, g, b);
  CUIFColor out = color;
  out.setRgb(static_cast<std::uint8_t>(channel(r, percent)), static_cast<std::uint8_t>(channel(g, percent)),
             static_cast<std::uint8_t>(channel(b, percent)));
  return out;
}

}  // namespace

std::int32_t CUIFButton::getState() {
  const std::int32_t state = CUIFClickable::getState();
  if (!isArmed() || !isEnabled()) return state;
  // State 6 is reported only when the button has an aspect for it; otherwise the pressed look
  // falls back to state 2.
  return findVisualAspect(kPressedLookState) != nullptr ? kPressedLookState : 2;
}

CUIFColor CUIFButton::darker(const CUIFColor& color, int percent) {
  if (!color.isValid() || color.getBlendStyle() != 0) return CUIFColor(160, 160, 160);
  // Integer arithmetic that rounds down: 28 per cent off 200 gives 200 * 72 / 100 = 144.
  return withChannels(color, [](int c, int p) { return c * (100 - p) / 100; }, percent);
}

CUIFColor CUIFButton::lighter(const CUIFColor& color, int percent) {
  if (!color.isValid() || color.getBlendStyle() != 0) return CUIFColor(230, 230, 230);
  // Mixes the channel with white, rounding each part down: 60 per cent on 100 gives 153 + 40 =
  // 193.
  return withChannels(color, [](int c, int p) { return p * 255 / 100 + c * (100 - p) / 100; }, percent);
}

void CUIFButton::drawBackground() {
  CUIFVisualAspect* aspect = currentVisualAspect();
  if (aspect == nullptr) return;
  // A reference into the aspect itself, so the highlight below changes the aspect. Each way out of
  // the switch has to reach the restoring assignment at the end, or the button would keep the
  // pressed colour after release.
  CUIFColor& fill = aspect->fillColor();
  const CUIFColor saved = fill;
  const std::int32_t mode = aspect->drawMode();
  if (isArmed() && isEnabled() && (fill.isValid() || mode == kModeInset)) fill.setRgb(34, 153, 255);
  switch (mode) {
    case kModeRaised:
      drawRaisedBevel(fill);
      break;
    case kModeFlat:
      drawFlatBevel(fill);
      break;
    case kModeInset:
      drawInsetBevel(fill);
      break;
    default:
      CUIFClickable::drawBackground();
      break;
  }
  fill = saved;
}

// An invalid fill leaves the inside as it is, while the callers still draw their lines.
void CUIFButton::fillInside(const CUIFColor& fill) {
  if (!fill.isValid()) return;
  rectangle(shrunkByOne(real()), peg::PegColor(fill.getValue(), fill.getValue(), fill.getPegFlags()), 0);
}

void CUIFButton::lineIn(int x1, int y1, int x2, int y2, const CUIFColor& color) {
  line(x1, y1, x2, y2, peg::PegColor(color.getValue(), color.getValue(), peg::eColorNoFill), 1);
}

void CUIFButton::drawRaisedBevel(const CUIFColor& fill) {
  fillInside(fill);
  // R and B count as pixels of the button. The corners are cut by two pixels: for a button from
  // (0, 0) to (99, 29) the top line runs from x = 96 to 2 and the corner goes on from (2, 0) to
  // (0, 2).
  const int L = real().left, T = real().top, R = real().right, B = real().bottom;
  lineIn(R - 3, T, L + 2, T, kWhite);
  lineIn(L + 2, T, L, T + 2, kWhite);
  lineIn(L, T + 2, L, B - 3, kWhite);
  lineIn(L, T + 3, L + 3, T, kWhite);
  // Grey begins at R - 2 and ends at B - 2, one pixel past the ends of the white lines, so the two
  // colours do not overlap.
  lineIn(R - 2, T, R, T + 2, kDarkGrey);
  lineIn(R, T + 2, R, B - 2, kDarkGrey);
  lineIn(R, B - 2, R - 2, B, kDarkGrey);
  lineIn(R - 2, B, L + 2, B, kDarkGrey);
  lineIn(L + 2, B, L, B - 2, kDarkGrey);
}

void CUIFButton::drawFlatBevel(const CUIFColor& fill) {
  fillInside(fill);
  const std::uint32_t grey = kDarkGrey.getValue();
  cutCornerLines(*this, real(), peg::PegColor(grey, grey, peg::eColorNoFill));
}

void CUIFButton::drawInsetBevel(const CUIFColor& fill) {
  fillInside(fill);
  const int L = real().left, T = real().top, R = real().right, B = real().bottom;
  const bool large = isLargeScreen();
  if (large) {
    // For the pressed fill (34, 153, 255) this gives (24, 110, 183). An invalid fill yields the
    // fixed grey, so the inner lines are drawn even then.
    const CUIFColor d28 = darker(fill, 28);
    const CUIFColor d12 = darker(fill, 12);
    lineIn(R - 2, T + 1, L + 2, T + 1, d28);
    lineIn(L + 2, T + 1, L + 2, T + 2, d28);
    lineIn(L + 1, T + 2, L + 1, B - 2, d28);
    lineIn(R - 1, T + 2, L + 3, T + 2, d12);
    lineIn(L + 2, T + 3, L + 2, B - 1, d12);
  }
  // Dark above and left, white below and right: the raised bevel turned round, which makes the
  // button look sunken. These lines come after the inner shades and win where they meet.
  lineIn(R, T + 2, R - 2, T, kBlack);
  lineIn(R - 2, T, L + 2, T, kBlack);
  lineIn(L + 2, T, L, T + 2, kBlack);
  lineIn(L, T + 2, L, B - 2, kBlack);
  lineIn(L, B - 2, L + 2, B, kBlack);
  lineIn(R, T + 3, R, B - 2, kWhite);
  lineIn(R, B - 2, R - 2, B, kWhite);
  lineIn(R - 2, B, L + 3, B, kWhite);
  // A second diagonal that thickens the lower right corner.
  lineIn(R, B - 3, R - 3, B, kWhite);
  if (large) {
    const CUIFColor l60 = lighter(fill, 60);
    lineIn(R - 1, T + 3, R - 1, B - 3, l60);
    lineIn(R - 1, B - 3, R - 3, B - 1, l60);
    lineIn(R - 3, B - 1, L + 3, B - 1, l60);
  }
}

CUIFActionButton::CUIFActionButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                                   std::uint16_t id, std::uint32_t style)
    : CUIFActionButton(x, y, width, height, new CUIFDefaultPresentationModel(), id, style) {}

CUIFActionButton::CUIFActionButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                                   CUIFPresentationModel* model, std::uint16_t id, std::uint32_t style)
    : CUIFClassPooled(x, y, width, height, id, style) {
  (void)replaceObservedModel(model_, model, this);
}

// Swaps in null through the helper that attached the button, so a model that lives on is not left
// with a dead observer.
CUIFActionButton::~CUIFActionButton() { (void)replaceObservedModel<CUIFPresentationModel>(model_, nullptr, this); }

void CUIFActionButton::setModel(CUIFPresentationModel* model) {
  if (!replaceObservedModel(model_, model, this)) return;
  if (isShown()) onModelChanged();
}

}  // namespace UIF
