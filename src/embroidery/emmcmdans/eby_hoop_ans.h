// The module's hoop object: the shared hoop object with the rules of this
// module. The hoop type it answers follows the attached presser foot (and
// the free arm when no hoop is attached); a change of the foot changes the
// hoop's variant; losing the module's calibration forgets the hoop. Each
// change of hoop reports the condition items of the new hoop: whether the
// large hoop still has to be attached for calibrating, whether the hoop is
// a valid one for the tool, and which position of the multi-position hoop
// is reached.
//
// Threads: the messages arrive on the thread that made the object (the
// embroidery manager's); see the shared hoop object for the questions.
#pragma once

#include <cstdint>

#include "embroidery/emmcmd/eby_hoop.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/param_messages.h"

namespace EMMCmdANS {

class CEbyHoopANS final : public EMMCmd::CEbyHoop,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                          public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
 public:
  // Subscribes to the presser foot's name.
  CEbyHoopANS();
  ~CEbyHoopANS() override;

  // The current geometry's type (2 for no hoop with the free arm) in the
  // variant of the attached presser foot.
  std::int32_t getHoopType() override;
  // The reference geometry's start point (Y with its vertical offset); 0
  // without one.
  std::int32_t getReferenceStartPointX() override;
  std::int32_t getReferenceStartPointY() override;
  // The last hoop status's Y; 0 before one.
  std::int32_t getStatusPositionY() override;
  // The module's code as the hoop type of the foot and free arm: changes to
  // that hoop and reports its condition items.
  void setHoopType(std::int32_t moduleCode) override;
  void publishHoopConditions() override;

  // A new presser foot: the current hoop in the foot's variant.
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  // Losing the module's calibration forgets the hoop.
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) override;
  using EMMCmd::CEbyHoop::onMessage;

  // The type in the variant of the foot's group: the first group raises
  // base and +200 types to +100, the second base and +100 types to +200,
  // no group lowers them to base. Only the types 5, 7, 9, 11, 13, 14, 15
  // and their variants change.
  static std::int32_t typeForFootGroup(std::int32_t type, EMMCmd::CEmbroideryFootGroups::EGroup group);
};

}  // namespace EMMCmdANS
