// One fabric thickness range of the needle position X axis and the
// upper-shaft window in which the axis may move the needle while the presser
// foot stands in that range ("UMSWindow", "FabricThicknessMin",
// "FabricThicknessMax"). Every entry of the axis shares the axis's one window
// trigger; activating an entry points that trigger at the entry's window.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "serialization/seri/complex_type.h"

namespace UHD {
class CStepperCmdTriggerUMSRestricted;
}

namespace NPXOM2 {

class CStepperCmdTriggerThickness final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CStepperCmdTriggerThickness";

  CStepperCmdTriggerThickness() = default;
  CStepperCmdTriggerThickness(std::string window, float minimum, float maximum)
      : UMSWindow(std::move(window)), FabricThicknessMin(minimum), FabricThicknessMax(maximum) {}

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  float getFabricThicknessMin() const noexcept { return FabricThicknessMin; }
  float getFabricThicknessMax() const noexcept { return FabricThicknessMax; }
  const std::string& getUMSWindow() const noexcept { return UMSWindow; }
  // The axis's shared trigger (not owned).
  void setTrigger(UHD::CStepperCmdTriggerUMSRestricted* trigger) noexcept { trigger_ = trigger; }
  // The shared trigger waits for this entry's window from now on (once the
  // command it holds, if any, has ended). Nothing without a trigger.
  void activate();
  // Sort order: by FabricThicknessMin, ascending.
  static bool isLessByMinimum(const CStepperCmdTriggerThickness* a, const CStepperCmdTriggerThickness* b) noexcept {
    return a->FabricThicknessMin < b->FabricThicknessMin;
  }

  std::string UMSWindow;
  float FabricThicknessMin = 0.0F;
  float FabricThicknessMax = 0.0F;

 private:
  UHD::CStepperCmdTriggerUMSRestricted* trigger_ = nullptr;
};

}  // namespace NPXOM2
