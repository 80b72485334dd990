#include "embroidery/emmcmdans/eby_design_ans.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/drive_speed_strategy.h"
#include "embroidery/emmcmd/drive_speed_utility.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "embroidery/emmcmd/speed_stitch_length.h"
#include "parameters/pari/param_ids.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmdANS {
namespace {

// An offset's magnitude as the speed tables take it (beyond 65535 the
// table's last entry answers anyway).
std::uint16_t magnitude(std::int32_t offset) {
  const std::int64_t value = std::llabs(static_cast<std::int64_t>(offset));
  return static_cast<std::uint16_t>(std::min<std::int64_t>(value, 0xFFFF));
}

}  // namespace

// ---------------------------------------------------------------- tie-on watcher

CEbyDesignANS::CTieOnStitches::CTieOnStitches() { subscribe(); }

void CEbyDesignANS::CTieOnStitches::onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message) {
  onMsgUMSImmediatelyBeforeStart(message);
}

void CEbyDesignANS::CTieOnStitches::onMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& /*message*/) {
  const std::optional<std::int32_t> tiedOn =
      EMMCmd::CEmmParameterReader::getInstance().readWholeNumber(PARI::VYX_TIED_ON);
  if (tiedOn && *tiedOn == 0) tieOnPending = true;
  confirmStart();
}

// ---------------------------------------------------------------- feed

CEbyDesignANS::CEbyDesignANS(oxf::OMThread* thread) : MSGI::IMsgReceiverThread(thread), CEbyDesign(thread) {}

void CEbyDesignANS::doInitialize(SYMI::TConfirmationTokenPtr token) {
  setTieOnStitches(std::make_unique<CTieOnStitches>());
  initializeFeed(std::move(token));
}

std::int32_t CEbyDesignANS::getDriveSpeedForStitchOffsets(std::int32_t dx, std::int32_t dy) {
  const EMMCmd::CSpeedStitchLength& tables = getSpeedTables();
  return std::min<std::int32_t>(tables.getSpeedForOffsetX(magnitude(dx)), tables.getSpeedForOffsetY(magnitude(dy)));
}

double CEbyDesignANS::getStitchDuration(std::int32_t dx, std::int32_t dy) {
  return 60000.0 / static_cast<double>(getDriveSpeedForStitchOffsets(dx, dy));
}

bool CEbyDesignANS::readDriveSpeedConfiguration() { return EMMCmd::loadConfiguration(*this); }

bool CEbyDesignANS::resolveDriveSpeedConfiguration() { return EMMCmd::isStoreAvailable(); }

void CEbyDesignANS::calculateDriveSpeed(EMMCmd::CDriveSpeedItem& item) {
  const std::int32_t speed = item.getStopReason() == kOrdinaryStitch
                                 ? getDriveSpeedForStitchOffsets(item.getOffsetX(), item.getOffsetY())
                                 : EMMCmd::CEmmParameterReader::getInstance().readSpeedLimitMin();
  const std::int32_t allowed = getDriveSpeedUtility().limitAcceleration(getNewestDriveSpeed());
  EMM::traceLine(TCSI::eTraceInfo, "stitch-index: " + std::to_string(item.getStitchIndex()));
  EMM::traceLine(TCSI::eTraceInfo, "drive-speed for stitch-offsets: " + std::to_string(speed));
  EMM::traceLine(TCSI::eTraceInfo, "allowedSpeed: " + std::to_string(allowed));
  item.setDriveSpeed(std::min(speed, allowed));
  EMM::traceLine(TCSI::eTraceInfo, "setDriveSpeed: " + std::to_string(item.getDriveSpeed()));
}

void CEbyDesignANS::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute utility("DriveSpeedUtility", &getDriveSpeedUtility());
  context.addComplex(utility);
}

}  // namespace EMMCmdANS
