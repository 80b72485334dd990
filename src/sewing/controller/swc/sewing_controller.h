// The central sewing controller. So far it holds only its two helpers that
// send on its behalf: the parameter-changed queue and the condition-item
// sender (their definitions are in their own headers); the controller's own
// work comes later.
#pragma once

namespace SWC {

class CSewingController {
 public:
  class CSwcMsgParameterChangedQueue;
  class CSwcConditionItemStateChangedSender;
};

}  // namespace SWC
