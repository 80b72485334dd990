// The exception manager ("EXM"). So far it only takes part in the life
// cycle: receiving, logging and propagating exceptions, and the fault hooks
// of pools and allocation, come with the exception package.
#pragma once

#include "system/exmi/exm_mgr.h"

namespace EXM {

class CExmMGR final : public EXMI::IExmMGR {
 public:
  ~CExmMGR() override { clearInstance(this); }

  const char* getName() const override { return "EXM"; }
  unsigned getDefaultPriority() const override { return 5; }
  void doCreateSubSystem() override {}
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}
};

}  // namespace EXM
