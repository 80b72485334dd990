#include "embroidery/emmcmdans/eby_hoop_ans.h"

#include "designs/hgd/get_hoop.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "machine/ccvi/condition_items.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"

namespace EMMCmdANS {
namespace {

using EMMCmd::CEmbroideryFootGroups;

std::int32_t itemId(const char* name) { return CCVI::getConditionItemId(name); }

// The types whose variant follows the presser foot.
bool followsFoot(std::int32_t base) {
  switch (base) {
    case 5: case 7: case 9: case 11: case 13: case 14: case 15:
      return true;
    default:
      return false;
  }
}

// The position item of a type of the multi-position hoop; none (0) for
// another type.
std::int32_t positionItemOf(std::int32_t base) {
  switch (base) {
    case 7: return itemId("RepositionToVastrimLower");
    case 9: return itemId("RepositionToVastrimMiddle");
    case 11: return itemId("RepositionToVastrimUpper");
    default: return 0;
  }
}

std::int32_t baseOf(std::int32_t type) { return type >= 100 && type < 300 ? type % 100 : type; }

}  // namespace

CEbyHoopANS::CEbyHoopANS() { setParamFilter(PARI::VYX_PRESSER_FOOT_NAME, true); }

CEbyHoopANS::~CEbyHoopANS() { setParamFilter(PARI::VYX_PRESSER_FOOT_NAME, false); }

std::int32_t CEbyHoopANS::typeForFootGroup(std::int32_t type, CEmbroideryFootGroups::EGroup group) {
  if (type >= 300 || !followsFoot(baseOf(type))) return type;
  const std::int32_t base = baseOf(type);
  switch (group) {
    case CEmbroideryFootGroups::eFirstGroup: return base + 100;
    case CEmbroideryFootGroups::eSecondGroup: return base + 200;
    default: return base;
  }
}

std::int32_t CEbyHoopANS::getHoopType() {
  std::int32_t type = getCurrentHoop().isNull() ? kNoHoop : getCurrentHoop()->getObjectId();
  if (type == kNoHoop && EMMCmd::CEmmParameterReader::getInstance().isFreeArmAttached()) type = kNoHoopFreeArm;
  return typeForFootGroup(type, getFootGroup());
}

std::int32_t CEbyHoopANS::getReferenceStartPointX() {
  const HGD::THoopPtr& reference = getReferenceHoop();
  return reference.isNull() ? 0 : reference->getStartPoint().getX();
}

std::int32_t CEbyHoopANS::getReferenceStartPointY() {
  const HGD::THoopPtr& reference = getReferenceHoop();
  return reference.isNull() ? 0 : reference->getStartPoint().getY() + reference->getVerticalOffset();
}

std::int32_t CEbyHoopANS::getStatusPositionY() {
  const auto status = EBYI::CMsgEBYHoopStatus::getLastMessage();
  return status.isNull() ? 0 : status->getPosInHoopY();
}

void CEbyHoopANS::setHoopType(std::int32_t moduleCode) {
  const std::int32_t type = hoopTypeOfModuleCode(moduleCode);
  const HGD::THoopPtr next = HGD::getHoop(type);
  if (getCurrentHoop().isNull()) {
    if (!next.isNull()) setReferenceHoop(next);
  } else {
    setReferenceHoop(getCurrentHoop());
  }
  setCurrentHoop(next);
  if (next.isNull()) return;
  publishAttachConditions(type);
  if (type == kNoHoop || type == kNoHoopFreeArm) setLastPosition(0, 0);
  publishHoopConditions();
}

void CEbyHoopANS::publishHoopConditions() {
  const std::int32_t type = getCurrentHoop().isNull() ? kNoHoop : getCurrentHoop()->getObjectId();
  const std::int32_t base = type < 300 ? baseOf(type) : type;
  // The large hoop and the tool's hoop are satisfied by hoop 15 only.
  const bool wanted = base == 15;
  for (const char* name : {"AttachLargeHoopToCalibrate", "EmbroideryValidPigmotoolHoop"}) {
    const std::int32_t item = itemId(name);
    if (CCVI::CMsgCCVConditionItemStateChanged::getLastState(item) != wanted) {
      (void)CMsgCCVConditionItemStateChangedSender::send(item, wanted, false);
    }
  }
  if (const std::int32_t position = positionItemOf(base); position != 0) {
    (void)CMsgCCVConditionItemStateChangedSender::send(position, true, false);
  }
}

void CEbyHoopANS::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::VYX_PRESSER_FOOT_NAME) return;
  if (parameter->isValueNull(PARI::TEMP, true)) return;
  if (getCurrentHoop().isNull()) return;
  const std::int32_t type = typeForFootGroup(getCurrentHoop()->getObjectId(), getFootGroup());
  setReferenceHoop(getCurrentHoop());
  setCurrentHoop(HGD::getHoop(type));
}

void CEbyHoopANS::onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) {
  if (message.getConditionItem() != itemId("EmbroideryModuleCalibrated") || message.isFulfilled()) return;
  if (getCurrentHoop().isNull() || getReferenceHoop().isNull()) return;
  setLastPosition(0, 0);
  const HGD::THoopPtr none = HGD::getHoop(kNoHoop);
  setCurrentHoop(none);
  setReferenceHoop(none);
}

}  // namespace EMMCmdANS
