// The regulator's run-mode tracking: in which of its run modes the machine
// is (between modes, the sensor test sub mode, a stitch-regulator sub mode),
// switching the bus client's duties on and off with each mode. The main
// statechart asks it through `getMode`; the answer always comes later, as
// one call on the asker's `IModeCB`, from the tracker's own event dispatch.
//
// Every request only posts an event to the tracker (a refused post is an
// assertion failure), so it may come from any thread; the work runs on the
// regulator's thread. A token that a request takes travels in its event and
// is handed on to the bus client as a new reference, so the bus client's
// work belongs to the phase; an event that no state takes is deleted, which
// releases its token. After prepare-terminate nothing is answered any more.
#pragma once

#include "platform/oxf/om_reactive.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace ASL {

class CASLMsgBusClient;

// How the tracker tells the asker the current mode.
class IModeCB {
 public:
  virtual ~IModeCB() = default;
  // Between modes.
  virtual void onModeChanging() = 0;
  virtual void onStitchRegulatorMode() = 0;
  virtual void onTestKlvSensorMode() = 0;
};

class CMode final : public oxf::OMReactive {
 public:
  // On the regulator's thread (the framework's main thread is an assertion
  // failure).
  explicit CMode(oxf::OMThread* thread);
  CMode(const CMode&) = delete;
  CMode& operator=(const CMode&) = delete;

  // Starts between modes; a refusal is traced and a fatal error on the token.
  void start(SYMI::TConfirmationTokenPtr token);
  void enterStitchRegulatorMode(SYMI::TConfirmationTokenPtr token);
  void testKlvSensor(SYMI::TConfirmationTokenPtr token);
  void prepareModeChange(SYMI::TConfirmationTokenPtr token);
  // A prepare-mode-change, then the end of the tracking.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);
  void getMode(IModeCB* callback);
  // The bus client the mode changes switch (not owned).
  void setBusClient(CASLMsgBusClient* busClient) noexcept { busClient_ = busClient; }

  bool isModeChanging() const noexcept { return modeChanging_.isActive(); }
  bool isTestKlvSensorMode() const noexcept { return testKlvSensorMode_.isActive(); }
  bool isStitchRegulatorMode() const noexcept { return stitchRegulatorMode_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 private:
  using TLeaf = SYM::TChartLeaf<CMode>;

  oxf::TakeEventStatus onModeChanging(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTestKlvSensorMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStitchRegulatorMode(oxf::OMEvent& ev);
  // The answer of a mode state to `evASLGetMode`, or a mode change left.
  oxf::TakeEventStatus inMode(oxf::OMEvent& ev, void (IModeCB::*answer)());
  CASLMsgBusClient& busClient() const;
  void postSelf(oxf::OMEvent* event);

  CASLMsgBusClient* busClient_ = nullptr;

  oxf::OMComponentState root_{*this, "CMode"};
  TLeaf modeChanging_{*this, "modeChanging", root_, &CMode::onModeChanging};
  TLeaf testKlvSensorMode_{*this, "testKlvSensorMode", root_, &CMode::onTestKlvSensorMode};
  TLeaf stitchRegulatorMode_{*this, "stitchRegulatorMode", root_, &CMode::onStitchRegulatorMode};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL
