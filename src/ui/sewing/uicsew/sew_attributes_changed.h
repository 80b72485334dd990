// Whether the current pattern or the machine's set-up was changed: one
// presentation model, selected while one of the pattern's or the set-up's
// settings differs from its default, so that a window can mark the pattern
// as changed.
//
// It reads the last publications when asked and notifies at every
// publication of one of the settings it follows. It exists once, made by
// the first `getInstance`, and holds the recommended-foot model while it
// lives.
//
// Threads: the screen window thread; the receiver delivers on the thread
// that made the model.
#pragma once

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/model.h"
#include "ui/sewing/uicsew/sew_feature_models.h"

namespace UICSew {

class CUICSewModelAttributesChanged : public UIF::CUIFPresentationModel {
 public:
  // The single model, made on the first call.
  static CUICSewModelAttributesChanged* getInstance();
  ~CUICSewModelAttributesChanged() override;

  bool isSelected() override;
  bool isPressed() override { return false; }

 private:
  // Passes every publication of a followed setting on as a change.
  class CReceiver final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    explicit CReceiver(CUICSewModelAttributesChanged& owner);
    void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { owner_.notifyChanged(); }

   private:
    CUICSewModelAttributesChanged& owner_;
  };

  CUICSewModelAttributesChanged();

  CReceiver receiver_;
  MMU::CRcPtr<CUICSewModelRecommendedPresserFootAlert> footAlert_;
};

}  // namespace UICSew
