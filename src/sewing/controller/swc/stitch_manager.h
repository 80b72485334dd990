// The stitch manager statechart of the sewing controller. So far only the
// request that the shared functions make after processing: post-processing
// the combination, which does nothing yet; the statechart comes later.
#pragma once

namespace SWC {

class CStitchManager {
 public:
  virtual ~CStitchManager() = default;
  virtual void requestPostProcessing() {}
};

}  // namespace SWC
