// The events of the main application's package, which the touch-calibration
// action posts to itself. None carries data; each answers the type test for
// its own id only. They come from the global allocation.
#pragma once

#include "platform/oxf/om_event.h"

namespace UICMirel1 {

enum : oxf::OMEventId {
  evUICTerminateId = 3401,
  evUICPerformActionId = 3402,
  evUICCalibratePointDoneId = 3403,
  evUICCalibratePointFailedId = 3404,
  evUICCalibrateDoneId = 3405,
  evUICCalibrateFailedId = 3406,
};

template <oxf::OMEventId Id>
class TUICMirel1Event final : public oxf::OMEvent {
 public:
  static constexpr oxf::OMEventId kId = Id;
  TUICMirel1Event() noexcept : OMEvent(Id) {}
  bool isTypeOf(oxf::OMEventId id) const noexcept override { return id == Id; }
};

using evUICTerminate = TUICMirel1Event<evUICTerminateId>;
using evUICPerformAction = TUICMirel1Event<evUICPerformActionId>;
using evUICCalibratePointDone = TUICMirel1Event<evUICCalibratePointDoneId>;
using evUICCalibratePointFailed = TUICMirel1Event<evUICCalibratePointFailedId>;
using evUICCalibrateDone = TUICMirel1Event<evUICCalibrateDoneId>;
using evUICCalibrateFailed = TUICMirel1Event<evUICCalibrateFailedId>;

}  // namespace UICMirel1
