// The fabric feed X axis's messages as stitch execution uses them (see
// axes/feed/work_feed_messages.h for what they carry).
#pragma once

#include <cstdint>
#include <optional>

#include "axes/feed/work_feed_messages.h"
#include "core/helpers/helpers.h"

namespace FFXI {

class CMsgFFXSetWorkFeedMm final
    : public AXES::TSetWorkFeedMm<CMsgFFXSetWorkFeedMm, "CMsgFFXSetWorkFeedMm"> {
 public:
  using CMsgFFXSetWorkFeedMmSender = Sender;
  using CMsgFFXSetWorkFeedMmReceiver = Receiver;
};

class CMsgFFXSetMaxTraversingRangeMm final
    : public AXES::TSetMaxTraversingRangeMm<CMsgFFXSetMaxTraversingRangeMm, "CMsgFFXSetMaxTraversingRangeMm"> {
 public:
  using CMsgFFXSetMaxTraversingRangeMmSender = Sender;
  using CMsgFFXSetMaxTraversingRangeMmReceiver = Receiver;
};

class CMsgFFXWorkFeedStateChanged final
    : public AXES::TWorkFeedStateChanged<CMsgFFXWorkFeedStateChanged, "CMsgFFXWorkFeedStateChanged"> {
 public:
  using CMsgFFXWorkFeedStateChangedSender = Sender;
  using CMsgFFXWorkFeedStateChangedReceiver = Receiver;

  // The steps in mm over the last state's mapping; null without a state.
  static std::optional<float> stepsToMm(std::int32_t steps) {
    const MSGI::TMessageRef<CMsgFFXWorkFeedStateChanged> last = getLastMessage();
    if (last.isNull()) return std::nullopt;
    return helpers::stepsToMm(steps, last->WorkFeedMappingStepOrg, last->WorkFeedMappingMmOrg,
                              last->WorkFeedMinSteps, last->WorkFeedMaxSteps, last->WorkFeedMinMm,
                              last->WorkFeedMaxMm);
  }
};

}  // namespace FFXI
