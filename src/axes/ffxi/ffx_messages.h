// The fabric feed X axis's messages as stitch execution uses them (see
// axes/feed/work_feed_messages.h for what they carry).
#pragma once

#include "axes/feed/work_feed_messages.h"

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
};

}  // namespace FFXI
