// `IUniversalSewingProcessorUserCB`: how the stitch supply calls the sewing
// controller. The sewing controller implements it and registers it with the
// sewing processor; it may be missing, so every caller asks the holder
// (`REZ::CUniversalSewingProcessorCB`) first and does nothing without one.
//
// The operations the stitch generators and the parameter publishing use are
// pure: the controller answers each. The others are its notifications and
// questions about combinations and the stitch snapshot; each does nothing
// (and answers false) until the controller gives it a meaning.
#pragma once

#include <cstdint>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/parameter.h"

namespace USPI {

class IUniversalSewingProcessorUserCB {
 public:
  virtual ~IUniversalSewingProcessorUserCB() = default;

  // ---- in slot order ----
  virtual void notifyUser(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
  virtual void moveToProcessorPosition() {}
  // The combination went: the controller disables the start of the machine.
  virtual void onCombinationDeselected() {}
  virtual void onCombinationInitialized() {}
  // Sends what the bus client has queued.
  virtual void flushMsgBusClient() {}
  // The stitches sewn so far (of the whole combination when asked so);
  // none without a snapshot.
  virtual MSBI::TSewCombinationPtr getStitchSnapShot(bool) { return {}; }
  virtual bool getDragAndDropRegularSize(std::int32_t&) { return false; }
  virtual bool getReselectDelay(std::int32_t&) { return false; }
  virtual bool isConfigurationFlagSet() { return false; }
  virtual bool usesConnectingStitches() { return false; }
  virtual bool initCombination() { return false; }
  // A tie-up or add-on run has gone through its stitches.
  virtual void onGeneratorFinished() = 0;
  // Stitches now come back along the stitch history.
  virtual void onBackSteppingActive() = 0;
  // Stitches come from the stitch program again.
  virtual void onRegularSewing() = 0;
  virtual void prepareForNewCombination() {}
  virtual void enterEditing() {}
  virtual std::int32_t quitEditing() { return 0; }
  virtual void updateStitchSnapShot() {}
  virtual void updateStitchSnapShotFromPattern(std::int32_t) {}
  virtual void onPatternInserted(std::int32_t, bool) {}
  virtual void resetStitchSnapShot() {}
  // Rewinds to the start of the combination; the controller's answer.
  virtual std::int32_t startCombination() { return 0; }
  // Rewinds to the start of the current pattern; the controller's answer.
  virtual std::int32_t restartCombination() { return 0; }
  // Asks for a change of a bool parameter (the controller sends the request).
  virtual void sendBoolParameter(std::int32_t parameterId, bool value) = 0;
  // Announces a value (the controller queues the parameter-changed message).
  virtual void publishParameter(const PARI::TParameterConstPtr& parameter) = 0;
  virtual void stretchStitchSnapShot(std::int32_t, double) {}
  virtual void onCombinationProcessed() {}
  virtual void notifyCombinationSelected(bool) {}
};

}  // namespace USPI
