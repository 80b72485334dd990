// The command getters: how the coordinate distributor pulls the next stitch
// from the sewing processor and hands it back for execution.
//
// `CSwcCommandGetterMixedSystem` fetches one dual-layered command per trigger
// (needle position and both feeds in one record), clamps and fits its needle
// position, reports the stitch length and the thread tension and hands it to
// the distributor as a sew or a move. `CSwcCommandGetter` works on separated
// commands, one for the absolute and one for the relative coordinates, which
// the processor turns into each other in place.
//
// The getter keeps the coordinate region the clock generator last reported
// (1 inside the trigger window, relative coordinates due next; 0 outside);
// update requests choose their behaviour by it. Everything runs on the sewing
// controller's thread; no locks.
#pragma once

#include <cstdint>

#include "stitchprogram/supply/uspi/rez_dual_layered_command.h"

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

class ISewingController;
class ISwcCoordDistributor;

class ISwcCommandGetter {
 public:
  // The separated command types (the dual-layered ones are 10 and 11).
  static constexpr std::int32_t eSewDualLayeredAbsoluteCoord = 20;
  static constexpr std::int32_t eMoveDualLayeredAbsoluteCoord = 30;
  static constexpr std::int32_t eSewDualLayeredRelativeCoord = 21;
  static constexpr std::int32_t eMoveDualLayeredRelativeCoord = 31;

  // Neither is owned; a missing controller, then a missing distributor, is
  // an assertion failure.
  ISwcCommandGetter(ISewingController* controller, ISwcCoordDistributor* distributor);
  virtual ~ISwcCommandGetter() = default;
  ISwcCommandGetter(const ISwcCommandGetter&) = delete;
  ISwcCommandGetter& operator=(const ISwcCommandGetter&) = delete;

  // ---- in slot order ----
  virtual void startCombination(USPI::TDualLayeredCommandPtr& command) = 0;
  // An update request for the command in progress.
  virtual void updateCurrentStitch(USPI::TDualLayeredCommandPtr& command, std::int32_t stitch) = 0;
  virtual std::int32_t getCoordRegion() { return myCoordRegion; }
  virtual bool isBreakAtEndSituation() { return false; }
  virtual void getNextCommand(USPI::TDualLayeredCommandPtr& command) = 0;
  virtual void prepareRelativeCommand(USPI::TDualLayeredCommandPtr& command) = 0;

  void setCoordRegion(bool inWindow) noexcept { myCoordRegion = inWindow ? 1 : 0; }
  void setKLVInsertSecuringStitchesIsActive(bool active) noexcept { myKLVInsertSecuringStitchesIsActive = active; }
  bool getKLVInsertSecuringStitchesIsActive() const noexcept { return myKLVInsertSecuringStitchesIsActive; }
  void setSkipStitchLength(bool skip) noexcept { mySkipStitchLength = skip; }
  bool getSkipStitchLength() const noexcept { return mySkipStitchLength; }

 protected:
  // Fetches an update of the distributor's last command from the processor:
  // only when the processor is ready and the current segment index is not
  // negative; in the window unless the controller vetoes. True when both
  // commands came back.
  bool fetchUpdate(USPI::TDualLayeredCommandPtr& first, USPI::TDualLayeredCommandPtr& second,
                   std::int32_t index, bool relative);

  ISewingController& itsISewingController;
  ISwcCoordDistributor& itsISwcCoordDistributor;
  USPI::TDualLayeredCommandPtr myCommandActual;

 private:
  bool myKLVInsertSecuringStitchesIsActive = false;
  bool mySkipStitchLength = false;
  std::int32_t myCoordRegion = 0;
};

class CSwcCommandGetterMixedSystem final : public ISwcCommandGetter {
 public:
  using ISwcCommandGetter::ISwcCommandGetter;

  void startCombination(USPI::TDualLayeredCommandPtr& command) override;
  void updateCurrentStitch(USPI::TDualLayeredCommandPtr& command, std::int32_t stitch) override;
  bool isBreakAtEndSituation() override;
  void getNextCommand(USPI::TDualLayeredCommandPtr& command) override;
  // The dual-layered command already holds the relative coordinates.
  void prepareRelativeCommand(USPI::TDualLayeredCommandPtr& /*command*/) override {}

  // Fetches, corrects, reports and hands over the next command; empty when
  // nothing was fetched.
  USPI::TDualLayeredCommandPtr processTrigger();
  void updateScenarioForAbsCoordRegion(std::int32_t stitch);
  void updateScenarioForRelCoordRegion(USPI::TDualLayeredCommandPtr& command, std::int32_t stitch);

 private:
  void correctAbsoluteX(USPI::IUniversalSewingProcessor& processor);
  void reportStitchLength();
};

class CSwcCommandGetter final : public ISwcCommandGetter {
 public:
  using ISwcCommandGetter::ISwcCommandGetter;

  void startCombination(USPI::TDualLayeredCommandPtr& command) override;
  void updateCurrentStitch(USPI::TDualLayeredCommandPtr& command, std::int32_t stitch) override;
  void getNextCommand(USPI::TDualLayeredCommandPtr& command) override;
  void prepareRelativeCommand(USPI::TDualLayeredCommandPtr& command) override;
};

}  // namespace SWC
