// Test support for the stitch editor: an editor over a sewing
// sub-application that was not created (so no pattern control), on the
// screen thread "UI" with the kit on a recording screen, a stitch view
// "EditorView" of 1 pixel per 100 µm anchored at (100, 50), and a fresh data
// root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "support/data_root.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/sewing/uicsew/stitch_snapshot_fixture.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/util/uicutil/kit_screen.h"

namespace stitcheditortest {

using UICSew::CUIStitchEditor;
using TPoint = CUIStitchEditor::CPoint;

struct SXY {
  std::int32_t x;
  std::int32_t y;
  bool operator==(const SXY&) const = default;
};

inline void PrintTo(const SXY& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

class StitchEditorTest : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    ui_ = &thread("UI", 10);
    ui_->run([this] {
      app_ = std::make_unique<UICSew::CUICSewApp>();
      editor_ = new CUIStitchEditor(app_.get());
      editor_->addRef();
      view_ = UICSew::CUICSewStitchView::getOrCreate("EditorView");
      view_->getTransform().setScale(1, 100);
      view_->getTransform().setDstCx(100);
      view_->getTransform().setDstCy(50);
    });
  }
  void TearDown() override {
    ui_->run([this] {
      editor_->release();
      UICSew::releaseSharedDrawing();
    });
    oxf::VirtualClock::drain();
    ui_->run([this] { app_.reset(); });
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // Appends the points after the current one, in order.
  void chain(const std::vector<SXY>& points) {
    for (const SXY& p : points) editor_->addPoint(p.x, p.y);
  }
  std::vector<SXY> points() const {
    std::vector<SXY> out;
    for (const TPoint* p = editor_->getFirst(); p != nullptr; p = p->next) out.push_back({p->x, p->y});
    return out;
  }

  vyxtest::CDataRoot root_;
  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<UICSew::CUICSewApp> app_;
  CUIStitchEditor* editor_ = nullptr;
  UICSew::CUICSewStitchView* view_ = nullptr;
};

}  // namespace stitcheditortest
