// The sewing worker: the facade through which the sewing controller drives
// stitch execution. The base does nothing useful by itself: each operation
// has no effect, answers false, or is not supported (a level-2 trace naming
// it, then an assertion failure); a few every worker must provide. The one
// worker the controller makes is the one for dual-layered coordinates
// (swc_sewing_worker_dual_layer_coords.h).
//
// Threads: the sewing controller's working thread only; nothing is locked.
#pragma once

#include <array>
#include <cstdint>

#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class CSwcConfiguration;
class ISewingController;

class CSwcSewingWorker : public ASwcObject {
 public:
  // Neither is owned; a missing configuration, then a missing controller,
  // is an assertion failure.
  CSwcSewingWorker(const CSwcConfiguration* configuration, ISewingController* controller);
  ~CSwcSewingWorker() override = default;

  // ---- the worker's operations ----
  virtual void reservedHook1(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  virtual void reservedHook2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  virtual void reservedHook3(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  virtual bool takePendingFeed();
  virtual bool reservedQuery(std::int32_t value);
  virtual void clearPendingFeed();
  virtual void disableAxisMoves();
  virtual void enableAxisMoves();
  virtual void doEnterSilentMode();
  virtual void doExitSilentMode();
  virtual void doForceProcessTrigger();
  virtual bool doStartBehavior();
  virtual bool doPrepareKLVFreeHandSewingMode();
  virtual bool doPrepareKLVSewingMode();
  virtual bool doPrepareSewingMode();
  virtual bool configure();
  virtual void doRegisterCB();
  virtual void doRestartActuations();
  virtual void doUnregisterCB();
  virtual void doUpdateCurrentStitch(std::int32_t stitch, bool immediately);
  virtual void doUpdatePresserFootPressure(float pressure);
  virtual void doUpdateThreadTension();
  virtual void doUpdateUpperFeedY();
  // The axis's lower maximum, lower and upper minimum and upper maximum (mm),
  // then the same in steps; nothing is written without an axis in the role.
  virtual void getFabricFeedXLimits(float& lowerMax, float& lowerMin, float& upperMin,
                                    float& upperMax, std::int32_t& lowerMaxSteps,
                                    std::int32_t& lowerMinSteps, std::int32_t& upperMinSteps,
                                    std::int32_t& upperMaxSteps);
  virtual void getFabricFeedYLimits(float& lowerMax, float& lowerMin, float& upperMin,
                                    float& upperMax, std::int32_t& lowerMaxSteps,
                                    std::int32_t& lowerMinSteps, std::int32_t& upperMinSteps,
                                    std::int32_t& upperMaxSteps);
  virtual void getNeedlePositionXLimits(float& lowerMax, float& lowerMin, float& upperMin,
                                        float& upperMax, std::int32_t& lowerMaxSteps,
                                        std::int32_t& lowerMinSteps, std::int32_t& upperMinSteps,
                                        std::int32_t& upperMaxSteps);
  virtual void handleFadeAndBreak();
  virtual void handleRestartSegment(std::int32_t stitch);
  virtual bool hasFabricFeedX();
  virtual bool hasNeedleBarClutch();
  virtual void notifyCommandSupplier();
  virtual bool isInWindow();
  virtual void finishTieUpStitches() = 0;
  virtual bool setAxesFlag(bool flag) = 0;
  virtual void setOrientationAngle(const PARI::TParameterConstPtr& parameter);
  virtual void enableDeclutchIfInvolved() = 0;
  virtual void applyDeclutchEnabled() = 0;
  virtual void setDeclutchEnabled(bool enabled);
  virtual void restartSegment(std::int32_t stitch);
  virtual void applyThreadTension(const PARI::TParameterConstPtr& parameter);
  virtual void resetFabricFeedXRange(bool full);
  virtual void passParameterToProcessor(const PARI::TParameterConstPtr& parameter);
  virtual void setDefaultAxisFlag(bool flag) = 0;
  virtual void insertTieUpStitches(bool fromCurrent, const PARI::TParameterConstPtr& parameter,
                                   std::int32_t count);
  virtual void handOverLastCommand(std::int32_t count);
  virtual void saveNeedleBarClutch();
  virtual void prepareTieUpStitches();
  virtual void releaseDedicatedTieUpStitches(std::int32_t count);
  virtual void restoreNeedleBarClutch();
  virtual void setKLVInsertSecuringStitchesIsActive(bool active);
  // The largest differences of needle position X, needle position Y,
  // fabric feed X and feed Y (three values each), and whether to force them.
  virtual void setMaxDifferenceCoords(const std::array<float, 12>& differences, bool force);
  virtual void setMyWaitForLMS(bool wait);
  virtual void setNeedleBarClutchState(bool engaged);
  virtual void selectShifterStrategy(const PARI::TParameterConstPtr& parameter);
  virtual void selectDirectionalStrategy(const PARI::TParameterConstPtr& parameter);
  virtual bool getSupplierState();
  virtual void setSupplierMark(bool mark);
  virtual void valueFromLMSReceived();
  // Brings eight limits in the order of the limit getters into sign and
  // order: the two lower limits (mm, then steps) not positive, the two upper
  // ones not negative, and each pair with its smaller value first.
  virtual void normalizeLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                               std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                               std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps);

  // The logical axes in the needle-position-X, fabric-feed-Y and
  // thread-tension roles; none when the machine has no such axis.
  virtual CSwcLogicalAxis* getNeedlePositionXAxis();
  virtual CSwcLogicalAxis* getFabricFeedYAxis();
  virtual CSwcLogicalAxis* getThreadTensionAxis();

  const CSwcConfiguration* getItsCSwcConfiguration() const { return itsCSwcConfiguration; }
  ISewingController* getItsISewingController() const { return itsISewingController; }

 protected:
  // Writes the axis's limits in the order of the limit getters; nothing
  // without an axis.
  static void readLimits(CSwcLogicalAxis* axis, float& lowerMax, float& lowerMin, float& upperMin,
                         float& upperMax, std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                         std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps);
  // The level-2 line "CSwcSewingWorker::<operation>()  base class does
  // nothing" (with the value between "( " and " )" when one is given), then
  // an assertion failure.
  [[noreturn]] static void notSupported(const char* operation);
  [[noreturn]] static void notSupported(const char* operation, std::int32_t value);
  [[noreturn]] static void notSupported(const char* operation, bool value);

 private:
  const CSwcConfiguration* itsCSwcConfiguration;
  ISewingController* itsISewingController;
};

}  // namespace SWC
