// The sewing worker for dual-layered coordinates: the one worker strategy
// the sewing controller creates. It owns the coordinate distributor and the
// clock generator (made in that order on the controller's working thread,
// deleted in the reverse order) and passes each of the controller's calls on
// to the part that does the work: the distributor, the clock generator, the
// axis server's axes or, for a segment restart, back to the controller.
//
// Threads: the sewing controller's working thread only; nothing is locked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "sewing/execution/swc/swc_sewing_worker.h"

namespace oxf {
class OMThread;
}

namespace SWC {

class CSwcClockGenerator;
class CSwcCoordDistributor;

class CSwcSewingWorkerDualLayerCoords : public CSwcSewingWorker {
 public:
  // Neither the configuration nor the controller is owned; the controller
  // must have its stitch supply, since the distributor fetches its first
  // command at once. `thread` is the controller's working thread.
  CSwcSewingWorkerDualLayerCoords(const CSwcConfiguration* configuration,
                                  ISewingController* controller, oxf::OMThread* thread);
  ~CSwcSewingWorkerDualLayerCoords() override;

  bool takePendingFeed() override;
  void clearPendingFeed() override;
  void disableAxisMoves() override;
  void enableAxisMoves() override;
  void doEnterSilentMode() override;
  void doExitSilentMode() override;
  void doForceProcessTrigger() override;
  // Starts the clock generator even when the distributor refuses; true only
  // when both started.
  bool doStartBehavior() override;
  bool doPrepareKLVFreeHandSewingMode() override;
  bool doPrepareKLVSewingMode() override;
  bool doPrepareSewingMode() override;
  bool configure() override;
  void doRegisterCB() override;
  void doRestartActuations() override;
  void doUnregisterCB() override;
  void doUpdateCurrentStitch(std::int32_t stitch, bool immediately) override;
  void doUpdatePresserFootPressure(float pressure) override;
  void doUpdateThreadTension() override;
  void doUpdateUpperFeedY() override;
  void getFabricFeedXLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                            std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                            std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps) override;
  void getFabricFeedYLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                            std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                            std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps) override;
  void getNeedlePositionXLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                                std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                                std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps) override;
  void handleRestartSegment(std::int32_t stitch) override;
  bool hasFabricFeedX() override;
  bool hasNeedleBarClutch() override;
  void notifyCommandSupplier() override;
  bool isInWindow() override;
  void finishTieUpStitches() override;
  // The distributor takes the flag and ignores it; answers false.
  bool setAxesFlag(bool flag) override;
  void setOrientationAngle(const PARI::TParameterConstPtr& parameter) override;
  void enableDeclutchIfInvolved() override;
  void applyDeclutchEnabled() override;
  void setDeclutchEnabled(bool enabled) override;
  void restartSegment(std::int32_t stitch) override;
  void applyThreadTension(const PARI::TParameterConstPtr& parameter) override;
  void resetFabricFeedXRange(bool full) override;
  void passParameterToProcessor(const PARI::TParameterConstPtr& parameter) override;
  void setDefaultAxisFlag(bool flag) override;
  void insertTieUpStitches(bool fromCurrent, const PARI::TParameterConstPtr& parameter,
                           std::int32_t count) override;
  void handOverLastCommand(std::int32_t count) override;
  void saveNeedleBarClutch() override;
  void prepareTieUpStitches() override;
  void releaseDedicatedTieUpStitches(std::int32_t count) override;
  void restoreNeedleBarClutch() override;
  void setKLVInsertSecuringStitchesIsActive(bool active) override;
  void setMaxDifferenceCoords(const std::array<float, 12>& differences, bool force) override;
  // The twelve differences, not forced.
  void setMaxDifferenceCoords(const std::array<float, 12>& differences);
  void setMyWaitForLMS(bool wait) override;
  // Nothing without an available needle-bar clutch axis.
  void setNeedleBarClutchState(bool engaged) override;
  void selectShifterStrategy(const PARI::TParameterConstPtr& parameter) override;
  void selectDirectionalStrategy(const PARI::TParameterConstPtr& parameter) override;
  bool getSupplierState() override;
  void setSupplierMark(bool mark) override;
  void valueFromLMSReceived() override;

  CSwcCoordDistributor* getItsCSwcCoordDistributor() const noexcept { return itsCSwcCoordDistributor.get(); }
  CSwcClockGenerator* getItsCSwcClockGenerator() const noexcept { return itsCSwcClockGenerator.get(); }

 private:
  std::unique_ptr<CSwcCoordDistributor> itsCSwcCoordDistributor;
  std::unique_ptr<CSwcClockGenerator> itsCSwcClockGenerator;
};

}  // namespace SWC
