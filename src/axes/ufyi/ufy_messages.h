// The upper work feed Y axis's messages: the feed of a stitch in mm, a move to
// a step position, the motor current, the range of the coming stitches, a
// calibration, and the axis's state (see axes/feed/work_feed_messages.h for
// the shared forms). No subsystem of this program receives the requests or
// publishes the state; stitch execution learns from the receiver count of
// `CMsgUFYSetWorkFeedMm` that the axis is missing.
//
// Kept at delivery (read from any thread): the last state, the last FeedMm
// and the last range bounds. The bounds are class-wide: every range request
// written to a stream carries them as "CurrentMaxTraversingRangeMmLowerBound"
// and "CurrentMaxTraversingRangeMmUpperBound", and one read from a stream
// sets them.
#pragma once

#include "axes/feed/work_feed_messages.h"

namespace UFYI {

class CMsgUFYWorkFeedStateChanged final
    : public AXES::TWorkFeedMmStateChanged<CMsgUFYWorkFeedStateChanged, "CMsgUFYWorkFeedStateChanged"> {
 public:
  using CMsgUFYWorkFeedStateChangedSender = Sender;
  using CMsgUFYWorkFeedStateChangedReceiver = Receiver;
};

class CMsgUFYSetWorkFeedMm final : public AXES::TSetWorkFeedMm<CMsgUFYSetWorkFeedMm, "CMsgUFYSetWorkFeedMm"> {
 public:
  using CMsgUFYSetWorkFeedMmSender = Sender;
  using CMsgUFYSetWorkFeedMmReceiver = Receiver;

  void keepOnDelivery() { lastFeedMm() = FeedMm; }
  // The FeedMm of the last request delivered; 0 before any.
  static float getLastFeedMm();
  // Back to no request (for tests, which run many start-ups in one process).
  static void forgetLast();

 private:
  static float& lastFeedMm();
};

class CMsgUFYMoveToPositionSteps final
    : public AXES::TMoveToPositionSteps<CMsgUFYMoveToPositionSteps, "CMsgUFYMoveToPositionSteps"> {
 public:
  using CMsgUFYMoveToPositionStepsSender = Sender;
  using CMsgUFYMoveToPositionStepsReceiver = Receiver;
};

class CMsgUFYSetCurrent final : public AXES::TSetCurrent<CMsgUFYSetCurrent, "CMsgUFYSetCurrent"> {
 public:
  using CMsgUFYSetCurrentSender = Sender;
  using CMsgUFYSetCurrentReceiver = Receiver;
};

class CMsgUFYSetMaxTraversingRangeMm final
    : public AXES::TSetMaxTraversingRangeMm<CMsgUFYSetMaxTraversingRangeMm, "CMsgUFYSetMaxTraversingRangeMm"> {
 public:
  using CMsgUFYSetMaxTraversingRangeMmSender = Sender;
  using CMsgUFYSetMaxTraversingRangeMmReceiver = Receiver;

  // The three fields, then the class-wide bounds.
  void describe(SERI::ISerContext& context) override;
  void keepOnDelivery();
  // The bounds of the last request delivered (or read); 0 before any.
  static void getCurrentMaxTraversingRange(float& lower, float& upper);
  // Back to no request (for tests).
  static void forgetLast();

 private:
  struct SBounds {
    float lower = 0.0F;
    float upper = 0.0F;
  };
  static SBounds& current();
};

class CMsgUFYCalibrate final : public AXES::TCalibrate<CMsgUFYCalibrate, "CMsgUFYCalibrate"> {
 public:
  using CMsgUFYCalibrateSender = Sender;
  using CMsgUFYCalibrateReceiver = Receiver;
};

}  // namespace UFYI
