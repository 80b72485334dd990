// The shifters that set the thread-tension axis's shift from the needle's
// movement or from the thread a stitch consumes, as soon as the coordinate
// distributor reports it: four by a fixed formula from the needle positions
// (mm) before and after the move, three from the empirical shift table of
// the configuration. They act only through the axis's `setOffset`: their
// `adjustThreadTension` keeps the base's answer (false, nothing written).
// 9 mm is the full needle stroke (-4.5 to +4.5).
#pragma once

#include "sewing/execution/swc/swc_thread_tension_strategy.h"

namespace SWC {

// emphasis x |old - new| / 9.
class CSwcTTSUnsignedNeedleStrokeControlled final : public ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
  void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
  void activate() override {}
};

// emphasis x (old - new) / 9: a move to the right gives a negative shift.
class CSwcTTSSignedNeedleStrokeControlled final : public ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
  void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
  void activate() override {}
};

// Stepped by the stroke: 0 up to 1 mm, 0.05 up to 2 mm, 0.075 up to 6 mm,
// 0.1 beyond; the emphasis is not used.
class CSwcTTSTovelStrategyNeedleStrokeControlled final : public ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
  void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
  void activate() override {}
};

// emphasis x (new + 4.5) / 9: 0 at the leftmost position, the full emphasis
// at the rightmost.
class CSwcTTSNeedlePositionControlled final : public ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
  void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
  void activate() override {}
};

// The empirical shift of the stroke |old - new|.
class CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled final : public ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
  void notifyNewNeedlePosition(float oldPosition, float newPosition) override;
  void activate() override {}
};

// The empirical shift of the stitch's thread consumption (mm).
class CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled final : public ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
  void notifyNewThreadConsumption(float consumptionMm) override;
  void activate() override {}
};

// The empirical shift of SEW_SCALE_X's value. Its reaction is an operation
// of its own: the scale notification through the strategy interface keeps
// the base's answer (false).
class CSwcTTShifterEmpiricalStrategyScaleXControlled final : public ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
  using ISwcThreadTensionShifter::notifyScaleChanged;
  void activate() override {}
  // Nothing for a parameter without a value or of another id.
  virtual void notifyScaleChanged(const PARI::TParameterConstPtr& parameter);
};

}  // namespace SWC
