// Test support for the simulation's self-painting pictures: the kit on a
// recording 480 x 272 screen, one widget to paint into, and the drawing of a
// picture into it on a plain background, as pixels and as drawing calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/peg/peg_thing.h"
#include "platform/peg/reference_picture.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/util/uicutil/kit_screen.h"

namespace uicsimtest {

class CCanvas {
 public:
  // Call on the screen thread.
  CCanvas() = default;
  ~CCanvas() {
    if (widget_ != nullptr) kit_.root().remove(widget_, false);
    delete widget_;
  }
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  // The widget to paint into, at the rectangle; made on the first call.
  UIF::CUIFWidget& widget(std::int16_t x = 0, std::int16_t y = 0, std::uint16_t w = 480, std::uint16_t h = 272) {
    if (widget_ == nullptr) {
      widget_ = new uiftest::CTestWidget(x, y, w, h, nullptr);
      kit_.root().add(widget_, false);
      // The rectangle comes from the place once added.
      widget_->updateRect();
    }
    return *widget_;
  }

  // Paints the provider into the widget over the background colour and
  // answers the calls it made (the background's not among them).
  std::vector<uiftest::SDrawn> paint(UIF::IUIFBitmapProvider& provider, std::uint32_t background = 0xF4EEDC) {
    return paintWith([&](UIF::CUIFWidget& target) { provider.drawMissing(&target); }, background);
  }
  // The same with any drawing into the widget.
  template <class F>
  std::vector<uiftest::SDrawn> paintWith(F draw, std::uint32_t background = 0xF4EEDC) {
    UIF::CUIFWidget& target = widget();
    kit_.screen().invalidate(peg::PegRect(0, 0, 479, 271));
    target.beginDraw();
    kit_.screen().recording = false;
    target.rectangle(target.real(), peg::PegColor(background, background, peg::eColorFill), 0);
    kit_.screen().drawn.clear();
    kit_.screen().recording = true;
    draw(target);
    target.endDraw();
    return std::move(kit_.screen().drawn);
  }
  // The screen's pixels (0x00RRGGBB) left of the column, row by row.
  std::vector<std::uint32_t> pixelsLeftOf(int column) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 272; ++y) {
      for (int x = 0; x < column; ++x) out.push_back(kit_.screen().drawingBuffer()[y * kit_.screen().pitch() + x] & 0xFFFFFFu);
    }
    return out;
  }

  // The whole screen against a reviewed picture beside these tests.
  ::testing::AssertionResult matches(const std::string& name) {
    return pegtest::matchesReferenceFile(kit_.screen().drawingBuffer(), 480, 272, kit_.screen().pitch(),
                                         vyxtest::factoryDir() + "/../tests/ui/service/uicsim/references/" + name);
  }

 private:
  uicutiltest::TKitScreen<uiftest::CRecordingScreen> kit_;
  uiftest::CTestWidget* widget_ = nullptr;
};

}  // namespace uicsimtest
