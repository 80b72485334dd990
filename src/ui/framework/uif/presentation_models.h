// The presentation models of the framework itself: stored states, a fixed
// text, and the states of two models joined.
#pragma once

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/text_provider.h"

namespace UIF {

// The four states as stored flags. A setter given the stored value does
// nothing; else it stores the value and notifies.
class CUIFDefaultPresentationModel : public CUIFPresentationModel {
 public:
  bool isPressed() override { return pressed_; }
  bool isEnabled() override { return enabled_; }
  bool isSelected() override { return selected_; }
  bool isVisible() override { return visible_; }
  void setPressed(bool pressed) override { store(pressed_, pressed); }
  void setEnabled(bool enabled) override { store(enabled_, enabled); }
  void setSelected(bool selected) override { store(selected_, selected); }
  void setVisible(bool visible) override { store(visible_, visible); }

 private:
  void store(bool& field, bool value);

  bool pressed_ = false;
  bool enabled_ = true;
  bool selected_ = false;
  bool visible_ = true;
};

// A fixed value text. Without copy the caller keeps the text alive and
// notifies when it rewrites it.
class CUIFSimpleTextPresentationModel : public CUIFPresentationModel {
 public:
  CUIFSimpleTextPresentationModel(const char* text, bool copy);
  ~CUIFSimpleTextPresentationModel() override;

  IUIFTextProvider* getTextProvider() override { return textProvider_.get(); }

 private:
  MMU::CRcPtr<CUIFSimpleTextProvider> textProvider_;
};

// Enabled, selected and visible when either source is (the first is asked
// first, the second only when the first is absent or answers false); never
// pressed. A change of either source is passed on to the observers.
class CUIFMultipleSelectedPresentationModel : public CUIFPresentationModel, public CUIFModelCB {
 public:
  // Either source may be absent.
  CUIFMultipleSelectedPresentationModel(CUIFPresentationModel* first, CUIFPresentationModel* second);

  bool isEnabled() override;
  bool isSelected() override;
  bool isVisible() override;

  void onModelChanged() override { notifyChanged(); }

 private:
  CUIFObservedSource<CUIFPresentationModel> first_;
  CUIFObservedSource<CUIFPresentationModel> second_;
};

}  // namespace UIF
