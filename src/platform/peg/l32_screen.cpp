#include "platform/peg/l32_screen.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/peg/peg_thing.h"

namespace peg {

namespace {

std::uint32_t* allocatePixels(int width, int height) {
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  auto* p = static_cast<std::uint32_t*>(std::calloc(n == 0 ? 1 : n, sizeof(std::uint32_t)));
  if (!p) throw std::bad_alloc();
  return p;
}

// Fills n pixels with one value: a few one by one, then the part filled so
// far copied onto what follows it, doubling each time.
void fillPixels(std::uint32_t* p, int n, std::uint32_t value) noexcept {
  const int direct = std::min(n, 8);
  for (int i = 0; i < direct; ++i) p[i] = value;
  for (int done = direct; done < n;) {
    const int k = std::min(done, n - done);
    std::memcpy(p + done, p, static_cast<std::size_t>(k) * sizeof(std::uint32_t));
    done += k;
  }
}

// The special fills: a light gradient (half-way to white at the top, the
// colour itself at the bottom) and a dark one (the colour at the top, half-way
// to black at the bottom). The transparency byte stays.
constexpr std::uint8_t kGradients = 0x30;

std::uint32_t gradientRow(std::uint32_t color, std::uint8_t flags, int row, int rows) noexcept {
  if (rows <= 1 || (flags & kGradients) == 0) return color;
  const bool light = (flags & 0x20) != 0;
  const std::uint32_t a =
      static_cast<std::uint32_t>(light ? 128 * (rows - 1 - row) / (rows - 1) : 128 * row / (rows - 1));
  std::uint32_t out = color & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t c = (color >> shift) & 0xFF;
    const std::uint32_t v = light ? c + (255 - c) * a / 255 : c - c * a / 255;
    out |= v << shift;
  }
  return out;
}

std::uint32_t applyEffect(std::uint32_t c, std::uint8_t effect) noexcept {
  const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  switch (effect) {
    case eEffectShadowed:
      return pegRgb(r / 2, g / 2, b / 2);
    case eEffectGreyed: {
      const std::uint32_t grey = 128 + ((r * 77 + g * 150 + b * 29) >> 8) / 2;
      return pegRgb(grey, grey, grey);
    }
    default:
      return c & 0xFFFFFFu;
  }
}

}  // namespace

L32Screen::L32Screen(const PegRect& rect)
    : PegScreen(rect), draw_(allocatePixels(xRes(), yRes())), shown_(allocatePixels(xRes(), yRes())) {}

L32Screen::~L32Screen() = default;

std::uint32_t* L32Screen::rowOf(int y) noexcept {
  if (into_) return into_->pixels32() + y * into_->width;
  return draw_.get() + y * pitch();
}

PegRect L32Screen::drawClip(const PegThing* caller) const noexcept {
  if (intoNothing_) return PegRect();
  if (!into_) return clipFor(caller);
  const PegRect all(0, 0, into_->width - 1, into_->height - 1);
  return caller ? caller->clip() & all : all;
}

void L32Screen::beginDrawInto(PegThing*, PegBitmap* target) {
  into_ = target && target->pixels && target->bitsPerPixel == 32 ? target : nullptr;
  intoNothing_ = into_ == nullptr;
}

void L32Screen::endDrawInto(PegThing*, PegBitmap*) {
  into_ = nullptr;
  intoNothing_ = false;
}

void L32Screen::put(const PegRect& clip, int x, int y, std::uint32_t color) noexcept {
  if (!clip.contains(x, y)) return;
  std::uint32_t& p = rowOf(y)[x];
  p = pegBlend(p, color);
}

void L32Screen::fillRect(PegRect clip, PegRect rect, std::uint32_t color) noexcept {
  const PegRect r = rect & clip;
  if (r.isEmpty()) return;
  const int count = r.right - r.left + 1;
  // A colour without transparency covers what was there: its first row is
  // filled, and every other row is a copy of it.
  if ((color >> 24) == 0) {
    const std::uint32_t opaque = color & 0xFFFFFFu;
    if (count == 1) {
      for (int y = r.top; y <= r.bottom; ++y) rowOf(y)[r.left] = opaque;
      return;
    }
    std::uint32_t* first = rowOf(r.top) + r.left;
    fillPixels(first, count, opaque);
    for (int y = r.top + 1; y <= r.bottom; ++y) {
      std::memcpy(rowOf(y) + r.left, first, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    }
    return;
  }
  // A transparent colour mixes with each pixel; a run of equal pixels (most
  // of a background) mixes once.
  std::uint32_t before = rowOf(r.top)[r.left];
  std::uint32_t after = pegBlend(before, color);
  for (int y = r.top; y <= r.bottom; ++y) {
    std::uint32_t* row = rowOf(y) + r.left;
    for (int i = 0; i < count; ++i) {
      if (row[i] != before) {
        before = row[i];
        after = pegBlend(before, color);
      }
      row[i] = after;
    }
  }
}

void L32Screen::line(PegThing* caller, int x1, int y1, int x2, int y2, const PegColor& color,
                     int width) {
  const PegRect clip = drawClip(caller);
  if (clip.isEmpty()) return;
  if (width < 1) width = 1;
  const int lo = -(width - 1) / 2;
  const int hi = width / 2;
  const std::uint32_t c = color.foreground;
  if (y1 == y2 || x1 == x2) {
    PegRect r(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    if (y1 == y2) {
      r.top = static_cast<std::int16_t>(y1 + lo);
      r.bottom = static_cast<std::int16_t>(y1 + hi);
    } else {
      r.left = static_cast<std::int16_t>(x1 + lo);
      r.right = static_cast<std::int16_t>(x1 + hi);
    }
    fillRect(clip, r, c);
    return;
  }
  // Bresenham along the major axis; a wide line is a span across the minor
  // axis at every step, so no pixel is drawn twice.
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool steep = dy > dx;
  if (width == 1 && clip.contains(x1, y1) && clip.contains(x2, y2)) {
    // Every pixel of a thin line lies within its ends' rectangle: with both
    // ends inside the clip none needs its own test, and the walk moves a
    // pointer instead of finding each pixel's row.
    const bool opaque = (c >> 24) == 0;
    const std::ptrdiff_t row = sy * static_cast<std::ptrdiff_t>(into_ ? into_->width : pitch());
    const std::ptrdiff_t major = steep ? row : sx;
    const std::ptrdiff_t minor = steep ? sx : row;
    const int big = steep ? dy : dx;
    const int small = steep ? dx : dy;
    std::uint32_t* p = rowOf(y1) + x1;
    int err = big / 2;
    for (int i = 0;; ++i) {
      *p = opaque ? (c & 0xFFFFFFu) : pegBlend(*p, c);
      if (i == big) break;
      p += major;
      err -= small;
      if (err < 0) {
        p += minor;
        err += big;
      }
    }
    return;
  }
  int x = x1, y = y1;
  int err = (steep ? dy : dx) / 2;
  const int steps = steep ? dy : dx;
  for (int i = 0; i <= steps; ++i) {
    for (int k = lo; k <= hi; ++k) {
      if (steep) put(clip, x + k, y, c);
      else put(clip, x, y + k, c);
    }
    if (steep) {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    } else {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
  }
}

void L32Screen::columnSpans(PegThing* caller, const PegColumnSpan* spans, std::size_t count,
                            const PegColor& color) {
  const PegRect clip = drawClip(caller);
  if (clip.isEmpty()) return;
  const std::uint32_t c = color.foreground;
  const bool opaque = (c >> 24) == 0;
  const std::ptrdiff_t step = into_ ? into_->width : pitch();
  for (std::size_t i = 0; i < count; ++i) {
    const PegColumnSpan& s = spans[i];
    if (s.x < clip.left || s.x > clip.right) continue;
    const int top = std::max(s.top, static_cast<int>(clip.top));
    const int bottom = std::min(s.bottom, static_cast<int>(clip.bottom));
    if (top > bottom) continue;
    std::uint32_t* p = rowOf(top) + s.x;
    if (opaque) {
      for (int y = top; y <= bottom; ++y, p += step) *p = c & 0xFFFFFFu;
    } else {
      for (int y = top; y <= bottom; ++y, p += step) *p = pegBlend(*p, c);
    }
  }
}

void L32Screen::rectangle(PegThing* caller, const PegRect& rect, const PegColor& color,
                          int frameWidth) {
  const PegRect clip = drawClip(caller);
  if (clip.isEmpty() || rect.isEmpty()) return;
  if (frameWidth < 0) frameWidth = 0;
  const PegRect inner(rect.left + frameWidth, rect.top + frameWidth, rect.right - frameWidth,
                      rect.bottom - frameWidth);
  if ((color.flags & eColorFill) && !inner.isEmpty() && (color.flags & kGradients) == 0) {
    // Every row of a plain fill is alike.
    fillRect(clip, inner, color.background);
  } else if ((color.flags & eColorFill) && !inner.isEmpty()) {
    for (int y = inner.top; y <= inner.bottom; ++y) {
      const std::uint32_t c = gradientRow(color.background, color.flags, y - inner.top, inner.height());
      fillRect(clip, PegRect(inner.left, y, inner.right, y), c);
    }
  }
  if (frameWidth == 0) return;
  const std::uint32_t f = color.foreground;
  const int w = std::min(frameWidth, (rect.height() + 1) / 2);
  const int h = std::min(frameWidth, (rect.width() + 1) / 2);
  fillRect(clip, PegRect(rect.left, rect.top, rect.right, rect.top + w - 1), f);
  fillRect(clip, PegRect(rect.left, rect.bottom - w + 1, rect.right, rect.bottom), f);
  fillRect(clip, PegRect(rect.left, rect.top + w, rect.left + h - 1, rect.bottom - w), f);
  fillRect(clip, PegRect(rect.right - h + 1, rect.top + w, rect.right, rect.bottom - w), f);
}

void L32Screen::ellipse(PegThing* caller, const PegRect& rect, const PegColor& color,
                        int frameWidth) {
  const PegRect clip = drawClip(caller);
  if (clip.isEmpty() || rect.isEmpty()) return;
  if (frameWidth < 0) frameWidth = 0;
  // A pixel belongs to an ellipse when its centre lies inside; the frame is
  // what lies inside the outer ellipse and outside the one shrunk by the
  // frame width.
  const double cx = (rect.left + rect.right + 1) / 2.0;
  const double cy = (rect.top + rect.bottom + 1) / 2.0;
  const double a = rect.width() / 2.0, b = rect.height() / 2.0;
  const double ia = a - frameWidth, ib = b - frameWidth;
  const auto inside = [](double px, double py, double ra, double rb) {
    if (ra <= 0 || rb <= 0) return false;
    return (px * px) / (ra * ra) + (py * py) / (rb * rb) <= 1.0;
  };
  const PegRect r = rect & clip;
  for (int y = r.top; y <= r.bottom; ++y) {
    const double py = y + 0.5 - cy;
    const std::uint32_t fill =
        gradientRow(color.background, color.flags, y - rect.top, rect.height());
    for (int x = r.left; x <= r.right; ++x) {
      const double px = x + 0.5 - cx;
      if (!inside(px, py, a, b)) continue;
      const bool innerPart = frameWidth == 0 || inside(px, py, ia, ib);
      if (!innerPart) put(clip, x, y, color.foreground);
      else if (color.flags & eColorFill) put(clip, x, y, fill);
    }
  }
}

void L32Screen::bitmap(PegThing* caller, PegPoint where, const PegBitmap& bmp,
                       std::uint8_t effect) {
  if (PegThing::PictureWatcher watcher = PegThing::pictureWatcher(); watcher != nullptr && caller != nullptr) {
    watcher(*caller, bmp, where);
  }
  const PegRect clip = drawClip(caller);
  if (clip.isEmpty() || !bmp.pixels) return;
  if (bmp.bitsPerPixel != 32 && bmp.bitsPerPixel != 8) return;
  const PegRect area = PegRect(where.x, where.y, where.x + bmp.width - 1, where.y + bmp.height - 1) & clip;
  if (area.isEmpty()) return;
  const std::uint32_t* table = (bmp.flags & eBitmapOwnPalette) && bmp.palette ? bmp.palette : palette();
  // Everything a pixel's copy asks of the bitmap is asked once: a whole
  // panel of pictures is drawn at every start and after every change of it.
  const bool keyed = bmp.hasTransparency();
  const bool plain = effect != eEffectShadowed && effect != eEffectGreyed;
  const bool wide = bmp.bitsPerPixel == 32;
  const std::uint32_t key = wide ? bmp.transparentColor & 0xFFFFFFu : bmp.transparentColor;
  const int count = area.right - area.left + 1;
  for (int y = area.top; y <= area.bottom; ++y) {
    const std::size_t from = static_cast<std::size_t>(y - where.y) * bmp.width + (area.left - where.x);
    std::uint32_t* out = rowOf(y) + area.left;
    if (wide && plain) {
      // Runs of pixels that go on the screen as they are (neither the key
      // nor carrying a transparency byte) are copied whole; the pixels
      // between them one by one.
      // Pointers and each pixel read once: without optimisation every index
      // and every read is work of its own, and this loop sees every pixel.
      const std::uint32_t* at = bmp.pixels32() + from;
      const std::uint32_t* const end = at + count;
      const std::uint32_t stop = keyed ? key : 0xFFFFFFFFu;
      while (at < end) {
        const std::uint32_t* run = at;
        for (std::uint32_t c = 0; run < end && (c = *run) <= 0xFFFFFFu && c != stop;) ++run;
        if (run > at) {
          const std::size_t length = static_cast<std::size_t>(run - at);
          std::memcpy(out, at, length * sizeof(std::uint32_t));
          out += length;
          at = run;
          continue;
        }
        const std::uint32_t c = *at & 0xFFFFFFu;
        if (!keyed || c != key) *out = c;
        ++at;
        ++out;
      }
    } else if (wide) {
      const std::uint32_t* in = bmp.pixels32() + from;
      for (int i = 0; i < count; ++i) {
        const std::uint32_t c = in[i] & 0xFFFFFFu;
        if (keyed && c == key) continue;
        out[i] = plain ? c : applyEffect(c, effect);
      }
    } else {
      const std::uint8_t* in = bmp.pixels + from;
      for (int i = 0; i < count; ++i) {
        const std::uint8_t index = in[i];
        if (keyed && index == key) continue;
        const std::uint32_t c = table[index] & 0xFFFFFFu;
        out[i] = plain ? c : applyEffect(c, effect);
      }
    }
  }
}

void L32Screen::drawText(PegThing* caller, PegPoint where, std::string_view text,
                         const PegColor& color, const PegFont* font, int count) {
  const PegRect clip = drawClip(caller);
  if (clip.isEmpty() || !font) return;
  int x = where.x;
  std::size_t pos = 0;
  for (int n = 0; pos < text.size() && (count < 0 || n < count); ++n) {
    const std::uint32_t code = nextCharacter(text, pos);
    const PegFont* page = findPage(font, code);
    if (!page) continue;
    const int w = page->glyphWidth(code);
    if (color.flags & eColorFill) {
      fillRect(clip, PegRect(x, where.y, x + w - 1, where.y + font->height - 1), color.background);
    }
    const PegRect cell = PegRect(x, where.y, x + w - 1, where.y + page->height - 1) & clip;
    for (int y = cell.top; y <= cell.bottom; ++y) {
      for (int cx = cell.left; cx <= cell.right; ++cx) {
        if (page->ink(code, cx - x, y - where.y)) put(clip, cx, y, color.foreground);
      }
    }
    x += w;
  }
}

PegBitmap* L32Screen::createBitmap(int width, int height, bool transparent) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  auto* bmp = new PegBitmap;
  bmp->flags = static_cast<std::uint8_t>(eBitmapScreenMade | (transparent ? eBitmapTransparent : 0));
  bmp->bitsPerPixel = 32;
  bmp->width = static_cast<std::uint16_t>(width);
  bmp->height = static_cast<std::uint16_t>(height);
  bmp->pixels = reinterpret_cast<std::uint8_t*>(allocatePixels(width, height));
  return bmp;
}

PegBitmap* L32Screen::capture(const PegRect& rect) {
  const PegRect r = rect & screenRect();
  PegBitmap* bmp = createBitmap(r.isEmpty() ? 0 : r.width(), r.isEmpty() ? 0 : r.height(), false);
  for (int y = 0; y < bmp->height; ++y) {
    std::memcpy(bmp->pixels32() + y * bmp->width, draw_.get() + (r.top + y) * pitch() + r.left,
                bmp->width * sizeof(std::uint32_t));
  }
  return bmp;
}

void L32Screen::endOfDrawing(const PegRect& area) {
  const PegRect r = area & screenRect();
  for (int y = r.top; y <= r.bottom; ++y) {
    std::memcpy(shown_.get() + y * pitch() + r.left, draw_.get() + y * pitch() + r.left,
                static_cast<std::size_t>(r.width()) * sizeof(std::uint32_t));
  }
}

}  // namespace peg
