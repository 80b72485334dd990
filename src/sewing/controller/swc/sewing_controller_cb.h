// The sewing controller's user callback, registered with the sewing
// processor: every notification and question of the stitch supply reaches
// the central controller through it, each as one operation of
// `ISewingController` (see the .cpp for the table). Besides, the snapshot
// handed out switches the controller's stitch snapshot, the element-tree
// question answers the configuration's "EnableElementTreeProcessor", and
// connecting stitches are used when the worker has a fabric feed X.
//
// Threads: the stitch supply calls it on the sewing controller's thread.
#pragma once

#include <cstdint>

#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"

namespace SWC {

class ISewingController;

class CSewingControllerCB final : public USPI::IUniversalSewingProcessorUserCB {
 public:
  // What the sewing worker is told of the stitch source.
  static constexpr std::int32_t kNotifyRegularSewing = 0;
  static constexpr std::int32_t kNotifyBackStepping = 1;

  // The controller must be given (assertion).
  explicit CSewingControllerCB(ISewingController* controller);

  // ---- in slot order ----
  void notifyUser(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void moveToProcessorPosition() override;
  void onCombinationDeselected() override;
  void onCombinationInitialized() override;
  void flushMsgBusClient() override;
  MSBI::TSewCombinationPtr getStitchSnapShot(bool flag) override;
  bool getDragAndDropRegularSize(std::int32_t& size) override;
  bool getReselectDelay(std::int32_t& delay) override;
  bool isConfigurationFlagSet() override;
  bool usesConnectingStitches() override;
  bool initCombination() override;
  void onGeneratorFinished() override;
  void onBackSteppingActive() override;
  void onRegularSewing() override;
  void prepareForNewCombination() override;
  void enterEditing() override;
  std::int32_t quitEditing() override;
  void updateStitchSnapShot() override;
  void updateStitchSnapShotFromPattern(std::int32_t patternIndex) override;
  void onPatternInserted(std::int32_t patternIndex, bool flag) override;
  void resetStitchSnapShot() override;
  std::int32_t startCombination() override;
  std::int32_t restartCombination() override;
  void sendBoolParameter(std::int32_t parameterId, bool value) override;
  void publishParameter(const PARI::TParameterConstPtr& parameter) override;
  void stretchStitchSnapShot(std::int32_t patternIndex, double factor) override;
  void onCombinationProcessed() override;
  void notifyCombinationSelected(bool flag) override;

  ISewingController* getController() const noexcept { return myController; }

 private:
  ISewingController* myController;
};

}  // namespace SWC
