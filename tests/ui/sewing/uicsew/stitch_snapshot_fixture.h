// Test support for the stitch previews: a preview of a box of stitches that
// a test sets, which records what the base asks it to draw, and the kit on a
// recording screen of 480 x 272 with the parameters forgotten before and
// after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"
#include "ui/sewing/uicsew/stitch_view.h"

namespace UICSew {
inline void PrintTo(const SStitchPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace UICSew

namespace uicsewtest {

class CBoxSnapshot : public UICSew::CUICSewStitchSnapshot {
 public:
  void getExtent(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY,
                 bool balanceReference, bool singleRepeat) override {
    minX = box.minX;
    maxX = box.maxX;
    minY = box.minY;
    maxY = box.maxY;
    extentAsks.push_back({balanceReference, singleRepeat});
  }
  void getSegmentPosition(std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t /*occurrence*/,
                          std::int32_t& x, std::int32_t& y) override {
    x = position.x;
    y = position.y;
    positionAsks.push_back({patternIndex, segmentIndex});
  }
  bool hasSidewayMotion() override { return sideways; }
  void notifyChanged() override {}
  // One stitch line from stitch (0, minY) to (0, maxY) in the stitch colour.
  void drawStitches(const UICSew::CSnapshotTransform& transform, UIF::CUIFWidget* widget, bool singleRepeat) override {
    ++stitchDraws;
    lastSingleRepeat = singleRepeat;
    const UICSew::SStitchPoint a = transform.map(0, box.minY);
    const UICSew::SStitchPoint b = transform.map(0, box.maxY);
    const std::uint32_t c = s_stitchColor.getValue();
    widget->line(a.x, a.y, b.x, b.y, peg::PegColor(c, c, peg::eColorNoFill), 1);
  }
  void drawInView(UIF::CUIFWidget* /*widget*/, UICSew::CUICSewStitchView* view) override {
    viewDraws.push_back(view->getSegmentIndex());
  }

  struct SBox {
    std::int32_t minX = -1500, maxX = 1500, minY = 0, maxY = 4000;
  } box;
  UICSew::SStitchPoint position;
  bool sideways = false;
  int stitchDraws = 0;
  bool lastSingleRepeat = false;
  std::vector<std::pair<bool, bool>> extentAsks;
  std::vector<std::pair<std::int32_t, std::int32_t>> positionAsks;
  // The segment index each draw in a view saw.
  std::vector<std::int32_t> viewDraws;
};

// Publishes a parameter value as its last published one.
template <class T>
void publish(std::int32_t id, T value) {
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
}

// A widget on the recording screen, its pixels and its draws.
class CPreviewWidget : public uiftest::CTestWidget {
 public:
  CPreviewWidget(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, std::uint32_t style,
                 const char* styleName = nullptr)
      : CTestWidget(x, y, w, h, nullptr) {
    setStyle(style);
    setStyleName(styleName);
  }
};

}  // namespace uicsewtest
