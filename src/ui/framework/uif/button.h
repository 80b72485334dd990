// Buttons: a clickable whose pressed look is state 6 (or 2), drawn in the
// three-dimensional modes 4 (raised), 5 (flat) and 6 (inset), and the touch
// button of the generated windows, whose behaviour is its action lists.
//
// While armed and enabled a button's valid fill (or any fill in mode 6)
// shows as (34, 153, 255). The inset bevel draws its darker and lighter
// inner lines only on a screen wider than 500 pixels; on the machine's
// 480-pixel screen it is black, white and fill only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/class_pooled.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/color.h"

namespace UIF {

class CUIFButton : public CUIFClickable {
 public:
  static constexpr std::int32_t kPressedLookState = 6;

  using CUIFClickable::CUIFClickable;

  std::int32_t getState() override;
  void drawBackground() override;
  void setRepeat(std::int32_t mode) noexcept { setRepeatMode(mode); }

  // The colour p per cent darker (lighter); grey (160, 160, 160) (light
  // grey (230, 230, 230)) for an invalid colour or one with a blend style.
  static CUIFColor darker(const CUIFColor& color, int percent);
  static CUIFColor lighter(const CUIFColor& color, int percent);

 private:
  void drawRaisedBevel(const CUIFColor& fill);
  void drawFlatBevel(const CUIFColor& fill);
  void drawInsetBevel(const CUIFColor& fill);
  void fillInside(const CUIFColor& fill);
  void lineIn(int x1, int y1, int x2, int y2, const CUIFColor& color);
};

// Objects come from the class's own pool; a derived class brings its own
// class allocation.
class CUIFActionButton : public CUIFClassPooled<CUIFActionButton, "CUIFActionButton", CUIFButton> {
 public:
  // On a new default presentation model.
  CUIFActionButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
                   std::uint32_t style);
  // On the given model, or none.
  CUIFActionButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                   CUIFPresentationModel* model, std::uint16_t id, std::uint32_t style);
  ~CUIFActionButton() override;

  CUIFPresentationModel* getModel() override { return model_.get(); }
  std::int32_t getKind() override { return eKindActionButton; }
  // Replaces the button's model (not the clickable's enable model).
  void setModel(CUIFPresentationModel* model);

 private:
  MMU::CRcPtr<CUIFPresentationModel> model_;
};

}  // namespace UIF
