// The tiles' pictures of the designs: the square on the memory stick read
// through its device and drawn in its two thread colours, fitted into the
// preview's size; no picture for designs without a stitch.
#include "ui/embroidery/uiceby/eby_design_thumbnails.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "designs/uepi/design.h"
#include "designs/uepi/uep_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "storage/sddi/synchronous_catalog.h"
#include "ui/embroidery/uiceby/eby_designs_fixture.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"

namespace eby_design_thumbnails_test {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFu;
// What a picture holds: its size, its paper, its ink and the ink's colours.
struct SCounts {
  int width = 0;
  int height = 0;
  int white = 0;
  int inked = 0;
  std::set<std::uint32_t> colours;
};

SCounts countsOf(const PARI::TParameterConstPtr& picture) {
  SCounts counts;
  const PARI::CVariant* const value = picture.isNull() ? nullptr : picture->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isByteArray()) return counts;
  MMU::CRcPtr<UIF::CUIFStreamedBitmapProvider> provider(new UIF::CUIFStreamedBitmapProvider());
  const BTI::CByteArray& bytes = value->getByteArray();
  if (!provider->initFromMemory(bytes.getDataPtr(), bytes.getSize())) return counts;
  const peg::PegBitmap* const bitmap = provider->getBitmap();
  if (bitmap == nullptr) return counts;
  counts.width = bitmap->width;
  counts.height = bitmap->height;
  for (int i = 0; i < bitmap->width * bitmap->height; ++i) {
    const std::uint32_t pixel = bitmap->pixels32()[i] & 0xFFFFFFu;
    if (pixel == kWhite) {
      ++counts.white;
    } else {
      ++counts.inked;
      counts.colours.insert(pixel);
    }
  }
  return counts;
}

class EbyDesignThumbnails : public vyxtest::EbyDesignsTest {
 protected:
  // The stick's entry of the name, and its picture, on the window thread.
  PARI::TParameterConstPtr thumbnailOf(const std::string& name) {
    PARI::TParameterConstPtr picture;
    onWindow([&] {
      SDDI::CSynchronousStorageDeviceCatalog stick("EBY_PC_CARD");
      ASSERT_FALSE(stick.getRootFolder().isNull());
      const SDDI::TCatalogEntryPtr entry = stick.findEntryByProperty(
          stick.getRootFolder(),
          PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_CATALOG_NODE_NAME, new PARI::CVariant(name))));
      ASSERT_FALSE(entry.isNull()) << name;
      picture = UICEby::designThumbnail(stick.getDevice(), stick.getRootFolder(), entry);
    });
    return picture;
  }
};

TEST_F(EbyDesignThumbnails, TheSquareOnTheStickIsDrawnInItsColoursAtThePreviewsSize) {
  const SCounts square = countsOf(thumbnailOf("SQUARE.EXP"));
  EXPECT_EQ(square.width, UICEby::kDefaultThumbnailSide);
  EXPECT_EQ(square.height, UICEby::kDefaultThumbnailSide);
  // Its outline fitted into the picture: four sides of some 75 pixels.
  EXPECT_GT(square.inked, 200);
  EXPECT_GT(square.white, square.inked) << "the inside stays paper";
  EXPECT_EQ(square.colours.size(), 2U) << "two stop layers, two threads";
}

TEST_F(EbyDesignThumbnails, DesignsWithoutAStitchHaveNoPicture) {
  onWindow([] {
    const std::unique_ptr<UEPI::ICombinedDesign> none(UEPI::IUepMGR::getInstance()->createCombinedDesign());
    EXPECT_TRUE(UICEby::designPicture(*none, 80, 80).isNull());
  });
}

}  // namespace
}  // namespace eby_design_thumbnails_test
