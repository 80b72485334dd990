// `IRezDualLayeredCommand`: one stitch as the sewing controller executes it,
// a sew or a move with the needle's absolute X and the two fabric feeds, and
// the break-at-end marks that steer the end of a pattern.
//
// The record is shared: every holder keeps it through `TDualLayeredCommandPtr`
// (a counted pointer), and the last release ends it. Records are made by the
// sewing processor (its make operation, or `clone`) and used on the sewing
// controller's thread.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"

namespace USPI {

class IRezDualLayeredCommand;
using TDualLayeredCommandPtr = MMU::CRcPtr<IRezDualLayeredCommand>;

// The command types a record carries: a stitch and a transport without one.
enum EDualLayeredCommandType : std::int32_t {
  eDualLayeredSew = 10,
  eDualLayeredMove = 11,
};

class IRezDualLayeredCommand {
 public:
  virtual ~IRezDualLayeredCommand() = default;

  // ---- in slot order ----
  virtual void addRef() = 0;
  // A new record with this one's type, positions, feeds and break marks; its
  // auxiliary values are 0 and nobody holds it yet.
  virtual TDualLayeredCommandPtr clone() const = 0;
  virtual double getMyAbsoluteX() const = 0;
  // The break-at-end mode at this stitch: 0 none, else 1, 2 or 3.
  virtual std::int32_t getMyBreakAtEnd() const = 0;
  virtual double getMyFabricFeedX() const = 0;
  virtual double getMyFabricFeedY() const = 0;
  virtual float getMyAuxiliaryValue1() const = 0;
  virtual float getMyAuxiliaryValue2() const = 0;
  // True when the break mode came from the pattern's own break-at-end setting.
  virtual bool getMyBreakFlag() const = 0;
  virtual bool getMyAuxiliaryFlag() const = 0;
  virtual double getMyInitialAbsoluteX() const = 0;
  virtual float getMyExtraValue() const = 0;
  virtual std::int32_t getMyCommandType() const = 0;
  virtual double getMyXDistanceToNextAbsX() const = 0;
  virtual void release() = 0;
  virtual void setMyAbsoluteX(double value) = 0;
  virtual void setMyBreakAtEnd(std::int32_t value) = 0;
  virtual void setMyFabricFeedX(double value) = 0;
  virtual void setMyFabricFeedY(double value) = 0;
  virtual void setMyBreakFlag(bool value) = 0;
  virtual void setMyInitialAbsoluteX(double value) = 0;
  virtual void setMyExtraValue(float value) = 0;
  virtual void setMyCommandType(std::int32_t value) = 0;
  virtual void setMyXDistanceToNextAbsX(double value) = 0;
  // Where the needle really went down for this stitch (mm); the supply
  // resumes tie-up and hand-over from it. 0 until set; not cloned.
  virtual double getPenetrationX() const = 0;
  virtual void setPenetrationX(double value) = 0;
  // 1 when tie-up stitches start from this command while it executes, 0
  // when they start after it; not cloned.
  virtual void setTieUpMark(std::int32_t mark) = 0;
};

}  // namespace USPI
