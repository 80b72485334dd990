// The container of the generated windows, optionally scrolling.
//
// Two scroll models, each made on first request and observed: the bitmap
// scroll model is a vertical offset into a background bitmap taller than the
// panel (its range follows the bitmap), the scroll model the vertical offset
// of the panel inside a parent that is shorter than it (range 0 to panel
// height - parent client height). Setting the scroll value moves the panel
// up by that many pixels; every positioning starts at the top again.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/class_pooled.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

class CUIFValueModel;

// Objects come from the class's own pool; a derived class brings its own
// class allocation.
class CUIFPanel : public CUIFClassPooled<CUIFPanel, "CUIFPanel", CUIFWidget> {
 public:
  // On a new default presentation model.
  CUIFPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
            std::uint32_t style);
  // On the given model, or none.
  CUIFPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, CUIFPresentationModel* model,
            std::uint16_t id, std::uint32_t style);
  ~CUIFPanel() override;

  CUIFPresentationModel* getModel() override { return model_.get(); }
  std::int32_t getKind() override { return eKindPanel; }
  virtual CUIFValueModel* getBitmapScrollModel();
  virtual CUIFValueModel* getScrollModel();

  void updateRect() override;
  void drawBitmap(peg::PegThing* thing, CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* provider,
                  const peg::PegRect& area, peg::PegRect* remaining) override;
  void onModelChanged() override;

  void setModel(CUIFPresentationModel* model);
  void setBitmapScrollModel(CUIFValueModel* model);
  void setScrollModel(CUIFValueModel* model);

 private:
  // Taller than the parent's client area (a parent is needed).
  bool isTallerThanParent() const;
  // Range 0 to the overhang, value 0.
  void resetScrollRange(CUIFValueModel* model);

  MMU::CRcPtr<CUIFPresentationModel> model_;
  MMU::CRcPtr<CUIFValueModel> bitmapScrollModel_;
  MMU::CRcPtr<CUIFValueModel> scrollModel_;
};

}  // namespace UIF
