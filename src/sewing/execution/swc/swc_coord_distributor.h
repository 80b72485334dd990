// The coordinate distributor: turns the stitch commands of the sewing
// processor into axis moves. For every stitch it holds the command in
// progress, balances its feeds, hands its absolute coordinates (needle
// position X and Y, thread tension) and its relative coordinates (fabric
// feed X, fabric feed Y with the length-measurement correction, upper feed
// Y) to the axes of the axis server at the instants the clock generator
// announces, keeps the needle inside the allowed needle-bar ranges, works out
// each stitch's thread tension and passes tie-up and feed requests on to the
// processor.
//
// Order of a stitch: entering the trigger window fetches the next command
// and sends its absolute coordinates; leaving it sends the relative
// coordinates of that same command (so the feeds go out one window edge
// after their needle position) and sets the needle-bar clutch.
//
// States: ROOT -> working -> sewing (remembers its leaf) -> active (default)
// or silent. Stitch updates, combination starts and tie-up releases are
// taken in sewing and never change the leaf; the window instants are taken
// in active only, so silent mode distributes nothing and, through the axes'
// class-wide flag, sends nothing.
//
// Threads: made, started and driven on the sewing controller's thread. The
// window instants, silent mode and combination starts are taken inside the
// call; the three request events are queued to that thread, each only when
// no event of its class is pending anywhere in the process.
#pragma once

#include <cstdint>
#include <memory>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "sewing/execution/swc/swc_command_getter.h"
#include "sewing/execution/swc/swc_coord_distributor_interface.h"
#include "system/sym/state_table.h"

namespace oxf {
class OMThread;
}

namespace SWC {

class ISewingController;
class ISwcThreadTensionShifter;
class ISwcTTShifterStrategyDirectionalSewing;
class CSwcTTSNeedlePositionControlled;
class CSwcTTSTovelStrategyNeedleStrokeControlled;
class CSwcTTSSignedNeedleStrokeControlled;
class CSwcTTSUnsignedNeedleStrokeControlled;
class CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled;
class CSwcTTShifterEmpiricalStrategyScaleXControlled;
class CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled;
class CSwcTTShifterStrategyDecorativeStitchPattern;
class CSwcTTShifterStrategyDependingOnDirectionAndScalings;
class CSwcTTShifterStrategyDependingOnDirectionOnly;
class CSwcTTShifterStrategyDependingOnOffsetX;
class CSwcTTShifterStrategyRegularPracticalStitchPattern;
class CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern;
class CSwcTTShifterStrategyScaleYOnlyStepStitchPattern;

class CSwcCoordDistributor : public oxf::OMReactive,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public ISwcCoordDistributor {
 public:
  // How a stitch's thread tension reaches the thread-tension axis.
  class ISwcThreadTensionHandler {
   public:
    virtual ~ISwcThreadTensionHandler() = default;
    virtual void applyTension(double& value, double& emphasis) = 0;
    virtual void publishTension(double& value, double& emphasis) = 0;
    virtual bool isActive() = 0;
  };
  // Moves the axis by the value's offset from the pattern's default tension;
  // the parameter stays as it is.
  class CSwcThreadTensionHiddenStrategy final : public ISwcThreadTensionHandler {
   public:
    void applyTension(double& value, double& emphasis) override;
    void publishTension(double& /*value*/, double& /*emphasis*/) override {}
    bool isActive() override { return true; }
  };
  // Sets the axis to the value itself and writes value x emphasis back into
  // the pattern's thread tension, so that the parameter shows it.
  class CSwcThreadTensionTransparentStrategy final : public ISwcThreadTensionHandler {
   public:
    void applyTension(double& value, double& emphasis) override;
    void publishTension(double& value, double& emphasis) override;
    bool isActive() override { return true; }
  };

  // The controller is not owned; none is an assertion failure, and so is a
  // controller without a configuration (the strategies need it). Fetches
  // the first command from the processor: the supply must exist first.
  CSwcCoordDistributor(ISewingController* controller, oxf::OMThread* thread);
  ~CSwcCoordDistributor() override;
  CSwcCoordDistributor(const CSwcCoordDistributor&) = delete;
  CSwcCoordDistributor& operator=(const CSwcCoordDistributor&) = delete;

  // ---- ISwcCoordDistributor ----
  void balanceClutchStitch(const USPI::TDualLayeredCommandPtr& command) override;
  void balanceStitch(const USPI::TDualLayeredCommandPtr& command) override;
  void balanceAndDistribute(const USPI::TDualLayeredCommandPtr& command) override;
  void publishTieUpStitches() override;
  bool fitCommandToNeedleBarRanges(const USPI::TDualLayeredCommandPtr& command, bool adjust) override;
  bool fitToNeedleBarRanges(double& value, bool adjust, bool& adjusted) override;
  USPI::TDualLayeredCommandPtr getLastCommand() override { return myLastCommand; }
  bool isInWindow() override;
  void finishTieUpStitches() override;
  void processAbsoluteCoords(const USPI::TDualLayeredCommandPtr& command) override;
  void processRelativeCoords(const USPI::TDualLayeredCommandPtr& command) override;
  void notifyEnterAbsoluteCoordsWindow() override;
  void notifyEnterRelativeCoordsWindow() override;
  void doUpdateCurrentStitch(std::int32_t stitch) override;
  void releaseDedicatedTieUpStitches(std::int32_t count) override { doReleaseDedicatedTieUpStitches(count); }
  void setInWindow(bool inWindow) override;
  void setLastCommand(const USPI::TDualLayeredCommandPtr& command) override { myLastCommand = command; }

  // ---- its own, in slot order ----
  virtual void handleReleaseDedicatedTieUpStitches(std::int32_t count);
  virtual void notifyCommandSupplier();
  // Accepted and ignored: nothing depends on it.
  virtual void setAxesFlag(bool /*flag*/) {}
  virtual void notifyOrientationAngleChanged(const PARI::TParameterConstPtr& parameter);
  virtual void enableDeclutchIfInvolved();
  virtual void applyDeclutchEnabled();
  virtual void applyThreadTension();
  // Sets the stitch-regulator blocking flag of the default axis, which never
  // reads it.
  virtual void setDefaultAxisFlag(bool flag);
  virtual void enterSilentMode();
  virtual void exitSilentMode();
  virtual void startCurrentCombination();
  virtual void doReleaseDedicatedTieUpStitches(std::int32_t count);
  virtual void doUpdateCurrentStitchImmediately(std::int32_t stitch);
  virtual void insertTieUpStitches(bool fromCurrent, const PARI::TParameterConstPtr& parameter,
                                   std::int32_t count);
  virtual void handOverLastCommand(std::int32_t count);
  virtual void restoreNeedleBarClutch();
  // Four triples of maximum stroke, lower and upper bound: needle position
  // X, needle position Y, fabric feed X, feed Y (upper feed Y follows feed
  // Y, balanced).
  virtual void setMaxDifferenceCoords(float s1, float l1, float u1, float s2, float l2, float u2, float s3,
                                      float l3, float u3, float s4, float l4, float u4, bool force);
  virtual void updateCurrentStitch(std::int32_t stitch);
  virtual void clearSupplierMark();

  // ---- called by the sewing worker ----
  // Starts the statechart (a refusal is traced and answered false), then
  // configures the axes and selects the shifter strategy by name.
  bool startBehavior() override;
  // Loads the strategies' tables and chooses the active command getter;
  // true only when every table loaded.
  bool configure();
  // The processor's pending feed goes to fabric feed X and feed Y; false
  // when there was none.
  bool takePendingFeed();
  void clearPendingFeed();
  void disableAxisMoves();
  void enableAxisMoves();
  void setDeclutchEnabled(bool enabled);
  // Fabric feed X back to its whole range (full) or to no range.
  void resetFabricFeedXRange(bool full);
  void passParameterToProcessor(const PARI::TParameterConstPtr& parameter);
  void selectShifterStrategy(const PARI::TParameterConstPtr& parameter);
  void selectDirectionalStrategy(const PARI::TParameterConstPtr& parameter);
  void saveNeedleBarClutch();
  void prepareTieUpStitches();
  void handleRestartSegment(std::int32_t stitch);
  void setKLVInsertSecuringStitchesIsActive(bool active);
  void setNeedleBarClutchState(bool state) noexcept { myNeedleBarClutchState = state; }
  bool getSupplierState();
  void setSupplierMark(bool mark);
  void doUpdatePresserFootPressure(float pressure);
  void doUpdateThreadTension();
  void doUpdateUpperFeedY();

  // The feed-Y move with the length-measurement correction.
  void calcYPosition(double y);
  void selectShifterStrategyByName();
  bool isStepStitchRatioReached();

  // ---- state, for the worker's and the tests' reading ----
  const USPI::TDualLayeredCommandPtr& getCurrentCommand() const noexcept { return myCurrentCommand; }
  ISwcCommandGetter* getActiveCommandGetter() const noexcept { return myActiveCommandGetter; }
  ISwcThreadTensionShifter* getShifterStrategy() const noexcept { return myShifterStrategy; }
  ISwcTTShifterStrategyDirectionalSewing* getDirectionalStrategy() const noexcept { return myDirectionalStrategy; }
  bool isHiddenHandlerSelected() const noexcept { return myThreadTensionHandler == myHiddenStrategy.get(); }
  bool getAbsoluteCoordsDistributed() const noexcept { return myAbsoluteCoordsDistributed; }
  bool getNeedleBarClutchState() const noexcept { return myNeedleBarClutchState; }
  bool getDeclutchEnabled() const noexcept { return myIsDeclutchEnabled; }
  float getNeedlePositionXActual() const noexcept { return myNeedlePositionXActual; }
  bool isInActive() const noexcept { return isIn(myActive); }
  bool isInSilent() const noexcept { return isIn(mySilent); }
  // The absolute table's count and remembered element start over (for tests,
  // which run many in one process).
  static void resetTraceTableCount() noexcept;

 private:
  using TLeaf = SYM::TLeaf<CSwcCoordDistributor>;
  using TComposite = SYM::TComposite<CSwcCoordDistributor>;
  // A composite that enters the leaf it was last left in.
  class CHistoryState final : public oxf::OMOrState {
   public:
    CHistoryState(CSwcCoordDistributor& owner, const char* name, oxf::OMOrState& parent)
        : OMOrState(name, parent, true), owner_(owner) {}

   protected:
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override { return owner_.onSewing(ev); }

   private:
    CSwcCoordDistributor& owner_;
  };

  // ---- statechart ----
  oxf::TakeEventStatus onSewing(oxf::OMEvent& ev);
  oxf::TakeEventStatus onActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSilent(oxf::OMEvent& ev);
  void enterAbsoluteCoordsWindow();
  void enterRelativeCoordsWindow();
  // Queues the event when none of its class is pending.
  template <class TEvent>
  void request(std::int32_t value);

  void applyNeedleBarClutch(bool engage);
  // Feeds of the current command to 0, and both feed axes to 0.
  void resetFeeds();
  void balanceFeeds(const USPI::TDualLayeredCommandPtr& command);
  void balanceFabricFeedX(double& value);
  void balanceFabricFeedY(double& value);
  void balanceUpperFeedY(float& value);
  // A clone of the last command with its penetration X: where the needle
  // went down, to 0.001 mm.
  USPI::TDualLayeredCommandPtr lastCommandWithPenetration();
  void traceAbsoluteTable(const USPI::TDualLayeredCommandPtr& command);
  void traceRelativeTable(const USPI::TDualLayeredCommandPtr& command);

  USPI::TDualLayeredCommandPtr myCurrentCommand;
  bool myAbsoluteCoordsDistributed = false;
  float myNeedlePositionXActual = 0.0F;
  float myNeedlePositionYActual = 0.0F;
  USPI::TDualLayeredCommandPtr myLastCommand;
  bool myIsDeclutchEnabled = false;
  bool myNeedleBarClutchState = false;
  PARI::TParameterConstPtr myTieUpParameter;
  std::unique_ptr<CSwcCommandGetter> myCommandGetter;
  std::unique_ptr<CSwcCommandGetterMixedSystem> myCommandGetterMixedSystem;
  std::unique_ptr<CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled> myEmpiricalNeedleStroke;
  std::unique_ptr<CSwcTTShifterEmpiricalStrategyScaleXControlled> myEmpiricalScaleX;
  std::unique_ptr<CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled> myEmpiricalThreadConsumption;
  std::unique_ptr<CSwcTTSNeedlePositionControlled> myNeedlePosition;
  std::unique_ptr<CSwcTTSTovelStrategyNeedleStrokeControlled> myTovelNeedleStroke;
  std::unique_ptr<CSwcTTSSignedNeedleStrokeControlled> mySignedNeedleStroke;
  std::unique_ptr<CSwcTTSUnsignedNeedleStrokeControlled> myUnsignedNeedleStroke;
  std::unique_ptr<CSwcTTShifterStrategyDecorativeStitchPattern> myDecorative;
  std::unique_ptr<CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern> myScaleXOnlyPractical;
  std::unique_ptr<CSwcTTShifterStrategyScaleYOnlyStepStitchPattern> myScaleYOnlyStep;
  std::unique_ptr<CSwcTTShifterStrategyRegularPracticalStitchPattern> myRegularPractical;
  std::unique_ptr<CSwcTTShifterStrategyDependingOnDirectionOnly> myDirectionOnly;
  std::unique_ptr<CSwcTTShifterStrategyDependingOnDirectionAndScalings> myDirectionAndScalings;
  std::unique_ptr<CSwcTTShifterStrategyDependingOnOffsetX> myOffsetX;
  std::unique_ptr<CSwcThreadTensionTransparentStrategy> myTransparentStrategy;
  std::unique_ptr<CSwcThreadTensionHiddenStrategy> myHiddenStrategy;
  ISewingController* mySewingController = nullptr;
  ISwcCommandGetter* myActiveCommandGetter = nullptr;
  ISwcTTShifterStrategyDirectionalSewing* myDirectionalStrategy = nullptr;
  ISwcThreadTensionHandler* myThreadTensionHandler = nullptr;
  ISwcThreadTensionShifter* myShifterStrategy = nullptr;
  ISwcThreadTensionShifter* myOffsetStrategy = nullptr;

  oxf::OMComponentState myRoot{*this, "CSwcCoordDistributor"};
  TComposite myWorking{*this, "working", myRoot, nullptr};
  CHistoryState mySewing{*this, "sewing", myWorking};
  TLeaf myActive{*this, "active", mySewing, &CSwcCoordDistributor::onActive};
  TLeaf mySilent{*this, "silent", mySewing, &CSwcCoordDistributor::onSilent};
};

}  // namespace SWC
