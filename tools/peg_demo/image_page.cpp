#include "image_page.h"

#include <cstdint>
#include <cstdlib>

#include "platform/peg/peg_window.h"
#include "support/folder_image_factory.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace peg_demo {

namespace {

using peg::PegColor;
using peg::PegPoint;
using peg::PegRect;
using peg::pegRgb;

constexpr std::uint32_t kInk = pegRgb(0, 0, 0);
// A press that moves less than this is a click.
constexpr int kClickSlop = 3;
// Sent to itself: draw again, after the provider has finished its step.
constexpr std::uint16_t kMsgRedraw = peg::eMsgFirstUser + 1;

PegPoint at(int x, int y) { return PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// Shows one provider's picture with a caption; an animated one is observed,
// so it plays, and the pointer pauses, resumes and scrubs it.
class ImageView : public peg::PegThing, public UIF::IUIFBitmapCB {
 public:
  ImageView(const PegRect& r, const char* name, const char* caption)
      : PegThing(r), provider_(UIF::CUIFLoadableBitmapProvider::getProvider(name)), caption_(caption) {
    provider_->addRef();
  }
  ~ImageView() override {
    UIF::IUIFBitmapCB::unregister(this, nullptr);
    provider_->release();
  }

  void draw() override {
    beginDraw();
    rectangle(real(), PegColor(kInk, pegRgb(230, 230, 222), peg::eColorFill), 1);
    const PegRect picture(real().left + 4, real().top + 4, real().right - 4, real().bottom - 20);
    provider_->draw(this, UIF::CUIFAlignment(), UIF::IUIFBitmapProvider::eDrawPlain, picture, nullptr);
    drawText(at(real().left + 6, real().bottom - 16), caption_, PegColor(kInk, 0, peg::eColorNoFill),
             peg::builtinFont13());
    endDraw();
    // Registering again after the preview's full read starts it once more.
    UIF::IUIFBitmapCB::registerForProvider(this, provider_);
  }

  int message(const peg::PegMessage& m) override {
    switch (m.type) {
      case peg::eMsgLButtonDown:
        capturePointer();
        pressed_ = true;
        moved_ = false;
        lastX_ = m.point.x;
        startX_ = m.point.x;
        return 0;
      case peg::eMsgPointerMove:
        if (pressed_ && (moved_ || std::abs(m.point.x - startX_) >= kClickSlop)) {
          moved_ = true;
          UIF::IUIFBitmapCB::seekAnimations(this, provider_, true, static_cast<float>(m.point.x - lastX_));
          lastX_ = m.point.x;
        }
        return 0;
      case peg::eMsgLButtonUp:
        if (!pressed_) break;
        releasePointer();
        pressed_ = false;
        if (!moved_) UIF::IUIFBitmapCB::toggleAnimations(this, provider_);
        return 0;
      case kMsgRedraw:
        draw();
        return 0;
      default:
        break;
    }
    return PegThing::message(m);
  }

  // Drawn later: the step that announces the change may still unload the
  // provider (the preview's end), and the next drawing reads it again.
  void onBitmapChanged(UIF::IUIFBitmapProvider*) override {
    invalidate();
    if (peg::PegMessageQueue* queue = messageQueue()) queue->fold(peg::PegMessage(kMsgRedraw, this));
  }

 private:
  UIF::CUIFLoadableBitmapProvider* provider_;
  const char* caption_;
  bool pressed_ = false;
  bool moved_ = false;
  int lastX_ = 0;
  int startX_ = 0;
};

}  // namespace

std::unique_ptr<UIF::IUIFBitmapStreamFactory> buildImagePage(peg::PegPresentationManager& pm, const char* folder) {
  auto factory = std::make_unique<vyxtest::FolderImageFactory>(folder);
  UIF::IUIFBitmapStreamFactory::setInstance(factory.get());
  pm.setBackgroundColor(pegRgb(0, 80, 96));
  auto* window = new peg::PegDialog(PegRect(8, 8, 471, 263), "Vyx images", nullptr, peg::eFrameRaised);
  window->add(new ImageView(PegRect(14, 36, 233, 176), "demo_movie", "Animated GIF: click, drag"), false);
  window->add(new ImageView(PegRect(242, 36, 351, 106), "interlaced", "PNG"), false);
  window->add(new ImageView(PegRect(356, 36, 465, 106), "rgb24", "BMP"), false);
  window->add(new ImageView(PegRect(242, 112, 351, 176), "pressed_feedback", "pressed"), false);
  window->add(new ImageView(PegRect(356, 112, 465, 176), "anim_restore", "GIF, disposals"), false);
  pm.add(window, false);
  return factory;
}

}  // namespace peg_demo
