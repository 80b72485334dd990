// The process-wide server of stitch execution's logical axes: answers which
// axis plays which role. So far the roles that the sewing controller reads:
// needle position X, fabric feed Y and thread tension.
#pragma once

#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisServer final {
 public:
  CSwcAxisServer(const CSwcAxisServer&) = delete;
  CSwcAxisServer& operator=(const CSwcAxisServer&) = delete;

  // Made on first use, lives until the process ends.
  static CSwcAxisServer* getInstance();

  CSwcLogicalAxis* getNeedlePositionX() { return &myAxisNeedlePositionX; }
  CSwcLogicalAxis* getFabricFeedY() { return &myAxisFabricFeedY; }
  CSwcLogicalAxis* getThreadTension() { return &myAxisThreadTension; }

 private:
  CSwcAxisServer();

  CSwcLogicalAxis myAxisNeedlePositionX;
  CSwcLogicalAxis myAxisFabricFeedY;
  CSwcLogicalAxis myAxisThreadTension;
};

}  // namespace SWC
