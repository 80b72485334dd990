// Test support: an upper shaft control manager and its controls that record
// every call in one list, in call order, so that a test sees what reached the
// shaft control and in which order, across a control's creation and
// release.
//
// The manager is installed once per test process (the registry takes one
// manager for good); each test resets it. It makes a control for the types
// sewing (0) and stitch-regulator foot (2), one at a time, like the real
// manager; a second creation while one is held answers null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shaftcontrol/usci/upper_shaft_control.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"

namespace vyxtest {

class CUpperShaftControlDouble final : public USCI::IUpperShaftControl {
 public:
  explicit CUpperShaftControlDouble(std::vector<std::string>& calls) : calls_(calls) {}

  void cancelFading() override { note("cancelFading"); }
  void disableStart() override { note("disableStart"); }
  void enableStart() override { note("enableStart"); }
  void registerStartedCB(USCI::IUpperShaftControlCB* callback) override {
    note("registerStartedCB");
    started = callback;
  }
  void registerStoppedCB(USCI::IUpperShaftControlCB* callback) override {
    note("registerStoppedCB");
    stopped = callback;
  }
  void unregisterStartedCB(USCI::IUpperShaftControlCB* callback) override {
    note("unregisterStartedCB");
    if (started == callback) started = nullptr;
  }
  void unregisterStoppedCB(USCI::IUpperShaftControlCB* callback) override {
    note("unregisterStoppedCB");
    if (stopped == callback) stopped = nullptr;
  }
  void setMaxSpeed(std::uint32_t rpm) override { note("setMaxSpeed(" + std::to_string(rpm) + ")"); }
  void setRunCondition(const std::string& name) override { note("setRunCondition(" + name + ")"); }
  void setStartCondition(const std::string& name) override { note("setStartCondition(" + name + ")"); }
  void startFading() override { note("startFading"); }
  void activateFading() override { note("activateFading"); }
  void startKickback() override { note("startKickback"); }
  void stopBottom(bool softStop) override { note(softStop ? "stopBottom(true)" : "stopBottom(false)"); }
  void stopPreselected(bool softStop) override {
    note(softStop ? "stopPreselected(true)" : "stopPreselected(false)");
  }
  void stopTop(bool softStop) override { note(softStop ? "stopTop(true)" : "stopTop(false)"); }

  USCI::IUpperShaftControlCB* started = nullptr;
  USCI::IUpperShaftControlCB* stopped = nullptr;

 private:
  void note(std::string call) { calls_.push_back(std::move(call)); }
  std::vector<std::string>& calls_;
};

class CUpperShaftControlMGRDouble final : public USCI::IUpperShaftControlMGR {
 public:
  // The process's manager, installed on first use and reset.
  static CUpperShaftControlMGRDouble& installed() {
    static CUpperShaftControlMGRDouble manager;
    if (USCI::IUpperShaftControlMGR::getInstance() == nullptr) USCI::IUpperShaftControlMGR::setInstance(&manager);
    manager.reset();
    return manager;
  }

  USCI::IUpperShaftControl* createControl(std::int32_t controlType, oxf::OMThread* thread) override {
    calls.push_back("createControl(" + std::to_string(controlType) + ")");
    if (control_ != nullptr) return nullptr;
    if (controlType != USCI::eControlSewing && controlType != USCI::eControlStitchRegulatorFoot) return nullptr;
    control_ = std::make_unique<CUpperShaftControlDouble>(calls);
    thread_ = thread;
    return control_.get();
  }
  USCI::IUpperShaftControl* getControl(oxf::OMThread* thread) override {
    return thread == thread_ ? control_.get() : nullptr;
  }
  bool releaseControl(oxf::OMThread* thread) override {
    calls.push_back("releaseControl");
    if (control_ == nullptr || thread != thread_) return false;
    control_.reset();
    thread_ = nullptr;
    return true;
  }

  // The control held (null when none).
  CUpperShaftControlDouble* control() const { return control_.get(); }
  oxf::OMThread* controlThread() const { return thread_; }
  void reset() {
    control_.reset();
    thread_ = nullptr;
    calls.clear();
  }

  std::vector<std::string> calls;

 private:
  CUpperShaftControlMGRDouble() = default;
  std::unique_ptr<CUpperShaftControlDouble> control_;
  oxf::OMThread* thread_ = nullptr;
};

}  // namespace vyxtest
