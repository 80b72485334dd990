// `ISwcCoordDistributor`: how the clock generator and the command getters
// reach the coordinate distributor, so that they can be built and driven
// before the distributor itself exists. The distributor says what each
// operation does; the five with a body here do nothing by default, so an
// implementation that does not override them accepts the clock generator's
// window instants and region reports and ignores them.
//
// Commands travel as counted pointers; every operation runs on the sewing
// controller's thread.
#pragma once

#include <cstdint>

#include "stitchprogram/supply/uspi/rez_dual_layered_command.h"

namespace SWC {

class ISwcCoordDistributor {
 public:
  virtual ~ISwcCoordDistributor() = default;

  virtual void balanceClutchStitch(const USPI::TDualLayeredCommandPtr& command) = 0;
  virtual void balanceStitch(const USPI::TDualLayeredCommandPtr& command) = 0;
  virtual void balanceAndDistribute(const USPI::TDualLayeredCommandPtr& command) = 0;
  // Republishes the pending tie-up-stitch count.
  virtual void publishTieUpStitches() {}
  virtual bool fitCommandToNeedleBarRanges(const USPI::TDualLayeredCommandPtr& command, bool adjust) = 0;
  virtual bool fitToNeedleBarRanges(double& value, bool adjust, bool& adjusted) = 0;
  virtual USPI::TDualLayeredCommandPtr getLastCommand() = 0;
  // Whether the upper shaft is in the relative-coordinates region.
  virtual bool isInWindow() = 0;
  virtual void finishTieUpStitches() = 0;
  virtual void processAbsoluteCoords(const USPI::TDualLayeredCommandPtr& command) = 0;
  virtual void processRelativeCoords(const USPI::TDualLayeredCommandPtr& command) = 0;
  // The absolute-coordinates instant of a stitch has come (the feeds).
  virtual void notifyEnterAbsoluteCoordsWindow() {}
  // The relative-coordinates instant of a stitch has come (the next stitch).
  virtual void notifyEnterRelativeCoordsWindow() {}
  virtual void doUpdateCurrentStitch(std::int32_t /*stitch*/) {}
  virtual void releaseDedicatedTieUpStitches(std::int32_t count) = 0;
  // The coordinate region: true inside the trigger window (relative
  // coordinates due next), false outside.
  virtual void setInWindow(bool /*inWindow*/) {}
  virtual void setLastCommand(const USPI::TDualLayeredCommandPtr& command) = 0;
};

}  // namespace SWC
