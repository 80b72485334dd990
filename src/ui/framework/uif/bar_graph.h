// A bar graph shows one number of a value model as a filled bar, an ellipse
// or slider images between the model's limits (or a fixed range), lets the
// user drag the value along the bar, and can move a separate knob widget
// (found by id among the relatives) to the value's place.
//
// A bar graph wider than high is horizontal. The bar drawing grows a square
// one from its bottom-right corner; the slider, the dragging and the knob
// treat a square as vertical. An inverted fixed range (high below low) is
// drawn ordered but used as set when dragging, so dragging toward the left
// end sets the high value.
//
// Looks: the normal aspect (0) frames the bar, the selected aspect (2) fills
// it (its frame colour while the graph is selected) and holds the slider
// images; the pressed aspect (4) draws the background while pressed.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

class CUIFBarGraph : public CUIFWidget {
 public:
  // Within this many pixels of an end, a held move captures the pointer.
  static constexpr int kEndZone = 40;

  // On a new default value model.
  CUIFBarGraph(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
               std::uint32_t style);
  // On the given value model, or none.
  CUIFBarGraph(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, CUIFValueModel* model,
               std::uint16_t id, std::uint32_t style);
  ~CUIFBarGraph() override;

  CUIFPresentationModel* getModel() override { return model_.get(); }
  CUIFValueModel* getValueModel() const noexcept { return model_.get(); }
  std::int32_t getKind() override { return eKindBarGraph; }
  void setModel(CUIFValueModel* model);

  void setDraggable(bool draggable) noexcept { draggable_ = draggable; }
  void setRange(float low, float high) noexcept {
    rangeLow_ = low;
    rangeHigh_ = high;
  }
  // These redraw and move the knob when the setting changes.
  void setFromDefault(bool on);
  void setDrawAsSlider(bool on);
  void setKnobId(std::uint16_t id);
  void setShowDefault(bool on);

  // The fixed range, or the model's limits when both ends are equal; as
  // set, not ordered.
  void getRange(float& low, float& high);
  void updateKnob();
  void setValueFromPoint(const peg::PegPoint& point);
  virtual void drawBar();
  void drawSlider();

  // Always 0: the general drawing uses the normal aspect.
  std::int32_t getState() override { return 0; }
  void drawOverBackground() override;
  void drawBackground() override;
  int handleMessage(const peg::PegMessage& m) override;
  void onModelChanged() override;

 private:
  // The range ordered and the value (or default) held inside it; false
  // without a model or for an empty range.
  bool orderedRange(float& low, float& high, float& value, bool shownValue);
  bool isHorizontal() const noexcept;
  bool nearAnEnd(const peg::PegPoint& point) const noexcept;
  peg::PegThing* findKnob() const;
  template <class T>
  void change(T& field, T value) {
    if (field == value) return;
    field = value;
    onModelChanged();
  }

  bool draggable_ = false;
  bool fromDefault_ = false;
  bool asSlider_ = false;
  float rangeLow_ = 0.0f;
  std::uint16_t knobId_ = 0;
  bool showDefault_ = false;
  float rangeHigh_ = 0.0f;
  MMU::CRcPtr<CUIFValueModel> model_;
};

}  // namespace UIF
