// The window encoder manager: turns the shaft position into the configured
// named windows and reports their edges.
//
// So far it only takes part in the manager's phases: it keeps the minimum
// time manager's callback, reads no configuration and reports no window.
#pragma once

#include "platform/oxf/om_reactive.h"
#include "system/symi/sub_system_mgr.h"

namespace UMS {

class CWindowEncoderManager;

// How windows report minimum times and activation to the minimum time
// manager.
class CMinTimeCB {
 public:
  virtual ~CMinTimeCB() = default;
};

// The base of every main-drive object that follows a window directly.
class CWindowCB {
 public:
  virtual ~CWindowCB() = default;
  void setManager(CWindowEncoderManager* manager) noexcept { manager_ = manager; }
  CWindowEncoderManager* getManager() const noexcept { return manager_; }

 private:
  CWindowEncoderManager* manager_ = nullptr;
};

class CWindowEncoderManager final : public oxf::OMReactive {
 public:
  explicit CWindowEncoderManager(oxf::OMThread* thread) : OMReactive(thread) {}

  void setMinTimeCB(CMinTimeCB* callback) noexcept { minTimeCB_ = callback; }
  CMinTimeCB* getMinTimeCB() const noexcept { return minTimeCB_; }
  // The relations it needs are there.
  bool checkRelations() const noexcept { return true; }
  bool readConfiguration() { return true; }
  void initialize(SYMI::TConfirmationTokenPtr) {}

 private:
  CMinTimeCB* minTimeCB_ = nullptr;
};

}  // namespace UMS
