#include "embroidery/emmcmdans/module_cmd_creator_ans.h"

#include <optional>

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "embroidery/emmcmdans/module_movers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace EMMCmdANS {
namespace {

constexpr std::uint8_t kHoopCodeBits = 0x0F;
constexpr std::uint8_t kFreeArmBit = 0x80;

std::optional<std::int32_t> statusHoopType() {
  const auto status = EBYI::CMsgEBYHoopStatus::getLastMessage();
  if (status.isNull()) return std::nullopt;
  return status->getHoopType();
}

}  // namespace

// ---------------------------------------------------------------- hoop type

EMMCmd::EMoveResult CGetEbyHoopType::onResponse(const std::string& reply) {
  const std::uint8_t byte = reply.empty() ? 0 : static_cast<std::uint8_t>(reply.front());
  const bool freeArm = (byte & kFreeArmBit) != 0;
  const std::optional<std::int32_t> known =
      EMMCmd::CEmmParameterReader::getInstance().readWholeNumber(PARI::EBY_FREEARM_IS_ATTACHED);
  if (known && (*known != 0) != freeArm) {
    (void)PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::EBY_FREEARM_IS_ATTACHED, new PARI::CVariant(freeArm))));
  }
  if (EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance()) hoop->setHoopType(byte & kHoopCodeBits);
  return EMMCmd::eDone;
}

void CGetEbyHoopType::requestHoopType() { (void)EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send("F", 1); }

// ---------------------------------------------------------------- start position

std::int32_t CEbyStartPositionIsInHoopArea::getStartHoopPosition(std::int32_t x, std::int32_t y,
                                                                 std::uint32_t stitchIndex) {
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  if (hoop == nullptr || !isInMultiPositionHoopArea(x, y)) return 1;
  if (static_cast<std::int32_t>(stitchIndex) < 0) return hoop->getMultiPositionHoopPosition(x, y);
  return findBestHoopPosition(x, y, stitchIndex);
}

bool CEbyStartPositionIsInHoopArea::isInMultiPositionHoopArea(std::int32_t x, std::int32_t y) {
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  const std::optional<std::int32_t> type = statusHoopType();
  if (hoop == nullptr || !type) return false;
  switch (*type) {
    case 7: case 9: case 11:
      return hoop->isPositionInHoopOfType(6, x, y);
    case 107: case 109: case 111:
      return hoop->isPositionInHoopOfType(106, x, y);
    case 207: case 209: case 211:
      return hoop->isPositionInHoopOfType(206, x, y);
    default:
      return false;
  }
}

std::pair<std::int32_t, std::int32_t> CEbyStartPositionIsInHoopArea::getCandidatePositions() {
  const std::optional<std::int32_t> type = statusHoopType();
  if (!type) return {1, 1};
  switch (*type) {
    case 7: case 107: case 207:
      return {9, 11};
    case 9: case 109: case 209:
      return {11, 7};
    case 11: case 111: case 211:
      return {9, 7};
    default:
      return {1, 1};
  }
}

std::int32_t CEbyStartPositionIsInHoopArea::findBestHoopPosition(std::int32_t x, std::int32_t y,
                                                                 std::uint32_t stitchIndex) {
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (!statusHoopType() || hoop == nullptr || design == nullptr) return 1;
  const auto [first, second] = getCandidatePositions();
  if (first == 1 || second == 1) return 1;
  std::int32_t result = 1;
  std::uint32_t best = stitchIndex;
  const std::uint32_t count = design->getStitchCount();
  for (const std::int32_t candidate : {first, second}) {
    std::uint32_t j = stitchIndex;
    std::int32_t px = x;
    std::int32_t py = y;
    while (j < count && hoop->isPositionInHoopOfType(candidate, px, py)) {
      px += design->getStitchOffsetX(j);
      py += design->getStitchOffsetY(j);
      ++j;
    }
    if (j > best) {
      best = j;
      result = candidate;
    }
  }
  return result;
}

// ---------------------------------------------------------------- creator

std::unique_ptr<EMMCmd::IGetEbyHoopType> CModuleCmdCreator::createGetEbyHoopType() {
  return std::make_unique<CGetEbyHoopType>();
}

std::unique_ptr<EMMCmd::IEbyStartPositionIsInHoopArea> CModuleCmdCreator::createEbyStartPositionIsInHoopArea() {
  return std::make_unique<CEbyStartPositionIsInHoopArea>();
}

std::unique_ptr<EMMCmd::IMoveModuleDriveRunning> CModuleCmdCreator::createMoveModuleDriveRunning() {
  return std::make_unique<CMoveModuleDriveRunning>();
}

std::unique_ptr<EMMCmd::IMoveModuleOffset> CModuleCmdCreator::createMoveModuleOffset() {
  return std::make_unique<CMoveModuleOffset>();
}

std::unique_ptr<EMMCmd::IModuleMoveParameters> CModuleCmdCreator::createModuleMoveParameters() {
  return std::make_unique<CModuleMoveParameters>();
}

std::unique_ptr<EMMCmd::IMoveModuleToReferencePosition> CModuleCmdCreator::createMoveModuleToReferencePosition() {
  return std::make_unique<CMoveModuleToReferencePosition>();
}

}  // namespace EMMCmdANS
