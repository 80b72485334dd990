// The sewing worker of stitch execution: the facade through which the sewing
// controller drives the per-stitch work (mode preparations, silent mode,
// stitch updates, parameter-driven updates, range queries).
//
// Until stitch execution is built the worker only records: every operation
// writes its line to the execution journal (swc_execution_journal.h) and
// answers what the journal holds for it, else its default (noted per
// operation). Of the logical axes it holds the three that the sewing
// controller reads (needle position X, fabric feed Y, thread tension), until
// the axis server holds them all; the axis-limit queries read those axes.
#pragma once

#include <array>
#include <cstdint>

#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/swc_axis_fabric_feed_y.h"
#include "sewing/execution/swc/swc_axis_needle_position_x.h"
#include "sewing/execution/swc/swc_axis_thread_tension.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class CSwcConfiguration;
class ISewingController;

class CSwcSewingWorker : public ASwcObject {
 public:
  // Neither is owned; both may be none where a test builds a worker alone.
  CSwcSewingWorker(const CSwcConfiguration* configuration, ISewingController* controller);
  ~CSwcSewingWorker() override = default;

  // ---- moves and modes ----
  // Applies the processor's X and Y position; default true.
  virtual bool doMoveToProcessorPosition();
  // Clear or set the move flag of one logical axis.
  virtual void doDeactivateSewingWorkerAxis();
  virtual void doActivateSewingWorkerAxis();
  virtual void doEnterSilentMode();
  virtual void doExitSilentMode();
  virtual void doForceProcessTrigger();
  // Default true.
  virtual bool doPrepareKLVFreeHandSewingMode();
  virtual bool doPrepareKLVSewingMode();
  virtual bool doPrepareSewingMode();
  virtual void doRegisterCB();
  virtual void doRestartActuations();
  virtual void doUnregisterCB();
  // Starts the coordinate distributor and the clock generator; default true.
  virtual bool doStartBehavior();
  // Reads the worker's configuration; default true.
  virtual bool configure();
  // Prepares the start of the main drive (passes the request to the processor).
  virtual void doPrepareStart();
  // Combination mode on or off.
  virtual void doSetCombinationMode(bool combinationMode);
  // Whether the pattern moves sideways; answers whether it was taken, default true.
  virtual bool doSetSidewayMotion(bool sidewayMotion);

  // ---- stitch and actuator updates ----
  virtual void doUpdateCurrentStitch(std::int32_t stitch, bool immediately);
  virtual void doUpdatePresserFootPressure(float pressure);
  virtual void doUpdateThreadTension();
  virtual void doUpdateUpperFeedY();
  virtual void handleRestartSegment(std::int32_t stitch);
  virtual void doApplyControlLink(const PARI::TParameterConstPtr& parameter);
  virtual void updateControlLink(const PARI::TParameterConstPtr& parameter);
  virtual void doPassToProcessor(const PARI::TParameterConstPtr& parameter);
  virtual void doUpdateStrategyBySize(const PARI::TParameterConstPtr& parameter);
  virtual void doUpdateStrategyByDirection(const PARI::TParameterConstPtr& parameter);
  virtual void doNotifySewingWorker(std::int32_t value);
  virtual void doSetSewingWorkerAxisEnabled(bool enabled);
  virtual void doSetSewingWorkerProcessorFlag(bool flag);
  virtual void doUpdateNeedleBarClutch();
  virtual void doResetNeedleBarClutch();
  virtual void setNeedleBarClutchState(bool engaged);
  virtual void setDeclutchEnabled(bool enabled);
  virtual void setOrientationAngle(const PARI::TParameterConstPtr& parameter);
  virtual void setMaxDifferenceCoords(const std::array<float, 12>& differences, bool force);
  virtual void setMyWaitForLMS(bool wait);
  virtual void valueFromLMSReceived();

  // ---- securing, tie-up and back-kick ----
  virtual void setKLVInsertSecuringStitchesIsActive(bool active);
  // The securing-stitch request: `value`, the false-valued
  // VYX_INSERT_SECURING_STITCHES_IS_ACTIVE and the request; default true.
  virtual bool changeSecuringStitchMode(bool value, const PARI::TParameterConstPtr& inactive,
                                        const PARI::TParameterConstPtr& request);
  // Default true.
  virtual bool deactivateInsertSecuringStitches(const PARI::TParameterConstPtr& parameter);
  virtual void doUpdateTieUpStitches();
  virtual void doSetTieUpStitches(std::int32_t count);
  virtual void doTriggerFootControllerBackKick();
  virtual void doContinueFootControllerBackKick();
  virtual void doSetFootControllerBackKickActive(bool active);
  virtual void stopSewingWorkerAndChains();
  // Default true.
  virtual bool stopSewingWorkerAndReset();

  // ---- queries ----
  // Default false.
  virtual bool queryProcessorState();
  virtual bool isSewingWorkerActive();
  virtual bool hasFabricFeedX();
  virtual bool hasNeedleBarClutch();

  // The axis's range minimum, two step-size limits and range maximum (mm),
  // then its smallest, two further and largest step counts, read from the
  // axis in that role; nothing is written when there is no such axis (the
  // worker holds no fabric-feed-X axis).
  virtual void getNeedlePositionXLimits(float& rangeMin, float& stepLimit1, float& stepLimit2,
                                        float& rangeMax, std::int32_t& smallestCount,
                                        std::int32_t& count1, std::int32_t& count2,
                                        std::int32_t& largestCount);
  virtual void getFabricFeedXLimits(float& rangeMin, float& stepLimit1, float& stepLimit2,
                                    float& rangeMax, std::int32_t& smallestCount,
                                    std::int32_t& count1, std::int32_t& count2,
                                    std::int32_t& largestCount);
  virtual void getFabricFeedYLimits(float& rangeMin, float& stepLimit1, float& stepLimit2,
                                    float& rangeMax, std::int32_t& smallestCount,
                                    std::int32_t& count1, std::int32_t& count2,
                                    std::int32_t& largestCount);

  // Brings eight limits in the order of the limit queries into sign and
  // order: the two lower limits (mm, then steps) not positive, the two upper
  // ones not negative, and each pair with its smaller value first.
  virtual void normalizeLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                               std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                               std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps);

  // The worker's logical axes in the needle-position-X, fabric-feed-Y and
  // thread-tension roles; none when the machine has no such axis.
  virtual CSwcLogicalAxis* getNeedlePositionXAxis() { return &myAxisNeedlePositionX; }
  virtual CSwcLogicalAxis* getFabricFeedYAxis() { return &myAxisFabricFeedY; }
  virtual CSwcLogicalAxis* getThreadTensionAxis() { return &myAxisThreadTension; }

  const CSwcConfiguration* getItsCSwcConfiguration() const { return itsCSwcConfiguration; }
  ISewingController* getItsISewingController() const { return itsISewingController; }

 private:
  const CSwcConfiguration* itsCSwcConfiguration;
  ISewingController* itsISewingController;
  CSwcAxisNeedlePositionX myAxisNeedlePositionX;
  CSwcAxisFabricFeedY myAxisFabricFeedY;
  CSwcAxisThreadTension myAxisThreadTension;
};

}  // namespace SWC
