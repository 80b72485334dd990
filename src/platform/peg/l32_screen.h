// The linear 32-bit screen: two frame buffers of 0x00RRGGBB pixels, rows top
// first, one that the kit draws into and one that is shown.
//
// Closing the outermost drawing bracket copies the invalid area from the
// drawing buffer into the shown buffer; a screen of a window or of a headless
// run then hands that area on in `showInvalidArea`. The buffers are plain
// allocations: at 480 x 273 they take about a megabyte together.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/peg/peg_screen.h"

namespace peg {

class L32Screen : public PegScreen {
 public:
  explicit L32Screen(const PegRect& rect);
  ~L32Screen() override;

  std::uint32_t* drawingBuffer() noexcept { return draw_.get(); }
  const std::uint32_t* drawingBuffer() const noexcept { return draw_.get(); }
  const std::uint32_t* shownBuffer() const noexcept { return shown_.get(); }
  // Pixels from one row to the next.
  int pitch() const noexcept { return xRes(); }

  void line(PegThing* caller, int x1, int y1, int x2, int y2, const PegColor& color,
            int width) override;
  // Clipped once for all spans; each span a straight run down its column.
  void columnSpans(PegThing* caller, const PegColumnSpan* spans, std::size_t count,
                   const PegColor& color) override;
  void rectangle(PegThing* caller, const PegRect& rect, const PegColor& color,
                 int frameWidth) override;
  void ellipse(PegThing* caller, const PegRect& rect, const PegColor& color,
               int frameWidth) override;
  void bitmap(PegThing* caller, PegPoint where, const PegBitmap& bitmap,
              std::uint8_t effect = eEffectNone) override;
  void drawText(PegThing* caller, PegPoint where, std::string_view text, const PegColor& color,
                const PegFont* font, int count = -1) override;
  void beginDrawInto(PegThing* caller, PegBitmap* target) override;
  void endDrawInto(PegThing* caller, PegBitmap* target) override;
  PegBitmap* capture(const PegRect& rect) override;
  PegBitmap* createBitmap(int width, int height, bool transparent) override;

 protected:
  void endOfDrawing(const PegRect& area) override;

 private:
  struct Free {
    void operator()(std::uint32_t* p) const noexcept { std::free(p); }
  };

  // Where drawing lands: the drawing buffer, or the bitmap drawn into.
  std::uint32_t* rowOf(int y) noexcept;
  PegRect drawClip(const PegThing* caller) const noexcept;
  void put(const PegRect& clip, int x, int y, std::uint32_t color) noexcept;
  // By value: a rectangle just built stays in a register.
  void fillRect(PegRect clip, PegRect rect, std::uint32_t color) noexcept;

  std::unique_ptr<std::uint32_t, Free> draw_;
  std::unique_ptr<std::uint32_t, Free> shown_;
  PegBitmap* into_ = nullptr;
  // Drawing into a bitmap that cannot take it: nothing is drawn.
  bool intoNothing_ = false;
};

// Mixes a colour whose top byte is a transparency t into an existing pixel:
// existing x t / 255 + colour x (255 - t) / 255 per channel.
constexpr std::uint32_t pegBlend(std::uint32_t existing, std::uint32_t color) noexcept {
  const std::uint32_t t = color >> 24;
  if (t == 0) return color & 0xFFFFFFu;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t e = (existing >> shift) & 0xFF;
    const std::uint32_t c = (color >> shift) & 0xFF;
    out |= (e * t / 255 + c * (255 - t) / 255) << shift;
  }
  return out;
}

}  // namespace peg
