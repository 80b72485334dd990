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
// The defined positions (`CMsgEBYMoveToDefinedPosition`, the windows' hoop
// buttons): 0 the hoop's centre and 1 its bobbin change, each moved to as a
// hoop position, and 3 the park position, the module's reference position
// (0, 0). The move goes through the module variant's request object; when
// the module has ended it the object publishes a hoop status that stands
// at the target, with the type and sensors of the last status. Any other
// position, a move the module refuses, or a centre or bobbin change without
// a hoop is traced and answered with the last status unchanged (nothing
// before the first status). A new position replaces a move still under
// way. These numbers are not those of `CCmdEBYGetHoopPosition` (0 the
// status position, 1 the bobbin change, 2 the centre).
//
// Threads: the hoop-status handler runs on the thread that made the object;
// the questions are asked from the embroidery threads without a lock, as the
// module variant's manager makes and ends the object around them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designs/hgd/get_hoop.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_requests.h"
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

class CModuleReplyReceiver;

class CEbyHoop : public EBYI::IEbyHoop,
                 public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                 public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                 public EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionReceiver {
 public:
  // The defined positions.
  static constexpr std::int32_t kCentre = 0;
  static constexpr std::int32_t kBobbinChange = 1;
  static constexpr std::int32_t kPark = 3;
  static constexpr std::int32_t kNoHoop = 1;
  static constexpr std::int32_t kNoHoopFreeArm = 2;
  static constexpr std::int32_t kMultiPositionHoop = 6;
  // A hoop status of a cancelled move.
  static constexpr std::int32_t kMoveCancelled = 2;
  static constexpr const char* kIncompatibleFreeArm = "Freearm-attachment is not compatible with current hoop !!";

  // Publishes the hoop as detached.
  CEbyHoop();
  ~CEbyHoop() override;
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

  // Keeps the position of every status but that of a cancelled move, and
  // the status itself.
  void onMessage(EBYI::CMsgEBYHoopStatus& message) override;
  // Moves the module to the defined position (see the top of this file).
  void onMessage(EBYI::CMsgEBYMoveToDefinedPosition& message) override;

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
  struct SStatus {
    std::int32_t type;
    std::int32_t x;
    std::int32_t y;
    bool xSensorOk;
    bool ySensorOk;
  };
  void onMoveReply(const std::string& reply);
  // The move ended: the status at the target, or the last one unchanged.
  void endMove(bool moved);

  HGD::THoopPtr current_;
  HGD::THoopPtr reference_;
  std::int32_t lastX_ = 0;
  std::int32_t lastY_ = 0;
  CEmbroideryFootGroups groups_;
  bool groupsKnown_ = false;
  std::optional<SStatus> status_;
  // The move under way and its target.
  std::unique_ptr<IMoveModuleToReferencePosition> move_;
  std::unique_ptr<CModuleReplyReceiver> replies_;
  std::int32_t targetX_ = 0;
  std::int32_t targetY_ = 0;
  EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender statusSender_;
};

}  // namespace EMMCmd
