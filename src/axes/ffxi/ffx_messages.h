// The fabric feed X axis's messages: the motor current, a move to a step
// position, the feed of a stitch in mm, the range of the coming stitches, a
// calibration, and the axis's state in steps with the mapping between steps
// and mm (see axes/feed/work_feed_messages.h for the shared forms). No
// subsystem of this program receives the requests or publishes the state;
// the state is kept as the last one delivered (`getLastMessage`, any
// thread), with conversions over its mapping.
#pragma once

#include "axes/feed/work_feed_messages.h"

namespace FFXI {

class CMsgFFXSetCurrent final : public AXES::TSetCurrent<CMsgFFXSetCurrent, "CMsgFFXSetCurrent"> {
 public:
  using CMsgFFXSetCurrentSender = Sender;
  using CMsgFFXSetCurrentReceiver = Receiver;
};

class CMsgFFXMoveToPositionSteps final
    : public AXES::TMoveToPositionSteps<CMsgFFXMoveToPositionSteps, "CMsgFFXMoveToPositionSteps"> {
 public:
  using CMsgFFXMoveToPositionStepsSender = Sender;
  using CMsgFFXMoveToPositionStepsReceiver = Receiver;
};

class CMsgFFXSetWorkFeedMm final : public AXES::TSetWorkFeedMm<CMsgFFXSetWorkFeedMm, "CMsgFFXSetWorkFeedMm"> {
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

class CMsgFFXCalibrate final : public AXES::TCalibrate<CMsgFFXCalibrate, "CMsgFFXCalibrate"> {
 public:
  using CMsgFFXCalibrateSender = Sender;
  using CMsgFFXCalibrateReceiver = Receiver;
};

class CMsgFFXWorkFeedStateChanged final
    : public AXES::TWorkFeedStateChanged<CMsgFFXWorkFeedStateChanged, "CMsgFFXWorkFeedStateChanged"> {
 public:
  using CMsgFFXWorkFeedStateChangedSender = Sender;
  using CMsgFFXWorkFeedStateChangedReceiver = Receiver;
};

}  // namespace FFXI
