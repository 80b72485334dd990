// The shifters that take the thread-tension shift from the geometry of the
// current pattern: its stitch width (SEW_SCALE_X x the needle's range), its
// stitch length (SEW_SCALE_Y x the feed's maximum) and its sideways offset.
//
// The one-key shifters (step, practical and decorative stitch) look the
// shift up in a keyed table of the configuration, with the fixed factors 9
// (width) and 6 (length), and write it as the DEFAULT of the pattern's
// thread tension into the control links, unless the sewer has set the
// tension by hand (a TEMP value). The regular practical-stitch shifter
// looks the tension itself up in a two-key table of width and length, and
// keeps a deviation the sewer has set in proportion to the table; the
// offset shifter looks an emphasis up by offset and length. The two-key
// tables are stored correction tables: one the store did not hold
// contributes nothing (the stitch's value and emphasis stay as they came,
// the axis and the links are left alone).
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"
#include "sewing/execution/swc/swc_thread_tension_strategy.h"

namespace SWC {

// What the three one-key shifters share: the table, the scale parameter and
// its factor, and the heads of their traces.
class ASwcOneKeyShifter : public ISwcThreadTensionShifter {
 public:
  struct SKind {
    EShiftTable table;
    std::int32_t scaleId;
    double factor;
    const char* lookupHead;
    const char* notifyHead;
  };

  ASwcOneKeyShifter(const CSwcConfiguration* configuration, const SKind& kind);

  // Writes the shift of the parameter's scale into the DEFAULT of the
  // pattern's thread tension; false (nothing written) without a thread
  // tension, while it holds a TEMP value, or for a parameter without a
  // value or of another id.
  bool notifyScaleChanged(const PARI::TParameterPtr& parameter) override;
  // The notification with the current scale parameter.
  void activate() override;
  // The keyed table's shift; true.
  virtual bool getCorrespondingThreadTensionValue(const double& key, double& value);

 private:
  SKind myKind;
};

class CSwcTTShifterStrategyScaleYOnlyStepStitchPattern final : public ASwcOneKeyShifter {
 public:
  explicit CSwcTTShifterStrategyScaleYOnlyStepStitchPattern(const CSwcConfiguration* configuration);
};

class CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern final : public ASwcOneKeyShifter {
 public:
  explicit CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern(const CSwcConfiguration* configuration);
};

class CSwcTTShifterStrategyDecorativeStitchPattern final : public ASwcOneKeyShifter {
 public:
  explicit CSwcTTShifterStrategyDecorativeStitchPattern(const CSwcConfiguration* configuration);
};

// What the two two-key shifters share: the stored class name that names
// their correction table, the faked two-key table and the table that is
// never made active.
class ASwcTwoKeyShifter : public ISwcThreadTensionShifter, public SERI::IComplexType {
 public:
  ASwcTwoKeyShifter(const CSwcConfiguration* configuration, const char* className, const char* source);

  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return myClassName; }
  void describe(SERI::ISerContext& /*context*/) override {}
  std::uint16_t getObjectId() const override { return myObjectId; }
  void setObjectId(std::uint16_t id) override { myObjectId = id; }

  // The two-key lookup through the active table, traced; true, nothing
  // written, without an active table.
  virtual bool getCorrespondingThreadTensionValue(const double& key1, const double& key2, double& value);
  // The practical-stitch table's shift (answered nowhere).
  virtual void getCorrespondingThreadTensionValue(const double& key, double& value);
  // An operation this shifter does not support: an assertion failure.
  [[noreturn]] virtual void notSupported();

  // Loads the class's correction table; true when both tables loaded.
  bool loadTables();

 protected:
  // Whether the active table has a stored table behind it.
  bool hasUsableTable() const;
  bool lookUp(double key1, double key2, double& value);

  std::uint16_t myObjectId = 1;
  CSwcFakedTwoDimensionTable myFakedTable;
  CSwcThreadTensionTable myThreadTensionTable;
  ISwcThreadTensionTable* myActiveTable;

 private:
  const char* myClassName;
  const char* mySource;
};

class CSwcTTShifterStrategyRegularPracticalStitchPattern final : public ASwcTwoKeyShifter {
 public:
  explicit CSwcTTShifterStrategyRegularPracticalStitchPattern(const CSwcConfiguration* configuration);

  // The table's tension (in tenths) of the stitch's width and length into
  // `value`; the emphasis stays.
  bool adjustThreadTension(double& value, double& emphasis) override;
  // `recalculateShift` with the current SEW_SCALE_X.
  void activate() override;
  // The table's tension becomes the DEFAULT of the pattern's thread
  // tension and a deviation the sewer set follows it in proportion; while
  // the strategy is hidden, only the axis's shift moves.
  bool recalculateShift(const PARI::TParameterPtr& parameter) override;
  // Records the current width and length; the next recalculation is a
  // first one.
  void initLastScales();

 private:
  // Width and length rounded to 0.05 and the table's tension for them.
  bool widthLengthAndShift(double& width, double& length, double& shift);

  bool myIsFirstRecalculation = true;
  double myLastScaleX = 0.0;
  double myLastScaleY = 0.0;
};

class CSwcTTShifterStrategyDependingOnOffsetX final : public ASwcTwoKeyShifter {
 public:
  explicit CSwcTTShifterStrategyDependingOnOffsetX(const CSwcConfiguration* configuration);

  // The table's factor of offset and length, the offset scaled by the
  // restricted range's share of the machine range, into `emphasis`.
  bool adjustThreadTension(double& value, double& emphasis) override;
  // `recalculateShift` with a copy of the current SEW_OFFSET_X.
  void activate() override;
  // The factor (offset not scaled) becomes the axis's emphasis, and the
  // given parameter's DEFAULT the factor times the thread tension's.
  bool recalculateShift(const PARI::TParameterPtr& parameter) override;

 private:
  bool factorOf(bool withRange, double& factor);
};

}  // namespace SWC
