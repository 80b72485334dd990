// A font page read from a font file is outside input: its header may declare
// any range, height and line width, and its offset table and glyph bitmap may
// be shorter or longer than those need. Whatever the bytes, measuring and
// drawing every code of the page (and text with numbered characters) ends
// without a crash and draws nowhere but inside the drawing's clip.
//
// The bytes: a page record as a font file holds it (type, ascent, descent,
// height, bytes per line, first and last code, 14 bytes, N, N offsets, S, S
// glyph bytes; little-endian), cut off wherever the input ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_thing.h"

namespace peg_font_page_fuzz {

namespace {

struct Reader {
  const std::uint8_t* p;
  std::size_t left;
  std::uint32_t take(int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      const std::uint32_t b = left ? (--left, *p++) : 0;
      v |= b << (8 * i);
    }
    return v;
  }
  void skip(std::size_t bytes) {
    const std::size_t n = bytes < left ? bytes : left;
    p += n;
    left -= n;
  }
};

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  peg::PegFont page;
  page.type = static_cast<std::uint8_t>(in.take(1));
  page.ascent = static_cast<std::uint8_t>(in.take(1));
  page.descent = static_cast<std::uint8_t>(in.take(1));
  page.height = static_cast<std::uint8_t>(in.take(1));
  page.bytesPerLine = static_cast<std::uint16_t>(in.take(2));
  page.firstChar = static_cast<std::uint16_t>(in.take(2));
  page.lastChar = static_cast<std::uint16_t>(in.take(2));
  in.skip(14);
  std::vector<std::uint16_t> offsets(in.take(2) % 2048);
  for (auto& o : offsets) o = static_cast<std::uint16_t>(in.take(2));
  std::vector<std::uint8_t> glyphs(in.take(4) % 65536);
  for (auto& g : glyphs) g = static_cast<std::uint8_t>(in.take(1));
  page.offsets = offsets.data();
  page.offsetCount = static_cast<std::uint32_t>(offsets.size());
  page.data = glyphs.data();
  page.dataSize = static_cast<std::uint32_t>(glyphs.size());

  peg::L32Screen screen(peg::PegRect(0, 0, 63, 31));
  peg::PegThing::setScreen(&screen);
  {
    peg::PegThing thing(peg::PegRect(0, 0, 63, 31));
    thing.beginDraw();
    thing.invalidate(peg::PegRect(0, 8, 63, 23));
    std::string text;
    for (std::uint32_t c = page.firstChar; c <= page.lastChar && text.size() < 1200; ++c) {
      text += "&#" + std::to_string(c) + ";";
    }
    text += "\x80&#65535;&#4294967295;&#";
    if (peg::textWidth(text, &page) < 0) std::abort();
    for (int x = -70; x < 64; x += 37) {
      thing.drawText(peg::PegPoint{static_cast<std::int16_t>(x), 4}, text,
                     peg::PegColor(0xFFFFFF, 0x808080, peg::eColorFill), &page);
    }
    thing.endDraw();
  }
  peg::PegThing::setScreen(nullptr);
  // Nothing outside the invalid rows may have been touched.
  for (int y = 0; y < 32; ++y) {
    if (y >= 8 && y <= 23) continue;
    for (int x = 0; x < 64; ++x) {
      if (screen.drawingBuffer()[y * screen.pitch() + x] != 0) std::abort();
    }
  }
  return 0;
}

VYX_FUZZ_TARGET(peg_font_page_fuzz, fuzzOneInput, nullptr);

}  // namespace peg_font_page_fuzz
