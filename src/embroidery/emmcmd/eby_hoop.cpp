/*
 * Resolves the raw hoop code of a module into a hoop type, keeps the geometry of that hoop and of
 * the one before it, and answers position questions from the two. setHoopType runs the code
 * through the foot group and free-arm rules, swaps the geometries and publishes the attach items.
 * Hoop statuses supply the last position and are also kept whole in status_. A defined-position
 * request starts a module move, and however that ends, endMove sends the kept status again, so
 * nothing goes out before a first status has arrived.
 */
#include "embroidery/emmcmd/eby_hoop.h"

#include <algorithm>

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/drive_speed_strategy.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "embroidery/emmcmd/module_cmd_creator.h"
#include "embroidery/emmcmd/module_move_cmds.h"
#include "machine/ccvi/condition_items.h"
#include "serialization/seri/collections.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {
namespace {

constexpr const char* kNoFootGroups = "No embroidery-foot groups stored: no presser foot belongs to a group";

// The condition items the attach state is kept in.
std::int32_t detachItem() { return CCVI::getConditionItemId("DetachEmbroideryHoop"); }
std::int32_t attachItem() { return CCVI::getConditionItemId("AttachEmbroideryHoop"); }

// Type 2 still means that no hoop is there, so a test against kNoHoop alone would take a bare free
// arm for an attached hoop.
bool isNoHoop(std::int32_t type) { return type == CEbyHoop::kNoHoop || type == CEbyHoop::kNoHoopFreeArm; }

// The moving status of a module that stands at its position.
constexpr std::int32_t kStandsAtPosition = 1;

void traceMove(std::int32_t level, const std::string& text) {
  TCSI::traceText(EMM::getTraceSource(), level, TCSI::eKindDefault, text.c_str());
}

// The base code of a type of any family (7, 107, 207 -> 7).
std::int32_t baseOf(std::int32_t type) { return type >= 100 && type < 300 ? type % 100 : type; }

// The hoops that refuse the free arm: 4, 5, 7, 9, 10, 11, 15 of each family.
bool refusesFreeArm(std::int32_t code) {
  // Reached when the first group raises a high raw code, such as 207 + 100 = 307; baseOf folds
  // only 100 to 299, so no family covers it.
  if (code >= 300) return false;
  switch (baseOf(code)) {
    case 4: case 5: case 7: case 9: case 10: case 11: case 15:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- foot groups

void CEmbroideryFootGroups::describe(SERI::ISerContext& context) {
  SERI::CSimpleCollection<std::vector<std::string>> first("FirstGroup", &FirstGroup);
  context.addCollection(first);
  SERI::CSimpleCollection<std::vector<std::string>> second("SecondGroup", &SecondGroup);
  context.addCollection(second);
}

// Names must match whole and in case. The empty name that readPresserFootName gives for an unknown
// foot ends in eNoGroup unless a list holds an empty entry.
CEmbroideryFootGroups::EGroup CEmbroideryFootGroups::groupOf(const std::string& footName) const {
  if (std::find(FirstGroup.begin(), FirstGroup.end(), footName) != FirstGroup.end()) return eFirstGroup;
  if (std::find(SecondGroup.begin(), SecondGroup.end(), footName) != SecondGroup.end()) return eSecondGroup;
  return eNoGroup;
}

// ---------------------------------------------------------------- hoop

CEbyHoop::CEbyHoop() {
  (void)send(detachItem(), true, false);
  (void)send(attachItem(), false, false);
}

// Defaulted here because the header only declares CModuleReplyReceiver, and the unique_ptr needs
// the complete type to delete it.
CEbyHoop::~CEbyHoop() = default;

// Carries the last position over from the reference hoop to the current one by the difference of
// their start points. With last 100, reference start 20 and current start 50 the result is 50 +
// 100 - 20 = 130. After the first hoop both geometries are the same, so the last position comes
// back unchanged.
std::int32_t CEbyHoop::getRelocatedPositionX() {
  if (current_.isNull() || reference_.isNull()) return 0;
  return current_->getStartPoint().getX() + lastX_ - reference_->getStartPoint().getX();
}

std::int32_t CEbyHoop::getRelocatedPositionY() {
  if (current_.isNull() || reference_.isNull()) return 0;
  // Each hoop's vertical offset belongs to its start point in Y, as in getStartPointY; leaving one
  // out would shift the result by that offset.
  return (current_->getVerticalOffset() + current_->getStartPoint().getY()) + lastY_ -
         (reference_->getVerticalOffset() + reference_->getStartPoint().getY());
}

std::int32_t CEbyHoop::getBobbinChangeX() { return current_.isNull() ? 0 : current_->getBobbinChange().getX(); }
std::int32_t CEbyHoop::getBobbinChangeY() { return current_.isNull() ? 0 : current_->getBobbinChange().getY(); }

std::int32_t CEbyHoop::getHoopType() { return current_.isNull() ? kNoHoop : current_->getObjectId(); }

bool CEbyHoop::isPositionInHoopOfType(std::int32_t type, std::int32_t x, std::int32_t y) {
  const HGD::THoopPtr hoop = HGD::getHoop(type);
  // The geometry is asked with 16-bit coordinates, so x and y must lie within -32768 to 32767
  // before the cast.
  return !hoop.isNull() && hoop->contains(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

bool CEbyHoop::isPositionInHoop(std::int32_t x, std::int32_t y) {
  return !current_.isNull() && current_->contains(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

// Tests against the base hoop of the family rather than the current geometry: with type 107 or 207
// attached, hoop 7 is asked. The multi-position hoop 6 and the two no-hoop types answer false.
bool CEbyHoop::isPositionInBaseHoop(std::int32_t x, std::int32_t y) {
  if (current_.isNull()) return false;
  const std::int32_t type = current_->getObjectId();
  if (type >= 300) return false;
  const std::int32_t base = baseOf(type);
  switch (base) {
    case 4: case 5: case 7: case 9: case 10: case 11: case 13: case 14: case 15:
      return isPositionInHoopOfType(base, x, y);
    default:
      return false;
  }
}

std::int32_t CEbyHoop::getHoopCentreX() { return current_.isNull() ? 0 : current_->getHoopCentre().getX(); }
std::int32_t CEbyHoop::getHoopCentreY() { return current_.isNull() ? 0 : current_->getHoopCentre().getY(); }
std::int32_t CEbyHoop::getStartPointX() { return current_.isNull() ? 0 : current_->getStartPoint().getX(); }

std::int32_t CEbyHoop::getStartPointY() {
  return current_.isNull() ? 0 : current_->getVerticalOffset() + current_->getStartPoint().getY();
}

bool CEbyHoop::isHoopAttached() { return !current_.isNull() && !isNoHoop(current_->getObjectId()); }

// Asks the geometry of hoop 6 whichever hoop is current, so it also works while one of its
// positions is the attached type.
std::int32_t CEbyHoop::getMultiPositionHoopPosition(std::int32_t x, std::int32_t y) {
  const HGD::THoopPtr hoop = HGD::getHoop(kMultiPositionHoop);
  if (hoop.isNull()) return kNoHoop;
  return hoop->getHoopTypeAt(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

std::int32_t CEbyHoop::getStatusPositionX() { return getHoopCentreX(); }
std::int32_t CEbyHoop::getStatusPositionY() { return getHoopCentreY(); }

void CEbyHoop::setHoopType(std::int32_t moduleCode) {
  // The change comes first because publishHoopConditions is virtual, and an override must find the
  // new hoop as the current one.
  changeHoop(hoopTypeOfModuleCode(moduleCode));
  publishHoopConditions();
}

void CEbyHoop::onMessage(EBYI::CMsgEBYHoopStatus& message) {
  // Stored before the test for a cancelled move: endMove may send even that status again, while
  // the position used for relocation stays as it was.
  status_ = SStatus{message.getHoopType(), message.getPosInHoopX(), message.getPosInHoopY(),
                    message.getXSensorIsOk(), message.getYSensorIsOk()};
  if (message.getMovingStatus() == kMoveCancelled) return;
  setLastPosition(message.getPosInHoopX(), message.getPosInHoopY());
}

void CEbyHoop::onMessage(EBYI::CMsgEBYMoveToDefinedPosition& message) {
  const std::int32_t id = message.getPositionId();
  const std::string what = "CEbyHoop: defined position " + std::to_string(id);
  // A new request drops the old move without a status of its own. Replies are detached before the
  // request object goes, so that a late one is not taken for the new move.
  CModuleReplyReceiver::detach(replies_);
  move_.reset();
  IModuleCmdCreator* const creator = IModuleCmdCreator::getInstance();
  const bool known = id == kCentre || id == kBobbinChange || id == kPark;
  // Park is allowed without a hoop because its target is the fixed (0, 0), while the other two
  // positions are read from the current geometry.
  if (!known || creator == nullptr || (id != kPark && current_.isNull())) {
    traceMove(TCSI::eTraceWarning, what + (!known              ? " is not one the module moves to"
                                           : creator == nullptr ? ": no module to move"
                                                                : ": no hoop attached") + "; the hoop stays.");
    // move_ is empty here, so endMove only repeats the last status and does not trace a refusal on
    // top of the warning above.
    endMove(false);
    return;
  }
  // The target is kept in members because the move may end in a later reply, when endMove writes
  // it into the status.
  targetX_ = id == kCentre ? getHoopCentreX() : id == kBobbinChange ? getBobbinChangeX() : 0;
  targetY_ = id == kCentre ? getHoopCentreY() : id == kBobbinChange ? getBobbinChangeY() : 0;
  move_ = creator->createMoveModuleToReferencePosition();
  if (move_ == nullptr) {
    endMove(false);
    return;
  }
  traceMove(TCSI::eTraceInfo, what + ": the module moves to (" + std::to_string(targetX_) + ", " +
                                  std::to_string(targetY_) + ").");
  // Attached before the command goes out, so that an early reply is not missed.
  CModuleReplyReceiver::attach(replies_, [this](const std::string& reply) { onMoveReply(reply); });
  const EMoveResult result = id == kPark ? move_->moveToReferencePosition(targetX_, targetY_, false)
                                         : move_->moveToHoopPosition(targetX_, targetY_);
  // Pending and acknowledged leave the move open for onMoveReply; any other result ends it at
  // once, and only eDone counts as moved.
  if (result != ePending && result != eAcknowledged) endMove(result == eDone);
}

void CEbyHoop::onMoveReply(const std::string& reply) {
  if (move_ == nullptr) return;
  const EMoveResult result = move_->onResponse(reply);
  if (result == eDone || result == eFailed) endMove(result == eDone);
}

void CEbyHoop::endMove(bool moved) {
  CModuleReplyReceiver::detach(replies_);
  // Read before the reset, as it tells a refused move from a request that never got a move object.
  const bool wasMoving = move_ != nullptr;
  move_.reset();
  if (wasMoving && !moved) traceMove(TCSI::eTraceWarning, "CEbyHoop: the module refused the move; the hoop stays.");
  if (!status_) return;
  // The target stays in the kept status, so a later refused move reports this position and not the
  // one the module sent earlier.
  if (moved) {
    status_->x = targetX_;
    status_->y = targetY_;
  }
  (void)statusSender_.send(status_->type, kStandsAtPosition, status_->x, status_->y, status_->xSensorOk,
                           status_->ySensorOk);
}

std::int32_t CEbyHoop::hoopTypeOfModuleCode(std::int32_t moduleCode) {
  // Read once, so that the type and the incompatibility test below rest on the same free-arm
  // state.
  const bool freeArm = CEmmParameterReader::getInstance().isFreeArmAttached();
  const std::int32_t type = hoopTypeOf(moduleCode, getFootGroup(), freeArm);
  if (freeArm && type == kNoHoop) {
    // The rules give 1 with the free arm only for a hoop that refuses it.
    TCSI::traceText(EMM::getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault, kIncompatibleFreeArm);
  }
  return type;
}

std::int32_t CEbyHoop::hoopTypeOf(std::int32_t moduleCode, CEmbroideryFootGroups::EGroup group, bool freeArm) {
  std::int32_t code = moduleCode & 0xFF;
  if (group == CEmbroideryFootGroups::eFirstGroup) {
    code += 100;
  } else if (group == CEmbroideryFootGroups::eSecondGroup) {
    // This sum wraps at 256, unlike that of the first group: raw 7 becomes 207, but raw 60 becomes
    // 260 - 256 = 4.
    code = (code + 200) % 256;
  }
  if (refusesFreeArm(code)) return freeArm ? kNoHoop : code;
  // Hoop 13 has a free-arm twin one code higher, so 113 becomes 114. A raw 14 is not accepted as
  // such and falls through to no hoop, as does 6.
  if (code == 13 || code == 113 || code == 213) return freeArm ? code + 1 : code;
  return freeArm ? kNoHoopFreeArm : kNoHoop;
}

CEmbroideryFootGroups::EGroup CEbyHoop::getFootGroup() {
  if (!groupsKnown_) {
    // Set before the load, so that a failed load is neither repeated nor traced again on the next
    // call.
    groupsKnown_ = true;
    if (!loadConfiguration(groups_)) {
      // Clears whatever a load that failed part-way may have left in the lists.
      groups_ = CEmbroideryFootGroups();
      TCSI::traceText(EMM::getTraceSource(), TCSI::eTraceWarning, TCSI::eKindDefault, kNoFootGroups);
    }
  }
  return groups_.groupOf(CEmmParameterReader::getInstance().readPresserFootName());
}

void CEbyHoop::setFootGroups(const CEmbroideryFootGroups& groups) {
  groups_.FirstGroup = groups.FirstGroup;
  groups_.SecondGroup = groups.SecondGroup;
  groupsKnown_ = true;
}

void CEbyHoop::changeHoop(std::int32_t type) {
  const HGD::THoopPtr next = HGD::getHoop(type);
  // Must precede the assignment of current_, or the old geometry would be lost. Changing from A to
  // B leaves A as reference; setting B once more makes B both.
  reference_ = current_.isNull() ? next : current_;
  current_ = next;
  publishAttachConditions(type);
  if (isNoHoop(type)) setLastPosition(0, 0);
}

void CEbyHoop::publishAttachConditions(std::int32_t type) {
  if (isNoHoop(type)) {
    // The last published state decides, so a repeated no-hoop code sends nothing.
    if (!CCVI::CMsgCCVConditionItemStateChanged::getLastState(attachItem())) return;
    (void)send(detachItem(), true, false);
    (void)send(attachItem(), false, false);
    return;
  }
  // A change from one hoop straight to another finds the detach item already false and publishes
  // nothing either.
  if (!CCVI::CMsgCCVConditionItemStateChanged::getLastState(detachItem())) return;
  (void)send(detachItem(), false, false);
  (void)send(attachItem(), true, false);
}

}  // namespace EMMCmd
