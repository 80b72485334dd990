// The stitch-regulator sensor test's direction display: the direction in
// which the sensor last saw the fabric move, `KLV_DIRECTION` (247, degrees
// from 0 up to 360, counterclockwise from the positive x axis), as a value
// model over the sub-application's adapter of that parameter, drawn as a
// needle from the centre of the widget (`CAngleDrawer`, a bitmap provider
// without a bitmap). The value is cut to whole degrees toward zero and
// taken as a 16-bit number before the angle is looked up, so 45.9 draws
// as 45, -90 as 270 and 450 as 90.
//
// Life: `create` takes the adapter (one reference, the model its observer)
// and makes the drawer; `terminate` gives both back and then the model's
// own reference. Without an adapter (before `create`, after `terminate`)
// the value and the limits read 0. Every change the adapter reports makes
// the bound widgets redraw.
//
// Threads: the UI window thread, where the adapter's changes arrive too.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/value_model.h"

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
}  // namespace UICI

namespace UICSrc {

class CUICSrcModelKLVDirection final : public UICI::IUIThing, public UIF::CUIFValueModel, public UIF::CUIFModelCB {
 public:
  static constexpr std::int32_t kDirectionId = 247;
  static constexpr const char* kAssertSource = "uicsrc/cuicsrcmodelklvdirection";

  // Paints the needle of its model's value into the widget it is drawn in.
  class CAngleDrawer final : public UIF::IUIFBitmapProvider {
   public:
    // A null model is an assertion failure; the model is not held.
    explicit CAngleDrawer(CUICSrcModelKLVDirection* model);
    peg::PegBitmap* getBitmap() override { return nullptr; }
    // Nothing without a widget.
    void drawMissing(peg::PegThing* caller) override;

   private:
    CUICSrcModelKLVDirection* const model_;
  };

  // The whole degrees the value draws at: cut toward zero, as a 16-bit
  // number (a value that is not a number draws at 0).
  static std::int16_t degreesOf(float value) noexcept;

  // The sub-application's parameters; null is an assertion failure.
  explicit CUICSrcModelKLVDirection(UICI::CUIParameters* parameters);
  ~CUICSrcModelKLVDirection() override;

  bool create() override;
  void terminate() override;

  // None before `create` and after `terminate`.
  UIF::IUIFBitmapProvider* getBitmapProvider() override { return drawer_.get(); }
  float getMax() override;
  float getMin() override;
  float getValue() override;
  void onModelChanged() override { notifyChanged(); }

 private:
  void letGo();

  MMU::CRcPtr<CAngleDrawer> drawer_;
  UICI::CUIParamAdapter* adapter_ = nullptr;
  UICI::CUIParameters* const parameters_;
};

}  // namespace UICSrc
