// A font file is outside input: whatever its bytes, reading it ends without a
// crash, every page it yields holds what its offset count and bitmap size
// say, and nothing is allocated from sizes the file does not hold.
//
// The bytes are the whole file, written into a scratch data root and read
// through the file-access factory like the fonts of the machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_target.h"
#include "ui/util/uicutil/font_file.h"
#include "../storage/fuzz_data_root.h"

namespace ui_font_fuzz {

namespace {

// The file in a scratch data root of the run's own.
const std::string& rootFile() {
  static const std::string file = [] {
    vyxfuzz::makeDataRoot("vyx-font-fuzz");
    return vyxfuzz::dataRootPath() + "/" + std::string("font.bin");
  }();
  return file;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(rootFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (const peg::PegFont* page = UICUtil::loadFontFile("font.bin"); page != nullptr; page = page->next) {
    // Sizes come from the file, or for a cut bitmap from the page's metrics.
    const std::size_t metrics = static_cast<std::size_t>(page->height) * page->bytesPerLine;
    if (2u * page->offsetCount > size) std::abort();
    if (page->dataSize == 0 || (page->dataSize > size && page->dataSize > metrics)) std::abort();
    // Every byte handed out is readable.
    volatile std::uint32_t touched = 0;
    if (page->offsetCount != 0) touched = touched + page->offsets[page->offsetCount - 1];
    touched = touched + page->data[page->dataSize - 1];
  }
  UICUtil::detail::releaseLoadedFonts();
  return 0;
}

VYX_FUZZ_TARGET(ui_font_fuzz, fuzzOneInput, nullptr);

}  // namespace ui_font_fuzz
