// The pictures the pattern control stores, drawn by its own combination
// preview from the stitches the sewing controller last sent: a personal
// pattern gets the selected pattern's thumbnail, a stored combination the
// strip picture of the whole combination.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "combination_preview_fixture.h"
#include "sew_control_fixture.h"
#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_thing.h"
#include "serialization/bti/byte_array.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"

namespace sew_control_thumbnail_test {
namespace {

using vyxtest::CScriptedDevice;
using vyxtest::SewControlTest;
using vyxtest::newMemoryRoot;

using sewsnaptest::combinationOf;
using sewsnaptest::line;
using sewsnaptest::SPattern;
using Lines = std::vector<std::string>;

// The picture's size as the framework reads it back; (0, 0) when it is no
// tagged BMP.
std::pair<int, int> sizeOfPicture(const PARI::TParameterConstPtr& picture) {
  if (picture.isNull() || picture->isValueNull(PARI::TEMP, true)) return {0, 0};
  const PARI::CVariant* value = picture->getValue(PARI::TEMP, true);
  if (!value->isByteArray()) return {0, 0};
  const BTI::CByteArray& bytes = value->getByteArray();
  if (bytes.getSize() < 3 || std::memcmp(bytes.getDataPtr(), "bmp", 3) != 0) return {0, 0};
  auto* provider = new UIF::CUIFStreamedBitmapProvider();
  provider->addRef();
  std::pair<int, int> size{0, 0};
  if (provider->initFromMemory(bytes.getDataPtr(), bytes.getSize()) && provider->getBitmap() != nullptr) {
    size = {provider->getBitmap()->width, provider->getBitmap()->height};
  }
  provider->release();
  return size;
}

class SewControlThumbnails : public SewControlTest {
 protected:
  // The pictures are drawn on bitmaps of the screen.
  void SetUp() override {
    // The sizes are the process's: another test's sub-application may have
    // set them.
    UICSew::patternThumbnailSize() = {};
    UICSew::combinationThumbnailSize() = {};
    screen_ = std::make_unique<peg::L32Screen>(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setScreen(screen_.get());
    SewControlTest::SetUp();
  }
  void buildDevices() override {
    SewControlTest::buildDevices();
    devices_.emplace_back("MyCombination", SDD::TProviderPtr(new CScriptedDevice("MyCombination", newMemoryRoot())));
  }
  void TearDown() override {
    UICSew::patternThumbnailSize() = {};
    UICSew::combinationThumbnailSize() = {};
    SewControlTest::TearDown();
    peg::PegThing::setScreen(nullptr);
  }
  void sendStitches() {
    const MSBI::TSewCombinationPtr stitches =
        combinationOf({SPattern{0, 1, {line(0, 5, 500, 1000)}}, SPattern{1, 1, {line(0, 3, -500, 1000)}}});
    bus_.bus().send(new MSBI::CMsgSewStitchSnapShot(*stitches, true));
    oxf::VirtualClock::drain();
  }

  std::unique_ptr<peg::L32Screen> screen_;
};

TEST_F(SewControlThumbnails, AStoredPersonalPatternCarriesTheSelectedPatternsThumbnail) {
  UICSew::patternThumbnailSize() = {80, 60};
  sendStitches();
  showPractical();
  touch("2");
  forget();
  onControl([this] { control_->addPatternToPersonalProgram(); });
  const Lines personal = log("Personal");
  ASSERT_EQ(personal.size(), 3U);
  ASSERT_EQ(personal[1].rfind("createCatalogEntry ", 0), 0U);
  const MMU::CRcPtr<PCC::CCatalogNode> node =
      personalRoot_->findChild(personal[1].substr(std::string("createCatalogEntry ").size()));
  ASSERT_FALSE(node.isNull());
  EXPECT_EQ(sizeOfPicture(node->getProperty(PARI::VYX_THUMBNAIL)), (std::pair<int, int>{80, 60}));
  EXPECT_EQ(node->getProperty(PARI::SEW_COMBINATION_NUMBER)->getValue(PARI::TEMP, true)->getLong(), 2)
      << "the pattern's own properties stay";
}

TEST_F(SewControlThumbnails, WithoutAThumbnailSizeAPersonalPatternIsStoredWithoutOne) {
  showPractical();
  touch("2");
  forget();
  onControl([this] { control_->addPatternToPersonalProgram(); });
  const Lines personal = log("Personal");
  ASSERT_EQ(personal.size(), 3U);
  const MMU::CRcPtr<PCC::CCatalogNode> node =
      personalRoot_->findChild(personal[1].substr(std::string("createCatalogEntry ").size()));
  ASSERT_FALSE(node.isNull());
  EXPECT_FALSE(node->hasProperty(PARI::VYX_THUMBNAIL));
}

TEST_F(SewControlThumbnails, AStoredCombinationCarriesThePreviewsStripPicture) {
  UICSew::combinationThumbnailSize() = {410, 20};
  // The control's own preview answers, not the test's double.
  control_->setCombinationPreview(nullptr);
  sendStitches();
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true));
  onControl([this] { control_->showSelection(1, false); });
  onControl([this] { control_->postFileAction(1); });
  PARI::TParameterConstPtr asked;
  onControl([&] { asked = control_->getThumbnail(nullptr, {}, {}); });
  EXPECT_EQ(sizeOfPicture(asked), (std::pair<int, int>{410, 20}));
}

}  // namespace
}  // namespace sew_control_thumbnail_test
