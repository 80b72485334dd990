// Test support: subsystem managers that record every phase call in one
// shared log and can be told to hold a token, fail a phase or need another
// manager; and a mode master that records what the system manager tells it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "system/sym/system_mgr.h"
#include "support/string_log.h"
#include "system/symi/sub_system_mgr.h"

namespace symtest {

using CLog = vyxtest::CStringLog;

class CModeMaster final : public SYMI::IChangeRunModeCB {
 public:
  explicit CModeMaster(CLog& log) : log_(log) {}
  void onChangeRunModeBusy() override { log_.add("master:busy"); }
  void onReadyForRunMode() override {
    log_.add("master:ready");
    if (requestOnReady) {
      SYM::CSystemMGR::instance().receiveEvChangeRunMode(firstMode.first, firstMode.second, this);
    }
  }
  void onRunModeSet(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override {
    log_.add("master:set " + SYMI::getRunModeName(runMode, subMode));
    if (const auto next = std::exchange(nextModeOnSet, std::nullopt)) {
      SYM::CSystemMGR::instance().receiveEvChangeRunMode(next->first, next->second, this);
    }
  }

  bool requestOnReady = true;
  std::pair<SYMI::ERunModes, SYMI::ESYMISubModes> firstMode{SYMI::eSewing, 0};
  // Asked for the moment a mode is set, once.
  std::optional<std::pair<SYMI::ERunModes, SYMI::ESYMISubModes>> nextModeOnSet;

 private:
  CLog& log_;
};

class CRecordingMGR final : public SYMI::ISubSystemMGR {
 public:
  CRecordingMGR(std::string name, CLog& log) : name_(std::move(name)), log_(log) {}
  ~CRecordingMGR() override { note("deleted"); }

  const char* getName() const override { return name_.c_str(); }
  unsigned getDefaultPriority() const override { return 20; }

  void doCreateSubSystem() override {
    note("create");
    if (onCreate) onCreate();
  }
  bool doResolveRelations() override {
    note("relations");
    for (SYMI::ISubSystemMGR* other : needs) SYM::CSystemMGR::instance().resolveRelation(other);
    if (onResolve) onResolve();
    return relationsOk;
  }
  bool doReadConfiguration() override {
    note("configuration");
    return configurationOk;
  }
  void doInitialize(SYMI::TConfirmationTokenPtr token) override {
    note("initialize");
    if (modeMaster != nullptr) SYM::CSystemMGR::instance().registerModeMaster(modeMaster);
    answer("initialize", std::move(token));
  }
  void doCalibrate(SYMI::TConfirmationTokenPtr token) override {
    note("calibrate");
    if (onCalibrate) onCalibrate();
    answer("calibrate", std::move(token));
  }
  void doPostCalibrate(SYMI::TConfirmationTokenPtr token) override {
    note("postcalibrate");
    answer("postcalibrate", std::move(token));
  }
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override {
    note("enter " + SYMI::getRunModeName(runMode, subMode));
    answer("enter", std::move(token));
  }
  void doStart() override { note("start"); }
  void doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                           SYMI::TConfirmationTokenPtr token) override {
    note("prepare " + SYMI::getRunModeName(runMode, subMode));
    answer("prepare", std::move(token));
  }
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override {
    note("prepareTerminate");
    if (handOverPrepareTerminate) {
      handOverPrepareTerminate(std::move(token));
      return;
    }
    answer("prepareTerminate", std::move(token));
  }
  void doTerminate() override {
    note("terminate");
    if (onTerminate) onTerminate();
  }
  void doStopRunning() override { note("stopRunning"); }
  void onFatalError() override { note("fatalError"); }
  void onSystemCalibrated() override { note("calibrated"); }
  void onSystemInitialized() override { note("initialized"); }

  // Phases whose token is kept (released by the test) or answered with a
  // fatal error.
  std::map<std::string, SYMI::TConfirmationTokenPtr> kept;
  std::vector<std::string> keepIn;
  std::vector<std::string> fatalIn;
  std::vector<SYMI::ISubSystemMGR*> needs;
  bool relationsOk = true;
  bool configurationOk = true;
  SYMI::IChangeRunModeCB* modeMaster = nullptr;
  std::function<void()> onCreate;
  std::function<void()> onResolve;
  std::function<void()> onCalibrate;
  std::function<void()> onTerminate;
  // Takes the preparation's token away from the manager.
  std::function<void(SYMI::TConfirmationTokenPtr)> handOverPrepareTerminate;

 private:
  void note(const std::string& what) { log_.add(name_ + ":" + what); }
  void answer(const std::string& phase, SYMI::TConfirmationTokenPtr token) {
    for (const auto& p : fatalIn) {
      if (p == phase) token->confirmFatalError();
    }
    for (const auto& p : keepIn) {
      if (p == phase) kept[phase] = std::move(token);
    }
  }

  std::string name_;
  CLog& log_;
};

}  // namespace symtest
