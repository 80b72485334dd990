// Test support for the main application's system windows: the kit on a
// screen of 480 x 272 whose pixels a test reads, the screen thread "UI", a
// picture source that answers every name with a plain field of its own
// colour, touches at screen points, kit timer ticks, walks over a widget
// tree, and components' sub-applications without windows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "platform/peg/peg_png.h"
#include "platform/peg/peg_presentation_manager.h"
#include "support/folder_image_factory.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/util/uicutil/kit_screen.h"

namespace mirel1test {

// The colour every picture of a name is drawn in: a plain field, never
// white, so that keying on white leaves it whole.
inline std::uint32_t pictureColour(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return (h & 0x7F7F7Fu) | 0x100000u;
}

// A picture source whose every name is a field of its colour, 8 x 8, read
// as a PNG stream, so that the provider's keying applies to it.
class CPlainPictures final : public vyxtest::FolderImageFactory {
 public:
  static constexpr int kSide = 8;
  CPlainPictures() : FolderImageFactory("") {}
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override {
    const std::vector<std::uint32_t> pixels(kSide * kSide, pictureColour(std::string(name)));
    std::vector<std::uint8_t> png;
    std::string error;
    if (!peg::encodePng(pixels.data(), kSide, kSide, kSide, png, error)) return nullptr;
    return new vyxtest::MemoryStreamReader(std::string(png.begin(), png.end()), "png");
  }
  bool exists(std::string_view) override { return true; }
};

// One picture of a look: the name, whether it is keyed on white, and the
// widget state of the look.
struct SPicture {
  std::string name;
  bool keyed;
  std::int32_t state;
};

// The widgets of a tree, depth first; a deck's cards whether shown or not.
inline void forEachWidget(peg::PegThing* thing, const std::function<void(UIF::CUIFWidget&)>& visit) {
  if (thing == nullptr) return;
  if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing)) visit(*widget);
  if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(thing)) {
    for (std::size_t i = 0; i < deck->getCardCount(); ++i) forEachWidget(deck->getCard(i)->getWidget(), visit);
    return;
  }
  for (peg::PegThing* child = thing->first(); child != nullptr; child = child->next()) forEachWidget(child, visit);
}

// A component's sub-application without windows of its own, made and
// taken through create as its sub-application's container does; `end`
// terminates its children.
template <class TSubApp>
class CComponent final : public TSubApp {
 public:
  static std::unique_ptr<CComponent> made() {
    auto component = std::make_unique<CComponent>();
    EXPECT_TRUE(component->create());
    EXPECT_TRUE(component->getContainer().create());
    EXPECT_TRUE(component->getContainer().resolveRelations());
    return component;
  }
  void activate(UICI::CUIConfirmationTokenPtr) override {}
  void deactivate(UICI::CUIConfirmationTokenPtr) override {}
};

class SystemWindowRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    UIF::IUIFBitmapStreamFactory::setInstance(&pictures_);
    ui_ = &thread("UI", 10);
  }
  void TearDown() override {
    dispatchAll();
    oxf::VirtualClock::drain();
    // The pictures the windows drew stay decoded for the whole process
    // otherwise, and the next test would count their memory as its own.
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  template <class F>
  void onUi(F&& f) {
    ui_->run(std::forward<F>(f));
  }
  // The kit's messages that wait, handled, and what they changed drawn.
  void dispatchAll() {
    ui_->run([&] {
      (void)kit_->root().execute();
      UIF::CUIFWidget::flushRedraw();
    });
  }
  // Kit timer ticks of 50 ms, each with what it sent.
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      ui_->run([&] { kit_->queue().timerTick(); });
      dispatchAll();
    }
  }
  // A finger down and up at a screen point; the kit finds what is there.
  void touch(int x, int y) {
    ui_->run([&] {
      for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
        peg::PegMessage m(type);
        m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        kit_->queue().push(m);
      }
    });
    dispatchAll();
  }
  // The whole screen drawn anew from the tree.
  void redraw() {
    ui_->run([&] {
      kit_->root().invalidate(kit_->root().real());
      kit_->root().draw();
    });
  }
  std::uint32_t pixel(int x, int y) { return kit_->screen().drawingBuffer()[y * 480 + x] & 0xFFFFFFu; }
  // Whether any pixel of the area has the colour.
  bool anyPixel(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (pixel(x, y) == colour) return true;
      }
    }
    return false;
  }

  // The pictures of every look of the tree.
  static std::vector<SPicture> picturesOf(peg::PegThing* root) {
    std::vector<SPicture> out;
    forEachWidget(root, [&](UIF::CUIFWidget& widget) {
      for (std::int32_t state = 0; state <= 6; ++state) {
        UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(state);
        if (aspect == nullptr) continue;
        for (UIF::CUIFBitmapDescriptor* d : {aspect->getBackgroundBitmap(), aspect->getForegroundBitmap()}) {
          auto* p = d != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(d->getProvider()) : nullptr;
          if (p == nullptr) continue;
          const peg::PegBitmap* image = p->getBitmap();
          out.push_back({p->getName(), image != nullptr && image->hasTransparency(), state});
        }
      }
    });
    return out;
  }

  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  CPlainPictures pictures_;
  vyxtest::CRunner* ui_ = nullptr;
};

}  // namespace mirel1test
