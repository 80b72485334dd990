// The module's request objects as the module command creator hands them
// out: the hoop-type request ("F"; the reply's low four bits are the hoop
// code, bit 7 the free arm), the question at which position of the
// multi-position hoop a design can start, and the movers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_cmd_creator.h"
#include "embroidery/emmcmd/module_requests.h"
#include "parameters/pari/param_messages.h"

namespace EMMCmdANS {

class CGetEbyHoopType final : public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                              public EMMCmd::IGetEbyHoopType,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  // Publishes a changed free arm and hands the hoop code to the hoop
  // object; always done.
  EMMCmd::EMoveResult onResponse(const std::string& reply) override;
  // Sends "F" for a reply of one byte.
  void requestHoopType() override;
};

class CEbyStartPositionIsInHoopArea final : public EMMCmd::IEbyStartPositionIsInHoopArea {
 public:
  // 1 outside the multi-position hoop; else, for a stitch index below 0
  // (taken as signed), the position holding the point, or the best one to
  // embroider from the stitch on.
  std::int32_t getStartHoopPosition(std::int32_t x, std::int32_t y, std::uint32_t stitchIndex) override;
  // Whether the multi-position hoop of the current hoop status's family
  // holds the point; false without status or hoop object.
  bool isInMultiPositionHoopArea(std::int32_t x, std::int32_t y) override;
  // The other position from which the design runs furthest from the stitch
  // on: 1 when none holds even the start point (or without hoop status,
  // design or hoop object). A tie keeps the first candidate.
  std::int32_t findBestHoopPosition(std::int32_t x, std::int32_t y, std::uint32_t stitchIndex);
  // The two other positions of the current status's position; (1, 1)
  // outside the multi-position hoop.
  static std::pair<std::int32_t, std::int32_t> getCandidatePositions();
};

class CModuleCmdCreator final : public EMMCmd::IModuleCmdCreator {
 public:
  std::unique_ptr<EMMCmd::IGetEbyHoopType> createGetEbyHoopType() override;
  std::unique_ptr<EMMCmd::IEbyStartPositionIsInHoopArea> createEbyStartPositionIsInHoopArea() override;
  std::unique_ptr<EMMCmd::IMoveModuleDriveRunning> createMoveModuleDriveRunning() override;
  std::unique_ptr<EMMCmd::IMoveModuleOffset> createMoveModuleOffset() override;
  std::unique_ptr<EMMCmd::IModuleMoveParameters> createModuleMoveParameters() override;
  std::unique_ptr<EMMCmd::IMoveModuleToReferencePosition> createMoveModuleToReferencePosition() override;
};

}  // namespace EMMCmdANS
