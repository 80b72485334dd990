/*
 * Drives the picture converters through their callback: SFeed hands out a file's bytes in pieces
 * of a chosen size and keeps the statuses it is told. readImage pulls the data by asking for it,
 * and the tests then look at the images, the error text or the GIF control data. Files come from
 * the fixture folder, from pixels encoded on the spot, or from a good file with its size fields
 * patched, so a refusal can be tied to one change.
 */
#include "platform/peg/peg_image_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/peg/peg_png.h"
#include "platform/peg/peg_screen.h"
#include "support/factory_dir.h"

namespace peg_image_convert_test {
namespace {

// readWholeFile gives a true value on failure. ADD_FAILURE marks the test failed but lets it go on
// with whatever was read.
std::string fixture(const std::string& file) {
  std::string bytes;
  if (osl::readWholeFile(vyxtest::factoryDir() + "/../tests/ui/framework/uif/images/" + file, bytes)) {
    ADD_FAILURE() << "cannot read " << file;
  }
  return bytes;
}

// Feeds the bytes in pieces of `piece` and records the statuses.
struct SFeed {
  SFeed(std::string b, std::size_t p) : bytes(std::move(b)), piece(p) {}
  std::string bytes;
  std::size_t piece;
  std::size_t at = 0;
  std::vector<std::uint16_t> statuses;
  std::string errorSeen;

  // The callback keeps a pointer to this feed, so the feed must stay where it is for as long as
  // the converter reads.
  void attach(peg::PegImageConvert& c) {
    c.setCallback([this](peg::PegImageConvert& conv, std::uint16_t status) {
      statuses.push_back(status);
      if (status == peg::eConvertError) errorSeen = conv.errorText();
      if (status != peg::eConvertNeedData) return status != peg::eConvertError;
      // With a piece of 64, a file of 150 bytes goes out as 64, 64 and 22; a further request gets
      // a null pointer and 0, which means the end of the file.
      const std::size_t n = std::min(piece, bytes.size() - at);
      conv.supply(n > 0 ? reinterpret_cast<const std::uint8_t*>(bytes.data()) + at : nullptr, n);
      at += n;
      return true;
    });
  }
};

std::string noisePng(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
  // The fixed seed gives the same noise in each run. Noise hardly compresses, so the 60000 bytes
  // of colour stay above 32000, the largest piece the caller feeds.
  std::mt19937 random(7);
  for (auto& p : pixels) p = random() & 0xFFFFFFu;
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(peg::encodePng(pixels.data(), width, height, width, out, error)) << error;
  return std::string(out.begin(), out.end());
}

TEST(PegImageConvert, DecodesTheSamePictureWhateverThePieceSize) {
  const std::string png = noisePng(200, 100);
  ASSERT_GT(png.size(), 32000u);
  peg::PegImage reference;
  std::string error;
  ASSERT_TRUE(peg::decodePng(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), reference, error));
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{32000}}) {
    SCOPED_TRACE(piece);
    auto c = peg::PegImageConvert::create("png");
    SFeed feed{png, piece};
    feed.attach(*c);
    ASSERT_TRUE(c->readImage(100));
    ASSERT_EQ(c->imageCount(), 1);
    const peg::PegBitmap* b = c->image(0);
    ASSERT_EQ(b->width, 200);
    // 97 shares no factor with the width of 200, so the samples wander over the columns instead of
    // staying in a few.
    for (std::size_t i = 0; i < reference.pixels.size(); i += 97) EXPECT_EQ(b->pixels32()[i], reference.pixels[i]);
    EXPECT_EQ(feed.statuses.back(), peg::eConvertComplete);
  }
}

struct SBadFile {
  const char* name;
  const char* type;
  std::string bytes;
  const char* error;
};

// BMP keeps width and height as 32-bit little-endian numbers at bytes 18 and 22: 4097 is 0x1001
// and goes in as 01 10 00 00. The copy passed in must hold at least 26 bytes.
std::string withBmpSize(std::string bmp, std::int32_t width, std::int32_t height) {
  for (int i = 0; i < 4; ++i) {
    bmp[18 + i] = static_cast<char>(width >> (8 * i));
    bmp[22 + i] = static_cast<char>(height >> (8 * i));
  }
  return bmp;
}

// Patches the size in the first image's descriptor, not the one in the file header. Past the
// separator and two 16-bit offsets, width is at byte 5 and height at 7, low byte first: 5000 is
// 0x1388, stored as 88 13.
std::string withGifScreen(std::string gif, std::uint16_t width, std::uint16_t height) {
  // The first image descriptor follows the 13-byte header, the 768-byte table
  // and the 8-byte control extension.
  const std::size_t desc = 13 + 768 + 8;
  gif[desc + 5] = static_cast<char>(width);
  gif[desc + 6] = static_cast<char>(width >> 8);
  gif[desc + 7] = static_cast<char>(height);
  gif[desc + 8] = static_cast<char>(height >> 8);
  return gif;
}

TEST(PegImageConvert, MalformedFilesFailWithASpecificText) {
  const std::string bmp = fixture("rgb24.bmp");
  const std::string gif = fixture("anim_keep.gif");
  const std::string png = fixture("picture.png");
  // The two patched BMPs pass 4096 in one direction each, so width and height are both checked.
  // "XX" replaces the two letters of the signature and keeps the length.
  const std::vector<SBadFile> cases = {
      {"empty png", "png", "", "PNG: the file ends before its picture"},
      {"cut png", "png", png.substr(0, png.size() - 20), "PNG: the file ends before its picture"},
      {"garbage png", "png", "GIF89a and more", "PNG: "},
      {"empty bmp", "bmp", "", "BMP: the file is shorter than its header"},
      {"not BM", "bmp", "XX" + bmp.substr(2), "BMP: not a bitmap file"},
      {"cut bmp", "bmp", bmp.substr(0, bmp.size() - 5), "BMP: the file ends inside its pixel rows"},
      {"wide bmp", "bmp", withBmpSize(bmp, 4097, 1), "BMP: a picture of 4097 x 1 pixels is refused"},
      {"huge bmp", "bmp", withBmpSize(bmp, 4096, 4097), "BMP: a picture of 4096 x 4097 pixels is refused"},
      {"empty gif", "gif", "", "GIF: "},
      {"cut gif", "gif", gif.substr(0, 900), "GIF: "},
      {"tall gif", "gif", withGifScreen(gif, 20, 5000), "GIF: a picture of 20 x 5000 pixels is refused"},
  };
  for (const SBadFile& c : cases) {
    SCOPED_TRACE(c.name);
    auto conv = peg::PegImageConvert::create(c.type);
    SFeed feed{c.bytes, 64};
    feed.attach(*conv);
    EXPECT_FALSE(conv->readImage(100));
    // rfind from position 0 can only match at the start, so the table's texts are prefixes, and
    // "GIF: " accepts any text of that reader.
    EXPECT_EQ(conv->errorText().rfind(c.error, 0), 0u) << conv->errorText();
    // The text is already set when the error status arrives.
    EXPECT_EQ(feed.errorSeen, conv->errorText());
    EXPECT_NE(std::find(feed.statuses.begin(), feed.statuses.end(), peg::eConvertError), feed.statuses.end());
  }
  EXPECT_EQ(peg::PegImageConvert::create("jpg"), nullptr);
}

TEST(PegGifConvert, ReadsAtMostTheImagesAskedWithTheirControlData) {
  for (int limit : {1, 2, 300}) {
    SCOPED_TRACE(limit);
    auto conv = peg::PegImageConvert::create("gif");
    SFeed feed{fixture("anim_restore.gif"), 4096};
    feed.attach(*conv);
    ASSERT_TRUE(conv->readImage(limit));
    ASSERT_EQ(conv->imageCount(), std::min(limit, 3));
  }
  auto conv = peg::PegImageConvert::create("gif");
  SFeed feed{fixture("anim_restore.gif"), 100};
  feed.attach(*conv);
  ASSERT_TRUE(conv->readImage(300));
  auto& gif = static_cast<peg::PegGifConvert&>(*conv);
  EXPECT_TRUE(gif.sawControlExtension());
  ASSERT_NE(gif.colorTable(), nullptr);
  EXPECT_EQ(gif.colorTable()[1], peg::pegRgb(255, 0, 0));
  struct SInfo {
    int x, y, delay, disposal;
    bool transparent;
  };
  const std::array<SInfo, 3> expected = {{{0, 0, 5, 2, false}, {2, 2, 5, 1, false}, {10, 4, 5, 3, true}}};
  for (int k = 0; k < 3; ++k) {
    const peg::PegGifImageInfo& i = gif.info(k);
    const SInfo& e = expected[static_cast<std::size_t>(k)];
    EXPECT_EQ(i.xOffset, e.x);
    EXPECT_EQ(i.yOffset, e.y);
    EXPECT_EQ(i.delay, e.delay);
    EXPECT_EQ(i.disposal, e.disposal);
    EXPECT_EQ(i.transparent, e.transparent);
    // Until convertImages runs, pixels are 8-bit indexes into the colour table.
    EXPECT_EQ(gif.image(k)->bitsPerPixel, 8);
  }
  EXPECT_EQ(gif.image(2)->width, 4);
  conv->convertImages();
  EXPECT_EQ(conv->image(1)->bitsPerPixel, 32);
  EXPECT_EQ(conv->image(1)->pixels32()[0], peg::pegRgb(0, 255, 0));
  // The keyed index becomes the colour it stood for.
  EXPECT_TRUE(conv->image(2)->hasTransparency());
  EXPECT_EQ(conv->image(2)->transparentColor, 0xFFFFFFu);
}

TEST(PegGifConvert, AFileWithoutControlExtensionSaysSo) {
  auto conv = peg::PegImageConvert::create("gif");
  SFeed feed{fixture("still.gif"), 4096};
  feed.attach(*conv);
  ASSERT_TRUE(conv->readImage(2));
  EXPECT_FALSE(static_cast<peg::PegGifConvert&>(*conv).sawControlExtension());
}

TEST(PegImageConvert, AFalseAnswerToADataRequestEndsTheInput) {
  auto conv = peg::PegImageConvert::create("bmp");
  int requests = 0;
  // The false answer goes to each status, but only data requests are counted: after the first
  // refusal none follows, and the read ends as for an empty file.
  conv->setCallback([&](peg::PegImageConvert&, std::uint16_t status) {
    if (status == peg::eConvertNeedData) ++requests;
    return false;
  });
  EXPECT_FALSE(conv->readImage(1));
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(conv->errorText(), "BMP: the file is shorter than its header");
}

}  // namespace
}  // namespace peg_image_convert_test
