// The embroidery design manager. So far it is only installed and removed:
// the combined design it owns comes with the design manager's own work.
#pragma once

#include "designs/uepi/uep_mgr.h"

namespace UEPExp {

class CUepExpMGR final : public UEPI::IUepMGR {
 public:
  // No combined design exists yet: none.
  UEPI::ICombinedDesign* getCombinedDesign() override { return nullptr; }
  UEPI::ICombinedDesign* createCombinedDesign() override { return nullptr; }
  void setRecalculationThread(oxf::OMThread*) override {}
};

}  // namespace UEPExp
