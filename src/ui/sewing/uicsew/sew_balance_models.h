// Two on/off indicators of the sewing window that follow published
// parameters: whether a feed balance differs from the pattern's default, and
// whether the current pattern is a darning stitch.
//
// Both read the last publications when asked and notify their observers at
// every publication of one of their ids, so that the widgets read them
// again.
//
// Threads: the screen window thread; the receivers deliver on the thread
// that made the model.
#pragma once

#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/value_model.h"

namespace UICSew {

// 1 while the fabric feed's Y or X balance or the upper feed's Y balance
// differs from its default; visible once one of them was published with a
// value.
class CUICSewModelBalanceFFYFFXUFY : public UIF::CUIFValueModel,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CUICSewModelBalanceFFYFFXUFY();

  float getMax() override { return 1.0f; }
  float getMin() override { return 0.0f; }
  float getValue() override;
  bool isEnabled() override { return true; }
  bool isSelected() override { return getValue() != 0.0f; }
  bool isVisible() override;

  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { notifyChanged(); }
};

// 1 while the pattern's darning length has a value. One per program, made
// by the first `getInstance`; a later call after it went makes a new one.
class CUICSewModelIsDarningStitch : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                    public UIF::CUIFValueModel {
 public:
  static CUICSewModelIsDarningStitch* getInstance();
  ~CUICSewModelIsDarningStitch() override;

  float getMax() override { return 1.0f; }
  float getMin() override { return 0.0f; }
  float getValue() override { return isSelected() ? 1.0f : 0.0f; }
  bool isSelected() override;

  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { notifyChanged(); }

 private:
  CUICSewModelIsDarningStitch();
};

}  // namespace UICSew
