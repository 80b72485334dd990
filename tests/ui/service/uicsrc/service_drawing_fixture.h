// Test support for the service pages' drawings: the sewing models' runtime
// (the screen thread "WinThread" with the sub-application's parameters, and
// an owner thread that publishes parameters) with a 480 x 272 screen on the
// screen thread, cleared white, into which a test draws a provider's
// missing picture in a widget and reads the pixels back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_models_fixture.h"

namespace uicsrctest {

class ServiceDrawing : public sewtest::SewModels {
 protected:
  static constexpr std::uint32_t kWhite = 0xFFFFFF;

  void SetUp() override {
    SewModels::SetUp();
    onScreen([this] {
      screen_ = std::make_unique<peg::L32Screen>(peg::PegRect(0, 0, 479, 271));
      peg::PegThing::setScreen(screen_.get());
      peg::PegThing::setMessageQueue(&queue_);
      presentation_ = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 271));
      peg::PegThing::setPresentation(presentation_.get());
    });
  }
  void TearDown() override {
    onScreen([this] {
      presentation_.reset();
      peg::PegThing::setPresentation(nullptr);
      peg::PegThing::setMessageQueue(nullptr);
      peg::PegThing::setScreen(nullptr);
      screen_.reset();
    });
    SewModels::TearDown();
  }

  // On the screen thread: the widget goes onto the screen (it stays the
  // caller's), everything is cleared white and the provider draws its
  // missing picture in the widget, as the widget's drawing asks it to.
  void drawIn(peg::PegThing& widget, UIF::IUIFBitmapProvider& provider) {
    presentation_->add(&widget, false);
    std::fill(screen_->drawingBuffer(), screen_->drawingBuffer() + 480 * 272, kWhite);
    screen_->invalidate(widget.clip());
    widget.beginDraw();
    provider.drawMissing(&widget);
    widget.endDraw();
    presentation_->remove(&widget, false);
  }
  std::uint32_t pixel(int x, int y) const { return screen_->drawingBuffer()[y * 480 + x] & 0xFFFFFFu; }
  // Whether any pixel of the rectangle (inclusive) has the colour.
  bool holds(const peg::PegRect& area, std::uint32_t colour) const {
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        if (pixel(x, y) == colour) return true;
      }
    }
    return false;
  }

  std::unique_ptr<peg::L32Screen> screen_;
  peg::PegMessageQueue queue_;
  std::unique_ptr<peg::PegPresentationManager> presentation_;
};

}  // namespace uicsrctest
