/*
 * Runs a kit screen on a "UI" runner thread so that a test can drive windows and read back what
 * they draw. SetUp installs the picture source as the process-wide bitmap stream factory, and
 * TearDown removes it again. Input goes into the kit's queue on the UI thread, and dispatchAll
 * then handles it and flushes the redraws, so pixels read afterwards show the result. The tree
 * walk serves picturesOf, which lists the bitmaps behind each widget's looks.
 */
#include "ui/main/uicmirel1/system_window_fixture.h"

#include "platform/peg/peg_png.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"

namespace mirel1test {

std::uint32_t pictureColour(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  // The mask caps each channel at 0x7F, which rules out white, and the set bit keeps red at 0x10
  // or more, which rules out black. A hash of 0xFFFFFFFF gives 0x7F7F7F and a hash of 0 gives
  // 0x100000. Two names may still share a colour.
  return (h & 0x7F7F7Fu) | 0x100000u;
}

CPlainPictures::CPlainPictures() : FolderImageFactory("") {}

UIF::CUIFStreamedBitmapProvider::IStreamReader* CPlainPictures::openStream(std::string_view name) {
  const std::vector<std::uint32_t> pixels(kSide * kSide, pictureColour(std::string(name)));
  std::vector<std::uint8_t> png;
  std::string error;
  if (!peg::encodePng(pixels.data(), kSide, kSide, kSide, png, error)) return nullptr;
  return new vyxtest::MemoryStreamReader(std::string(png.begin(), png.end()), "png");
}

bool CPlainPictures::exists(std::string_view) { return true; }

void forEachWidget(peg::PegThing* thing, const std::function<void(UIF::CUIFWidget&)>& visit) {
  if (thing == nullptr) return;
  if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing)) visit(*widget);
  if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(thing)) {
    for (std::size_t i = 0; i < deck->getCardCount(); ++i) forEachWidget(deck->getCard(i)->getWidget(), visit);
    // The cards have been walked through the deck's own list, so going on to its children could
    // visit a shown card twice.
    return;
  }
  for (peg::PegThing* child = thing->first(); child != nullptr; child = child->next()) forEachWidget(child, visit);
}

SystemWindowRuntime::SystemWindowRuntime() = default;

SystemWindowRuntime::~SystemWindowRuntime() = default;

void SystemWindowRuntime::SetUp() {
  ChannelRuntime::SetUp();
  PARI::detail::forgetLastParameterValues();
  MSGI::startMessageDelivery();
  kit_ = std::make_unique<uicutiltest::CKitScreen>();
  UIF::IUIFBitmapStreamFactory::setInstance(&pictures_);
  ui_ = &thread("UI", 10);
}

void SystemWindowRuntime::TearDown() {
  // Needs kit_ and ui_ still alive, so it comes before everything that takes them down.
  dispatchAll();
  oxf::VirtualClock::drain();
  // The pictures the windows drew stay decoded for the whole process
  // otherwise, and the next test would count their memory as its own.
  UIF::CUIFStreamedBitmapProvider::unloadAll();
  // The factory slot holds a plain pointer to a member of this fixture, which must not outlast it.
  UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
  kit_.reset();
  PARI::detail::forgetLastParameterValues();
  ChannelRuntime::TearDown();
}

void SystemWindowRuntime::dispatchAll() {
  ui_->run([&] {
    (void)kit_->root().execute();
    UIF::CUIFWidget::flushRedraw();
  });
}

void SystemWindowRuntime::tick(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    ui_->run([&] { kit_->queue().timerTick(); });
    // Dispatching inside the loop lets what one tick sent take effect before the next tick.
    dispatchAll();
  }
}

void SystemWindowRuntime::touch(int x, int y) {
  ui_->run([&] {
    for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
      peg::PegMessage m(type);
      m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      kit_->queue().push(m);
    }
  });
  dispatchAll();
}

void SystemWindowRuntime::redraw() {
  ui_->run([&] {
    kit_->root().invalidate(kit_->root().real());
    kit_->root().draw();
  });
}

std::uint32_t SystemWindowRuntime::pixel(int x, int y) {
  // Rows are 480 pixels apart, so (10, 2) reads index 970. The caller keeps x within 0 to 479 and
  // y within 0 to 271; the mask drops the top byte.
  return kit_->screen().drawingBuffer()[y * 480 + x] & 0xFFFFFFu;
}

// Right and bottom are inclusive; an area with right < left or bottom < top yields false.
bool SystemWindowRuntime::anyPixel(int left, int top, int right, int bottom, std::uint32_t colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (pixel(x, y) == colour) return true;
    }
  }
  return false;
}

std::vector<SPicture> SystemWindowRuntime::picturesOf(peg::PegThing* root) {
  std::vector<SPicture> out;
  forEachWidget(root, [&](UIF::CUIFWidget& widget) {
    for (std::int32_t state = 0; state <= 6; ++state) {
      UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(state);
      if (aspect == nullptr) continue;
      for (UIF::CUIFBitmapDescriptor* d : {aspect->getBackgroundBitmap(), aspect->getForegroundBitmap()}) {
        auto* p = d != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(d->getProvider()) : nullptr;
        if (p == nullptr) continue;
        const peg::PegBitmap* image = p->getBitmap();
        // A picture used by several states or widgets is listed once for each, background before
        // foreground. One without a bitmap counts as not keyed.
        out.push_back({p->getName(), image != nullptr && image->hasTransparency(), state});
      }
    }
  });
  return out;
}

}  // namespace mirel1test
