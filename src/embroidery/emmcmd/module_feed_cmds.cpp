/*
 * Turns the state of the design feed and the hoop into a command result, session variables or a
 * status message. Two of the commands take a request object in onInitialize, so that step must
 * come before doExecute, which fails on a null request; the others read the installed feed and
 * hoop objects directly. String members filled by describe hold the names of session variables,
 * not values, and results are written under those names through getVariableContext. The buffer,
 * design and stitching status commands share loadedDesign as their gate, while the two that copy
 * item data need a current drive-speed item instead.
 */
#include "embroidery/emmcmd/module_feed_cmds.h"

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/param_ids.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {
namespace {

// The hoop type of a status sent before any hoop is known.
constexpr std::int32_t kNoHoop = 1;

// Maps a yes/no answer to the command's end, so for the commands that ask a question a failed end
// can simply mean "no".
void endAs(CMDI::ICmd& command, bool successful) {
  if (successful) {
    command.notifySuccessful();
  } else {
    command.notifyFailed();
  }
}

// The feed object when a design with stitches is loaded, else null.
EBYI::IEbyDesign* loadedDesign() {
  // A feed object with a stitch count of 0 counts as no design, so callers cover both cases with
  // one null test.
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  return design != nullptr && design->getStitchCount() != 0 ? design : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start position

CCmdEMMEbyStartPositionIsInHoopArea::CCmdEMMEbyStartPositionIsInHoopArea() = default;
CCmdEMMEbyStartPositionIsInHoopArea::~CCmdEMMEbyStartPositionIsInHoopArea() = default;

void CCmdEMMEbyStartPositionIsInHoopArea::describe(SERI::ISerContext& context) {
  describeValue(context, "HoopType", HoopType);
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "StitchIndex", StitchIndex);
}

void CCmdEMMEbyStartPositionIsInHoopArea::onInitialize() {
  // Dropped first, so that a missing creator leaves null here and not the request of an earlier
  // run; doExecute then fails.
  request_.reset();
  if (IModuleCmdCreator* const found = creator()) request_ = found->createEbyStartPositionIsInHoopArea();
}

void CCmdEMMEbyStartPositionIsInHoopArea::doExecute() {
  if (request_ == nullptr) {
    notifyFailed();
    return;
  }
  // The result stays 1 when the point is in the current hoop or in no multi-position area. If it
  // is outside the current hoop but inside such an area, and getStartHoopPosition answers 3, the
  // variable gets 3 and the command still fails, because success depends on inCurrentHoop alone.
  std::int32_t result = 1;
  const bool inCurrentHoop = request_->isInCurrentHoop(PositionX, PositionY);
  if (!inCurrentHoop && request_->isInMultiPositionHoopArea(PositionX, PositionY)) {
    result = request_->getStartHoopPosition(PositionX, PositionY, static_cast<std::uint32_t>(StitchIndex));
  }
  // Written before the command ends and for both outcomes, so a script can read the hoop position
  // after a failed end too.
  getVariableContext(true)->setValue(HoopType, static_cast<double>(result));
  endAs(*this, inCurrentHoop);
}

// ---------------------------------------------------------------- the current item into variables

CCmdEMMModuleMoveParametersToVariable::CCmdEMMModuleMoveParametersToVariable() = default;
CCmdEMMModuleMoveParametersToVariable::~CCmdEMMModuleMoveParametersToVariable() = default;

void CCmdEMMModuleMoveParametersToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "DriveSpeed", DriveSpeed);
  describeValue(context, "EfRelease", EfRelease);
  describeValue(context, "UseExtMoveCmd", UseExtMoveCmd);
  describeValue(context, "RampSetId", RampSetId);
}

// The request made here serves only the EfRelease value; the other three values come straight from
// the drive-speed item.
void CCmdEMMModuleMoveParametersToVariable::onInitialize() {
  request_.reset();
  if (IModuleCmdCreator* const found = creator()) request_ = found->createModuleMoveParameters();
}

void CCmdEMMModuleMoveParametersToVariable::doExecute() {
  CMDI::CVariableContext* const variables = getVariableContext(true);
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  const EBYI::IDriveSpeedItem* const item = design == nullptr ? nullptr : design->getCurrentDriveSpeedItem();
  // Everything needed is tested before the first write, so a failure leaves all four variables as
  // they were.
  if (variables == nullptr || request_ == nullptr || item == nullptr) {
    notifyFailed();
    return;
  }
  // Worked out by the request object from the current item, which is why this command depends on
  // the module command creator.
  variables->setValue(EfRelease, request_->getEfRelease(*item));
  variables->setValue(DriveSpeed, static_cast<double>(item->getDriveSpeed()));
  // Session variables are set as doubles, so the flag is stored as 1.0 or 0.0.
  variables->setValue(UseExtMoveCmd, item->getUseExtMoveCmd() ? 1.0 : 0.0);
  variables->setValue(RampSetId, static_cast<double>(item->getRampSetId()));
  notifySuccessful();
}

void CCmdEMMStitchDataToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "StitchLength", StitchLength);
  describeValue(context, "StitchIndex", StitchIndex);
  describeValue(context, "StopReason", StopReason);
}

// Needs no request object and therefore no creator: a current drive-speed item and a variable
// context are enough. As both are tested first, the five variables are written together or not at
// all.
void CCmdEMMStitchDataToVariable::doExecute() {
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  const EBYI::IDriveSpeedItem* const item = design == nullptr ? nullptr : design->getCurrentDriveSpeedItem();
  CMDI::CVariableContext* const variables = getVariableContext(true);
  if (item == nullptr || variables == nullptr) {
    notifyFailed();
    return;
  }
  variables->setValue(PositionX, static_cast<double>(item->getPositionX()));
  variables->setValue(PositionY, static_cast<double>(item->getPositionY()));
  variables->setValue(StitchLength, static_cast<double>(item->getStitchLength()));
  variables->setValue(StitchIndex, static_cast<double>(item->getStitchIndex()));
  variables->setValue(StopReason, static_cast<double>(item->getStopReason()));
  notifySuccessful();
}

// ---------------------------------------------------------------- the feed's buffer and design

void CCmdEMMInitialiseStitchDataBuffer::describe(SERI::ISerContext& context) {
  describeValue(context, "Setting", Setting);
}

void CCmdEMMInitialiseStitchDataBuffer::doExecute() {
  // The design is tested before Setting, so without stitches even an unknown Setting ends here,
  // without a trace line.
  EBYI::IEbyDesign* const design = loadedDesign();
  if (design == nullptr) {
    notifyFailed();
    return;
  }
  switch (Setting) {
    case 0:
      design->emptyBuffer();
      notifySuccessful();
      traceMessage("empty buffer", TCSI::eTraceInfo);
      return;
    case 1:
      design->loadBuffer();
      notifySuccessful();
      traceMessage("load buffer", TCSI::eTraceInfo);
      return;
    case 2:
      design->processBuffer();
      notifySuccessful();
      traceMessage("process buffer", TCSI::eTraceInfo);
      return;
    // Any other Setting, such as 3 or -1, leaves the buffer untouched and fails with a line of its
    // own.
    default:
      notifyFailed();
      traceMessage("unknown request", TCSI::eTraceInfo);
      return;
  }
}

// Ends successfully only when the feed object exists and its stitch count is not 0.
void CCmdEMMDesignLoaded::doExecute() { endAs(*this, loadedDesign() != nullptr); }

void CCmdEMMStitchingStatus::doExecute() {
  EBYI::IEbyDesign* const design = loadedDesign();
  if (design == nullptr) {
    notifyFailed();
    return;
  }
  // The stitch index comes from the EBY_STITCH_INDEX parameter, while the layer and the remaining
  // times come from the feed. If the parameter yields no whole number, 0 is published and the
  // command still succeeds.
  const std::int32_t stitchIndex =
      CEmmParameterReader::getInstance().readWholeNumber(PARI::EBY_STITCH_INDEX).value_or(0);
  (void)send(static_cast<std::uint32_t>(stitchIndex), design->getCurrentLayerIndex(), design->getRemainingLayerTime(),
             design->getRemainingTotalTime());
  notifySuccessful();
}

// ---------------------------------------------------------------- hoop status

void CCmdEMMSetHoopPositions::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "MovingStatus", MovingStatus);
}

void CCmdEMMSetHoopPositions::doExecute() {
  // As long as no hoop status exists, PositionX and PositionY are ignored: hoop type 1, position
  // 0/0 and both sensor flags false are sent, with only MovingStatus taken from the script. This
  // path comes before the hoop lookup, so it succeeds even without a hoop object.
  if (EBYI::CMsgEBYHoopStatus::getLastMessage().isNull()) {
    (void)send(kNoHoop, MovingStatus, 0, 0, false, false);
    notifySuccessful();
    return;
  }
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  if (hoop == nullptr) {
    notifyFailed();
    return;
  }
  // One condition item supplies both flags, so the X and Y sensor fields of this status are always
  // equal.
  const bool calibrated =
      CCVI::CMsgCCVConditionItemStateChanged::getLastState(CCVI::getConditionItemId("EmbroideryModuleCalibrated"));
  (void)send(hoop->getHoopType(), MovingStatus, PositionX, PositionY, calibrated, calibrated);
  notifySuccessful();
}

void CCmdEMMCmdUserCancelled::doExecute() {
  // Repeats the last status with only the moving status replaced, so hoop type, position and
  // sensor flags stay as last reported. The hoop object is not asked, which lets the command
  // succeed without one.
  const MSGI::TMessageRef<EBYI::CMsgEBYHoopStatus> last = EBYI::CMsgEBYHoopStatus::getLastMessage();
  if (last.isNull()) {
    (void)send(kNoHoop, kCancelled, 0, 0, false, false);
  } else {
    (void)send(last->getHoopType(), kCancelled, last->getPosInHoopX(), last->getPosInHoopY(), last->getXSensorIsOk(),
               last->getYSensorIsOk());
  }
  notifySuccessful();
}

}  // namespace EMMCmd
