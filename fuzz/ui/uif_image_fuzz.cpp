// An image is outside input (pages, the host link, a memory stick): whatever
// its bytes, a provider decodes it without a crash, to a bitmap within the
// size limits or to none. The bytes go in twice: as a tagged block into
// `initFromMemory`, and (less the tag) through a stream reader of each
// type. What decodes is drawn, scrubbed when animated, and written back as
// BMP and raw blocks that decode again to the same size. Any broken rule
// aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_target.h"
#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_image_convert.h"
#include "platform/peg/peg_thing.h"
#include "support/folder_image_factory.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/uif_trace.h"

namespace uif_image_fuzz {

namespace {

class CObserver : public UIF::IUIFBitmapCB {};

void require(bool condition) {
  if (!condition) std::abort();
}

void exercise(UIF::CUIFStreamedBitmapProvider& provider, peg::PegThing& area) {
  peg::PegBitmap* bitmap = provider.getBitmap();
  if (bitmap == nullptr) return;
  require(bitmap->width <= peg::kImageMaxSide && bitmap->height <= peg::kImageMaxSide);
  area.invalidate();
  area.beginDraw();
  provider.draw(&area, UIF::CUIFAlignment(), UIF::IUIFBitmapProvider::eDrawPlain, area.real(), nullptr);
  provider.draw(&area, UIF::CUIFAlignment(), UIF::IUIFBitmapProvider::eDrawTiled, area.real(), nullptr);
  area.endDraw();
  if (provider.isAnimated()) {
    CObserver observer;
    UIF::IUIFBitmapCB::registerForProvider(&observer, &provider);
    UIF::IUIFBitmapCB::seekAnimations(&observer, &provider, true, 37.0f);
    UIF::IUIFBitmapCB::seekAnimations(&observer, &provider, false, 1000.0f);
    UIF::IUIFBitmapCB::toggleAnimations(&observer, &provider);
    area.beginDraw();
    provider.draw(&area, UIF::CUIFAlignment(), UIF::IUIFBitmapProvider::eDrawPlain, area.real(), nullptr);
    area.endDraw();
    UIF::IUIFBitmapCB::unregister(&observer, nullptr);
  }
  bitmap = provider.getBitmap();
  if (bitmap == nullptr || bitmap->bitsPerPixel != 32) return;
  for (auto* write : {&UIF::CUIFStreamedBitmapProvider::writeBmpImage, &UIF::CUIFStreamedBitmapProvider::writeRawImage}) {
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t[]> block(write(bitmap, size));
    UIF::CUIFStreamedBitmapProvider again;
    require(again.initFromMemory(block.get(), size));
    require(again.getBitmap()->width == bitmap->width && again.getBitmap()->height == bitmap->height);
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static peg::L32Screen screen(peg::PegRect(0, 0, 479, 272));
  static peg::PegMessageQueue queue;
  static bool ready = [] {
    peg::PegThing::setScreen(&screen);
    peg::PegThing::setMessageQueue(&queue);
    UIF::getTraceSource().setLevel(TCSI::eTraceOff);
    return true;
  }();
  (void)ready;
  peg::PegThing area(peg::PegRect(0, 0, 99, 59));
  {
    UIF::CUIFStreamedBitmapProvider provider;
    provider.initFromMemory(data, size);
    exercise(provider, area);
  }
  const std::string rest = size > 3 ? std::string(reinterpret_cast<const char*>(data) + 3, size - 3) : std::string();
  for (const char* type : {"png", "gif", "bmp"}) {
    UIF::CUIFStreamedBitmapProvider provider;
    provider.initFromStream(new vyxtest::MemoryStreamReader(rest, type));
    exercise(provider, area);
  }
  return 0;
}

VYX_FUZZ_TARGET(uif_image_fuzz, fuzzOneInput, nullptr);

}  // namespace uif_image_fuzz
