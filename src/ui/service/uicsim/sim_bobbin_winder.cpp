/*
 * Two item models report to one handler that starts or stops the timer, and each expiry writes a
 * raised level to the fill model.
 */
#include "ui/service/uicsim/sim_bobbin_winder.h"

namespace UICSim {

CUICSimBobbinWinder::CUICSimBobbinWinder()
    : fillLevel_(new CUICSimModelPFEItem(kBobbinFillLevelItem, 0)),
      motor_(new CUICSimModelPFEItem(kBobbinMotorItem, 0)) {
  fillLevel_->addCallback(this);
  motor_->addCallback(this);
}

CUICSimBobbinWinder::~CUICSimBobbinWinder() {
  stop();
  fillLevel_->removeCallback(this);
  motor_->removeCallback(this);
}

void CUICSimBobbinWinder::onModelChanged() {
  if (fillLevel_->getValue() > 0.0f && motor_->getValue() > motor_->getMin()) {
    // Reported level changes come back here while winding; the flag keeps them from starting the
    // timer again.
    if (!timerRunning_) {
      startCyclic(kPeriodMs);
      timerRunning_ = true;
    }
    return;
  }
  stop();
  timerRunning_ = false;
}

void CUICSimBobbinWinder::onTimeout(MSGI::CMsgTimer&) {
  float level = fillLevel_->getValue() + 0.2f;
  // From 0.9 the sum 1.1 is cut to 1.0.
  if (level > 1.0f) level = 1.0f;
  fillLevel_->setValue(level);
}

}  // namespace UICSim
