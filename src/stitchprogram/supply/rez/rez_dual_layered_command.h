// `CRezDualLayeredCommand`: the sewing processor's record of one stitch for
// the sewing controller (see stitchprogram/supply/uspi/rez_dual_layered_command.h).
//
// Records come from a paged pool of their own, which the package's start-up
// series builds; the last release returns the block. Feeds outside
// [-1000, 1000] are reported and become 0 when a record is made (the setters
// store what they are given); a type of 0 or below is an impossible state.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "stitchprogram/supply/uspi/rez_dual_layered_command.h"

namespace REZ {

class CRezDualLayeredCommand final
    : public USPI::IRezDualLayeredCommand,
      public MMU::CPagePooled<CRezDualLayeredCommand, "CRezDualLayeredCommand"> {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cuspduallayeredcommand";

  // A new record that nobody holds yet. Mind the order: X distance before
  // the feeds, fabric feed Y before X.
  static USPI::TDualLayeredCommandPtr create(std::int32_t type, double absoluteX,
                                             double xDistanceToNextAbsX, double fabricFeedY,
                                             double fabricFeedX);

  CRezDualLayeredCommand(std::int32_t type, double absoluteX, double xDistanceToNextAbsX,
                         double fabricFeedY, double fabricFeedX);
  ~CRezDualLayeredCommand() override;
  CRezDualLayeredCommand(const CRezDualLayeredCommand&) = delete;
  CRezDualLayeredCommand& operator=(const CRezDualLayeredCommand&) = delete;

  void addRef() override;
  USPI::TDualLayeredCommandPtr clone() const override;
  double getMyAbsoluteX() const override { return myAbsoluteX; }
  std::int32_t getMyBreakAtEnd() const override { return myBreakAtEnd; }
  double getMyFabricFeedX() const override { return myFabricFeedX; }
  double getMyFabricFeedY() const override { return myFabricFeedY; }
  float getMyAuxiliaryValue1() const override { return myAuxiliaryValue1; }
  float getMyAuxiliaryValue2() const override { return myAuxiliaryValue2; }
  bool getMyBreakFlag() const override { return myBreakFlag; }
  bool getMyAuxiliaryFlag() const override { return myAuxiliaryFlag; }
  double getMyInitialAbsoluteX() const override { return myInitialAbsoluteX; }
  float getMyExtraValue() const override { return myExtraValue; }
  std::int32_t getMyCommandType() const override { return myCommandType; }
  double getMyXDistanceToNextAbsX() const override { return myXDistanceToNextAbsX; }
  void release() override;
  void setMyAbsoluteX(double value) override { myAbsoluteX = value; }
  void setMyBreakAtEnd(std::int32_t value) override { myBreakAtEnd = value; }
  void setMyFabricFeedX(double value) override { myFabricFeedX = value; }
  void setMyFabricFeedY(double value) override { myFabricFeedY = value; }
  void setMyBreakFlag(bool value) override { myBreakFlag = value; }
  void setMyInitialAbsoluteX(double value) override { myInitialAbsoluteX = value; }
  void setMyExtraValue(float value) override { myExtraValue = value; }
  void setMyCommandType(std::int32_t value) override { myCommandType = value; }
  void setMyXDistanceToNextAbsX(double value) override { myXDistanceToNextAbsX = value; }
  double getPenetrationX() const override { return myPenetrationX; }
  void setPenetrationX(double value) override { myPenetrationX = value; }
  void setTieUpMark(std::int32_t mark) override { myTieUpMark = mark; }
  std::int32_t getTieUpMark() const noexcept { return myTieUpMark; }

  std::uint16_t getRefCount() const noexcept { return refCount_; }

 private:
  double myAbsoluteX;
  std::int32_t myBreakAtEnd = 0;
  double myFabricFeedX;
  double myFabricFeedY;
  float myAuxiliaryValue1 = 0.0F;
  float myAuxiliaryValue2 = 0.0F;
  bool myBreakFlag = false;
  bool myAuxiliaryFlag = false;
  double myInitialAbsoluteX;
  float myExtraValue = -1.0F;
  std::int32_t myCommandType;
  double myXDistanceToNextAbsX;
  double myPenetrationX = 0.0;
  std::int32_t myTieUpMark = 0;
  std::uint16_t refCount_ = 0;
};

}  // namespace REZ
