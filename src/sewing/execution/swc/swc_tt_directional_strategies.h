// Directional sewing: the pattern is sewn turned by its orientation angle
// (degrees), and the thread tension's emphasis follows the direction. The
// direction-only strategy reads the emphasis from one stored table keyed by
// the angle; the direction-and-scalings strategy divides the circle into
// eight angle sectors (sector n around n x 45 degrees), each with its own
// two-key table of stitch width and length, and blends the two sectors
// next to the angle: around 0, 90, 180 and 270 degrees a band of 10
// degrees on each side uses its sector alone, between a band and the next
// diagonal the blend moves linearly over 35 degrees.
//
// A stored table that the store did not hold contributes nothing: the
// stitch's emphasis stays as it came, the axis and the links are left
// alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "serialization/seri/complex_type.h"
#include "sewing/execution/swc/swc_thread_tension_strategy.h"

namespace PDU {
class CValueCorrection;
}

namespace SWC {

class ISwcTTShifterStrategyDirectionalSewing : public ISwcThreadTensionStrategy {
 public:
  explicit ISwcTTShifterStrategyDirectionalSewing(const CSwcConfiguration* configuration);

  bool reservedQuery(std::int32_t a, std::int32_t b, std::int32_t c) override = 0;
  virtual bool loadTables() = 0;
  // The one-key lookup.
  virtual void getCorrespondingThreadTensionValue(const double& key, double& value) = 0;
  virtual const char* getClassName() const = 0;
  virtual std::uint16_t getObjectId() const { return myInterfaceObjectId; }
  // The orientation angle of the pattern is the parameter's value.
  virtual void notifyOrientationAngleChanged(const PARI::TParameterConstPtr& parameter) = 0;
  virtual void setObjectId(std::uint16_t id) { myInterfaceObjectId = id; }

 private:
  std::uint16_t myInterfaceObjectId = 1;
};

class ISwcTTAAngleSector {
 public:
  ISwcTTAAngleSector() = default;
  ISwcTTAAngleSector(const ISwcTTAAngleSector&) = delete;
  ISwcTTAAngleSector& operator=(const ISwcTTAAngleSector&) = delete;
  virtual ~ISwcTTAAngleSector();
  // An assertion failure unless a sector answers it.
  virtual void getCorrespondingThreadTensionValue(const double& key, double& value);
  // None unless a sector has a table.
  virtual PDU::CValueCorrection* getCorrection();
};

// The angle sector N: its table is stored under "SWC_TTA_<N>_AngleSector".
template <int N>
class CSwcTTAAngleSector final : public SERI::IComplexType, public ISwcTTAAngleSector {
 public:
  CSwcTTAAngleSector();
  ~CSwcTTAAngleSector() override;

  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override;
  void describe(SERI::ISerContext& /*context*/) override {}
  std::uint16_t getObjectId() const override { return myObjectId; }
  void setObjectId(std::uint16_t id) override { myObjectId = id; }

  // Loads the sector's stored table; true.
  virtual bool loadTable();
  // The thread-tension axis's emphasis becomes the table's value of the
  // angle, when the parameter has one.
  virtual void notifyAngleChanged(const PARI::TParameterConstPtr& parameter);
  virtual bool reservedQuery(std::int32_t, std::int32_t, std::int32_t) { return false; }

  // The table's value of the key, when there is a table.
  void getCorrespondingThreadTensionValue(const double& key, double& value) override;
  PDU::CValueCorrection* getCorrection() override { return myCorrection.get(); }

 private:
  std::uint16_t myObjectId = 1;
  std::unique_ptr<PDU::CValueCorrection> myCorrection;
};

using CSwcTTA_0_AngleSector = CSwcTTAAngleSector<0>;
using CSwcTTA_1_AngleSector = CSwcTTAAngleSector<1>;
using CSwcTTA_2_AngleSector = CSwcTTAAngleSector<2>;
using CSwcTTA_3_AngleSector = CSwcTTAAngleSector<3>;
using CSwcTTA_4_AngleSector = CSwcTTAAngleSector<4>;
using CSwcTTA_5_AngleSector = CSwcTTAAngleSector<5>;
using CSwcTTA_6_AngleSector = CSwcTTAAngleSector<6>;
using CSwcTTA_7_AngleSector = CSwcTTAAngleSector<7>;

class CSwcTTShifterStrategyDependingOnDirectionOnly final : public SERI::IComplexType,
                                                            public ISwcTTShifterStrategyDirectionalSewing {
 public:
  explicit CSwcTTShifterStrategyDependingOnDirectionOnly(const CSwcConfiguration* configuration);
  ~CSwcTTShifterStrategyDependingOnDirectionOnly() override;

  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return "SWC_TTADirectionFactor"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  std::uint16_t getObjectId() const override { return myObjectId; }
  void setObjectId(std::uint16_t id) override { myObjectId = id; }

  bool loadTables() override;
  // The table's value of the current orientation angle into `emphasis`;
  // false, nothing written, before the table is loaded or while the angle
  // has no value.
  bool adjustThreadTension(double& value, double& emphasis) override;
  void getCorrespondingThreadTensionValue(const double& key, double& value) override;
  void notifyOrientationAngleChanged(const PARI::TParameterConstPtr& /*parameter*/) override {}
  bool reservedQuery(std::int32_t, std::int32_t, std::int32_t) override { return false; }

 private:
  std::uint16_t myObjectId = 1;
  std::unique_ptr<PDU::CValueCorrection> myCorrection;
};

class CSwcTTShifterStrategyDependingOnDirectionAndScalings final : public SERI::IComplexType,
                                                                   public ISwcTTShifterStrategyDirectionalSewing {
 public:
  explicit CSwcTTShifterStrategyDependingOnDirectionAndScalings(const CSwcConfiguration* configuration);
  ~CSwcTTShifterStrategyDependingOnDirectionAndScalings() override;

  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return "Tut gar Nix   SWC_TTADirectionFactor"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  std::uint16_t getObjectId() const override { return myObjectId; }
  void setObjectId(std::uint16_t id) override { myObjectId = id; }
  // The blended emphasis becomes the axis's, and the given parameter's
  // DEFAULT the emphasis times the thread tension's.
  virtual bool recalculateShift(const PARI::TParameterPtr& parameter);

  bool loadTables() override;
  // Selects the two sectors around the angle and the second one's weight.
  // Angles are brought into 0 ... 360 first; a parameter without a value
  // keeps the selection.
  void notifyOrientationAngleChanged(const PARI::TParameterConstPtr& parameter) override;
  // The blended emphasis into `emphasis`.
  bool adjustThreadTension(double& value, double& emphasis) override;
  // Not supported: an assertion failure.
  void getCorrespondingThreadTensionValue(const double& key, double& value) override;
  bool reservedQuery(std::int32_t, std::int32_t, std::int32_t) override { return false; }

  // The selection: sector indexes (-1 for none) and the weight.
  std::int32_t getFirstSectorIndex() const noexcept;
  std::int32_t getSecondSectorIndex() const noexcept;
  double getWeight() const noexcept { return myWeight; }

 private:
  // Whether both selected sectors have a stored table behind them.
  bool selectionIsUsable() const;
  bool blendedEmphasis(double& factor);
  std::int32_t indexOf(const ISwcTTAAngleSector* sector) const noexcept;

  double myWeight = 0.5;
  std::uint16_t myObjectId = 1;
  std::array<std::unique_ptr<ISwcTTAAngleSector>, 8> mySectors;
  ISwcTTAAngleSector* myFirstSector = nullptr;
  ISwcTTAAngleSector* mySecondSector = nullptr;
};

}  // namespace SWC
