// Thread-tension strategies: small objects that the coordinate distributor
// keeps for the whole run and asks, on the sewing controller's thread, how
// the upper-thread tension of a stitch should follow its geometry (stitch
// width and length, needle stroke, thread consumption, sewing direction).
// A strategy delivers its result in one of three ways: it sets the shift or
// the emphasis of the thread-tension axis itself, it hands a tension value
// or an emphasis back from `adjustThreadTension`, or it writes the pattern's
// thread tension into the processor's control links.
//
// This file holds what every strategy shares: the strategy and shifter
// bases with their geometry helpers, the keyed shift tables of the
// configuration (read afresh at each use), the empirical shift table and
// the two-key lookup faked in a one-key correction table; and the two
// two-key tables. A correction table that the store did not hold
// contributes nothing: its lookups answer false and write nothing.
//
// Threads: the sewing controller's thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "serialization/seri/complex_type.h"

namespace PDU {
class CValueCorrection;
}

namespace SWC {

class CSwcConfiguration;

// Loads the stored correction table of the name (object id 1); a table the
// store did not hold is traced as an error, once. An allocation that yields
// nothing is an assertion failure with the source.
std::unique_ptr<PDU::CValueCorrection> loadCorrectionTable(const std::string& name, const char* source);

// The keyed shift tables of the configuration.
enum class EShiftTable : std::uint8_t { ePracticalStitch, eDecorativeStitch, eStepStitch };

class ISwcThreadTensionStrategy : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  // The configuration is not owned; none is an assertion failure.
  explicit ISwcThreadTensionStrategy(const CSwcConfiguration* configuration);
  ~ISwcThreadTensionStrategy() override;
  ISwcThreadTensionStrategy(const ISwcThreadTensionStrategy&) = delete;
  ISwcThreadTensionStrategy& operator=(const ISwcThreadTensionStrategy&) = delete;

  // The needle moves from one needle position X (mm) to another.
  virtual void notifyNewNeedlePosition(float oldPosition, float newPosition);
  // The theoretical thread consumption of the coming stitch (mm).
  virtual void notifyNewThreadConsumption(float consumptionMm);
  // The strategy's contribution to the stitch's tension value and
  // emphasis; the base writes nothing and answers false.
  virtual bool adjustThreadTension(double& value, double& emphasis);
  virtual bool notifyScaleChanged(const PARI::TParameterPtr& parameter);
  // The strategy has just become the current one.
  virtual void activate();
  virtual bool reservedQuery(std::int32_t a, std::int32_t b, std::int32_t c);

  // The shift of the keyed table for the key, written into `value` (which
  // the caller sets before); true.
  bool lookUpShiftTable(EShiftTable table, double key, double& value) const;

 protected:
  // The needle-position-X axis's maximum range (upper minus lower), 5.5
  // without the axis.
  static void getStitchWidthRange(double& range);
  // The feed-Y axis's maximum upper value, 5 without the axis.
  static void getStitchLengthMax(double& length);
  // The stitch width (SEW_SCALE_X x the width range) and length
  // (SEW_SCALE_Y x the length maximum) of the current pattern, in mm; 0 for
  // a scale without a value. Not rounded.
  static void getStitchWidthAndLength(double& width, double& length);
  // One step of a keyed table: with `interpolated` the value between the
  // interval's keys (the lower key's value at or below it), else the upper
  // key's value.
  static void interpolateShift(double x0, double x, double x1, double y0, double& y, double y1,
                               bool interpolated);
  // The two-key lookup faked in the correction table; false, nothing
  // written, without a usable table.
  static bool getCorrespondingThreadTensionValue(const double& key1, const double& key2, double& value,
                                                 const PDU::CValueCorrection* correction);

  // The pattern's control input of the id at the current element; none
  // without a processor.
  static PARI::TParameterConstPtr getCurrentParameter(std::int32_t id);
  // A writable copy of the current control input of the id; none when there
  // is no such input.
  static PARI::TParameterPtr copyCurrentParameter(std::int32_t id);
  // The value (TEMP with fallback) of a parameter that has one and is of
  // the id; false, nothing written, otherwise.
  static bool numericValue(const PARI::TParameterConstPtr& parameter, std::int32_t id, double& value);
  // Hands the value to the processor's control link at the current element.
  static void setControlLinkValue(const PARI::TParameterPtr& parameter, bool force, std::int32_t layer);
  // Whether the correction table is there and loaded whole.
  static bool isUsable(const PDU::CValueCorrection* correction);

  const CSwcConfiguration* myConfiguration;
};

class ISwcThreadTensionShifter : public ISwcThreadTensionStrategy {
 public:
  explicit ISwcThreadTensionShifter(const CSwcConfiguration* configuration);

  // The empirical shift of the key: the key rounded to a whole number
  // (halves up) and held in 0 ... 9 selects the configured value.
  virtual void getCorrespondigEmpiricalThreadTensionShiftValue(const double& key, double& value);
  // Recomputes and applies the shift after a parameter change; the base
  // answers false.
  virtual bool recalculateShift(const PARI::TParameterPtr& parameter);

  float getEmphasis() const noexcept { return myEmphasis; }
  void setEmphasis(float emphasis) noexcept { myEmphasis = emphasis; }

 protected:
  float myEmphasis = 0.1F;
  const CSwcConfiguration* myShifterConfiguration;
};

class ISwcThreadTensionTable {
 public:
  ISwcThreadTensionTable() = default;
  ISwcThreadTensionTable(const ISwcThreadTensionTable&) = delete;
  ISwcThreadTensionTable& operator=(const ISwcThreadTensionTable&) = delete;
  virtual ~ISwcThreadTensionTable();
  // A two-key lookup; the base answers false and writes nothing.
  virtual bool getCorrespondingThreadTensionValue(const double& key1, const double& key2, double& value);
};

// A two-key table kept in a one-key correction table: each block of ten
// keys is one row of the first key, the second key runs inside the block.
class CSwcFakedTwoDimensionTable final : public ISwcThreadTensionTable {
 public:
  CSwcFakedTwoDimensionTable();
  ~CSwcFakedTwoDimensionTable() override;

  // Loads the stored correction table of the class name (object id 1);
  // true. A table the store did not hold is traced as an error, once.
  bool loadTable(const std::string& name);
  // False, nothing written, while no usable table is loaded.
  bool getCorrespondingThreadTensionValue(const double& key1, const double& key2, double& value) override;
  const PDU::CValueCorrection* getCorrection() const noexcept { return myCorrection.get(); }

 private:
  std::unique_ptr<PDU::CValueCorrection> myCorrection;
};

// A stored table of float keys and values that holds data but offers no
// lookup: both lookups trace and answer false.
class CSwcThreadTensionTable final : public SERI::IComplexType, public ISwcThreadTensionTable {
 public:
  static constexpr const char* kClassName = "SWC_TTARegPractical";

  // The keys and values, as the map attribute reads them (a key that is no
  // number is left out; a repeated key keeps its last value).
  class CTable final {
   public:
    void clear() noexcept { myEntries.clear(); }
    void add(float key, float value);
    auto begin() const { return myEntries.begin(); }
    auto end() const { return myEntries.end(); }
    std::size_t size() const noexcept { return myEntries.size(); }

   private:
    std::map<float, float> myEntries;
  };

  CSwcThreadTensionTable() = default;

  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return myObjectId; }
  void setObjectId(std::uint16_t id) override { myObjectId = id; }

  // Reads nothing; true.
  bool loadTable() { return true; }
  bool getCorrespondingThreadTensionValue(const double& key1, const double& key2, double& value) override;
  const CTable& getTable() const noexcept { return myTable; }
  // For tables made in code.
  CTable& getTable() noexcept { return myTable; }

 private:
  CTable myTable;
  std::uint16_t myObjectId = 1;
};

}  // namespace SWC
