// The command supplier: the one object through which the sewing processor's
// facade obtains the next stitch for the sewing controller.
//
// It does not walk the stitch program itself. One of three generators is
// current (swc_command_generator.h): the regular command supplier with its
// stitch history and back-stepping, the add-on generator that inserts
// securing stitches, the tie-up generator. The supplier converts the command
// being executed into a processor command, asks the current generator for the
// next one and converts the answer into a dual-layered command (a move when
// the processor command is a dual-layered move, else a sew); it remembers
// the last two it handed out, and the last one as it was made, for sewing
// that resumes while that stitch waits at the machine (see
// `handOutWaitingStitchAgain`). It switches generators when securing or tie-up
// stitches are asked for, and relays the generators' notifications to the
// sewing controller through the user callback, when one is registered.
//
// Securing stitches are compiled from a copy of the stitch manager's utility
// pattern with the amount and break setting of the request: the stitch
// manager's cached pattern stays as loaded.
//
// One instance per process (`getInstance`, `destroyInstance`), used on the
// sewing controller's thread only.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/supply/uspi/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/swc_command_generator.h"

namespace USPI {
class IUniversalSewingProcessorUserCB;
}

namespace REZ {

class CSwcCommandSupplier;
class CSwcCommandSupplierAddOnStitches;
class CSwcCommandSupplierTieUpStitches;
class CUniversalSewingProcessorCB;
class IRezStitchManager;

class IRezCommandSupplier {
 public:
  virtual ~IRezCommandSupplier() = default;

  // ---- in slot order ----
  // False in regular sewing; else the combination is rewound to its start.
  virtual bool restartCombinationIfBackStepping() = 0;
  // Ends a tie-up run: false unless the tie-up generator is current.
  virtual bool stopTieUpStitches(double& firstEndValue, double& secondEndValue) = 0;
  virtual void prepareIfHistoryEmpty() = 0;
  // The stitch after the one being executed; none for none.
  virtual USPI::TDualLayeredCommandPtr getNextRezDualLayeredCommand(
      const USPI::TDualLayeredCommandPtr& executing) = 0;
  // The previous and last command again, after a change while a stitch is
  // in progress; false when the current generator has nothing new.
  virtual bool getUpdatedRezDualLayeredCommands(USPI::TDualLayeredCommandPtr& previous,
                                                USPI::TDualLayeredCommandPtr& last, bool shifted,
                                                const USPI::TDualLayeredCommandPtr& executing,
                                                std::int32_t parameterId, bool flag) = 0;
  // Back-stepping on (true), off (false) or not at all (no value), by the
  // parameter's value where the processor stands.
  virtual void applyBackSteppingParameter(std::int32_t parameterId) = 0;
  // Loads the tie-up pattern the value selects (0 none, 1 regular, 2 step
  // stitch, 3 decorative, 4 buttonhole; no value 1) into the tie-up generator.
  virtual void applyTieUpStitchParameter(const PARI::TParameterConstPtr& parameter) = 0;
  virtual void clearHistory() = 0;
  virtual bool hasMoveCommands() = 0;
  // A negative index is the stitch manager's loaded pattern; with `rebuild`
  // the history is prepared from that pattern.
  virtual void restartRegularSewing(std::int32_t patternIndex, bool rebuild) = 0;
  virtual bool prepareCommandListAtCurrentPosition() = 0;
  // By the mode parameter's id: on demand (578) or on the foot controller
  // backwards (620); nothing for a parameter without a value or another id.
  virtual void insertSecuringStitchesOnDemand(const USPI::TDualLayeredCommandPtr& executing,
                                              const USPI::TDualLayeredCommandPtr& resumeFrom,
                                              const PARI::TParameterConstPtr& mode) = 0;
  // Nothing in this supplier.
  virtual void notifySupplier(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
  virtual void insertSecuringStitchesBeforeThreadCutter(
      const USPI::TDualLayeredCommandPtr& executing) = 0;
  virtual void startTieUpStitches(const USPI::TDualLayeredCommandPtr& resumeFrom) = 0;
  virtual void setMaxHistoryStitches(std::int32_t count) = 0;
  // Anchors the current generator at the command; false without either.
  virtual bool setAnchorCommand(const USPI::TDualLayeredCommandPtr& command) = 0;
  virtual void addSegmentLength(float length) = 0;
  virtual bool restoreSavedGenerator() = 0;
  virtual void selectRegularGenerator(bool keepSaved) = 0;
  virtual void selectAddOnGenerator() = 0;
  virtual void selectTieUpGenerator(const USPI::TDualLayeredCommandPtr& resumeFrom) = 0;
  virtual void clearPendingFeed() = 0;
  virtual bool isNeedleBarClutchInvolved() = 0;
  virtual bool isFabricFeedXRangeUnrestricted() = 0;
  virtual void insertTieUpStitches(const USPI::TDualLayeredCommandPtr& executing,
                                   const USPI::TDualLayeredCommandPtr& resumeFrom, std::int32_t count) = 0;
  virtual void handOverLastCommand(const USPI::TDualLayeredCommandPtr& last,
                                   const USPI::TDualLayeredCommandPtr& current, std::int32_t count) = 0;
  virtual void prepareTieUpStitches(const USPI::TDualLayeredCommandPtr& last) = 0;
  virtual void releaseDedicatedTieUpStitches(std::int32_t count, const USPI::TDualLayeredCommandPtr& last) = 0;
  virtual bool getSupplierState() = 0;
  virtual void setSupplierMark(bool mark) = 0;
  // The stitch handed out last waits at the machine: its needle position
  // may be set, its feed and penetration are still to come. When sewing
  // resumes where it was handed out, the next request gets it once more
  // (its length is not reported a second time); false when no stitch waits.
  virtual bool handOutWaitingStitchAgain() = 0;
  // No stitch waits any more: the stitch program was rewound or restarted.
  virtual void forgetWaitingStitch() = 0;
};

class CRez2003CommandSupplier final : public CSwcCoordDistributorCB, public IRezCommandSupplier {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/crez2003commandsupplier";

  // Made on the first call with the callback holder (asserted present) and
  // the stitch manager; later calls return it.
  static CRez2003CommandSupplier* getInstance(CUniversalSewingProcessorCB* holder,
                                              IRezStitchManager* stitchManager);
  static void destroyInstance();

  // Registers itself with the three generators and makes the regular one
  // current. The stitch manager may be missing: then there are no utility
  // patterns and no combination to restart.
  CRez2003CommandSupplier(CUniversalSewingProcessorCB* holder, IRezStitchManager* stitchManager,
                          CSwcCommandSupplier& regular, CSwcCommandSupplierAddOnStitches& addOn,
                          CSwcCommandSupplierTieUpStitches& tieUp);
  ~CRez2003CommandSupplier() override;
  CRez2003CommandSupplier(const CRez2003CommandSupplier&) = delete;
  CRez2003CommandSupplier& operator=(const CRez2003CommandSupplier&) = delete;

  // ---- CSwcCoordDistributorCB: to the user callback, when there is one ----
  void onGeneratorFinished() override;
  void onBackSteppingActive() override;
  void onRegularSewing() override;
  void sendBoolParameter(std::int32_t parameterId, bool value) override;
  void publishParameter(const PARI::TParameterConstPtr& parameter) override;

  // ---- IRezCommandSupplier ----
  bool restartCombinationIfBackStepping() override;
  bool stopTieUpStitches(double& firstEndValue, double& secondEndValue) override;
  void prepareIfHistoryEmpty() override;
  USPI::TDualLayeredCommandPtr getNextRezDualLayeredCommand(
      const USPI::TDualLayeredCommandPtr& executing) override;
  bool getUpdatedRezDualLayeredCommands(USPI::TDualLayeredCommandPtr& previous,
                                        USPI::TDualLayeredCommandPtr& last, bool shifted,
                                        const USPI::TDualLayeredCommandPtr& executing,
                                        std::int32_t parameterId, bool flag) override;
  void applyBackSteppingParameter(std::int32_t parameterId) override;
  void applyTieUpStitchParameter(const PARI::TParameterConstPtr& parameter) override;
  void clearHistory() override;
  bool hasMoveCommands() override;
  void restartRegularSewing(std::int32_t patternIndex, bool rebuild) override;
  bool prepareCommandListAtCurrentPosition() override;
  void insertSecuringStitchesOnDemand(const USPI::TDualLayeredCommandPtr& executing,
                                      const USPI::TDualLayeredCommandPtr& resumeFrom,
                                      const PARI::TParameterConstPtr& mode) override;
  void notifySupplier(std::int32_t first, std::int32_t second, std::int32_t third) override;
  void insertSecuringStitchesBeforeThreadCutter(
      const USPI::TDualLayeredCommandPtr& executing) override;
  void startTieUpStitches(const USPI::TDualLayeredCommandPtr& resumeFrom) override;
  void setMaxHistoryStitches(std::int32_t count) override;
  bool setAnchorCommand(const USPI::TDualLayeredCommandPtr& command) override;
  void addSegmentLength(float length) override;
  bool restoreSavedGenerator() override;
  void selectRegularGenerator(bool keepSaved) override;
  void selectAddOnGenerator() override;
  void selectTieUpGenerator(const USPI::TDualLayeredCommandPtr& resumeFrom) override;
  // Nothing is held back for a later stitch: nothing to forget.
  void clearPendingFeed() override {}
  // The loaded stitches hold moves, which the needle-bar clutch makes.
  bool isNeedleBarClutchInvolved() override { return hasMoveCommands(); }
  bool isFabricFeedXRangeUnrestricted() override { return false; }
  // Starts the tie-up stitches, resuming from `resumeFrom`.
  void insertTieUpStitches(const USPI::TDualLayeredCommandPtr& executing,
                           const USPI::TDualLayeredCommandPtr& resumeFrom, std::int32_t count) override;
  void handOverLastCommand(const USPI::TDualLayeredCommandPtr& /*last*/,
                           const USPI::TDualLayeredCommandPtr& /*current*/, std::int32_t /*count*/) override {}
  void prepareTieUpStitches(const USPI::TDualLayeredCommandPtr& /*last*/) override {}
  void releaseDedicatedTieUpStitches(std::int32_t /*count*/, const USPI::TDualLayeredCommandPtr& /*last*/) override {}
  bool getSupplierState() override { return mark_; }
  void setSupplierMark(bool mark) override { mark_ = mark; }
  bool handOutWaitingStitchAgain() override;
  void forgetWaitingStitch() override;

  // ---- its own ----
  virtual void insertSecuringStitchesByDemandMode(const USPI::TDualLayeredCommandPtr& executing,
                                                  const USPI::TDualLayeredCommandPtr& resumeFrom,
                                                  const PARI::TParameterConstPtr& mode);
  virtual void insertSecuringStitchesByFootControllerMode(
      const USPI::TDualLayeredCommandPtr& executing,
      const USPI::TDualLayeredCommandPtr& resumeFrom, const PARI::TParameterConstPtr& mode);

  // The conversions between the two command records; none gives none.
  static USPI::TDualLayeredCommandPtr makeDualLayeredCommand(const RcCommandPtr& command);
  static RcCommandPtr makeRezCommand(const USPI::TDualLayeredCommandPtr& command);

  // For tests and diagnostics.
  ISwcCommandGenerator* getCurrentGenerator() const noexcept { return current_; }
  ISwcCommandGenerator* getSavedGenerator() const noexcept { return saved_; }
  const USPI::TDualLayeredCommandPtr& getLastCommand() const noexcept { return last_; }
  const USPI::TDualLayeredCommandPtr& getPreviousCommand() const noexcept { return previous_; }

 private:
  // One securing request: the break mode of the command being executed, the
  // pattern and its amount chosen by the mode; see the .cpp.
  struct SSecuringRequest;
  void insertSecuringStitches(const SSecuringRequest& request,
                              const USPI::TDualLayeredCommandPtr& executing,
                              const USPI::TDualLayeredCommandPtr& resumeFrom);
  USPI::IUniversalSewingProcessorUserCB* userCallback() const;
  void publishInsertSecuringOnThreadCut(bool value);

  USPI::TDualLayeredCommandPtr last_;
  // The stitch handed out last as it was made, before the machine balanced
  // or fitted it; handed out again once when `handOutAgain_` is set, after
  // which the length report that follows is dropped.
  USPI::TDualLayeredCommandPtr waiting_;
  bool handOutAgain_ = false;
  bool dropLength_ = false;
  bool mark_ = false;
  USPI::TDualLayeredCommandPtr previous_;
  ISwcCommandGenerator* saved_ = nullptr;
  CSwcCommandSupplier& regular_;
  CSwcCommandSupplierAddOnStitches& addOn_;
  CSwcCommandSupplierTieUpStitches& tieUp_;
  CUniversalSewingProcessorCB* holder_;
  IRezStitchManager* stitchManager_;
  ISwcCommandGenerator* current_ = nullptr;
};

}  // namespace REZ
