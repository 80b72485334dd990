/*
 * Turns a picture name into a new bitmap provider. The name is looked up in kPictures, then served
 * in one of three ways: as a flat coloured bitmap while gFlat is set, as a pressed mark, or as a
 * streamed provider over the embedded PNG block. Flat bitmaps are cached by name and shared, while
 * the provider around them is new on each call.
 */
#include "ui/service/uicsimmirel2/sim_panel_images.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/peg/peg_bitmap.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/simple_bitmap_provider.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/service/uicsimmirel2/sim_panel_rows.h"

namespace UICSimMirel2 {

// The build's table of the PNG files (sim_panel_pictures.cpp, generated).
namespace embedded {
struct SBlock {
  const char* name;
  const std::uint8_t* data;
  std::size_t size;
};
// The array's length is not known here, so loops over it need kBlockCount.
extern const SBlock kBlocks[];
extern const std::size_t kBlockCount;
}  // namespace embedded

// The marks (sim_panel_marks.cpp, written by tools/gen_sim_panel.py).
peg::PegBitmap* pressedMark(int which) noexcept;

namespace {

constexpr const char* kSource = "uicsimmirel2/defaultconfig/cuiwinsimulation";

// Each row gives name, width, height and whether the picture is a mark, which has its pixels from
// pressedMark and not from an embedded block. The count must match the rows: a missing row would
// leave an entry without a name for find to compare.
constexpr std::array<SPanelPicture, 35> kPictures{{
    {"background", 1020, 735, false},    {"cross", 50, 50, false},
    {"foot_side", 46, 114, false},       {"needle_bar", 33, 108, false},
    {"pedal_up", 100, 41, false},        {"pedal_down", 100, 41, false},
    {"foot_sign", 21, 20, false},        {"dark_field", 80, 30, false},
    {"fabric_light", 116, 260, false},   {"fabric_green", 300, 350, false},
    {"foot_top", 87, 93, false},         {"hoop_card", 80, 122, false},
    {"small_hoop", 53, 72, false},       {"hoop_card_lit", 80, 122, false},
    {"medium_hoop", 71, 81, false},      {"oval_hoop", 80, 120, false},
    {"long_hoop_upper", 71, 114, false}, {"long_hoop_middle", 80, 120, false},
    {"long_hoop_lower", 71, 114, false}, {"sheet", 50, 50, false},
    {"yellow_frame", 54, 54, false},     {"sheet_small", 20, 20, false},
    {"up_down_arrow", 20, 50, false},    {"pressed_mark_1", 18, 18, true},
    {"pressed_mark_2", 20, 19, true},    {"zigzag_white", 50, 25, false},
    {"zigzag_yellow", 50, 25, false},    {"spool", 41, 23, false},
    {"plus", 20, 20, false},             {"minus", 20, 20, false},
    {"spool_crossed", 40, 43, false},    {"question", 60, 60, false},
    {"question_lit", 60, 60, false},     {"module", 50, 44, false},
    {"pressure_sign", 34, 35, false},
}};

// Read on each panelPicture call, so a change affects later providers only; those already handed
// out keep their picture.
bool gFlat = false;

const SPanelPicture* find(const char* name) {
  for (const SPanelPicture& p : kPictures) {
    if (std::strcmp(p.name, name) == 0) return &p;
  }
  return nullptr;
}

// The colour of a name alone, light and never white (as the test data
// set's pictures).
std::uint32_t nameColour(const char* name) {
  // The low 24 bits of the name's CRC give three bytes, each scaled from 0..255 to 130..240: 0
  // becomes 130, 128 becomes 185, 255 becomes 240. The same name thus has the same colour in every
  // run, and no channel reaches 255.
  const auto value = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name))) & 0xFFFFFFu);
  const std::uint32_t r = (value >> 16) * 110 / 255 + 130;
  const std::uint32_t g = ((value >> 8) & 0xFFu) * 110 / 255 + 130;
  const std::uint32_t b = (value & 0xFFu) * 110 / 255 + 130;
  return (r << 16) | (g << 8) | b;
}

// A flat picture of the name, made once and kept for the process.
peg::PegBitmap* flatBitmap(const SPanelPicture& picture) {
  struct SFlat {
    std::vector<std::uint32_t> pixels;
    peg::PegBitmap bitmap;
  };
  // Map entries never move when others are added, so the bitmap addresses handed out, and the
  // pixel pointers inside them, stay valid.
  static std::map<std::string, SFlat> made;
  auto [it, fresh] = made.try_emplace(picture.name);
  SFlat& flat = it->second;
  if (fresh) {
    // One 32-bit word per pixel; the background takes 1020 * 735 = 749700 of them.
    flat.pixels.assign(std::size_t{picture.width} * picture.height, nameColour(picture.name));
    // The background's screen area is set to 0, a value nameColour cannot give. The index is not
    // range-checked, so the kScreen rectangle must lie inside the picture.
    if (std::strcmp(picture.name, "background") == 0) {
      for (int y = kScreenTop; y < kScreenTop + kScreenHeight; ++y) {
        for (int x = kScreenLeft; x < kScreenLeft + kScreenWidth; ++x) {
          flat.pixels[static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)] = 0;
        }
      }
    }
    flat.bitmap.bitsPerPixel = 32;
    flat.bitmap.width = picture.width;
    flat.bitmap.height = picture.height;
    // Borrows the vector's memory, so the pixels must not be resized afterwards.
    flat.bitmap.pixels = reinterpret_cast<std::uint8_t*>(flat.pixels.data());
  }
  return &flat.bitmap;
}

}  // namespace

std::span<const SPanelPicture> panelPictures() { return kPictures; }

const std::uint8_t* panelPictureBlock(const char* name, std::size_t& size) {
  for (std::size_t i = 0; i < embedded::kBlockCount; ++i) {
    if (std::strcmp(embedded::kBlocks[i].name, name) == 0) {
      size = embedded::kBlocks[i].size;
      return embedded::kBlocks[i].data;
    }
  }
  // An unknown name yields null and size 0, so the caller's size is set on both paths.
  size = 0;
  return nullptr;
}

UIF::IUIFBitmapProvider* panelPicture(const char* name) {
  // No name means no picture, which is a valid request; a name missing from the table fails the
  // assertion below.
  if (name == nullptr || *name == '\0') return nullptr;
  const SPanelPicture* picture = find(name);
  TCSI::assertThat(picture != nullptr, kSource);
  // Tested before the mark flag, so marks are flat too in this mode.
  if (gFlat) return new UIF::CUIFSimpleBitmapProvider(flatBitmap(*picture));
  // find returns addresses inside kPictures, so comparing pointers tells which row this is. Any
  // mark other than the first is drawn as mark 2.
  if (picture->mark) return new UIF::CUIFSimpleBitmapProvider(pressedMark(picture == find("pressed_mark_1") ? 1 : 2));
  std::size_t size = 0;
  const std::uint8_t* block = panelPictureBlock(name, size);
  TCSI::assertThat(block != nullptr, kSource);
  auto* provider = new UIF::CUIFStreamedBitmapProvider();
  provider->setImageData(block, size);
  provider->setTransparentColor(255, 255, 255);
  return provider;
}

void setFlatPanelPictures(bool flat) noexcept { gFlat = flat; }
bool flatPanelPictures() noexcept { return gFlat; }

}  // namespace UICSimMirel2
