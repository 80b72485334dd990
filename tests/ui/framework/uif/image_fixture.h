// Test support for the bitmap providers: the kit on a 480 x 273 screen, a
// folder factory over the image fixtures installed as the stream factory,
// the global provider list emptied of images before and after, and small
// helpers to read images and build blocks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/peg/peg_fixture.h"
#include "support/factory_dir.h"
#include "support/folder_image_factory.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace uiftest {

inline std::string imageFolder() { return vyxtest::factoryDir() + "/../tests/ui/framework/uif/images"; }

inline std::string readImage(const std::string& file) {
  std::string bytes;
  if (osl::readWholeFile(imageFolder() + "/" + file, bytes)) ADD_FAILURE() << "cannot read " << file;
  return bytes;
}

// A tagged block: the tag, then the bytes.
inline std::vector<std::uint8_t> tagged(const char* tag, const std::string& bytes) {
  std::vector<std::uint8_t> out(tag, tag + 3);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// The pattern of the fixture pictures: red x * 50, green y * 60, blue 200.
constexpr std::uint32_t patternAt(int x, int y) noexcept {
  return peg::pegRgb(static_cast<unsigned>(x * 50 % 256), static_cast<unsigned>(y * 60 % 256), 200);
}

inline std::uint32_t pixelOf(const peg::PegBitmap& b, int x, int y) {
  return b.pixels32()[static_cast<std::size_t>(y) * b.width + static_cast<std::size_t>(x)] & 0xFFFFFFu;
}

class ImageTest : public pegtest::KitTest {
 protected:
  void SetUp() override {
    pegtest::KitTest::SetUp();
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    UIF::CUIFLoadableBitmapProvider::setMemoryLimit(UIF::CUIFLoadableBitmapProvider::kDefaultMemoryLimit);
    UIF::IUIFBitmapStreamFactory::setInstance(&factory);
  }
  void TearDown() override {
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
    UIF::CUIFLoadableBitmapProvider::setMemoryLimit(UIF::CUIFLoadableBitmapProvider::kDefaultMemoryLimit);
    pegtest::KitTest::TearDown();
  }

  vyxtest::FolderImageFactory factory{imageFolder()};
};

}  // namespace uiftest
