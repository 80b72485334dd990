/*
 * Decodes pictures from memory blocks and from streams, writes bitmaps out again and compares
 * pixels, headers and traces. A memory block starts with a three-letter type tag followed by the
 * picture data, whereas a stream reader is given its type separately. The block tests build most
 * of their input in code, and the fixture tests read image files and send each through both
 * routes. Writers return a new array and report its length through a reference, and their output
 * is fed back into a provider to close the loop.
 */
#include "ui/framework/uif/streamed_bitmap_provider.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/peg/peg_png.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"
#include "image_fixture.h"

namespace streamed_bitmap_provider_test {
namespace {

using UIF::CUIFStreamedBitmapProvider;
using uiftest::pixelOf;
using uiftest::tagged;

constexpr const char* kInvalid = "UIF::CUIFStreamedBitmapProvider::initFromStream(...)    invalid bitmap!!!";

std::vector<std::uint8_t> rawBlock(std::uint8_t bits, std::uint16_t width, std::uint16_t height,
                                   std::vector<std::uint8_t> data) {
  // The header is 13 bytes: tag, a zero byte, bits per pixel at 4, width at 5 and height at 7,
  // both low byte first, then four more bytes. Only the low bytes of width and height are filled
  // in, so this helper describes sizes up to 255; larger ones have to be patched in afterwards.
  std::vector<std::uint8_t> b = {'p', 'e', 'g', 0x00, bits, static_cast<std::uint8_t>(width), 0,
                                 static_cast<std::uint8_t>(height), 0, 0x12, 0x34, 0x56, 0x00};
  // Grown and then copied into: GCC's optimiser takes an insert behind a
  // list of fixed length for a write past its end.
  b.resize(b.size() + data.size());
  std::copy(data.begin(), data.end(), b.end() - static_cast<std::ptrdiff_t>(data.size()));
  return b;
}

// Blocks: what a tagged block decodes to.
struct SBlockCase {
  const char* name;
  std::vector<std::uint8_t> block;
  // When false, no bitmap may exist and the two fields below are ignored.
  bool ok;
  std::vector<std::uint32_t> pixels;
  std::uint32_t transparent;
};

using TraceScope = vyxtest::CTraceCapture;

class StreamedBlocks : public uiftest::ImageTest {};

TEST_F(StreamedBlocks, DecodeToTheirPixelsAndTransparentColour) {
  // An 8-bit pixel holds three bits of red, three of green and two of blue: 0x1F is 000 111 11 and
  // becomes 0x00E0C0. A 16-bit pixel is stored high byte first as 5-6-5, so F8 00 is 0xF80000.
  // 24-bit data runs red, green, blue, and 32-bit data runs blue first. The transparent colour is
  // white as the depth can express it, not the last header bytes. A pixel with missing bytes comes
  // out as 0, but the block is still accepted.
  const std::vector<SBlockCase> cases = {
      {"three bytes", {'p', 'e', 'g'}, false, {}, 0},
      {"unknown tag", {'j', 'p', 'g', 0, 0, 0}, false, {}, 0},
      {"raw 8-bit", rawBlock(8, 2, 1, {0xFF, 0x1F}), true, {0xE0E0C0, 0x00E0C0}, 0xE0E0C0},
      {"raw 16-bit", rawBlock(16, 2, 1, {0xFF, 0xFF, 0xF8, 0x00}), true, {0xF8FCF8, 0xF80000}, 0xF8FCF8},
      {"raw 24-bit", rawBlock(24, 1, 1, {0x10, 0x20, 0x30}), true, {0x102030}, 0xFFFFFF},
      {"raw 32-bit", rawBlock(32, 1, 1, {0x30, 0x20, 0x10, 0x00}), true, {0x102030}, 0xFFFFFF},
      {"raw, short of pixels", rawBlock(24, 2, 1, {0x10, 0x20, 0x30, 0x40}), true, {0x102030, 0}, 0xFFFFFF},
  };
  for (const SBlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    CUIFStreamedBitmapProvider p;
    EXPECT_EQ(p.initFromMemory(c.block.data(), c.block.size()), c.ok);
    peg::PegBitmap* b = p.getBitmap();
    if (!c.ok) {
      EXPECT_EQ(b, nullptr);
      continue;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bitsPerPixel, 32);
    EXPECT_EQ(b->transparentColor, c.transparent);
    EXPECT_TRUE(b->hasTransparency());
    for (std::size_t i = 0; i < c.pixels.size(); ++i) EXPECT_EQ(b->pixels32()[i], c.pixels[i]) << i;
  }
}

TEST_F(StreamedBlocks, RefuseARawPictureBeyondTheSizeLimitWithTheWarning) {
  TraceScope trace;
  for (const auto& [w, h] : std::vector<std::pair<std::uint16_t, std::uint16_t>>{{4097, 1}, {1, 4097}, {0, 5}}) {
    std::vector<std::uint8_t> block = rawBlock(32, 0, 0, {});
    // The full 16-bit sizes overwrite bytes 5 to 8, low byte first: 4097 is 0x1001 and is stored
    // as 01 10. One side over the limit is enough for a refusal, and so is a width of 0.
    block[5] = static_cast<std::uint8_t>(w);
    block[6] = static_cast<std::uint8_t>(w >> 8);
    block[7] = static_cast<std::uint8_t>(h);
    block[8] = static_cast<std::uint8_t>(h >> 8);
    CUIFStreamedBitmapProvider p;
    EXPECT_FALSE(p.initFromMemory(block.data(), block.size()));
    EXPECT_EQ(p.getBitmap(), nullptr);
  }
  // One warning for each of the three refused blocks.
  EXPECT_EQ(trace.count(kInvalid, TCSI::eTraceWarning), 3u);
}

TEST_F(StreamedBlocks, AnUndecodableImageLeavesNoBitmapAndWarnsByteForByte) {
  TraceScope trace;
  // The tag is a known one, so the refusal comes from the decoder and not from the tag check.
  const auto block = tagged("png", "not a picture");
  CUIFStreamedBitmapProvider p;
  EXPECT_FALSE(p.initFromMemory(block.data(), block.size()));
  EXPECT_EQ(p.getBitmap(), nullptr);
  ASSERT_EQ(trace.count(kInvalid), 1u);
  const auto warning = std::find_if(trace.lines.begin(), trace.lines.end(),
                                    [](const std::string& l) { return l.find(kInvalid) != std::string::npos; });
  // Compares only the end of the line, so a prefix is allowed but any text after the message fails
  // the test.
  EXPECT_EQ(warning->substr(warning->size() - std::strlen(kInvalid)), kInvalid);
  // The converter's own text goes out as an error; without a display no
  // window opens.
  EXPECT_EQ(trace.count("PNG: ", TCSI::eTraceError), 1u);
  EXPECT_EQ(pm->first(), nullptr);
}

TEST_F(StreamedBlocks, ABlockOfManyChunksDecodes) {
  std::vector<std::uint32_t> noise(200 * 120);
  std::uint32_t seed = 1;
  // The seed wraps modulo 2^32 and its upper 24 bits become the colour; the first seed,
  // 0x41C67EA6, gives 0x41C67E. Such noise hardly compresses, which keeps the PNG large.
  for (auto& p : noise) p = (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFFFFu;
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(peg::encodePng(noise.data(), 200, 120, 200, png, error));
  // Guards the purpose of the test: a smaller PNG would fit into one or two chunks and prove
  // nothing about joining them.
  ASSERT_GT(png.size(), 2 * CUIFStreamedBitmapProvider::kMemoryChunk);
  auto block = tagged("png", std::string(png.begin(), png.end()));
  CUIFStreamedBitmapProvider p;
  ASSERT_TRUE(p.initFromMemory(block.data(), block.size()));
  // Checks a sample of the pixels, every ninth row and every thirteenth column.
  for (int y = 0; y < 120; y += 9) {
    for (int x = 0; x < 200; x += 13) EXPECT_EQ(pixelOf(*p.getBitmap(), x, y), noise[static_cast<std::size_t>(y * 200 + x)]);
  }
}

// A bitmap over the caller's pixels.
peg::PegBitmap bitmapOver(std::uint8_t depth, std::uint16_t width, std::uint16_t height, void* pixels) {
  peg::PegBitmap b;
  b.bitsPerPixel = depth;
  b.width = width;
  b.height = height;
  // Only the address is stored, so the caller's array must outlive the bitmap.
  b.pixels = static_cast<std::uint8_t*>(pixels);
  return b;
}

TEST_F(StreamedBlocks, RawRoundTripReproducesA32BitBitmap) {
  std::array<std::uint32_t, 6> pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
  peg::PegBitmap source = bitmapOver(32, 3, 2, pixels.data());
  source.transparentColor = 0x123456;
  std::size_t size = 0;
  // The caller owns the returned array, and the unique_ptr frees it with delete[].
  std::unique_ptr<std::uint8_t[]> block(CUIFStreamedBitmapProvider::writeRawImage(&source, size));
  // 13 header bytes and 6 pixels of 4 bytes each.
  ASSERT_EQ(size, 13u + 24u);
  CUIFStreamedBitmapProvider p;
  ASSERT_TRUE(p.initFromMemory(block.get(), size));
  const peg::PegBitmap* b = p.getBitmap();
  ASSERT_EQ(b->width, 3);
  ASSERT_EQ(b->height, 2);
  // The source's own transparent colour, 0x123456, does not survive the trip; a raw 32-bit picture
  // comes back keyed to white.
  EXPECT_EQ(b->transparentColor, 0xFFFFFFu);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b->pixels32()[i], pixels[static_cast<std::size_t>(i)]);
}

// The top byte is widened to unsigned before the shift; as a signed int, a value of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

TEST_F(StreamedBlocks, BmpOfA32BitBitmapHas24BitRowsBottomUp) {
  std::array<std::uint32_t, 6> pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
  peg::PegBitmap source = bitmapOver(32, 3, 2, pixels.data());
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> block(CUIFStreamedBitmapProvider::writeBmpImage(&source, size));
  // Tag 3, headers 54, and two rows of 12: three pixels take 9 bytes, and BMP rows are padded to a
  // multiple of 4.
  ASSERT_EQ(size, 81u);
  // Past the tag, offsets are those of a BMP file: total size at 2, start of the pixels at 10,
  // height at 22, bits per pixel at 28 and colours used at 46.
  const std::uint8_t* f = block.get() + 3;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get()), 3), "bmp");
  EXPECT_EQ(le32(f + 2), 78u);
  EXPECT_EQ(le32(f + 10), 54u);
  EXPECT_EQ(le16(f + 28), 24);
  // Read as signed, since a negative height in a BMP would mean that the top row comes first.
  EXPECT_EQ(static_cast<std::int32_t>(le32(f + 22)), 2);
  // The bottom row first: blue, green, red per pixel, padded to 12 bytes.
  const std::vector<std::uint8_t> bottom(f + 54, f + 66);
  EXPECT_EQ(bottom, (std::vector<std::uint8_t>{0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0}));
  // And read back as it was.
  CUIFStreamedBitmapProvider p;
  ASSERT_TRUE(p.initFromMemory(block.get(), size));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.getBitmap()->pixels32()[i], pixels[static_cast<std::size_t>(i)]);
}

struct SBmpDepth {
  std::uint8_t depth;
  // Bits per pixel in the written file, which can differ from the source depth.
  std::uint16_t bitCount;
  // Number of palette entries of 4 bytes each, or 0 when the pixels hold their colours directly.
  std::uint32_t colors;
  // Length of a row of five pixels after padding.
  std::size_t rowBytes;
};

TEST_F(StreamedBlocks, BmpOfEachDepthFollowsTheTable) {
  // BMP output has no 2-bit form here, so depth 2 is widened to 4 bits with 16 colours, and depth
  // 32 is reduced to 24. Row lengths round up to a multiple of 4: at depth 16, five pixels need 10
  // bytes and take 12; at 24 they need 15 and take 16.
  constexpr std::array<SBmpDepth, 7> cases = {{{1, 1, 2, 4}, {2, 4, 16, 4}, {4, 4, 16, 4}, {8, 8, 256, 8},
                                               {16, 16, 0, 12}, {24, 24, 0, 16}, {32, 24, 0, 16}}};
  // Large enough for the deepest case, 5 x 2 pixels of 4 bytes; the shallower depths read only a
  // part of it.
  std::array<std::uint8_t, 5 * 4 * 2> pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(0x11 * (i % 15 + 1));
  for (const SBmpDepth& c : cases) {
    SCOPED_TRACE(int{c.depth});
    peg::PegBitmap source = bitmapOver(c.depth, 5, 2, pixels.data());
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t[]> block(CUIFStreamedBitmapProvider::writeBmpImage(&source, size));
    ASSERT_NE(block, nullptr);
    const std::uint8_t* f = block.get() + 3;
    // For depth 8 this is 3 + 54 + 1024 + 16 = 1097.
    EXPECT_EQ(size, 3 + 54 + 4 * c.colors + 2 * c.rowBytes);
    EXPECT_EQ(le16(f + 28), c.bitCount);
    EXPECT_EQ(le32(f + 46), c.colors);
    EXPECT_EQ(le32(f + 10), 54 + 4 * c.colors);
    if (c.colors > 0) {
      // Entry 255 of the shared palette is white; a 2-bit table stops at 4.
      const std::uint8_t* palette = f + 54;
      // Only a table of 256 colours has an entry 255; in a smaller file that offset would lie
      // beyond the palette.
      if (c.colors == 256) {
        EXPECT_EQ(le32(palette + 4 * 255), 0x00FFFFFFu);
      }
      if (c.depth == 2) {
        EXPECT_EQ(le32(palette + 4 * 4), 0u);
      }
      // Entry 1: red 0, green 0, blue 0x44, written blue first.
      EXPECT_EQ(le32(palette + 4), 0x00000044u);
    }
    CUIFStreamedBitmapProvider p;
    EXPECT_TRUE(p.initFromMemory(block.get(), size));
  }
  peg::PegBitmap odd = bitmapOver(12, 1, 1, pixels.data());
  // Starts at a value other than 0 so that the reset on an unsupported depth can be seen.
  std::size_t size = 7;
  EXPECT_EQ(CUIFStreamedBitmapProvider::writeBmpImage(&odd, size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(StreamedBlocks, BmpOf2BitPixelsWritesEachIndexAsANibble) {
  std::array<std::uint8_t, 2> pixels = {0b00011011, 0b11000000};  // 0, 1, 2, 3, 3
  peg::PegBitmap source = bitmapOver(2, 5, 1, pixels.data());
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> block(CUIFStreamedBitmapProvider::writeBmpImage(&source, size));
  // Skips the tag, the headers and 16 palette entries of 4 bytes. The five indices fill two and a
  // half bytes, and the rest of the 4-byte row is zero.
  const std::uint8_t* row = block.get() + 3 + 54 + 64;
  EXPECT_EQ((std::vector<std::uint8_t>(row, row + 4)), (std::vector<std::uint8_t>{0x01, 0x23, 0x30, 0x00}));
}

TEST_F(StreamedBlocks, WritersStopAtTheAssertionWithoutBitmap) {
  std::size_t size = 0;
  // The size is passed by reference as usual; the null source is what trips the assertion.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { CUIFStreamedBitmapProvider::writeBmpImage(nullptr, size); }),
            "cuifstreamedbitmapprovider");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { CUIFStreamedBitmapProvider::writeRawImage(nullptr, size); }),
            "cuifstreamedbitmapprovider");
}

TEST_F(StreamedBlocks, TransparentColourSettersKeyTheDecodedBitmap) {
  struct SCase {
    const char* name;
    void (*set)(CUIFStreamedBitmapProvider&);
    std::uint32_t expected;
  };
  // The setters do not simply pack their arguments: index 224 becomes full red and 255 white,
  // while 7 stays 7 and the components 0, 255, 255 give 0xA0F0F5.
  const std::array<SCase, 4> cases = {{
      {"index 224", [](CUIFStreamedBitmapProvider& p) { p.setTransparentColorIndex(224); }, 0xFF0000},
      {"index 255", [](CUIFStreamedBitmapProvider& p) { p.setTransparentColorIndex(255); }, 0xFFFFFF},
      {"index 7", [](CUIFStreamedBitmapProvider& p) { p.setTransparentColorIndex(7); }, 7},
      {"light cyan", [](CUIFStreamedBitmapProvider& p) { p.setTransparentColor(0, 255, 255); }, 0xA0F0F5},
  }};
  const auto block = tagged("bmp", uiftest::readImage("rgb24.bmp"));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CUIFStreamedBitmapProvider p;
    // The colour is set before decoding, and the bitmap made afterwards must carry it.
    c.set(p);
    EXPECT_EQ(p.getTransparentColor(), c.expected);
    ASSERT_TRUE(p.initFromMemory(block.data(), block.size()));
    EXPECT_TRUE(p.getBitmap()->hasTransparency());
    EXPECT_EQ(p.getBitmap()->transparentColor, c.expected);
  }
  // Without a setter call the same picture has no transparent colour, unlike the raw blocks, which
  // get one by themselves.
  CUIFStreamedBitmapProvider plain;
  ASSERT_TRUE(plain.initFromMemory(block.data(), block.size()));
  EXPECT_FALSE(plain.getBitmap()->hasTransparency());
}

TEST_F(StreamedBlocks, PendingDataDecodesOnFirstUse) {
  const auto block = rawBlock(24, 1, 1, {1, 2, 3});
  CUIFStreamedBitmapProvider p;
  p.setImageData(block.data(), block.size());
  EXPECT_EQ(pixelOf(*p.getBitmap(), 0, 0), 0x010203u);
  // Unloading drops the pending data too: the next request returns null and does not decode again.
  p.unload();
  EXPECT_EQ(p.getBitmap(), nullptr);
}

// Fixtures: the files decode to the pixels they were written with.

struct SFixture {
  const char* file;
  // Serves as the stream's type and as the tag of the memory block.
  const char* type;
  int width;
  int height;
};

class StreamedFixtures : public uiftest::ImageTest {
 protected:
  // Both ways: through a stream and as a block.
  void expectBoth(const SFixture& f, const std::function<void(const peg::PegBitmap&)>& check) {
    const std::string bytes = uiftest::readImage(f.file);
    CUIFStreamedBitmapProvider byStream;
    // A failed ASSERT leaves only this helper, so the calling test goes on with its next picture.
    // The check runs once per route and must not depend on having run before.
    ASSERT_TRUE(byStream.initFromStream(new vyxtest::MemoryStreamReader(bytes, f.type)));
    ASSERT_NE(byStream.getBitmap(), nullptr);
    EXPECT_EQ(byStream.getBitmap()->width, f.width);
    EXPECT_EQ(byStream.getBitmap()->height, f.height);
    check(*byStream.getBitmap());
    const auto block = tagged(f.type, bytes);
    CUIFStreamedBitmapProvider byBlock;
    ASSERT_TRUE(byBlock.initFromMemory(block.data(), block.size()));
    check(*byBlock.getBitmap());
  }
};

TEST_F(StreamedFixtures, PatternPicturesDecodeToTheirPixels) {
  // The top-down file has the same expected pixels as the ordinary one, so the decoder has to
  // settle the row order.
  const std::array<SFixture, 5> cases = {{{"rgb24.bmp", "bmp", 5, 3},
                                          {"rgb24_top_down.bmp", "bmp", 5, 3},
                                          {"rgb32.bmp", "bmp", 5, 3},
                                          {"interlaced.png", "png", 9, 9},
                                          {"picture.png", "png", 5, 4}}};
  for (const SFixture& f : cases) {
    SCOPED_TRACE(f.file);
    expectBoth(f, [&](const peg::PegBitmap& b) {
      for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
          // These two pixels are partly or wholly covered by the alpha test below and do not
          // follow the pattern.
          if (std::string(f.file) == "picture.png" && y == 0 && x < 2) continue;
          EXPECT_EQ(pixelOf(b, x, y), uiftest::patternAt(x, y)) << x << "," << y;
        }
      }
    });
  }
}

TEST_F(StreamedFixtures, PngAlphaIsComposedOverWhite) {
  // For the blended pixel, red 50 contributes 25 and the white behind it 127, which makes 152.
  expectBoth({"picture.png", "png", 5, 4}, [](const peg::PegBitmap& b) {
    EXPECT_EQ(pixelOf(b, 0, 0), 0xFFFFFFu);
    // (50, 0, 200) at alpha 128: c x 128 / 255 + 255 x 127 / 255.
    EXPECT_EQ(pixelOf(b, 1, 0), peg::pegRgb(152, 127, 227));
  });
}

TEST_F(StreamedFixtures, BmpOf16BitsAndIndexedDepthsDecode) {
  expectBoth({"rgb16.bmp", "bmp", 5, 3}, [](const peg::PegBitmap& b) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const std::uint32_t p = uiftest::patternAt(x, y);
        // Cuts a component to five bits and scales it back to 0..255 with rounding: 128 becomes
        // 16, and (16 * 255 + 15) / 31 is 132.
        const auto five = [](std::uint32_t c) { return ((c >> 3) * 255 + 15) / 31; };
        EXPECT_EQ(pixelOf(b, x, y), peg::pegRgb(five((p >> 16) & 0xFF), five((p >> 8) & 0xFF), five(p & 0xFF)));
      }
    }
  });
  const auto paletteAt = [](int i) { return peg::pegRgb(10 * i, 255 - 10 * i, 7 * i); };
  for (const char* file : {"index8.bmp", "index4.bmp"}) {
    SCOPED_TRACE(file);
    expectBoth({file, "bmp", 5, 3}, [&](const peg::PegBitmap& b) {
      for (int y = 0; y < 3; ++y) {
        // The largest index is 4 + 2 * 5 = 14, so the same pattern fits both the 8-bit and the
        // 4-bit file.
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelOf(b, x, y), paletteAt((x + y * 5) % 16));
      }
    });
  }
  expectBoth({"index1.bmp", "bmp", 5, 3}, [&](const peg::PegBitmap& b) {
    for (int y = 0; y < 3; ++y) {
      // Two colours alternate like a chessboard, which would reveal a wrong bit order or row
      // padding.
      for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelOf(b, x, y), paletteAt((x + y) % 2));
    }
  });
}

TEST_F(StreamedFixtures, AStillGifIsAnOrdinaryBitmap) {
  const std::array<std::uint32_t, 5> palette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
  // Palette indices row by row, four to a row; the second row mirrors the first.
  const std::array<int, 8> indices = {1, 2, 3, 4, 4, 3, 2, 1};
  expectBoth({"still.gif", "gif", 4, 2}, [&](const peg::PegBitmap& b) {
    EXPECT_EQ(b.bitsPerPixel, 32);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixelOf(b, i % 4, i / 4), palette[static_cast<std::size_t>(indices[i])]);
  });
}

TEST_F(StreamedFixtures, AStreamOfAnotherTypeFails) {
  CUIFStreamedBitmapProvider p;
  // The bytes are a valid PNG, but the declared type decides how they are read, so decoding must
  // fail.
  EXPECT_FALSE(p.initFromStream(new vyxtest::MemoryStreamReader(uiftest::readImage("picture.png"), "jpg")));
  EXPECT_EQ(p.getBitmap(), nullptr);
  EXPECT_FALSE(p.initFromStream(nullptr));
}

TEST_F(StreamedFixtures, StreamsAreReadIn4096ByteChunks) {
  std::string big = uiftest::readImage("anim_ten.gif");
  ASSERT_GT(big.size(), 3000u);
  std::size_t largest = 0;
  CUIFStreamedBitmapProvider p;
  // The added zeros push the stream past 12000 bytes, enough for several chunks. The result is
  // ignored because only the size of the largest read matters.
  p.initFromStream(new vyxtest::MemoryStreamReader(big + std::string(9000, '\0'), "gif", &largest));
  EXPECT_EQ(largest, CUIFStreamedBitmapProvider::kStreamChunk);
}

}  // namespace
}  // namespace streamed_bitmap_provider_test
