// The hoop object of the embroidery module: which hoop sits on the module
// (with the presser foot and the free arm taken into account), the geometry
// of that hoop and of the one before it, and the last position the module
// reported in the hoop. It keeps the attach condition items up to date.
//
// Hoop type codes: 1 no hoop, 2 no hoop with the free arm attached; the base
// codes 4, 5, 6, 7, 9, 10, 11, 13, 14, 15 (6 the multi-position hoop with
// its positions 7, 9, 11; 14 hoop 13 on the free arm), each also raised by
// 100 and by 200 for a presser foot of the first or second embroidery-foot
// group.
//
// The embroidery-foot groups are a stored setting ("EBY_EmbroideryFootGroups",
// object 1): two names in `FirstGroup`, four in `SecondGroup`. Without it no
// foot belongs to a group.
//
// Threads: the hoop-status handler runs on the thread that made the object;
// the questions are asked from the embroidery threads without a lock, as the
// module variant's manager makes and ends the object around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "designs/hgd/get_hoop.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/ebyi/eby_messages.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "serialization/seri/complex_type.h"

namespace EMMCmd {

// The stored embroidery-foot groups: presser-foot names.
class CEmbroideryFootGroups final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "EBY_EmbroideryFootGroups";
  // Which group a foot belongs to.
  enum EGroup { eNoGroup = 0, eFirstGroup = 1, eSecondGroup = 2 };

  const char* getClassName() const override { return kClassName; }
  // "FirstGroup", "SecondGroup": lists of names.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // The first group wins when a name stands in both.
  EGroup groupOf(const std::string& footName) const;

  std::vector<std::string> FirstGroup;
  std::vector<std::string> SecondGroup;
};

class CEbyHoop : public EBYI::IEbyHoop,
                 public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                 public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver {
 public:
  static constexpr std::int32_t kNoHoop = 1;
  static constexpr std::int32_t kNoHoopFreeArm = 2;
  static constexpr std::int32_t kMultiPositionHoop = 6;
  // A hoop status of a cancelled move.
  static constexpr std::int32_t kMoveCancelled = 2;
  static constexpr const char* kIncompatibleFreeArm = "Freearm-attachment is not compatible with current hoop !!";

  // Publishes the hoop as detached.
  CEbyHoop();
  ~CEbyHoop() override = default;
  CEbyHoop(const CEbyHoop&) = delete;
  CEbyHoop& operator=(const CEbyHoop&) = delete;

  std::int32_t getRelocatedPositionX() override;
  std::int32_t getRelocatedPositionY() override;
  std::int32_t getBobbinChangeX() override;
  std::int32_t getBobbinChangeY() override;
  // The current geometry's type, 1 without one.
  std::int32_t getHoopType() override;
  bool isPositionInHoopOfType(std::int32_t type, std::int32_t x, std::int32_t y) override;
  bool isPositionInHoop(std::int32_t x, std::int32_t y) override;
  bool isPositionInBaseHoop(std::int32_t x, std::int32_t y) override;
  std::int32_t getHoopCentreX() override;
  std::int32_t getHoopCentreY() override;
  std::int32_t getStartPointX() override;
  std::int32_t getStartPointY() override;
  bool isHoopAttached() override;
  std::int32_t getMultiPositionHoopPosition(std::int32_t x, std::int32_t y) override;
  std::int32_t getStatusPositionX() override;
  std::int32_t getStatusPositionY() override;
  // Converts the module's code (`hoopTypeOfModuleCode`), changes to that
  // hoop and publishes the per-hoop items.
  void setHoopType(std::int32_t moduleCode) override;
  // The module variant adds its per-hoop items; the shared object has none.
  void publishHoopConditions() override {}

  // Keeps the position of every status but that of a cancelled move.
  void onMessage(EBYI::CMsgEBYHoopStatus& message) override;

  // The hoop type of a raw module code with the current presser foot and
  // free arm (traces an incompatible free arm).
  std::int32_t hoopTypeOfModuleCode(std::int32_t moduleCode);
  // The same rules with the foot's group and the free arm given.
  static std::int32_t hoopTypeOf(std::int32_t moduleCode, CEmbroideryFootGroups::EGroup group, bool freeArm);

  // The group of the current presser foot; loads the groups on first use
  // (a missing setting is traced once and leaves every foot outside).
  CEmbroideryFootGroups::EGroup getFootGroup();
  // Sets the groups instead of loading them.
  void setFootGroups(const CEmbroideryFootGroups& groups);

  const HGD::THoopPtr& getCurrentHoop() const noexcept { return current_; }
  const HGD::THoopPtr& getReferenceHoop() const noexcept { return reference_; }
  std::int32_t getLastPositionX() const noexcept { return lastX_; }
  std::int32_t getLastPositionY() const noexcept { return lastY_; }

 protected:
  // The current hoop becomes the reference hoop (the new one becomes both
  // when there was none), the type's geometry becomes current, the attach
  // conditions follow, and no hoop puts the last position to (0, 0).
  void changeHoop(std::int32_t type);
  // Publishes the attach condition items for a change to the type.
  void publishAttachConditions(std::int32_t type);
  void setCurrentHoop(const HGD::THoopPtr& hoop) { current_ = hoop; }
  void setReferenceHoop(const HGD::THoopPtr& hoop) { reference_ = hoop; }
  void setLastPosition(std::int32_t x, std::int32_t y) noexcept {
    lastX_ = x;
    lastY_ = y;
  }

 private:
  HGD::THoopPtr current_;
  HGD::THoopPtr reference_;
  std::int32_t lastX_ = 0;
  std::int32_t lastY_ = 0;
  CEmbroideryFootGroups groups_;
  bool groupsKnown_ = false;
};

}  // namespace EMMCmd
