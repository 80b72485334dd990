// The embroidery design manager: it owns the combined design that the user
// interface works on (made on first use, deleted with the manager), makes
// further combined designs for their callers, and hands the thread on which
// recalculated stitches are applied to its combined design.
#pragma once

#include <memory>

#include "designs/uepexp/combined_design.h"
#include "designs/uepi/uep_mgr.h"

namespace UEPExp {

class CUepExpMGR final : public UEPI::IUepMGR {
 public:
  UEPI::ICombinedDesign* getCombinedDesign() override { return ownCombinedDesign(); }
  // The caller owns it.
  UEPI::ICombinedDesign* createCombinedDesign() override { return new CCombinedDesign(); }
  void setRecalculationThread(oxf::OMThread* thread) override { ownCombinedDesign()->setRecalculationThread(thread); }

 private:
  CCombinedDesign* ownCombinedDesign() {
    if (!combined_) combined_ = std::make_unique<CCombinedDesign>();
    return combined_.get();
  }
  std::unique_ptr<CCombinedDesign> combined_;
};

}  // namespace UEPExp
