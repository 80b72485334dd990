// The pictures of stored patterns and combinations: a tagged BMP in
// parameter 44 that the framework reads back, white where nothing was
// drawn, and the texts of a thumbnail beside its stitches.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "serialization/bti/byte_array.h"
#include "stitch_drawing_fixture.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_stitch_width.h"

namespace stitch_snapshot_images_test {
namespace {

using sewsnaptest::combinationOf;
using sewsnaptest::line;
using sewsnaptest::SPattern;
using uiftest::SDrawn;

// Holds one combination of two patterns for the tests, plus the width and length models, which
// stay null until a test calls makeModels(). That default is what lets one test ask for a
// thumbnail without texts.
class SnapshotImages : public sewsnaptest::StitchDrawingTest {
 protected:
  void SetUp() override {
    StitchDrawingTest::SetUp();
    // Two patterns side by side in a zigzag.
    send(combinationOf({SPattern{0, 1, {{0, 1, {{1500, 1000}, {-1500, 1000}, {1500, 1000}, {-1500, 1000}}}}},
                        SPattern{1, 1, {line(0, 6, 0, 1000)}}}),
         true);
  }
  void TearDown() override {
    // The models were built with a pointer to the registry, so they are terminated before it is
    // destroyed. The null checks cover the tests that never called makeModels(). This runs as a UI
    // job, like the creation, and before the base takes down what it set up.
    onUi([&] {
      if (width_ != nullptr) width_->terminate();
      if (length_ != nullptr) length_->terminate();
      registry_.reset();
    });
    StitchDrawingTest::TearDown();
  }
  // The sewing window's width and length models.
  void makeModels() {
    onUi([&] {
      registry_ = std::make_unique<UICI::CUIParameters>();
      width_ = new UICSew::CUICSewModelStitchWidth(registry_.get());
      (void)width_->create();
      length_ = new UICSew::CUICSewModelStitchLength(registry_.get());
      (void)length_->create();
    });
  }
  // The texts drawn while the job ran, with their places.
  std::vector<SDrawn> textsOf(const std::function<void()>& job) {
    // Earlier draws are dropped first, so the result holds just what the job drew, in drawing
    // order. Other kinds of draw, such as the stitch lines, are filtered out below.
    screen_->drawn.clear();
    job();
    std::vector<SDrawn> out;
    for (const SDrawn& d : screen_->drawn) {
      if (d.kind == SDrawn::eText) out.push_back(d);
    }
    return out;
  }

  std::unique_ptr<UICI::CUIParameters> registry_;
  UICSew::CUICSewModelStitchWidth* width_ = nullptr;
  UICSew::CUICSewModelStitchLength* length_ = nullptr;
};

// Reads the stored value of the image parameter and returns it by reference, so a caller keeps the
// image pointer for as long as it reads the bytes. The checks are EXPECT because ASSERT needs a
// function that returns void.
const BTI::CByteArray& bytesOf(const PARI::TParameterPtr& image) {
  const PARI::CVariant* value = image->getValue(PARI::TEMP, true);
  EXPECT_NE(value, nullptr);
  EXPECT_TRUE(value->isByteArray());
  return value->getByteArray();
}

// Both ways of making a picture go through the same checks: tag, size, a byte for byte round trip,
// then the colours. The shapes differ on purpose in the table, 80 x 60 against a flat 410 x 20, so
// swapped sides would show up in the width and height checks.
TEST_F(SnapshotImages, APictureIsATaggedBmpThatTheFrameworkReadsBackWhiteWhereNothingWasDrawn) {
  struct Case {
    const char* what;
    std::int32_t width;
    std::int32_t height;
    bool thumbnail;
  };
  constexpr std::array<Case, 2> kCases{{{"thumbnail", 80, 60, true}, {"combination view", 410, 20, false}}};
  for (const Case& c : kCases) {
    const PARI::TParameterPtr image = c.thumbnail ? combination_->createThumbnail(c.width, c.height)
                                                  : combination_->createCombinationViewImage(c.width, c.height, true, false);
    ASSERT_FALSE(image.isNull()) << c.what;
    EXPECT_EQ(image->getId(), PARI::VYX_THUMBNAIL);
    const BTI::CByteArray& bytes = bytesOf(image);
    // Must hold before the comparison below, which reads three bytes.
    ASSERT_GT(bytes.getSize(), 3U) << c.what;
    EXPECT_EQ(std::memcmp(bytes.getDataPtr(), "bmp", 3), 0) << c.what;

    auto* provider = new UIF::CUIFStreamedBitmapProvider();
    // The provider is reference counted: this reference is given back by release() at the end of
    // the loop body, and the bitmap is not used after that.
    provider->addRef();
    ASSERT_TRUE(provider->initFromMemory(bytes.getDataPtr(), bytes.getSize())) << c.what;
    const peg::PegBitmap* bitmap = provider->getBitmap();
    ASSERT_NE(bitmap, nullptr) << c.what;
    EXPECT_EQ(bitmap->width, c.width) << c.what;
    EXPECT_EQ(bitmap->height, c.height) << c.what;
    // Written again, the decoded picture gives the same file.
    std::size_t size = 0;
    // The writer hands over an array that the unique_ptr frees and reports its length through
    // size. Sizes are compared first, as memcmp then reads that many bytes from both buffers. The
    // comparison starts at byte 0, so the tag has to be written again too.
    std::unique_ptr<std::uint8_t[]> again(UIF::CUIFStreamedBitmapProvider::writeBmpImage(bitmap, size));
    ASSERT_EQ(size, bytes.getSize()) << c.what;
    EXPECT_EQ(std::memcmp(again.get(), bytes.getDataPtr(), size), 0) << c.what;

    std::set<std::uint32_t> colours;
    // The mask drops the top byte, so pixels that differ just there count as one colour. The
    // pixels are read as one run of width * height values.
    for (int i = 0; i < bitmap->width * bitmap->height; ++i) colours.insert(bitmap->pixels32()[i] & 0xFFFFFFu);
    // Pixel 0 is a corner that no stitch reaches, so it shows the background. White and the stitch
    // colour make two entries in the set; the check for more than two therefore needs at least one
    // blended colour.
    EXPECT_EQ(bitmap->pixels32()[0] & 0xFFFFFFu, 0xFFFFFFu) << c.what;
    EXPECT_EQ(colours.count(0x969696u), 0U) << c.what << ": the drawing background is gone";
    EXPECT_EQ(colours.count(sewsnaptest::kStitch), 1U) << c.what;
    // The halo blends the stitch colour into the grey, which stays a blend.
    EXPECT_GT(colours.size(), 2U) << c.what;
    provider->release();
  }
}

// Expected texts are listed with their y in a picture 60 high. With a label there are three rows:
// the width at 2, the label centred at (60 - h) / 2 and the length ending at the bottom. Without
// one, each text is centred in its half of 30 pixels and then moved one pixel towards the middle.
TEST_F(SnapshotImages, AThumbnailWritesWidthLengthAndLengthControlBesideItsStitches) {
  makeModels();
  const peg::PegFont* font = UIF::getUIFFont(1);
  const int h = peg::textHeight(font);
  const std::string widthText = width_->getText();
  const std::string lengthText = length_->getText();
  struct Case {
    const char* what;
    bool manual;
    std::int32_t mode;  // below 0: none
    float cuttingSpace;  // below 0: none
    std::vector<std::pair<std::string, int>> texts;
  };
  const int label = (60 - h) / 2;
  // The cutting space is shown to the nearest half: 12.37 doubled is 24.74, rounds to 25 and gives
  // 12.5, while 12.24 gives 24.48, then 24 and 12.0. It replaces the length text just in the
  // "auto" rows; manual sewing and mode 4 keep the length model's text although a cutting space is
  // set.
  const std::array<Case, 5> kCases{{
      {"manual", true, 1, 12.37F, {{widthText, 2}, {"man", label}, {lengthText, 60 - h}}},
      {"cutting space 12.37", false, 1, 12.37F, {{widthText, 2}, {"auto", label}, {"12.5", 60 - h}}},
      {"cutting space 12.24", false, 5, 12.24F, {{widthText, 2}, {"auto", label}, {"12.0", 60 - h}}},
      {"mode 4: no label", false, 4, 12.37F, {{widthText, (30 - h) / 2 + 1}, {lengthText, 30 + (30 - h) / 2 - 1}}},
      {"no mode: no label", false, -1, -1.0F, {{widthText, (30 - h) / 2 + 1}, {lengthText, 30 + (30 - h) / 2 - 1}}},
  }};
  for (const Case& c : kCases) {
    // Without this, the last case would still see the mode and cutting space of the case before
    // it, since a negative entry means that the parameter is not set at all.
    PARI::detail::forgetLastParameterValues();
    remember(new PARI::CParameter(PARI::SEW_MANUAL_IS_ACTIVE, new PARI::CVariant(c.manual)));
    if (c.mode >= 0) remember(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(c.mode)));
    if (c.cuttingSpace >= 0.0F) {
      remember(new PARI::CParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, new PARI::CVariant(c.cuttingSpace)));
    }
    std::vector<std::pair<std::string, int>> seen;
    for (const SDrawn& d : textsOf([&] { (void)combination_->createThumbnail(80, 60); })) {
      // Integer division: 80 * 5 is 400, 400 / 12 is 33, plus 10 gives x 43 for each text.
      EXPECT_EQ(d.at.x, 80 * 5 / 12 + 10) << c.what;
      EXPECT_EQ(d.color.foreground & 0xFFFFFFu, 0xFAFAFAu) << c.what;
      seen.emplace_back(d.text, d.at.y);
    }
    EXPECT_EQ(seen, c.texts) << c.what;
  }
}

TEST_F(SnapshotImages, WithoutTheWidthAndLengthModelsAThumbnailShowsTheStitchesOnly) {
  // The inner ASSERT leaves just the lambda when it fails; the check for no texts still runs.
  EXPECT_TRUE(textsOf([&] { ASSERT_FALSE(combination_->createThumbnail(80, 60).isNull()); }).empty());
}

// The picture fails on its size alone: the parameter is still returned with its usual id, but its
// value is null. For comparison, the 410 x 20 view tested above has 24600 bytes of pixels and is
// stored.
TEST_F(SnapshotImages, APictureTooLargeForTheByteArrayIsStoredWithoutAValue) {
  // 300 x 100 pixels of three bytes are 90000 bytes.
  const PARI::TParameterPtr image = combination_->createCombinationViewImage(300, 100, true, false);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->getId(), PARI::VYX_THUMBNAIL);
  EXPECT_TRUE(image->isValueNull(PARI::TEMP, true));
}

// The thumbnail is made between beginDraw() and endDraw(), so its own drawing has to put back the
// widget's drawing state. The line that follows must land in the screen's buffer; the pixel read
// is in row 10 at x 30, inside the line from x 10 to 60.
TEST_F(SnapshotImages, APictureMadeWhileAWidgetDrawsLeavesTheScreenToTheWidget) {
  UIF::CUIFPanel* widget = panelOf(100, 50, 0);
  screen_->invalidate(widget->clip());
  widget->beginDraw();
  ASSERT_FALSE(combination_->createThumbnail(80, 60).isNull());
  widget->line(10, 10, 60, 10, peg::PegColor(0x123456u, 0x123456u, peg::eColorNoFill), 1);
  widget->endDraw();
  EXPECT_EQ(screen_->drawingBuffer()[10 * screen_->pitch() + 30] & 0xFFFFFFu, 0x123456u);
}

}  // namespace
}  // namespace stitch_snapshot_images_test
