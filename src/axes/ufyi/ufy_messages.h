// The upper feed Y axis's messages as stitch execution uses them (see
// axes/feed/work_feed_messages.h for what they carry).
#pragma once

#include "axes/feed/work_feed_messages.h"

namespace UFYI {

class CMsgUFYSetWorkFeedMm final
    : public AXES::TSetWorkFeedMm<CMsgUFYSetWorkFeedMm, "CMsgUFYSetWorkFeedMm"> {
 public:
  using CMsgUFYSetWorkFeedMmSender = Sender;
  using CMsgUFYSetWorkFeedMmReceiver = Receiver;
};

class CMsgUFYSetMaxTraversingRangeMm final
    : public AXES::TSetMaxTraversingRangeMm<CMsgUFYSetMaxTraversingRangeMm, "CMsgUFYSetMaxTraversingRangeMm"> {
 public:
  using CMsgUFYSetMaxTraversingRangeMmSender = Sender;
  using CMsgUFYSetMaxTraversingRangeMmReceiver = Receiver;

  // The three fields, then "CurrentMaxTraversingRangeMmLowerBound" and
  // "CurrentMaxTraversingRangeMmUpperBound", which the sender leaves at 0.
  void describe(SERI::ISerContext& context) override {
    TSetMaxTraversingRangeMm::describe(context);
    SERI::CSimpleAttribute<float> lower("CurrentMaxTraversingRangeMmLowerBound",
                                        &CurrentMaxTraversingRangeMmLowerBound);
    context.addSimple(lower);
    SERI::CSimpleAttribute<float> upper("CurrentMaxTraversingRangeMmUpperBound",
                                        &CurrentMaxTraversingRangeMmUpperBound);
    context.addSimple(upper);
  }

  float CurrentMaxTraversingRangeMmLowerBound = 0.0F;
  float CurrentMaxTraversingRangeMmUpperBound = 0.0F;
};

class CMsgUFYWorkFeedStateChanged final
    : public AXES::TWorkFeedMmStateChanged<CMsgUFYWorkFeedStateChanged, "CMsgUFYWorkFeedStateChanged"> {
 public:
  using CMsgUFYWorkFeedStateChangedSender = Sender;
  using CMsgUFYWorkFeedStateChangedReceiver = Receiver;
};

}  // namespace UFYI
