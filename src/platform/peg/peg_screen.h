// The kit's screen: the drawing surface that things draw on, with the invalid
// area, the drawing bracket and the drawing primitives.
//
// Drawing happens inside a bracket (`beginDraw` ... `endDraw`, nested freely)
// and is clipped to the drawing thing's clip rectangle and to the invalid
// area: what was not invalidated is not drawn. When the outermost bracket
// closes with something invalid, the screen makes the invalid area current
// in what is shown and calls `showInvalidArea`, which a screen of the window
// or of a headless run overrides; then nothing is invalid any more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/peg/peg_bitmap.h"
#include "platform/peg/peg_font.h"
#include "platform/peg/peg_types.h"

namespace peg {

class PegThing;

// A run of pixels down one column, from top to bottom inclusive.
struct PegColumnSpan {
  int x;
  int top;
  int bottom;
};

class PegScreen {
 public:
  explicit PegScreen(const PegRect& rect) noexcept;
  virtual ~PegScreen();
  PegScreen(const PegScreen&) = delete;
  PegScreen& operator=(const PegScreen&) = delete;

  // The display's contrast in percent of its default, 100 at the start. The
  // emulator's displays show every contrast alike.
  void setContrast(int percent) noexcept { contrast_ = percent; }
  int getContrast() const noexcept { return contrast_; }

  // The drawing surface's size: the rectangle's width rounded up to a
  // multiple of 4, and its height.
  int xRes() const noexcept { return width_; }
  int yRes() const noexcept { return height_; }
  PegRect screenRect() const noexcept { return PegRect(0, 0, width_ - 1, height_ - 1); }

  // Adds the rectangle (clipped to the screen) to the invalid area.
  void invalidate(const PegRect& rect) noexcept;
  const PegRect& invalidRect() const noexcept { return invalid_; }
  int invalidCount() const noexcept { return invalidCount_; }
  int drawNesting() const noexcept { return nesting_; }

  void beginDraw(PegThing* caller) noexcept;
  void endDraw(PegThing* caller);

  virtual void line(PegThing* caller, int x1, int y1, int x2, int y2, const PegColor& color,
                    int width) = 0;
  // Many one-pixel vertical lines of one colour in one call: the same pixels
  // as a line for each span (a span with top below bottom draws nothing).
  virtual void columnSpans(PegThing* caller, const PegColumnSpan* spans, std::size_t count,
                           const PegColor& color);
  virtual void rectangle(PegThing* caller, const PegRect& rect, const PegColor& color,
                         int frameWidth) = 0;
  virtual void ellipse(PegThing* caller, const PegRect& rect, const PegColor& color,
                       int frameWidth) = 0;
  virtual void bitmap(PegThing* caller, PegPoint where, const PegBitmap& bitmap,
                      std::uint8_t effect = eEffectNone) = 0;
  // Text with its top-left corner at `where`; a colour with the fill flag
  // also fills each character cell with the background.
  virtual void drawText(PegThing* caller, PegPoint where, std::string_view text,
                        const PegColor& color, const PegFont* font, int count = -1) = 0;

  // Drawing into a 32-bit bitmap instead of the screen: between the two
  // calls the caller's drawing lands in the bitmap, clipped to the caller's
  // clip rectangle and to the bitmap (not to the invalid area), and nothing
  // is shown. Brackets into bitmaps do not nest; a bitmap without 32-bit
  // pixels takes no drawing.
  virtual void beginDrawInto(PegThing* caller, PegBitmap* target) = 0;
  virtual void endDrawInto(PegThing* caller, PegBitmap* target) = 0;

  // A 32-bit bitmap of the screen's drawing in the rectangle, and a blank
  // one; both made by the screen (flag 0x02), freed with `destroyBitmap`.
  virtual PegBitmap* capture(const PegRect& rect) = 0;
  virtual PegBitmap* createBitmap(int width, int height, bool transparent) = 0;
  static void destroyBitmap(PegBitmap* bitmap) noexcept;

  // The 256 colours of 8-bit bitmaps without their own table.
  const std::uint32_t* palette() const noexcept { return palette_; }
  void setPalette(int first, int count, const std::uint32_t* colors) noexcept;

 protected:
  // Makes the invalid area current in what is shown (the outermost bracket
  // closed and something was invalidated).
  virtual void endOfDrawing(const PegRect& area) = 0;
  // Called after `endOfDrawing` with the same area.
  virtual void showInvalidArea(const PegRect& area);

  // Where a caller may draw: its clip rectangle within the invalid area and
  // the screen; empty outside a bracket.
  PegRect clipFor(const PegThing* caller) const noexcept;

 private:
  int width_;
  int height_;
  PegRect invalid_;
  int invalidCount_ = 0;
  int nesting_ = 0;
  int contrast_ = 100;
  std::uint32_t palette_[256];
};

}  // namespace peg
