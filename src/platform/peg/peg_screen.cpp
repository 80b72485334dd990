/*
 * Keeps the state that concrete screens share: the invalid area, the bracket depth and the
 * palette. `invalidate` gathers areas, `clipFor` limits drawing to them, and the outermost
 * `endDraw` hands the gathered area to the virtual output steps. Invalidation therefore has to
 * come before the drawing it should let through.
 */
#include "platform/peg/peg_screen.h"

#include <cstdlib>

#include "platform/peg/peg_thing.h"

namespace peg {

namespace {

// The default palette: a 6 x 6 x 6 colour cube, then 40 greys.
void defaultPalette(std::uint32_t (&out)[256]) noexcept {
  // Cube entries lie at 36r + 6g + b, so (1, 2, 3) is entry 51; the greys fill 216 to 255.
  int i = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) out[i++] = pegRgb(r * 51, g * 51, b * 51);
  for (int k = 0; i < 256; ++i, ++k) out[i] = pegRgb(k * 255 / 39, k * 255 / 39, k * 255 / 39);
}

}  // namespace

PegScreen::PegScreen(const PegRect& rect) noexcept
    : width_((rect.width() + 3) / 4 * 4), height_(rect.height()) {
  if (width_ < 0) width_ = 0;
  if (height_ < 0) height_ = 0;
  defaultPalette(palette_);
}

PegScreen::~PegScreen() = default;

void PegScreen::columnSpans(PegThing* caller, const PegColumnSpan* spans, std::size_t count,
                            const PegColor& color) {
  for (std::size_t i = 0; i < count; ++i) {
    const PegColumnSpan& s = spans[i];
    if (s.top <= s.bottom) line(caller, s.x, s.top, s.x, s.bottom, color, 1);
  }
}

void PegScreen::invalidate(const PegRect& rect) noexcept {
  const PegRect r = rect & screenRect();
  if (r.isEmpty()) return;
  invalid_ = invalid_ | r;
  ++invalidCount_;
}

void PegScreen::beginDraw(PegThing*) noexcept { ++nesting_; }

void PegScreen::endDraw(PegThing*) {
  if (nesting_ == 0) return;
  if (--nesting_ > 0 || invalidCount_ == 0) return;
  const PegRect area = invalid_;
  // Reset before the virtual calls, so an area invalidated during them is kept for the next
  // bracket.
  invalid_ = PegRect();
  invalidCount_ = 0;
  endOfDrawing(area);
  showInvalidArea(area);
}

void PegScreen::showInvalidArea(const PegRect&) {}

PegRect PegScreen::clipFor(const PegThing* caller) const noexcept {
  if (nesting_ == 0 || invalidCount_ == 0) return PegRect();
  PegRect r = invalid_ & screenRect();
  if (caller) r = r & caller->clip();
  return r;
}

void PegScreen::destroyBitmap(PegBitmap* bitmap) noexcept {
  if (!bitmap) return;
  // The pixels must come from malloc, the bitmap itself from new.
  std::free(bitmap->pixels);
  delete bitmap;
}

void PegScreen::setPalette(int first, int count, const std::uint32_t* colors) noexcept {
  for (int i = 0; i < count && first + i < 256; ++i) {
    // With `first` -2, colors[2] lands in entry 0.
    if (first + i >= 0) palette_[first + i] = colors[i] & 0xFFFFFFu;
  }
}

}  // namespace peg
