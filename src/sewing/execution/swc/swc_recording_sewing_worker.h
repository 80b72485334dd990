// The worker the sewing controller holds until it calls the sewing worker's
// own operations: every operation the controller calls only records its call
// in the execution journal (swc_execution_journal.h, under the worker's class
// name) and answers what the journal holds for it, else its default (noted
// per operation). It holds its own three axes that the controller reads
// (needle position X, fabric feed Y, thread tension), which nothing moves,
// and no fabric-feed-X axis.
#pragma once

#include <array>
#include <cstdint>

#include "sewing/execution/swc/swc_axis_fabric_feed_y.h"
#include "sewing/execution/swc/swc_axis_needle_position_x.h"
#include "sewing/execution/swc/swc_axis_thread_tension.h"
#include "sewing/execution/swc/swc_sewing_worker.h"

namespace SWC {

class CSwcRecordingSewingWorker final : public CSwcSewingWorker {
 public:
  using CSwcSewingWorker::CSwcSewingWorker;

  void doEnterSilentMode() override;
  void doExitSilentMode() override;
  void doForceProcessTrigger() override;
  // Default true, as are the three mode preparations and `configure`.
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
  void getFabricFeedYLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                            std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                            std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps) override;
  void getNeedlePositionXLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                                std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                                std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps) override;
  void handleRestartSegment(std::int32_t stitch) override;
  // Default false, as is `hasNeedleBarClutch`.
  bool hasFabricFeedX() override;
  bool hasNeedleBarClutch() override;
  void finishTieUpStitches() override;
  // Default false.
  bool setAxesFlag(bool flag) override;
  void setOrientationAngle(const PARI::TParameterConstPtr& parameter) override;
  void enableDeclutchIfInvolved() override;
  void applyDeclutchEnabled() override;
  void setDeclutchEnabled(bool enabled) override;
  void setDefaultAxisFlag(bool flag) override;
  void setKLVInsertSecuringStitchesIsActive(bool active) override;
  void setMaxDifferenceCoords(const std::array<float, 12>& differences, bool force) override;
  void setMyWaitForLMS(bool wait) override;
  void setNeedleBarClutchState(bool engaged) override;
  void valueFromLMSReceived() override;

  CSwcLogicalAxis* getNeedlePositionXAxis() override { return &myAxisNeedlePositionX; }
  CSwcLogicalAxis* getFabricFeedYAxis() override { return &myAxisFabricFeedY; }
  CSwcLogicalAxis* getThreadTensionAxis() override { return &myAxisThreadTension; }

 private:
  CSwcAxisNeedlePositionX myAxisNeedlePositionX;
  CSwcAxisFabricFeedY myAxisFabricFeedY;
  CSwcAxisThreadTension myAxisThreadTension;
};

}  // namespace SWC
