// State observers: a component follows a state that one virtual function
// enters and another leaves (a key held and let go), and hears of each
// change once however many key messages arrive.
//
// A key-code handler keeps one entry per observer, which knows whether the
// observer is in the state and passes on only changes; each code of the
// entry gets a trigger, an ordinary callback of that handler, so a trigger
// fires only while it is the newest callback of its function there.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/vfm/virtual_function_cb.h"

namespace VFM {

class IStateObserver {
 public:
  virtual ~IStateObserver() = default;
  virtual void onStateEntered(std::int32_t functionCode) = 0;
  virtual void onStateExited(std::int32_t functionCode) = 0;
};

// One observer in one handler: its in-state flag and the codes it listed.
class CStateObserverEntry final : public IStateObserver {
 public:
  explicit CStateObserverEntry(IStateObserver* observer) noexcept : observer_(observer) {}

  // Passed on only when the state changes.
  void onStateEntered(std::int32_t functionCode) override;
  void onStateExited(std::int32_t functionCode) override;

  // Record the code; false when it is listed already.
  bool addEnterCode(std::int32_t functionCode);
  bool addExitCode(std::int32_t functionCode);

  bool isInState() const noexcept { return inState_; }
  IStateObserver* getObserver() const noexcept { return observer_; }

 private:
  bool inState_ = false;
  IStateObserver* const observer_;  // not owned
  std::vector<std::int32_t> enterCodes_;
  std::vector<std::int32_t> exitCodes_;
};

class CStateChangeTrigger : public IVirtualFunctionCB {
 public:
  CStateChangeTrigger(std::int32_t functionCode, CStateObserverEntry* entry) noexcept
      : functionCode_(functionCode), entry_(entry) {}

  std::int32_t getHandle() override { return handle_; }
  void setHandle(std::int32_t handle) override { handle_ = handle; }
  std::int32_t getFunctionCode() const noexcept { return functionCode_; }
  CStateObserverEntry* getEntry() const noexcept { return entry_; }

 private:
  std::int32_t handle_ = 0;
  const std::int32_t functionCode_;
  CStateObserverEntry* const entry_;  // not owned
};

class CStateEnterTrigger final : public CStateChangeTrigger {
 public:
  using CStateChangeTrigger::CStateChangeTrigger;
  bool onVirtualFunction() override {
    getEntry()->onStateEntered(getFunctionCode());
    return true;
  }
};

class CStateExitTrigger final : public CStateChangeTrigger {
 public:
  using CStateChangeTrigger::CStateChangeTrigger;
  bool onVirtualFunction() override {
    getEntry()->onStateExited(getFunctionCode());
    return true;
  }
};

}  // namespace VFM
