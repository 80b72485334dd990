// The fabric feed Y axis's messages as stitch execution uses them (see
// axes/feed/work_feed_messages.h for what they carry).
#pragma once

#include "axes/feed/work_feed_messages.h"

namespace FFYI {

class CMsgFFYSetWorkFeedMm final
    : public AXES::TSetWorkFeedMm<CMsgFFYSetWorkFeedMm, "CMsgFFYSetWorkFeedMm"> {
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

class CMsgFFYWorkFeedStateChanged final
    : public AXES::TWorkFeedMmStateChanged<CMsgFFYWorkFeedStateChanged, "CMsgFFYWorkFeedStateChanged"> {
 public:
  using CMsgFFYWorkFeedStateChangedSender = Sender;
  using CMsgFFYWorkFeedStateChangedReceiver = Receiver;
};

}  // namespace FFYI
