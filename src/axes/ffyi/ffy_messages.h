// The fabric feed Y axis's messages: what drives the axis (calibrate, a ramp
// strategy by name, the feed of a stitch in mm, the range of the coming
// stitches, a move to a step position, the motor current) and its published
// state with the mapping between steps and mm (see
// axes/feed/work_feed_messages.h for the shared forms). The state is kept as
// the last one delivered (`getLastMessage`, any thread).
#pragma once

#include <cstdint>
#include <string>

#include "axes/feed/work_feed_messages.h"

namespace FFYI {

class CMsgFFYCalibrate final : public AXES::TCalibrate<CMsgFFYCalibrate, "CMsgFFYCalibrate"> {
 public:
  using CMsgFFYCalibrateSender = Sender;
  using CMsgFFYCalibrateReceiver = Receiver;
};

// "Strategy": the name of a ramp strategy of the axis's configuration.
class CMsgFFYStepperStrategy final : public AXES::TStrategy<CMsgFFYStepperStrategy, "CMsgFFYStepperStrategy"> {
 public:
  using CMsgFFYStepperStrategySender = Sender;
  using CMsgFFYStepperStrategyReceiver = Receiver;
};

class CMsgFFYSetWorkFeedMm final : public AXES::TSetWorkFeedMm<CMsgFFYSetWorkFeedMm, "CMsgFFYSetWorkFeedMm"> {
 public:
  using CMsgFFYSetWorkFeedMmSender = Sender;
  using CMsgFFYSetWorkFeedMmReceiver = Receiver;
};

class CMsgFFYSetMaxTraversingRangeMm final
    : public AXES::TSetMaxTraversingRangeMm<CMsgFFYSetMaxTraversingRangeMm, "CMsgFFYSetMaxTraversingRangeMm"> {
 public:
  using CMsgFFYSetMaxTraversingRangeMmSender = Sender;
  using CMsgFFYSetMaxTraversingRangeMmReceiver = Receiver;
};

class CMsgFFYMoveToPositionSteps final
    : public AXES::TMoveToPositionSteps<CMsgFFYMoveToPositionSteps, "CMsgFFYMoveToPositionSteps"> {
 public:
  using CMsgFFYMoveToPositionStepsSender = Sender;
  using CMsgFFYMoveToPositionStepsReceiver = Receiver;
};

class CMsgFFYSetCurrent final : public AXES::TSetCurrent<CMsgFFYSetCurrent, "CMsgFFYSetCurrent"> {
 public:
  using CMsgFFYSetCurrentSender = Sender;
  using CMsgFFYSetCurrentReceiver = Receiver;
};

class CMsgFFYWorkFeedStateChanged final
    : public AXES::TWorkFeedMmStateChanged<CMsgFFYWorkFeedStateChanged, "CMsgFFYWorkFeedStateChanged"> {
 public:
  using CMsgFFYWorkFeedStateChangedSender = Sender;
  using CMsgFFYWorkFeedStateChangedReceiver = Receiver;
};

}  // namespace FFYI
