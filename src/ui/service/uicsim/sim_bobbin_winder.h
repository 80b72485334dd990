// The simulated bobbin winder: while the winder motor runs and the bobbin
// holds some thread, it fills the bobbin by 0.2 a second up to 1.0.
//
// It watches the emulator's items "BobbinWinderMotor" (running while above
// the item's minimum) and "BobbinWinderFillLevel" (0 to 1) through item
// models of its own. After a change of either, a level above 0 with the
// motor running starts a cyclic 1000 ms timer (one already running is left
// alone); anything else stops it. Each expiry asks the emulator for the
// level plus 0.2 (at most 1.0), in single precision; the level grows only as
// the emulator reports it back. An empty bobbin (level exactly 0) never
// winds.
//
// Threads: made, used and ended on the screen window thread.
#pragma once

#include "core/mmu/rc_ptr.h"
#include "core/msgi/timer_cb_mgr.h"
#include "ui/framework/uif/model.h"
#include "ui/service/uicsim/sim_item_model.h"

namespace UICSim {

inline constexpr const char* kBobbinFillLevelItem = "BobbinWinderFillLevel";
inline constexpr const char* kBobbinMotorItem = "BobbinWinderMotor";

class CUICSimBobbinWinder final : public UIF::CUIFModelCB, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kPeriodMs = 1000;

  CUICSimBobbinWinder();
  ~CUICSimBobbinWinder() override;

  void onModelChanged() override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  bool isWinding() const noexcept { return timerRunning_; }
  CUICSimModelPFEItem* getFillLevelModel() const noexcept { return fillLevel_.get(); }
  CUICSimModelPFEItem* getMotorModel() const noexcept { return motor_.get(); }

 private:
  bool timerRunning_ = false;
  MMU::CRcPtr<CUICSimModelPFEItem> fillLevel_;
  MMU::CRcPtr<CUICSimModelPFEItem> motor_;
};

}  // namespace UICSim
