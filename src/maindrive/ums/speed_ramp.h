// The drive's speed ramp: moves the drive's reference speed from a start
// value to a target in equal steps, one step every 20 ms, handing each
// intermediate speed to the drive (`CDrive::setReferenceSpeed`).
//
// The first step is taken at the start request itself, so the motor gets
// start + step at once. Speeds below 100 rpm are not ramped: a request whose
// start and target both lie below 100 is written at once, and otherwise the
// ramp starts at 100 at least and runs down to 0 instead of a target below
// 100. A start request while a ramp runs only replaces its values; the ramp
// goes on from where it is.
//
// Threads: runs on the drive's thread; the drive calls it directly, and its
// events are taken inside those calls. Its timer's ticks arrive there too.
#pragma once

#include <cstdint>

#include "core/msgi/timer_cb_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"

namespace UMS {

class CDrive;

class CSpeedRamp final : public oxf::OMReactive, public MSGI::CMsgTimerReceiver {
 public:
  enum : oxf::OMEventId {
    toStartRamp_CSpeedRamp_Event = 31000,
    toStopRamp_CSpeedRamp_Event = 31001,
    toTimer_CSpeedRamp_Event = 31002,
  };
  static constexpr std::int32_t kMinRampSpeed = 100;
  static constexpr std::uint32_t kTickMs = 20;

  // The owner may be null: then nothing is written.
  CSpeedRamp(CDrive* owner, oxf::OMThread* thread);
  ~CSpeedRamp() override;

  void startRamp(std::int32_t from, std::int32_t to, std::int32_t step);
  void stopRamp();
  // While a ramp runs: its current speed into `out`, true. Else false and
  // `out` as it was.
  bool getCurrent(std::int32_t* out) const;
  bool isActive() const noexcept { return active_; }

  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  using TLeaf = SYM::TLeaf<CSpeedRamp>;

  // One step towards the target, written to the owner; true when the target
  // is reached.
  bool step();
  oxf::TakeEventStatus onInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onAccelerate(oxf::OMEvent& ev);
  void enterInit() { active_ = false; }
  void exitInit() { active_ = true; }
  void raise(oxf::OMEventId id);

  CDrive* owner_;
  std::int32_t start_ = 0;
  std::int32_t target_ = 0;
  std::int32_t current_ = 0;
  std::int32_t step_ = 0;
  bool active_ = false;

  oxf::OMComponentState root_{*this, "CSpeedRamp"};
  TLeaf init_{*this, "init", root_, &CSpeedRamp::onInit, &CSpeedRamp::enterInit, &CSpeedRamp::exitInit};
  TLeaf accelerate_{*this, "accelerate", root_, &CSpeedRamp::onAccelerate};
};

}  // namespace UMS
