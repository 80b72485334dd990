// The embroidery screens' hoop-type table: which hoop of the screens (the
// hoop model's value) a hoop type of the module's hoop status stands for,
// and whether the free arm is attached with it; and the stitch plate that
// embroidery takes without the cutting tool besides the cut plates.
//
// Factory data, a stored object ("EBY_UIHoopTypes", object 1) that the
// persistence manager reads: three lists of one length, row by row the
// module's hoop type ("ModuleTypes"), the screens' hoop, -1 for none
// ("Hoops"), and 1 where the free arm is attached ("FreeArm"); and the
// plate's name ("ThirdPlateName"). A type without a row is no hoop and no
// free arm. Without the object (or with lists of unequal length, whose rows
// past the shortest are left out) a warning says so, once per load.
//
// Threads: each user loads its own copy on its own thread and reads it
// there; nothing is shared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "ui/embroidery/uiceby/eby_control_status.h"

namespace UICEby {

class CUICEbyHoopTypes final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "EBY_UIHoopTypes";

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Reads the stored object through the persistence manager; false, with
  // a warning and an empty table, when there is none or it does not read.
  bool load();

  // The screens' hoop of the module's hoop type, or -1.
  std::int32_t hoopOf(std::int32_t moduleType) const noexcept;
  // The module's hoop type that stands for the screens' hoop: the first
  // row's with that hoop, 0 when no row has it.
  std::int32_t typeOf(std::int32_t hoop) const noexcept;
  // Whether the free arm is attached with the hoop type.
  bool freeArmOf(std::int32_t moduleType) const noexcept;
  const std::string& getThirdPlateName() const noexcept { return thirdPlateName_; }

 private:
  // The row of the type, or -1.
  std::int32_t rowOf(std::int32_t moduleType) const noexcept;

  std::vector<std::int32_t> moduleTypes_;
  std::vector<std::int32_t> hoops_;
  std::vector<std::int32_t> freeArm_;
  std::string thirdPlateName_;
};

}  // namespace UICEby
